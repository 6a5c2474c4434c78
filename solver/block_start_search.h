// The block-start search for lines of three clues or more.  Exposed here so
// that tests can drive its pieces directly; the pass loop reaches it only
// through SolveLine.
#pragma once

#include "solver/line_solver.h"

namespace plometa::search {

// A set of cells of a line, bit p for cell p (lines have at most 100 cells).
__extension__ typedef unsigned __int128 CellMask;

// The filled and the crossed cells of a line.
struct LineCells {
    CellMask filled = 0;
    CellMask crossed = 0;
};

enum class Verdict { Success, Fail, Stopped, Skipped };

// The event point of the search: processes pending events and performs the
// stop or skip ending when one was asked for.
Verdict EventPoint(const LineView& v);
// The same after the events have been processed.
Verdict EndingAtEventPoint(const LineView& v);

// The candidate starts of every block of the line's n clues as sets,
// starts[k] for block k, and the line's filled and crossed cells.  Returns
// the first block without a candidate, or 0.
int CandidateSets(const LineView& v, int n, CellMask starts[], LineCells& cells);

// The deduction from the starts that survived probing, survivors[k] for
// block k, on the line whose cells were `cells`; false when a block has none
// left.
bool Deduce(const LineView& v, int n, const CellMask survivors[], const LineCells& cells);

// "a из b" into a progress label.
void SetProgress(Label label, int a, int b);

}  // namespace plometa::search
