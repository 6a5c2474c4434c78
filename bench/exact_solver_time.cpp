// Solving time of the exact solver, in process, for scripts/bench-exact.sh:
//
//   exact_solver_time [--runs N] [--limit SECONDS] [--budget LINES]
//                     [--no-implications] [--no-phases] [--rounds N]
//                     [--no-switches] [--no-skip] [--no-counting] [--no-decimation]
//                     [--plain-look CONFLICTS] [--restarts UNIT]
//                     [--gaps]
//                     FILE...
//
// For every CWD file: the specified run first (not timed), then the exact
// solver from the grid it left, N times (default 5).  One tab-separated line
// per puzzle: name, rows, columns, answer, guesses, median ms.  The time is
// the processor time of the process (the SAT stage runs on a thread of its
// own), so that other work on a shared machine does not count.  A solve that takes longer than the limit
// (default 10 s of wall clock) is stopped and counts as "stopped".  Exit status 1 when a file cannot be read.
// --budget and the --no- options set the solver's options (exact::Options), to measure what each technique
// brings; --gaps reports on stderr the longest wall-clock time between two polls of the SAT stage and, after
// a stop, how long after the stop answer the solver returned.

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
    DeadlineListener(Clock::time_point deadline, bool gaps) : deadline_(deadline), gaps_(gaps) {}
    bool Poll(const exact::Progress& progress, const exact::CellView&) override {
        // The clock is read every 256th line: it costs more than the rest
        // (with --gaps at every poll).  The SAT stage asks every 10 ms or so.
        if (gaps_ || progress.learning) {
            const Clock::time_point now = Clock::now();
            if (polled_) longestGap = std::max(longestGap, Milliseconds(now - lastPoll_));
            polled_ = true;
            lastPoll_ = now;
            return Stop(now);
        }
        return (++polls_ & 255u) == 0 && Stop(Clock::now());
    }
    double longestGap = 0;           // ms of wall clock between two polls (with --gaps)
    Clock::time_point stopAnswered;  // when it answered "stop"

private:
    static double Milliseconds(Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    }
    bool Stop(Clock::time_point now) {
        if (now <= deadline_) return false;
        stopAnswered = now;
        return true;
    }
    bool polled_ = false;
    Clock::time_point lastPoll_;
    Clock::time_point deadline_;
    bool gaps_;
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
        } else if (arg == "--no-counting") {
            options.counting = false;
        } else if (arg == "--no-decimation") {
            options.decimation = false;
        } else if (arg == "--plain-look" && i + 1 < argc) {
            options.plainLook = std::atoi(argv[++i]);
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
            const double startCpu = ProcessMilliseconds();
            DeadlineListener listener(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit)),
                gaps);
            result = exact::Complete(Model, &listener, options);
            const Clock::time_point end = Clock::now();
            times.push_back(ProcessMilliseconds() - startCpu);
            if (gaps) {
                std::fprintf(stderr, "%s: longest gap between polls %.1f ms", file.c_str(),
                             listener.longestGap);
                if (result.answer == exact::Answer::Stopped)
                    std::fprintf(
                        stderr, ", returned %.2f ms after the stop",
                        std::chrono::duration<double, std::milli>(end - listener.stopAnswered).count());
                std::fprintf(stderr, "\n");
            }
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
