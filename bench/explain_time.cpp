// Time of the explanation's steps, in process:
//
//   explain_time [--runs N] FILE...
//
// For every CWD file: the steps from the empty grid until the grid is solved
// or no rule applies, as plometa-solve --explain takes them, each step timed
// (processor time of the thread, so that other work on a shared machine does
// not count).  Then the slowest of them again with a fresh explainer, which
// remembers no line result (a window asked for a hint on a puzzle just
// loaded).  One tab-separated line per puzzle: name, rows, columns, line
// steps, probe steps, how the steps ended (complete, none, contradiction),
// the total ms, the slowest step's ms and its ms with a fresh explainer.
// Each figure is the least of N runs (default 3): on a shared machine the
// other work only ever adds to a time.  Exit status 1 when a file cannot be
// read.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exact/explain.h"
#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "puzzle_files_loop.h"
#include "thread_time.h"

using namespace plometa;

namespace {

struct Walk {
    std::vector<double> times;  // of every step, the last (None or Contradiction) included
    int lines = 0;
    int probes = 0;
    exact::Step last;
};

// The steps from the empty grid; with stopAt >= 0, only up to that step,
// leaving cells as that step found them.
Walk WalkSteps(GridTable& cells, int stopAt = -1) {
    Walk walk;
    exact::Explainer explainer;
    cells = GridTable{};
    for (int n = 0; n != stopAt; ++n) {
        const double start = ThreadMilliseconds();
        exact::Step step = explainer.Next(Model, cells);
        walk.times.push_back(ThreadMilliseconds() - start);
        if (step.kind != exact::Step::Kind::Line && step.kind != exact::Step::Kind::Probe) {
            walk.last = std::move(step);
            break;
        }
        (step.kind == exact::Step::Kind::Line ? walk.lines : walk.probes) += 1;
        exact::ApplyStep(step, cells);
    }
    return walk;
}

}  // namespace

int main(int argc, char** argv) {
    return ForEachPuzzleFile(argc, argv, "explain_time", [](const std::string& file, int runs) {
        GridTable cells{};
        Walk best = WalkSteps(cells);
        for (int run = 1; run < runs; ++run) {
            const Walk again = WalkSteps(cells);
            for (std::size_t n = 0; n < best.times.size(); ++n)
                best.times[n] = std::min(best.times[n], again.times[n]);
        }
        double total = 0;
        std::size_t slowest = 0;
        for (std::size_t n = 0; n < best.times.size(); ++n) {
            total += best.times[n];
            if (best.times[n] > best.times[slowest]) slowest = n;
        }
        WalkSteps(cells, int(slowest));
        double cold = 1e300;
        for (int run = 0; run < runs; ++run) {
            exact::Explainer fresh;
            const double start = ThreadMilliseconds();
            fresh.Next(Model, cells);
            cold = std::min(cold, ThreadMilliseconds() - start);
        }
        const char* end = best.last.kind == exact::Step::Kind::Contradiction ? "contradiction"
                          : best.last.complete                               ? "complete"
                                                                             : "none";
        std::printf("%s\t%d\t%d\t%d\t%d\t%s\t%.1f\t%.2f\t%.2f\n", std::filesystem::path(file).stem().c_str(),
                    int(Model.RowCount), int(Model.ColCount), best.lines, best.probes, end, total,
                    best.times[slowest], cold);
    });
}
