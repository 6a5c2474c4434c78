// The SAT stage: where a puzzle goes when the search has spent its work
// budget without an answer.
//
// In: the puzzle, the cells given before the solver started, the cells as
// the search left them at its top (after probing there), the implications
// probing found, and the first solution when the search already has one.
// Out: unique, multiple, none or stopped, the first solution, and the
// conflicts the SAT solver went through.
//
// The puzzle goes to a conflict-learning SAT solver (CaDiCaL) as the
// encoding's clauses (encoding.h; black and white, or colour), with decision phases from belief
// propagation (phases.h).  Where a first solution does not come within a
// few thousand conflicts, decimation (decimation.h) guesses one cell after
// another, and the SAT solver looks for a solution that keeps the longest
// run of those guesses it cannot refute.  Once a first solution is known,
// its cheap neighbours are tried (second_solution.h); failing them, the SAT
// solver looks again with the first solution forbidden and as its phase, so that
// it looks near it first.  "Unique" only comes from that search ending
// without a second solution.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/exact_solver.h"
#include "exact/puzzle.h"

namespace plometa::exact {

struct SatInput {
    const Puzzle* puzzle = nullptr;
    const Grid* given = nullptr;
    const Grid* top = nullptr;
    // Pairs of cell literals (Encoding::CellLiteral): the first forces the second.
    const std::vector<std::pair<int, int>>* implications = nullptr;
    const Grid* first = nullptr;  // nullptr when the search found no solution
};

struct SatOutcome {
    Answer answer = Answer::Stopped;
    Grid solution;  // the first solution, with Unique and Multiple (a colour puzzle's: colours)
    Grid second;    // with Multiple: another one, so that a caller can show where they differ
    std::int64_t conflicts = 0;
};

// `progress` is what the listener is shown, with learning and conflicts set
// as the SAT solver goes on; `view` the cells it reads.
SatOutcome RunSatStage(const SatInput& input, const Options& options, Listener* listener,
                       const CellView& view, Progress progress);

// A colour puzzle from its cells' sets of colours as line logic left them
// (top), through the same stages: the colour encoding's clauses
// (Encoding::BuildColour), phases from belief propagation over the cells'
// colours, decimation where the plain look finds nothing, a 2 × 2 switch of
// two colours, then a second search with the first solution forbidden on
// the cells top left open.  The outcome's solutions hold colours per cell,
// row by row (0 the background).
using ColourSatOutcome = SatOutcome;

// The options a colour puzzle is solved with: the defaults, but for a plain
// look of 1 000 conflicts before belief propagation (the colour puzzles
// that reach the SAT stage from line logic mostly end there).
Options ColourSatOptions();

ColourSatOutcome RunColourSatStage(const Puzzle& puzzle, const std::vector<ColourSet>& top,
                                   Listener* listener, const CellView& view, Progress progress,
                                   const Options& options = ColourSatOptions());

}  // namespace plometa::exact
