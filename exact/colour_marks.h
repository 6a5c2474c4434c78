// Marks made by hand on a colour puzzle: the completion check after a click,
// and the check of the marks against the puzzle's solution.  The marks are
// the grid of colour sets the picture shows: a cell marked in a colour or as
// background holds that one colour, an open cell all of them.
#pragma once

#include <optional>

#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/mark_check.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// The finished picture the marks leave no choice about, as the completion
// check of black and white finds it: first every open cell taken as coloured
// (with the background cells marked, each row's runs of coloured cells hold
// its blocks in order, which gives each open cell its colour), then every
// open cell taken as background.  The picture must agree with every line's
// clues and with every cell's colours still possible; nullopt when neither
// does.
std::optional<ColourGrid> CompletedColourMarks(const Puzzle& puzzle, const ColourGrid& marks);

// The marks against a solution, with wrong as (column, row) from 1: a
// solution that agrees with every mark makes them right (several when the
// marks allow more than one); else they are compared with the solution found
// from the open grid, and every cell whose colours left do not hold that
// solution's colour is wrong (atMost where the clues allow several
// solutions, another of which may disagree with fewer marks).  listener (may
// be nullptr) can stop either search.  Outcome Unsolved does not occur.
MarkCheck CheckColourMarks(const Puzzle& puzzle, const ColourGrid& marks, Listener* listener);

}  // namespace plometa::exact
