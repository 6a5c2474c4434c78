// Solving time of the exact solver, in process, for scripts/bench-exact.sh:
//
//   exact_solver_time [--runs N] [--limit SECONDS] [--budget LINES]
//                     [--no-implications] [--no-phases] [--rounds N]
//                     [--no-switches] [--no-skip] [--restarts UNIT] [--gaps]
//                     FILE...
//
// For every CWD file: the specified run first (not timed), then the exact
// solver from the grid it left, N times (default 5).  One tab-separated line
// per puzzle: name, rows, columns, answer, guesses, median ms.  The time is
// the processor time of the solving thread, so that other work on a shared
// machine does not count.  A solve that takes longer than the limit (default
// 10 s of wall clock) is stopped and counts as "stopped".  Exit status 1 when
// a file cannot be read.  --budget and the --no- options set the solver's
// options (exact::Options), to measure what each technique brings; --gaps
// reports on stderr the longest time between two polls of the SAT stage and
// how long after the limit the solver returned.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exact/exact_solver.h"
#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "solver/solver.h"
#include "thread_time.h"

namespace {

using namespace plometa;
using Clock = std::chrono::steady_clock;

class DeadlineListener : public exact::Listener {
public:
    explicit DeadlineListener(Clock::time_point deadline) : deadline_(deadline) {}
    bool Poll(const exact::Progress& progress, const exact::CellView&) override {
        // The clock is read every 256th line: it costs more than the rest.
        // The SAT stage asks only every 10 ms or so.
        if (progress.learning) {
            // Processor time: on a shared machine the clock also counts others' work.
            const double cpu = ThreadMilliseconds();
            if (learning_) longestGap = std::max(longestGap, cpu - lastLearning_);
            learning_ = true;
            lastLearning_ = cpu;
            return Clock::now() > deadline_;
        }
        return (++polls_ & 255u) == 0 && Clock::now() > deadline_;
    }
    double longestGap = 0;  // ms of processor time between two polls of the SAT stage

private:
    bool learning_ = false;
    double lastLearning_ = 0;
    Clock::time_point deadline_;
    unsigned polls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double limit = 10.0;
    std::vector<std::string> files;
    exact::Options options;
    bool gaps = false;  // report the SAT stage's polls on stderr
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--limit" && i + 1 < argc) {
            limit = std::atof(argv[++i]);
        } else if (arg == "--budget" && i + 1 < argc) {
            options.searchBudget = std::atoll(argv[++i]);
        } else if (arg == "--rounds" && i + 1 < argc) {
            options.beliefRounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--no-implications") {
            options.implications = false;
        } else if (arg == "--no-phases") {
            options.beliefPhases = false;
        } else if (arg == "--gaps") {
            gaps = true;
        } else if (arg == "--restarts" && i + 1 < argc) {
            options.restartUnit = std::atoi(argv[++i]);
        } else if (arg == "--no-skip") {
            options.skipProbes = false;
        } else if (arg == "--no-switches") {
            options.switches = false;
        } else {
            files.emplace_back(arg);
        }
    }
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    int status = 0;
    for (const std::string& file : files) {
        ResetModel();
        ws = MemoryWindowSystem();
        Model.StopRequested = True;
        if (!ReadCwdFile(file, ReaderWording::StartUp)) {
            std::fprintf(stderr, "exact_solver_time: cannot read %s\n", file.c_str());
            status = 1;
            continue;
        }
        StartSolving();
        std::vector<double> times;
        exact::Result result;
        for (int run = 0; run < runs; ++run) {
            const Clock::time_point start = Clock::now();
            const double startCpu = ThreadMilliseconds();
            DeadlineListener listener(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit)));
            result = exact::Complete(Model, &listener, options);
            if (gaps) {
                std::fprintf(stderr,
                             "%s: longest gap between SAT-stage polls %.1f ms of processor time, returned "
                             "%.2f ms after the deadline\n",
                             file.c_str(), listener.longestGap,
                             std::chrono::duration<double, std::milli>(
                                 Clock::now() - (start + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(limit))))
                                 .count());
            }
            times.push_back(ThreadMilliseconds() - startCpu);
            if (result.answer == exact::Answer::Stopped) break;  // once is enough
        }
        std::sort(times.begin(), times.end());
        std::printf("%s\t%d\t%d\t%s\t%lld\t%.3f\n", std::filesystem::path(file).stem().c_str(),
                    static_cast<int>(Model.RowCount), static_cast<int>(Model.ColCount),
                    exact::AnswerText(result.answer), static_cast<long long>(result.guesses),
                    times[times.size() / 2]);
        std::fflush(stdout);
    }
    InstallWindowSystem(nullptr);
    return status;
}
