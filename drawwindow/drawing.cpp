#include "drawwindow/drawing.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace plometa::drawwindow {

Drawing::Drawing(int rows, int cols)
    : rows_(std::clamp(rows, MinSize, MaxSize)),
      cols_(std::clamp(cols, MinSize, MaxSize)),
      cells_(std::size_t(MaxSize) * MaxSize, 0) {}

bool Drawing::Set(int row, int col, bool filled) {
    if (row < 1 || row > rows_ || col < 1 || col > cols_) return false;
    std::uint8_t& cell = cells_[std::size_t(Index(row, col))];
    const std::uint8_t value = filled ? 1 : 0;
    if (cell == value) return false;
    cell = value;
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

void History::Record(const Drawing& before, const Drawing& after) {
    Step step{before.rows_, before.cols_, after.rows_, after.cols_, {}};
    for (std::size_t i = 0; i < after.cells_.size(); ++i) {
        if (before.cells_[i] != after.cells_[i]) step.turned.push_back(std::uint16_t(i));
    }
    if (step.turned.empty() && step.rowsBefore == step.rowsAfter && step.colsBefore == step.colsAfter) return;
    steps_.resize(done_);
    if (saved_ > done_) saved_ = std::size_t(-1);  // undone and now overwritten: never reached again
    steps_.push_back(std::move(step));
    ++done_;
}

void History::Turn(Drawing& drawing, const Step& step) {
    for (const std::uint16_t i : step.turned) drawing.cells_[i] ^= 1;
}

void History::Undo(Drawing& drawing) {
    if (!CanUndo()) return;
    const Step& step = steps_[--done_];
    Turn(drawing, step);
    drawing.Resize(step.rowsBefore, step.colsBefore);
}

void History::Redo(Drawing& drawing) {
    if (!CanRedo()) return;
    const Step& step = steps_[done_++];
    Turn(drawing, step);
    drawing.Resize(step.rowsAfter, step.colsAfter);
}

namespace {

template <typename CellAt>
LineClues Runs(int length, CellAt filledAt) {
    LineClues runs;
    int run = 0;
    for (int p = 1; p <= length + 1; ++p) {
        if (p <= length && filledAt(p)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

}  // namespace

LineClues Drawing::RowClues(int row) const {
    return Runs(cols_, [&](int c) { return Filled(row, c); });
}

LineClues Drawing::ColClues(int col) const {
    return Runs(rows_, [&](int r) { return Filled(r, col); });
}

PuzzleClues Drawing::Clues() const {
    PuzzleClues clues;
    clues.rows = rows_;
    clues.cols = cols_;
    for (int r = 1; r <= rows_; ++r) clues.rowClues.push_back(RowClues(r));
    for (int c = 1; c <= cols_; ++c) clues.colClues.push_back(ColClues(c));
    return clues;
}

OverlongLine FirstOverlongLine(const PuzzleClues& clues) {
    for (std::size_t i = 0; i < clues.rowClues.size(); ++i) {
        if (clues.rowClues[i].size() > std::size_t(MaxFileClues)) return {true, int(i) + 1};
    }
    for (std::size_t j = 0; j < clues.colClues.size(); ++j) {
        if (clues.colClues[j].size() > std::size_t(MaxFileClues)) return {false, int(j) + 1};
    }
    return {};
}

std::optional<exact::Puzzle> PuzzleOfClues(const PuzzleClues& clues) {
    if (clues.IsColour() || clues.rows < 1 || clues.rows > MaxLines || clues.cols < 1 ||
        clues.cols > MaxLines || int(clues.rowClues.size()) != clues.rows ||
        int(clues.colClues.size()) != clues.cols)
        return std::nullopt;
    for (const auto* lists : {&clues.rowClues, &clues.colClues}) {
        for (const std::vector<int>& list : *lists) {
            for (const int clue : list) {
                if (clue < 1 || clue > MaxLines) return std::nullopt;
            }
        }
    }
    exact::Puzzle puzzle = exact::PuzzleFromClues(clues);
    if (!exact::LinesFit(puzzle)) return std::nullopt;
    return puzzle;
}

std::vector<CellPlace> DifferingCells(const Drawing& drawing, const PuzzleClues& clues,
                                      const exact::Result& result) {
    std::vector<CellPlace> cells;
    if (result.answer != exact::Answer::Multiple) return cells;
    const auto filledIn = [](const GridTable& grid, int row, int col) { return grid(col, row) == Filled; };
    if (clues == drawing.Clues()) {
        bool drawingFirst = true;
        for (int r = 1; r <= drawing.Rows() && drawingFirst; ++r) {
            for (int c = 1; c <= drawing.Cols(); ++c) {
                if (filledIn(result.solution, r, c) != drawing.Filled(r, c)) {
                    drawingFirst = false;
                    break;
                }
            }
        }
        const GridTable& other = drawingFirst ? result.second : result.solution;
        for (int r = 1; r <= drawing.Rows(); ++r) {
            for (int c = 1; c <= drawing.Cols(); ++c) {
                if (filledIn(other, r, c) != drawing.Filled(r, c)) cells.push_back({r, c});
            }
        }
        return cells;
    }
    for (int r = 1; r <= clues.rows && r <= MaxLines; ++r) {
        for (int c = 1; c <= clues.cols && c <= MaxLines; ++c) {
            if (filledIn(result.solution, r, c) != filledIn(result.second, r, c)) cells.push_back({r, c});
        }
    }
    return cells;
}

}  // namespace plometa::drawwindow
