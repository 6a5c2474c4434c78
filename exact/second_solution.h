// The second solution's cheap step: a neighbour of a solution that also
// satisfies every clue.
//
// In: the puzzle, the cells given before the solver started, and a solution.
// Out: another solution that differs from it by a 2 × 2 switch (the four
// corners of a rectangle, filled on one diagonal and empty on the other,
// swapped), if the step finds one within its work limit.  Finding none
// proves nothing: the SAT stage then looks for a second solution with the
// first one forbidden.
#pragma once

#include <cstdint>

#include "exact/puzzle.h"

namespace plometa::exact {

// True with `other` set to the neighbour found.  Only open cells of `given`
// are switched.  `work` bounds the cell reads (a 100 × 100 puzzle with no
// switch takes about 10^7).
bool FindSwitch(const Puzzle& puzzle, const Grid& given, const Grid& solution, Grid& other,
                std::int64_t work = 50'000'000);

}  // namespace plometa::exact
