// The whole-grid counts that the statistics and the progress check read for
// every line the pass loop visits.  During a run they are running totals,
// kept current by LineView::set, the one way the solver writes a cell.
#pragma once

#include <optional>

#include "model/model.h"
#include "solver/solver.h"

namespace plometa {

struct GridCounts {
    int filled = 0;
    int crossed = 0;
};

// Filled and crossed cells of the puzzle (cells outside it never count),
// counted afresh.
GridCounts CountCells();

// Sum of all row clue slots 1..MaxClues: the number of cells the finished
// picture fills.
int ClueTotal();

// The running totals: the counts of the grid and the clue total as the
// progress check and the statistics read them.  A write of the solver
// updates them as it changes a cell.  Anything else that changes cells or
// clues (marking by hand, clearing the picture, installing a puzzle) can
// only run while StopRequested is True, and then the totals are taken
// afresh; a run takes them afresh when it begins.
struct RunningTotals {
    GridCounts counts;
    int clueTotal = 0;
};
inline RunningTotals Running;

// Takes the running totals afresh from the grid and the clues.
void RecountRunningTotals();

// The current totals: the running ones during a run (checked against a full
// recount in debug builds), taken afresh while StopRequested is True.
const RunningTotals& CurrentTotals();

// The lines whose cells may differ from their snapshot: marked when the
// solver changes one of their cells, unmarked when the pass loop finds them
// equal to their snapshot or takes a new one, and all marked whenever the
// running totals are taken afresh (as every run begins: cells may have
// changed in between, by hand or with a new puzzle).  An unmarked line is
// certainly unchanged since its snapshot.
struct ChangedLines {
    bool row[MaxLines + 1];
    bool column[MaxLines + 1];
};
inline ChangedLines MaybeChanged;

// Keeps the running totals and the changed lines current when the cell at
// (column, row) changes from `before` to `after`.
inline void NoteCellChange(int column, int row, i16 before, i16 after) {
    Running.counts.filled += (after == Filled) - (before == Filled);
    Running.counts.crossed += (after == Crossed) - (before == Crossed);
    if (before != after) MaybeChanged.row[row] = MaybeChanged.column[column] = true;
}

// The first line, rows first, whose filled cells do not form exactly its
// clues, in their order; none when the picture is right.  Every unknown cell
// is read as unknownAs (as it stands by default).
std::optional<LineRef> FirstLineAgainstClues(i16 unknownAs = Unknown);

}  // namespace plometa
