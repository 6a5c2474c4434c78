// Tiny colour puzzles for the tests: clues from pictures, and every
// solution by brute force.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/colour_run.h"
#include "exact/puzzle.h"

namespace plometa::testing {

using exact::ColourGrid;
using exact::ColourSet;
using exact::Puzzle;

// A line's cells as colours: 0 the background, 1.. a colour.
using Cells = std::vector<int>;

// The clues of a line of colours: its blocks, a run of one colour each.
inline void AddLineClues(Puzzle& puzzle, const Cells& line) {
    std::vector<std::uint8_t>& lengths = puzzle.clues.emplace_back();
    std::vector<std::uint8_t>& colours = puzzle.colours.emplace_back();
    for (std::size_t p = 0; p < line.size(); ++p) {
        if (line[p] == 0) continue;
        if (p > 0 && line[p - 1] == line[p]) {
            ++lengths.back();
        } else {
            lengths.push_back(1);
            colours.push_back(std::uint8_t(line[p]));
        }
    }
}

// The picture's cell (row, column).
inline int At(const std::vector<Cells>& picture, int r, int c) {
    return picture[std::size_t(r)][std::size_t(c)];
}

// The puzzle whose clues a picture gives, its rows' clues from rowsFrom and
// its columns' from colsFrom (two pictures make clues that may have no
// solution).
inline Puzzle PuzzleOf(const std::vector<Cells>& rowsFrom, const std::vector<Cells>& colsFrom,
                       int colourCount) {
    Puzzle puzzle;
    puzzle.rows = int(rowsFrom.size());
    puzzle.cols = int(rowsFrom[0].size());
    puzzle.colourCount = colourCount;
    for (int r = 0; r < puzzle.rows; ++r) AddLineClues(puzzle, rowsFrom[std::size_t(r)]);
    for (int c = 0; c < puzzle.cols; ++c) {
        Cells column;
        for (int r = 0; r < puzzle.rows; ++r) column.push_back(At(colsFrom, r, c));
        AddLineClues(puzzle, column);
    }
    return puzzle;
}

// A picture written as text: '.' the background, 'a' colour 1, 'b' colour 2, …
inline std::vector<Cells> Picture(const std::vector<std::string>& rows) {
    std::vector<Cells> picture;
    for (const std::string& row : rows) {
        Cells& line = picture.emplace_back();
        for (char ch : row) line.push_back(ch == '.' ? 0 : ch - 'a' + 1);
    }
    return picture;
}

// A random picture: each cell the background one time in `background`, else
// one of the colours.
inline std::vector<Cells> RandomPicture(std::mt19937& random, int rows, int cols, int colours,
                                        unsigned background) {
    std::vector<Cells> picture(std::size_t(rows), Cells(std::size_t(cols), 0));
    for (Cells& row : picture)
        for (int& cell : row) cell = random() % background == 0 ? 0 : 1 + int(random() % unsigned(colours));
    return picture;
}

// Every arrangement of a line's clues in `length` cells.
inline void Arrangements(const std::vector<std::uint8_t>& lengths, const std::vector<std::uint8_t>& colours,
                         std::size_t k, Cells& line, int from, std::vector<Cells>& out) {
    const int length = int(line.size());
    if (k == lengths.size()) {
        out.push_back(line);
        return;
    }
    const int gap = k > 0 && colours[k - 1] == colours[k] ? 1 : 0;
    for (int s = from + gap; s + lengths[k] <= length; ++s) {
        for (int p = s; p < s + lengths[k]; ++p) line[std::size_t(p)] = colours[k];
        Arrangements(lengths, colours, k + 1, line, s + lengths[k], out);
        for (int p = s; p < s + lengths[k]; ++p) line[std::size_t(p)] = 0;
    }
}

inline std::vector<Cells> Arrangements(const Puzzle& puzzle, int line) {
    Cells cells(std::size_t(puzzle.Length(line)), 0);
    std::vector<Cells> out;
    Arrangements(puzzle.clues[std::size_t(line)], puzzle.colours[std::size_t(line)], 0, cells, 0, out);
    return out;
}

// Every solution, row by row from the rows' arrangements, each column
// keeping the arrangements that agree with the rows chosen so far.
inline void Solutions(const Puzzle& puzzle, const std::vector<std::vector<Cells>>& rowOptions, int r,
                      const std::vector<std::vector<Cells>>& columnOptions, std::vector<Cells>& chosen,
                      std::vector<std::vector<Cells>>& out) {
    if (r == puzzle.rows) {
        out.push_back(chosen);
        return;
    }
    for (const Cells& row : rowOptions[std::size_t(r)]) {
        std::vector<std::vector<Cells>> kept(std::size_t(puzzle.cols));
        bool possible = true;
        for (int c = 0; c < puzzle.cols && possible; ++c) {
            for (const Cells& column : columnOptions[std::size_t(c)]) {
                if (column[std::size_t(r)] == row[std::size_t(c)]) kept[std::size_t(c)].push_back(column);
            }
            possible = !kept[std::size_t(c)].empty();
        }
        if (!possible) continue;
        chosen.push_back(row);
        Solutions(puzzle, rowOptions, r + 1, kept, chosen, out);
        chosen.pop_back();
    }
}

inline std::vector<std::vector<Cells>> Solutions(const Puzzle& puzzle) {
    std::vector<std::vector<Cells>> rowOptions, columnOptions, out;
    for (int r = 0; r < puzzle.rows; ++r) rowOptions.push_back(Arrangements(puzzle, r));
    for (int c = 0; c < puzzle.cols; ++c) columnOptions.push_back(Arrangements(puzzle, puzzle.rows + c));
    std::vector<Cells> chosen;
    Solutions(puzzle, rowOptions, 0, columnOptions, chosen, out);
    return out;
}

// Random clues for a line: blocks of random lengths and colours that fit
// it, or now and then one cell too many.
inline void AddRandomClues(Puzzle& puzzle, int length, int colours, std::mt19937& random) {
    std::vector<std::uint8_t>& lengths = puzzle.clues.emplace_back();
    std::vector<std::uint8_t>& colour = puzzle.colours.emplace_back();
    const int blocks = int(random() % unsigned(length / 2 + 2));
    int used = 0;
    for (int k = 0; k < blocks; ++k) {
        const int c = 1 + int(random() % unsigned(colours));
        const int gap = k > 0 && colour.back() == c ? 1 : 0;
        const int len = 1 + int(random() % 3);
        if (used + gap + len > length + (random() % 8 == 0 ? 1 : 0)) break;
        used += gap + len;
        lengths.push_back(std::uint8_t(len));
        colour.push_back(std::uint8_t(c));
    }
}

struct TinyPuzzle {
    Puzzle puzzle;
    ColourGrid given;  // the cells' sets to start from
};

// A tiny colour puzzle drawn at random, up to 5 × 5 (or size × size) with 2
// or 3 colours, by
// the round: clues from two pictures (round % 4 == 0: often no solution),
// drawn as clues (1: some lines do not fit), or from one picture; every
// fifth with some cells given as sets of colours.
inline TinyPuzzle DrawTinyPuzzle(int round, std::mt19937& random, int size = 5) {
    const int rows = 1 + int(random() % unsigned(size)), cols = 1 + int(random() % unsigned(size));
    const int colours = 2 + int(random() % 2);
    const unsigned background = 2 + random() % 2;  // one cell in two or three
    auto draw = [&] {
        std::vector<Cells> picture(std::size_t(rows), Cells(std::size_t(cols), 0));
        for (Cells& row : picture)
            for (int& cell : row)
                cell = random() % background == 0 ? 0 : 1 + int(random() % unsigned(colours));
        return picture;
    };
    TinyPuzzle tiny;
    Puzzle& puzzle = tiny.puzzle;
    const std::vector<Cells> picture = draw();
    switch (round % 4) {
        case 0:
            puzzle = PuzzleOf(picture, draw(), colours);
            break;
        case 1:
            puzzle.rows = rows;
            puzzle.cols = cols;
            puzzle.colourCount = colours;
            for (int line = 0; line < rows + cols; ++line)
                AddRandomClues(puzzle, line < rows ? cols : rows, colours, random);
            break;
        default:
            puzzle = PuzzleOf(picture, picture, colours);
            break;
    }
    tiny.given = exact::FullColourGrid(puzzle);
    if (round % 5 == 4) {
        for (ColourSet& set : tiny.given) {
            if (random() % 3 == 0) set &= random() | 1u << (random() % unsigned(colours + 1));
            if (set == 0) set = exact::BackgroundBit;
        }
    }
    return tiny;
}

// Every cell's colour among the colours given for it.
inline bool Keeps(const ColourGrid& given, const ColourGrid& solution) {
    for (std::size_t i = 0; i < given.size(); ++i) {
        if ((solution[i] & given[i]) == 0) return false;
    }
    return true;
}

// Every solution that keeps each cell's colour among the colours given for
// it, as a grid of sets.
inline std::vector<ColourGrid> SolutionsWithin(const Puzzle& puzzle, const ColourGrid& given) {
    std::vector<ColourGrid> out;
    for (const std::vector<Cells>& solution : Solutions(puzzle)) {
        ColourGrid grid;
        for (const Cells& row : solution)
            for (const int colour : row) grid.push_back(exact::ColourBit(colour));
        if (Keeps(given, grid)) out.push_back(grid);
    }
    return out;
}

// Every line of a decided grid has its clues as runs.
inline bool SatisfiesClues(const Puzzle& puzzle, const ColourGrid& cells) {
    for (int line = 0; line < puzzle.LineCount(); ++line) {
        Cells colours;
        for (int p = 0; p < puzzle.Length(line); ++p) {
            const ColourSet set = cells[std::size_t(puzzle.CellOf(line, p))];
            if (!exact::Decided(set)) return false;
            colours.push_back(exact::ColourOf(set));
        }
        Puzzle one;
        AddLineClues(one, colours);
        if (one.clues[0] != puzzle.clues[std::size_t(line)] ||
            one.colours[0] != puzzle.colours[std::size_t(line)])
            return false;
    }
    return true;
}

}  // namespace plometa::testing
