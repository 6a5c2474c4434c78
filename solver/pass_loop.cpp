#include "solver/line_solver.h"

namespace plometa {
// placeholders until the pass loop lands
void InstallRunObserver(RunObserver*) {}
RunReport StartSolving() { FillOverlaps(); FillExactLines(); FillFromEdges(); Ui().DrawPicture(); return {}; }
RunReport SolveByLines() { return {}; }
void CheckPassProgress() {}
void ResetWorkingSet(StartWorkingSet&, int) {}
}  // namespace plometa
