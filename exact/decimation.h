// Decimation: a quick guess at a whole solution, for the SAT stage.
//
// In: the puzzle and the cells as the search left them at its top.  Out: the
// cells decided one after another, each the likeliest open cell by belief
// propagation (phases.h) set to its likelier value, with line logic after
// every one; a value that line logic refutes at once is turned round.  It
// ends with a solution, or where both values of a cell are refuted.
//
// On random pictures, where line logic and probing decide next to nothing,
// the decisions made this way are mostly right and consistent with each
// other: the SAT stage then looks for a solution that agrees with the
// longest run of them it can (sat_stage.h), which is far quicker than the
// whole search when the run is right, and cheap to find out when not.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "exact/puzzle.h"

namespace plometa::exact {

struct Decimation {
    // The decisions in the order made, as cell literals (Encoding::CellLiteral).
    std::vector<int> decisions;
    bool solved = false;   // the cells ended as a solution: `cells`
    bool stopped = false;  // `stop` said stop
    Grid cells;
};

// `stop` is asked, with the count of decisions so far, for every line belief
// propagation counts.
Decimation Decimate(const Puzzle& puzzle, const Grid& top, const std::function<bool(std::size_t)>& stop);

}  // namespace plometa::exact
