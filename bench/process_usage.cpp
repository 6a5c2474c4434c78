// Runs a command and reports its processor time and peak memory, exactly:
//
//   process_usage LIMIT_SECONDS REPORT_FILE COMMAND [ARGUMENT...]
//
// The command's output goes where this program's goes; REPORT_FILE receives
// one line "cpu_seconds peak_kb" (user + system time to the microsecond, and
// the peak resident size, both from wait4 for the command alone).  A command
// still running after LIMIT_SECONDS of wall clock is sent SIGINT, as Ctrl+C
// would.  Exit status: the command's, or 2 when it cannot be started.
//
// Why not /usr/bin/time: it prints hundredths of a second, cut down, a large
// error on a set of a thousand runs of 10 to 50 ms each.  Why not a script's
// interpreter: a child forked from it counts the interpreter's own pages in
// its peak, since the peak survives exec.  This program is small enough that
// what it leaves in a child's peak is below any solver's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: process_usage LIMIT_SECONDS REPORT_FILE COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const double limit = std::atof(argv[1]);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
    bool interrupted = false;
    int status = 0;
    rusage use{};
    for (;;) {
        const pid_t done = wait4(child, &status, interrupted ? 0 : WNOHANG, &use);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return 2;
        if (!interrupted && Clock::now() > deadline) {
            kill(child, SIGINT);
            interrupted = true;
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::FILE* report = std::fopen(argv[2], "w");
    if (report == nullptr) return 2;
    const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    std::fprintf(report, "%.6f %ld\n", cpu, use.ru_maxrss);
    std::fclose(report);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
