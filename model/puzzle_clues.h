// A puzzle as its file describes it: sizes, each line's clues and, for a
// colour puzzle, the palette and each clue's colour.  The readers and writers
// of every format and the exact solver share it; the program-wide model of
// the run holds only black and white.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plometa {

// Title and attribution a file may carry; empty where it has none.
struct PuzzleInfo {
    std::string title;
    std::string author;  // .non "by", XML <author>
    std::string copyright;
    std::string license;
    std::string catalogue;

    bool operator==(const PuzzleInfo&) const = default;
};

// A colour as a file defines it: its name, the character that stands for it
// in pictures, and its value as 0xRRGGBB.
struct PaletteColour {
    std::string name;
    char character = 0;
    std::uint32_t rgb = 0;

    bool operator==(const PaletteColour&) const = default;
};

// The most colours a puzzle may have besides the background.
constexpr int MaxPaletteColours = 32;

// A puzzle as clue lists, before any check.  A line's list holds its clues in
// reading order without zeros; an empty line has an empty list.  rows and
// cols are the sizes as given (the lists may be fewer or more than that; the
// checks say so).
struct PuzzleClues {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<int>> rowClues;
    std::vector<std::vector<int>> colClues;
    PuzzleInfo info;
    // The marks a file saved with its puzzle (webpbn XML <solution type="saved">):
    // empty, or one string a row of `cols` characters: '#' filled, 'x' crossed, '.' unknown.
    std::vector<std::string> marks = {};

    // Colour puzzles: the colours besides the background, in the order the file defines them
    // (empty for black and white); at most MaxPaletteColours.
    std::vector<PaletteColour> palette = {};
    PaletteColour background{"white", '.', 0xffffff};  // as the file names it
    // Per line, per clue, the clue's colour: 1 + its index in palette.  Empty for black and white.
    std::vector<std::vector<int>> rowColours = {};
    std::vector<std::vector<int>> colColours = {};

    bool IsColour() const { return !palette.empty(); }

    bool operator==(const PuzzleClues&) const = default;
};

}  // namespace plometa
