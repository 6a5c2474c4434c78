// The line solver: one line handed over by the pass loop.
#pragma once

#include "model/window_system.h"
#include "solver/line_view.h"

namespace plometa {

enum class LineResult { Finished, Skipped, Stopped, Failed };

// Chooses the method by the number of clues and solves the line.
LineResult SolveLine(const LineView& v);

// Lines of one or two clues: every placement of the blocks.
LineResult EnumeratePlacements(const LineView& v);

// Lines of three clues or more: the block-start search.
LineResult BlockStartSearch(const LineView& v);

// The endings shared by the pass loop and the line solver.
void StopEnding(const LineView& v);
void ErrorEnding(const LineView& v, bool resetWorkingSet);

}  // namespace plometa
