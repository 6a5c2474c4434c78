// Time of a hint in the window, without the window:
//
//   hint_time [--runs N] FILE...
//
// A hint is the check of the marks against the solution (exact/mark_check.h)
// and the next step of the explanation from the cells.  For every CWD file
// it is timed where it costs most: on the puzzle just loaded (a fresh
// checker, which solves the puzzle from the empty grid first, and a fresh
// explainer, which remembers no line result), from the empty grid and from
// the cells before the walk's slowest step; and again with the checker and
// the explainer kept, as for the next hint on the same puzzle.  Processor
// time of the thread, the least of N runs (default 3).  The check gives up
// after 2 s, as the window's hint does.  One tab-separated line per puzzle:
// name, rows, columns, the answer of the check from the empty grid, the
// first hint's ms (the larger of the two places) and the next hint's ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exact/explain.h"
#include "exact/mark_check.h"
#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "puzzle_files_loop.h"
#include "thread_time.h"

using namespace plometa;

namespace {

// The cells before the walk's slowest step.
GridTable SlowestPlace() {
    exact::Explainer explainer;
    GridTable cells{};
    GridTable slowest{};
    double most = -1;
    for (;;) {
        const double start = ThreadMilliseconds();
        const exact::Step step = explainer.Next(Model, cells);
        const double took = ThreadMilliseconds() - start;
        if (took > most) {
            most = took;
            slowest = cells;
        }
        if (step.kind != exact::Step::Kind::Line && step.kind != exact::Step::Kind::Probe) break;
        exact::ApplyStep(step, cells);
    }
    return slowest;
}

struct Hint {
    exact::MarkCheck::Outcome outcome;
    double ms;
};

Hint Time(exact::MarkChecker& checker, exact::Explainer& explainer, const GridTable& cells) {
    const auto model = std::make_unique<PuzzleModel>(Model);
    model->Cells = cells;
    exact::CheckTimes times;
    times.solution = std::chrono::seconds(2);
    const double start = ThreadMilliseconds();
    const exact::MarkCheck check = checker.Check(*model, nullptr, times);
    explainer.Next(*model, cells);
    return {check.outcome, ThreadMilliseconds() - start};
}

const char* OutcomeText(exact::MarkCheck::Outcome outcome) {
    switch (outcome) {
        case exact::MarkCheck::Outcome::Right:
            return "right";
        case exact::MarkCheck::Outcome::Wrong:
            return "wrong";
        case exact::MarkCheck::Outcome::NoSolution:
            return "no-solution";
        case exact::MarkCheck::Outcome::Stopped:
        case exact::MarkCheck::Outcome::Unsolved:
            break;
    }
    return "gave-up";
}

}  // namespace

int main(int argc, char** argv) {
    return ForEachPuzzleFile(argc, argv, "hint_time", [](const std::string& file, int runs) {
        const GridTable places[] = {GridTable{}, SlowestPlace()};
        double first = 1e300;
        double next = 1e300;
        exact::MarkCheck::Outcome outcome = exact::MarkCheck::Outcome::Stopped;
        for (int run = 0; run < runs; ++run) {
            double firstRun = 0;
            double nextRun = 0;
            for (const GridTable& cells : places) {
                exact::MarkChecker checker;
                exact::Explainer explainer;
                const Hint cold = Time(checker, explainer, cells);
                if (&cells == &places[0]) outcome = cold.outcome;
                firstRun = std::max(firstRun, cold.ms);
                nextRun = std::max(nextRun, Time(checker, explainer, cells).ms);
            }
            first = std::min(first, firstRun);
            next = std::min(next, nextRun);
        }
        std::printf("%s\t%d\t%d\t%s\t%.2f\t%.2f\n", std::filesystem::path(file).stem().c_str(),
                    int(Model.RowCount), int(Model.ColCount), OutcomeText(outcome), first, next);
        std::fflush(stdout);
    });
}
