/*
 * Keeps the picture's undo history as stacks of entries, each listing the cells one action changed
 * with their values before and after. Record and RecordColour push onto a done stack and empty the
 * matching undone stack. Undo and Redo move the top entry between the two stacks, but only after
 * checking that the cells still hold what the entry expects; on a mismatch every stack is cleared.
 * MarkHistory gives the one shared history, RecordMarking fills it from Model.Cells, and
 * HistoryChanged tells the single observer.
 */
#include "picture/undo_history.h"

#include <utility>

namespace plometa::picture {

// Compares only columns 1..columns and rows 1..rows. If only cell (2,3) went from 0 to 1, the
// entry is the one change {2,3,0,1}.
void UndoHistory::Record(const GridTable& before, const GridTable& after, int columns, int rows) {
    Entry entry;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (before(c, r) != after(c, r)) {
                entry.push_back({static_cast<i16>(c), static_cast<i16>(r), before(c, r), after(c, r)});
            }
        }
    }
    // A click that changed nothing adds no step and keeps the redo stack.
    if (entry.empty()) return;
    done_.push_back(std::move(entry));
    // A new step drops the undone branch, so redo never reapplies changes made on top of an older
    // picture.
    undone_.clear();
}

bool UndoHistory::Undo(GridTable& cells) { return Move(done_, undone_, true, cells); }
bool UndoHistory::Redo(GridTable& cells) { return Move(undone_, done_, false, cells); }

// With back set (undo), each cell must still hold after and gets before; redo is the reverse. All
// cells are checked before any is written, so a mismatch leaves the cells untouched.
bool UndoHistory::Move(std::vector<Entry>& from, std::vector<Entry>& to, bool back, GridTable& cells) {
    if (from.empty()) return false;
    const Entry& entry = from.back();
    for (const Change& change : entry) {
        if (cells(change.column, change.row) != (back ? change.after : change.before)) {
            // Clears the colour stacks as well as these.
            Clear();
            return false;
        }
    }
    for (const Change& change : entry) cells(change.column, change.row) = back ? change.before : change.after;
    // The entry reference is not used after it is moved from.
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

void UndoHistory::RecordColour(const ColourCells& before, const ColourCells& after) {
    ColourEntry entry;
    // Compares only up to the shorter of the two lists; cells past it are not recorded.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) entry.push_back({i, before[i], after[i]});
    }
    if (entry.empty()) return;
    colourDone_.push_back(std::move(entry));
    colourUndone_.clear();
}

bool UndoHistory::UndoColour(ColourCells& cells) {
    return MoveColour(colourDone_, colourUndone_, true, cells);
}
bool UndoHistory::RedoColour(ColourCells& cells) {
    return MoveColour(colourUndone_, colourDone_, false, cells);
}

bool UndoHistory::MoveColour(std::vector<ColourEntry>& from, std::vector<ColourEntry>& to, bool back,
                             ColourCells& cells) {
    if (from.empty()) return false;
    const ColourEntry& entry = from.back();
    for (const ColourChange& change : entry) {
        // An index past the current cells also clears the history, so an entry from a larger
        // picture is never written out of range.
        if (change.cell >= cells.size() || cells[change.cell] != (back ? change.after : change.before)) {
            Clear();
            return false;
        }
    }
    for (const ColourChange& change : entry) cells[change.cell] = back ? change.before : change.after;
    to.push_back(std::move(from.back()));
    from.pop_back();
    return true;
}

void UndoHistory::Clear() {
    done_.clear();
    undone_.clear();
    colourDone_.clear();
    colourUndone_.clear();
}

namespace {

std::function<void()> observer;

}  // namespace

UndoHistory& MarkHistory() {
    // Built on first use and shared by every caller.
    static UndoHistory history;
    return history;
}

void RecordMarking(const GridTable& before) {
    MarkHistory().Record(before, Model.Cells, Model.ColCount, Model.RowCount);
    HistoryChanged();
}

void SetHistoryObserver(std::function<void()> function) { observer = std::move(function); }
// Returns a copy, so a caller can wrap it and call the earlier observer from its own.
std::function<void()> HistoryObserver() { return observer; }

void HistoryChanged() {
    if (observer) observer();
}

}  // namespace plometa::picture
