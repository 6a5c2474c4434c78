// A colour puzzle as the picture window shows it.  The program-wide model
// stays black and white: a colour puzzle never passes through it, so the
// picture draws its cells, and writes its hint, from this view instead of
// the model's cells and clues while one is shown.  The model then holds a
// puzzle of the same size without clues, which keeps the window's sizes and
// cell geometry as they are for any puzzle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plometa::picture {

struct ColourPicture {
    int rows = 0;
    int cols = 0;
    // 0xRRGGBB: index 0 the background, then the palette's colours in order.
    std::vector<std::uint32_t> colours;
    // The palette's colours by name, as the window's palette tells them:
    // names[k] for colours[k + 1].
    std::vector<std::string> names;
    // Row by row, the colours still possible for each cell: bit k for
    // colours[k].  Owned by the caller, who keeps it current.
    const std::vector<std::uint64_t>* cells = nullptr;
    // Per line, each clue as (length, colour index from 1).
    std::vector<std::vector<std::pair<int, int>>> rowClues;
    std::vector<std::vector<std::pair<int, int>>> colClues;

    // Every colour, the background included, still possible.
    std::uint64_t AllColours() const { return (std::uint64_t{1} << colours.size()) - 1; }
};

// Shows picture instead of the model's cells (nullptr: the model's again).
// The picture must outlive its showing.
void ShowColourPicture(const ColourPicture* picture);
const ColourPicture* ShownColourPicture();

// Enter in the picture window runs this command of the main window while a
// colour picture is shown (the black-and-white run does not apply to it).
void SetColourRunCommand(std::function<void()> command);

// A click on a cell (column, row, from 1) of a colour picture, with the
// colour chosen in the window's palette (1.. in the palette's order): the
// main window marks it.  The window has refused it already during a run and
// on a solved picture.
void SetColourMarkCommand(std::function<void(int column, int row, int colour)> command);

// A canvas colour value (platform/colours.h) of a 0xRRGGBB colour.
std::uint32_t CanvasColour(std::uint32_t rgb);

// The hint of a colour picture as rich text: the row's and the column's
// clues as HintText lays them out, each number on a swatch of its colour in
// black or white, whichever reads better on it.
std::string ColourHintHtml(const ColourPicture& picture, int row, int column);

}  // namespace plometa::picture
