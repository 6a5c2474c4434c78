// The picture being drawn in the drawing window, its clues, and the check of
// those clues by the exact solver.  Plain C++: the window shows and edits it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exact/exact_solver.h"
#include "input/puzzle_files.h"

namespace plometa::drawwindow {

constexpr int MinSize = 5;  // rows or columns: the sizes a puzzle file may have
constexpr int MaxSize = MaxLines;

// The runs of filled cells of one line, in reading order: its clues.
using LineClues = std::vector<int>;

class Drawing {
public:
    Drawing(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Cells addressed (row, column) from 1.
    bool Filled(int row, int col) const { return cells_[Index(row, col)] != 0; }
    // True when the cell changed.
    bool Set(int row, int col, bool filled);
    // The new size keeps the cells that fit; the others are cleared, so that
    // growing the grid again brings back empty cells, not forgotten ones.
    void Resize(int rows, int cols);
    void Clear();

    LineClues RowClues(int row) const;
    LineClues ColClues(int col) const;
    // The puzzle the picture makes: its size and every line's clues.
    PuzzleClues Clues() const;

private:
    static int Index(int row, int col) { return (row - 1) * MaxSize + (col - 1); }

    int rows_;
    int cols_;
    std::vector<std::uint8_t> cells_;  // MaxSize x MaxSize, 1 for filled
};

// The first line with more clues than a puzzle file holds (MaxFileClues), or
// nothing.  Such a picture can be drawn but is no puzzle Plometa can read.
struct OverlongLine {
    bool row = true;
    int line = 0;  // from 1; 0 when every line fits
};
OverlongLine FirstOverlongLine(const PuzzleClues& clues);

// The clues as a puzzle model of their own, every cell unknown: staged by
// StageClues, exactly as a file with these clues is checked and installed,
// and copied from the staging copy into a model of its own (the program's
// model is not touched).  The model is large: it lives on the heap.  When the
// checks fail: their message and no model.
struct StagedModel {
    std::unique_ptr<PuzzleModel> model;
    std::string failure;
};
StagedModel ModelOfClues(const PuzzleClues& clues);

// The cells to show after a check that found several solutions: where a
// solution other than the drawing differs from it.  The drawing is usually
// one of the two solutions found; the other one is compared with it.  When
// the clues are not the drawing's, where the two solutions differ.  Cells
// as (row, column) from 1, in reading order.
struct CellPlace {
    int row = 0;
    int col = 0;
    bool operator==(const CellPlace&) const = default;
};
std::vector<CellPlace> DifferingCells(const Drawing& drawing, const PuzzleClues& clues,
                                      const exact::Result& result);

}  // namespace plometa::drawwindow
