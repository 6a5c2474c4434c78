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
// The colour of each run (1 the palette's first colour), beside its clues.
using LineColours = std::vector<int>;

// The colour a drawing starts with, its only one until the palette grows: a
// drawing of one colour is a black-and-white puzzle.
PaletteColour FirstColour();

class Drawing {
public:
    Drawing(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Cells addressed (row, column) from 1.
    bool Filled(int row, int col) const { return cells_[Index(row, col)] != 0; }
    // 0 the background, else the colour from 1 in the palette's order.
    int ColourAt(int row, int col) const { return cells_[Index(row, col)]; }
    // The cell in a colour of the palette (0 the background).  True when the
    // cell changed.
    bool Set(int row, int col, int colour);
    // The new size hides the cells beyond it and keeps them: a grid made
    // smaller by mistake grows back with its cells.  Only the cells inside the
    // size make the clues.
    void Resize(int rows, int cols);
    // Every cell empty, the hidden ones too.
    void Clear();
    // Any cell filled, hidden ones included.
    bool AnyFilled() const;

    // The colours the picture is painted in, at least one, at most
    // MaxPaletteColours.  Their characters follow their order: a, b, c...
    const std::vector<PaletteColour>& Palette() const { return palette_; }
    bool InColour() const { return palette_.size() > 1; }
    // A colour added at the end, or changed; false when there is no room
    // or no such colour.
    bool AddColour(const PaletteColour& colour);
    bool ChangeColour(int colour, const PaletteColour& value);
    // The colour gone from the palette: its cells, hidden ones too, become
    // the background and the later colours move up.  The last colour stays.
    bool RemoveColour(int colour);

    LineClues RowClues(int row) const;
    LineClues ColClues(int col) const;
    LineColours RowColours(int row) const;
    LineColours ColColours(int col) const;
    // The puzzle the picture makes: its size and every line's clues, and in
    // colour (more than one colour) the palette, the white background and
    // every clue's colour.
    PuzzleClues Clues() const;

private:
    friend class History;
    static int Index(int row, int col) { return (row - 1) * MaxSize + (col - 1); }

    // Each colour's character by its place: a, b, c...
    void Letter();

    int rows_;
    int cols_;
    std::vector<std::uint8_t> cells_;  // MaxSize x MaxSize, each its colour or 0
    std::vector<PaletteColour> palette_;
};

// The steps of a drawing that undo and redo walk through: a stroke, a new
// size, a clear, a change of the palette.  A step keeps the two sizes, the
// cells it changed with their colours before and after, and the palettes
// only when they differ, not copies of the drawing, so that a long session
// costs little.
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
    struct Change {
        std::uint16_t cell;
        std::uint8_t before, after;
    };
    struct Step {
        int rowsBefore, colsBefore, rowsAfter, colsAfter;
        std::vector<Change> changed;
        std::vector<PaletteColour> paletteBefore, paletteAfter;  // both empty: the palette stayed
    };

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

// The clues as the exact solver's puzzle, black and white or colour, or
// nothing when no solver could take them (a size outside 1..100, a line its
// clues do not fit, a colour not in the palette): such clues have no
// solution.  A drawing's clues always fit.
std::optional<exact::Puzzle> PuzzleOfClues(const PuzzleClues& clues);

// The cells to show after a check that found several solutions: where a
// solution other than the drawing differs from it (in colour: a cell of
// another colour).  The drawing is usually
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
std::vector<CellPlace> DifferingCells(const Drawing& drawing, const PuzzleClues& clues,
                                      const exact::ColourResult& result);

}  // namespace plometa::drawwindow
