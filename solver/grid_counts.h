// Whole-grid counts that the statistics and the progress check take afresh
// for every line the pass loop visits.
#pragma once

#include <optional>

#include "model/model.h"
#include "solver/solver.h"

namespace plometa {

struct GridCounts {
    int filled = 0;
    int crossed = 0;
};

// Filled and crossed cells of the puzzle (cells outside it never count).
GridCounts CountCells();

// Sum of all row clue slots 1..MaxClues: the number of cells the finished
// picture fills.
int ClueTotal();

// The first line, rows first, whose filled cells do not form exactly its
// clues, in their order; none when the picture is right.  Every unknown cell
// is read as unknownAs (as it stands by default).
std::optional<LineRef> FirstLineAgainstClues(i16 unknownAs = Unknown);

}  // namespace plometa
