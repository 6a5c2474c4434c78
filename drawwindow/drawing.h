// The picture being drawn in the drawing window, its clues, and the check of
// those clues by the exact solver.  Plain C++: the window shows and edits it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/puzzle.h"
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
    // The new size hides the cells beyond it and keeps them: a grid made
    // smaller by mistake grows back with its cells.  Only the cells inside the
    // size make the clues.
    void Resize(int rows, int cols);
    // Every cell empty, the hidden ones too.
    void Clear();
    // Any cell filled, hidden ones included.
    bool AnyFilled() const;

    LineClues RowClues(int row) const;
    LineClues ColClues(int col) const;
    // The puzzle the picture makes: its size and every line's clues.
    PuzzleClues Clues() const;

private:
    friend class History;
    static int Index(int row, int col) { return (row - 1) * MaxSize + (col - 1); }

    int rows_;
    int cols_;
    std::vector<std::uint8_t> cells_;  // MaxSize x MaxSize, 1 for filled
};

// The steps of a drawing that undo and redo walk through: a stroke, a new
// size, a clear.  A step keeps the two sizes and the cells it turned over,
// not copies of the drawing, so that a long session costs little.
class History {
public:
    // The step that turned before into after; nothing when they are the
    // same.  The steps undone before it are forgotten.
    void Record(const Drawing& before, const Drawing& after);
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Each turns the drawing back (or forward) by one step.
    void Undo(Drawing& drawing);
    void Redo(Drawing& drawing);

    // The drawing as it stands has been saved (or handed on); Saved() stays
    // true until the drawing moves away from that point by a step, an undo
    // or a redo, and is true again when undo or redo comes back to it.
    void MarkSaved() { saved_ = done_; }
    bool Saved() const { return saved_ == done_; }

private:
    struct Step {
        int rowsBefore, colsBefore, rowsAfter, colsAfter;
        std::vector<std::uint16_t> turned;  // cell indices
    };
    static void Turn(Drawing& drawing, const Step& step);

    std::vector<Step> steps_;
    std::size_t done_ = 0;
    // The number of steps done at the saved point; past the end when that
    // point was among the steps forgotten.
    std::size_t saved_ = 0;
};

// The first line with more clues than a puzzle file holds (MaxFileClues), or
// nothing.  Such a picture can be drawn but is no puzzle Plometa can read.
struct OverlongLine {
    bool row = true;
    int line = 0;  // from 1; 0 when every line fits
};
OverlongLine FirstOverlongLine(const PuzzleClues& clues);

// The clues as the exact solver's puzzle, or nothing when no solver could
// take them (a size outside 1..100, a line its clues do not fit): such
// clues have no solution.  A drawing's clues always fit.
std::optional<exact::Puzzle> PuzzleOfClues(const PuzzleClues& clues);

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
