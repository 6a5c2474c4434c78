// The second solution's cheap step: a neighbour of a solution that also
// satisfies every clue.
//
// In: the puzzle, which cells may change, and a solution.  Out: another
// solution that differs from it by a 2 × 2 switch (the four corners of a
// rectangle, one value on one diagonal and another on the other, swapped:
// filled and empty in black and white, colours p and q in a colour puzzle),
// if the step finds one within its work limit.  Finding none proves
// nothing: the SAT stage then looks for a second solution with the first
// one forbidden.
#pragma once

#include <cstdint>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// True with `other` set to the neighbour found.  Only open cells of `given`
// are switched.  `work` bounds the cell reads (a 100 × 100 puzzle with no
// switch takes about 10^7).
bool FindSwitch(const Puzzle& puzzle, const Grid& given, const Grid& solution, Grid& other,
                std::int64_t work = 50'000'000);
// The same for a colour puzzle: `solution` and `other` hold each cell's
// colour (0 the background), and a cell only takes a colour of its set in
// `allowed`.
bool FindSwitch(const Puzzle& puzzle, const std::vector<ColourSet>& allowed, const Grid& solution,
                Grid& other, std::int64_t work = 50'000'000);

}  // namespace plometa::exact
