// The initial rules for one line (the whole-grid sweeps are in solver.h).
#pragma once

#include "solver/line_view.h"

namespace plometa {

void OverlapLine(const LineView& v);    // cells every placement of a block covers
void ExactLine(const LineView& v);      // a line its clues fill exactly, or an empty line
void FromStartEdge(const LineView& v);  // a filled first cell starts the first block
void FromEndEdge(const LineView& v);    // a filled last cell ends the last block

}  // namespace plometa
