// Solving time of the exact solver, in process, for scripts/bench-exact.sh:
//
//   exact_solver_time [--runs N] [--limit SECONDS] FILE...
//
// For every CWD file: the specified run first (not timed), then the exact
// solver from the grid it left, N times (default 5).  One tab-separated line
// per puzzle: name, rows, columns, answer, guesses, median ms.  The time is
// the processor time of the solving thread, so that other work on a shared
// machine does not count.  A solve that takes longer than the limit (default
// 10 s of wall clock) is stopped and counts as "stopped".  Exit status 1 when
// a file cannot be read.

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
    bool Poll(const exact::Progress&, const exact::CellView&) override {
        // The clock is read every 256th line: it costs more than the rest.
        return (++polls_ & 255u) == 0 && Clock::now() > deadline_;
    }

private:
    Clock::time_point deadline_;
    unsigned polls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    double limit = 10.0;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--limit" && i + 1 < argc) {
            limit = std::atof(argv[++i]);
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
            result = exact::Complete(Model, &listener);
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
