// The undo history of the picture's cells: every marking click, and every
// step of the explanation applied by the main window, is one entry, kept as
// the cells it changed with their values before and after.  Plain data; it
// never touches the model by itself.  Whatever else changes the cells (a
// run, a load, the clear command, the search) clears it first, and an entry
// whose cells no longer hold what it left is not undone or redone: the
// history is cleared instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/model.h"

namespace plometa::picture {

class UndoHistory {
public:
    struct Change {
        i16 column, row, before, after;
    };
    using Entry = std::vector<Change>;

    // One entry for the cells that differ between before and after (columns
    // 1..columns, rows 1..rows); nothing when none does.  Forgets what was
    // undone.
    void Record(const GridTable& before, const GridTable& after, int columns, int rows);

    // A colour picture's cells (colour_picture.h): per cell the set of
    // colours still possible.  Its entries are kept beside those of the
    // model's cells; the history is cleared whenever the puzzle changes, so
    // the two never mix.
    struct ColourChange {
        std::size_t cell;
        std::uint64_t before, after;
    };
    using ColourEntry = std::vector<ColourChange>;
    using ColourCells = std::vector<std::uint64_t>;
    void RecordColour(const ColourCells& before, const ColourCells& after);
    bool UndoColour(ColourCells& cells);
    bool RedoColour(ColourCells& cells);

    bool CanUndo() const { return !done_.empty() || !colourDone_.empty(); }
    bool CanRedo() const { return !undone_.empty() || !colourUndone_.empty(); }

    // Puts the cells of the last entry back (Undo) or sets them again
    // (Redo).  False, with the history cleared and the cells untouched, when
    // the cells do not hold what the entry left (or found); false with
    // nothing to do.
    bool Undo(GridTable& cells);
    bool Redo(GridTable& cells);

    void Clear();

private:
    // The last entry of from, its cells set back (or again), onto to.
    bool Move(std::vector<Entry>& from, std::vector<Entry>& to, bool back, GridTable& cells);
    bool MoveColour(std::vector<ColourEntry>& from, std::vector<ColourEntry>& to, bool back,
                    ColourCells& cells);

    std::vector<Entry> done_;
    std::vector<Entry> undone_;
    std::vector<ColourEntry> colourDone_;
    std::vector<ColourEntry> colourUndone_;
};

// The history of the program's picture.
UndoHistory& MarkHistory();

// Records the marking click that left Model.Cells as it is now, from the
// cells before it, and tells the observer.
void RecordMarking(const GridTable& before);

// Called after every change of MarkHistory() through RecordMarking or
// HistoryChanged (the main window keeps its undo and redo items current).
void SetHistoryObserver(std::function<void()> observer);
// The observer set, so that another one can be chained after it.
std::function<void()> HistoryObserver();
void HistoryChanged();

}  // namespace plometa::picture
