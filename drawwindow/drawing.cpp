/*
 * Keeps a picture as colour indices (0 the background, 1 and up the palette's colours) in a store
 * of fixed size MaxSize by MaxSize, of which rows_ and cols_ say how much is in use. A resize only
 * changes the size, so the cells outside it keep their colours. History records each step as the
 * cells, palette and size that differ between two drawings, and Undo and Redo write one side or
 * the other back. The clues are the runs along each line, with their colours when the drawing is
 * in colour. PuzzleOfClues vets clues before they become an exact::Puzzle, and DifferingCells
 * turns a solver's two solutions into the cells to mark.
 */
#include "drawwindow/drawing.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace plometa::drawwindow {

// A new drawing starts with this colour alone, and RemoveColour refuses to take away the last
// colour, so the palette is never empty.
PaletteColour FirstColour() { return {"чёрный", 'a', 0x000000}; }

// The store is allocated once at full size, so Resize never moves cells and History can name a
// cell by its single index.
Drawing::Drawing(int rows, int cols)
    : rows_(std::clamp(rows, MinSize, MaxSize)),
      cols_(std::clamp(cols, MinSize, MaxSize)),
      cells_(std::size_t(MaxSize) * MaxSize, 0),
      palette_{FirstColour()} {}

// Row and column count from 1, and colour 0 clears the cell. It returns true only when the cell
// really changed, so painting a cell its own colour reports the same as a refused call.
bool Drawing::Set(int row, int col, int colour) {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return false;
    if (colour < 0 || colour > int(palette_.size())) return false;
    std::uint8_t& cell = cells_[std::size_t(Index(row, col))];
    if (cell == colour) return false;
    cell = std::uint8_t(colour);
    return true;
}

// Letters follow position, not the colour: after the first of three colours is removed, the two
// left become 'a' and 'b'.
void Drawing::Letter() {
    for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i].character = char('a' + i);
}

bool Drawing::AddColour(const PaletteColour& colour) {
    if (palette_.size() >= std::size_t(MaxPaletteColours)) return false;
    palette_.push_back(colour);
    Letter();
    return true;
}

bool Drawing::ChangeColour(int colour, const PaletteColour& value) {
    if (colour < 1 || colour > int(palette_.size())) return false;
    palette_[std::size_t(colour - 1)] = value;
    Letter();
    return true;
}

// Colours are numbered from 1, as in the cells. Cells of the removed colour become background and
// higher indices shift down by one. For example, removing 2 from three colours turns cells 2 into
// 0 and cells 3 into 2, and cells 1 stay as they are.
bool Drawing::RemoveColour(int colour) {
    if (colour < 1 || colour > int(palette_.size()) || palette_.size() == 1) return false;
    palette_.erase(palette_.begin() + (colour - 1));
    Letter();
    for (std::uint8_t& cell : cells_) {
        if (cell == colour) {
            cell = 0;
        } else if (cell > colour) {
            --cell;
        }
    }
    return true;
}

void Drawing::Resize(int rows, int cols) {
    rows_ = std::clamp(rows, MinSize, MaxSize);
    cols_ = std::clamp(cols, MinSize, MaxSize);
}

void Drawing::Clear() { std::fill(cells_.begin(), cells_.end(), 0); }

bool Drawing::AnyFilled() const {
    return std::any_of(cells_.begin(), cells_.end(), [](std::uint8_t cell) { return cell != 0; });
}

// The whole store is compared, hidden cells included, and only the cells that differ are kept. The
// palette is stored only when it changed, and an empty paletteBefore stands for "unchanged", which
// works because a palette always holds a colour.
void History::Record(const Drawing& before, const Drawing& after) {
    Step step{before.rows_, before.cols_, after.rows_, after.cols_, {}, {}, {}};
    for (std::size_t i = 0; i < after.cells_.size(); ++i) {
        if (before.cells_[i] != after.cells_[i])
            step.changed.push_back({std::uint16_t(i), before.cells_[i], after.cells_[i]});
    }
    if (before.palette_ != after.palette_) {
        step.paletteBefore = before.palette_;
        step.paletteAfter = after.palette_;
    }
    // A step that changes nothing is not recorded, so it cannot make an empty undo.
    if (step.changed.empty() && step.paletteBefore.empty() && step.rowsBefore == step.rowsAfter &&
        step.colsBefore == step.colsAfter)
        return;
    // A new step drops the steps that were undone and could still have been redone.
    steps_.resize(done_);
    if (saved_ > done_) saved_ = std::size_t(-1);  // undone and now overwritten: never reached again
    steps_.push_back(std::move(step));
    ++done_;
}

// The cells, the palette and then the size are written back. Because the store keeps cells outside
// the size, undoing a shrink brings their colours back.
void History::Undo(Drawing& drawing) {
    if (!CanUndo()) return;
    const Step& step = steps_[--done_];
    for (const Change& change : step.changed) drawing.cells_[change.cell] = change.before;
    if (!step.paletteBefore.empty()) drawing.palette_ = step.paletteBefore;
    drawing.Resize(step.rowsBefore, step.colsBefore);
}

void History::Redo(Drawing& drawing) {
    if (!CanRedo()) return;
    const Step& step = steps_[done_++];
    for (const Change& change : step.changed) drawing.cells_[change.cell] = change.after;
    if (!step.paletteAfter.empty()) drawing.palette_ = step.paletteAfter;
    drawing.Resize(step.rowsAfter, step.colsAfter);
}

namespace {

// The runs of one colour along a line: a run ends where the background or
// another colour begins, so runs of two colours may touch.
template <typename CellAt>
void Runs(int length, CellAt colourAt, LineClues* lengths, LineColours* colours) {
    int run = 0;
    int runColour = 0;
    for (int p = 1; p <= length + 1; ++p) {
        const int colour = p <= length ? colourAt(p) : 0;
        if (colour != runColour && run > 0) {
            if (lengths != nullptr) lengths->push_back(run);
            if (colours != nullptr) colours->push_back(runColour);
            run = 0;
        }
        runColour = colour;
        if (colour != 0) ++run;
    }
}

}  // namespace

// Only the lengths are gathered here; the colours are passed as nullptr and so skipped.
LineClues Drawing::RowClues(int row) const {
    LineClues runs;
    Runs(
        cols_, [&](int c) { return ColourAt(row, c); }, &runs, nullptr);
    return runs;
}

LineClues Drawing::ColClues(int col) const {
    LineClues runs;
    Runs(
        rows_, [&](int r) { return ColourAt(r, col); }, &runs, nullptr);
    return runs;
}

LineColours Drawing::RowColours(int row) const {
    LineColours colours;
    Runs(
        cols_, [&](int c) { return ColourAt(row, c); }, nullptr, &colours);
    return colours;
}

LineColours Drawing::ColColours(int col) const {
    LineColours colours;
    Runs(
        rows_, [&](int r) { return ColourAt(r, col); }, nullptr, &colours);
    return colours;
}

// The lengths are always given, and the palette and the colours per line only for a colour
// drawing.
PuzzleClues Drawing::Clues() const {
    PuzzleClues clues;
    clues.rows = rows_;
    clues.cols = cols_;
    for (int r = 1; r <= rows_; ++r) clues.rowClues.push_back(RowClues(r));
    for (int c = 1; c <= cols_; ++c) clues.colClues.push_back(ColClues(c));
    if (InColour()) {
        clues.palette = palette_;
        for (int r = 1; r <= rows_; ++r) clues.rowColours.push_back(RowColours(r));
        for (int c = 1; c <= cols_; ++c) clues.colColours.push_back(ColColours(c));
    }
    return clues;
}

// Rows are searched before columns. The result holds true for a row and the line's number counted
// from 1; a default-constructed result means no line has too many clues.
OverlongLine FirstOverlongLine(const PuzzleClues& clues) {
    for (std::size_t i = 0; i < clues.rowClues.size(); ++i) {
        if (clues.rowClues[i].size() > std::size_t(MaxFileClues)) return {true, int(i) + 1};
    }
    for (std::size_t j = 0; j < clues.colClues.size(); ++j) {
        if (clues.colClues[j].size() > std::size_t(MaxFileClues)) return {false, int(j) + 1};
    }
    return {};
}

namespace {

// Colour clues the solver can take: a colour for every clue, each in the
// palette, and every line's clues fitting its length, with a cell between
// neighbours of one colour only.
bool ColourLinesFit(const PuzzleClues& clues) {
    if (clues.palette.size() > std::size_t(MaxPaletteColours)) return false;
    for (const bool rows : {true, false}) {
        const auto& lists = rows ? clues.rowClues : clues.colClues;
        const auto& colours = rows ? clues.rowColours : clues.colColours;
        if (colours.size() != lists.size()) return false;
        const int length = rows ? clues.cols : clues.rows;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (colours[i].size() != lists[i].size() || int(lists[i].size()) > exact::MaxLineClues)
                return false;
            // Each clue needs its length, plus one cell before it when the previous clue has the
            // same colour. For example, on a line of 5, the clues 2 and 2 in one colour need 5
            // cells, but in two colours only 4.
            int room = 0;
            for (std::size_t k = 0; k < lists[i].size(); ++k) {
                const int colour = colours[i][k];
                if (colour < 1 || colour > int(clues.palette.size())) return false;
                room += lists[i][k] + (k > 0 && colours[i][k - 1] == colour ? 1 : 0);
            }
            if (room > length) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<exact::Puzzle> PuzzleOfClues(const PuzzleClues& clues) {
    // A size outside 1..MaxLines, a list count that does not match the size, or any clue outside
    // 1..MaxLines gives nullopt before anything is built.
    if (clues.rows < 1 || clues.rows > MaxLines || clues.cols < 1 || clues.cols > MaxLines ||
        int(clues.rowClues.size()) != clues.rows || int(clues.colClues.size()) != clues.cols)
        return std::nullopt;
    for (const auto* lists : {&clues.rowClues, &clues.colClues}) {
        for (const std::vector<int>& list : *lists) {
            for (const int clue : list) {
                if (clue < 1 || clue > MaxLines) return std::nullopt;
            }
        }
    }
    // Colour clues are vetted before they are built. Black-and-white clues are built first and
    // then checked by exact::LinesFit.
    if (clues.IsColour()) {
        if (!ColourLinesFit(clues)) return std::nullopt;
        return exact::PuzzleFromClues(clues);
    }
    exact::Puzzle puzzle = exact::PuzzleFromClues(clues);
    if (!exact::LinesFit(puzzle)) return std::nullopt;
    return puzzle;
}

namespace {

// Solutions as each cell's colour, row by row (0 the background); a
// black-and-white one holds 1 where a cell is filled.
using Cells = std::vector<std::uint8_t>;

// The grid is read with the column first, and only Filled counts as 1. The result is row by row,
// like the colour solutions, so both kinds compare the same way.
Cells CellsOf(const GridTable& grid, int rows, int cols) {
    Cells cells;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) cells.push_back(grid(c, r) == Filled ? 1 : 0);
    }
    return cells;
}

std::vector<CellPlace> Differing(const Drawing& drawing, const PuzzleClues& clues, const Cells& first,
                                 const Cells& second) {
    std::vector<CellPlace> cells;
    const int rows = std::min(clues.rows, MaxLines);
    const int cols = std::min(clues.cols, MaxLines);
    // Solutions of a size other than the clues' give no cells.
    if (first.size() != std::size_t(rows * cols) || second.size() != first.size()) return cells;
    const auto at = [cols](const Cells& grid, int row, int col) {
        return int(grid[std::size_t((row - 1) * cols + (col - 1))]);
    };
    // When the clues are the drawing's own, the picture is one of the solutions. The solution that
    // is not the picture is compared with it, so the marks show where another solution differs
    // from what was drawn. For other clues the two solutions are compared with each other.
    if (clues == drawing.Clues()) {
        bool drawingFirst = true;
        for (int r = 1; r <= rows && drawingFirst; ++r) {
            for (int c = 1; c <= cols; ++c) {
                if (at(first, r, c) != drawing.ColourAt(r, c)) {
                    drawingFirst = false;
                    break;
                }
            }
        }
        const Cells& other = drawingFirst ? second : first;
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                if (at(other, r, c) != drawing.ColourAt(r, c)) cells.push_back({r, c});
            }
        }
        return cells;
    }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (at(first, r, c) != at(second, r, c)) cells.push_back({r, c});
        }
    }
    return cells;
}

}  // namespace

std::vector<CellPlace> DifferingCells(const Drawing& drawing, const PuzzleClues& clues,
                                      const exact::Result& result) {
    // Only an answer of several solutions has cells to mark; any other answer gives none.
    if (result.answer != exact::Answer::Multiple) return {};
    const int rows = std::min(clues.rows, MaxLines);
    const int cols = std::min(clues.cols, MaxLines);
    return Differing(drawing, clues, CellsOf(result.solution, rows, cols),
                     CellsOf(result.second, rows, cols));
}

std::vector<CellPlace> DifferingCells(const Drawing& drawing, const PuzzleClues& clues,
                                      const exact::ColourResult& result) {
    if (result.answer != exact::Answer::Multiple) return {};
    // Colour solutions already come as cell colours row by row, so they go to Differing as they
    // are.
    return Differing(drawing, clues, result.solution, result.second);
}

}  // namespace plometa::drawwindow
