// Time of the explanation's steps, in process:
//
//   explain_time FILE...
//
// For every CWD file: the steps from the empty grid until the grid is solved
// or no rule applies, as plometa-solve --explain takes them, each step timed
// (processor time of the thread, so that other work on a shared machine does
// not count).  Then the slowest of them again with a fresh explainer, which
// remembers no line result (a window asked for a hint on a puzzle just
// loaded).  One tab-separated line per puzzle: name, rows, columns, line
// steps, probe steps, how the steps ended (complete, none, contradiction),
// the total ms, the slowest step's ms and its ms with a fresh explainer.
// Exit status 1 when a file cannot be read.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "exact/explain.h"
#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "thread_time.h"

using namespace plometa;

int main(int argc, char** argv) {
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        ResetModel();
        Model.StopRequested = True;
        if (!ReadCwdFile(argv[i], ReaderWording::StartUp)) {
            std::fprintf(stderr, "explain_time: cannot read %s\n", argv[i]);
            status = 1;
            continue;
        }
        exact::Explainer explainer;
        GridTable cells{};
        GridTable slowestFrom{};
        double total = 0;
        double slowest = -1;
        int lines = 0;
        int probes = 0;
        exact::Step step;
        for (;;) {
            const double start = ThreadMilliseconds();
            step = explainer.Next(Model, cells);
            const double took = ThreadMilliseconds() - start;
            total += took;
            if (took > slowest) {
                slowest = took;
                slowestFrom = cells;
            }
            if (step.kind != exact::Step::Kind::Line && step.kind != exact::Step::Kind::Probe) break;
            (step.kind == exact::Step::Kind::Line ? lines : probes) += 1;
            exact::ApplyStep(step, cells);
        }
        exact::Explainer fresh;
        const double start = ThreadMilliseconds();
        fresh.Next(Model, slowestFrom);
        const double cold = ThreadMilliseconds() - start;
        const char* end = step.kind == exact::Step::Kind::Contradiction ? "contradiction"
                          : step.complete                               ? "complete"
                                                                        : "none";
        std::printf("%s\t%d\t%d\t%d\t%d\t%s\t%.1f\t%.2f\t%.2f\n",
                    std::filesystem::path(argv[i]).stem().c_str(), int(Model.RowCount), int(Model.ColCount),
                    lines, probes, end, total, slowest, cold);
    }
    InstallWindowSystem(nullptr);
    return status;
}
