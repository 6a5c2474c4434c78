// The puzzle as every stage of the exact solver sees it: its size and each
// line's clues (with their colours in a colour puzzle), and a grid of cells
// row by row.  Lines are numbered from 0: rows first, then columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/line_solver.h"
#include "model/model.h"
#include "model/puzzle_clues.h"

namespace plometa::exact {

struct Puzzle {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<std::uint8_t>> clues;  // per line, block lengths (each at least 1)
    // Colour puzzles: per line, per clue, the block's colour (1..colourCount,
    // the palette's order); empty for black and white.
    std::vector<std::vector<std::uint8_t>> colours;
    int colourCount = 0;  // 0: black and white

    int LineCount() const { return rows + cols; }
    bool IsRow(int line) const { return line < rows; }
    int Length(int line) const { return IsRow(line) ? cols : rows; }
    int CellCount() const { return rows * cols; }
    // The cell at place p (from 0) of a line, as an index into a grid.
    int CellOf(int line, int p) const { return IsRow(line) ? line * cols + p : p * cols + (line - rows); }
};

// Cells row by row: CellUnknown, CellFilled or CellCrossed.
using Grid = std::vector<std::uint8_t>;

// Every line's filled runs are its clues (every cell decided).  In a colour
// puzzle the grid holds each cell's colour (0 the background), and every
// line's runs of one colour are its clues with their colours.
bool SatisfiesClues(const Puzzle& puzzle, const Grid& grid);
// The same for one line.
bool LineSatisfiesClues(const Puzzle& puzzle, const Grid& grid, int line);

// The puzzle and the given cells (the model's Cells) of a model, its clue
// lines read without their zeros ("1 0 1" as "1 1").  False when it has no
// grid of 1 to 100 rows and columns, or a clue list no line can hold.
bool ReadModel(const PuzzleModel& model, Puzzle& puzzle, Grid& given);

// A black-and-white puzzle the solver can take: 1 to 100 rows and columns,
// a clue list per line, and every line's clues (each at least 1) fitting
// its length with a cell between neighbours.  Clues that fail this have no
// solution.
bool LinesFit(const Puzzle& puzzle);

// The puzzle of checked clue lists (a reader's, after its checks: every clue
// 1..100 and fitting its line), black and white or colour.
Puzzle PuzzleFromClues(const PuzzleClues& clues);

}  // namespace plometa::exact
