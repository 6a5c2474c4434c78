// Decision phases for the SAT stage, by belief propagation between rows and
// columns.
//
// In: the puzzle, the cells the search left at its top, and the encoding's
// variables.  Out: for every variable of the encoding its likely value (+1
// true, -1 false), which the SAT solver tries first.
//
// Rows and columns exchange, for a few rounds, the probability that each
// cell is filled.  A line's message is exact for the line alone: its
// arrangements are counted forward and backward, each weighted by the
// crossing lines' messages on its cells, and what the line adds to the
// message it was given is sent back.  The likely start of each block comes
// from the same count.
#pragma once

#include <functional>
#include <vector>

#include "exact/encoding.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// Indexed by variable (entry 0 unused); empty when `stop`, asked after every
// line, returns true.
std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const Grid& cells, const Encoding& encoding,
                                      int rounds, const std::function<bool()>& stop);

}  // namespace plometa::exact
