/*
 * Runs plometa-solve --batch. The main thread parses the arguments and reads every file's puzzles
 * into a list of jobs. Worker threads then claim jobs through a shared atomic counter and solve or
 * grade each one with the exact solver. Each worker formats one tab-separated line per job and
 * hands it to the Printer, which writes it under a mutex and tallies answers for the closing
 * summary line. One atomic flag, set by a signal, stops the reading between files, stops workers
 * between jobs and ends a puzzle at its next poll.
 */
#include "batch/batch.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exact/colour_explain.h"
#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/explain.h"
#include "input/puzzle_collection.h"
#include "input/puzzle_files.h"

namespace plometa::batch {
namespace {

// Set by Ctrl+C (SIGINT) and SIGTERM, read by every worker: an atomic, not a
// volatile sig_atomic_t, which is safe in a handler but a data race across
// threads.  Lock-free, so a handler may store it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnBatchInterrupt(int) {
    const int savedErrno = errno;  // the thread the signal lands on may be inside a call
    interrupted.store(true, std::memory_order_relaxed);
    errno = savedErrno;
}

enum class Mode { Plain, Complete, Grade };

struct Options {
    Mode mode = Mode::Plain;
    double limit = 0;   // seconds of wall time a puzzle; 0: none
    unsigned jobs = 0;  // 0: one a core
    std::vector<std::string> files;
};

constexpr const char* Usage =
    "usage: plometa-solve --batch [--complete | --grade] [--limit SECONDS] [--jobs N] FILE...\n";

// Accepts only text that stod reads to the end, with a value from 0 up to below 1e9: "2.5" gives
// 2.5, while "2x" fails because used is 1. Text with no number, or out of range, makes stod throw,
// and the catch turns that into false.
bool ParseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    try {
        std::size_t used = 0;
        value = std::stod(std::string(text), &used);
        return used == text.size() && value >= 0 && value < 1e9;
    } catch (...) {
        return false;
    }
}

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--limit" || arg == "--jobs";
        // Checking before the branches keeps argv[++i] below inside argc, so --limit or --jobs
        // given as the last argument is refused here.
        if (!optionsEnded && takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "plometa-solve: %s needs a number\n", argv[i]);
            return std::nullopt;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--batch") {
        } else if (!optionsEnded && (arg == "--complete" || arg == "--grade")) {
            const Mode mode = arg == "--complete" ? Mode::Complete : Mode::Grade;
            // Repeating the same mode is allowed; only mixing --complete with --grade is refused.
            if (options.mode != Mode::Plain && options.mode != mode) {
                std::fprintf(stderr, "plometa-solve: --batch takes one of --complete and --grade\n");
                return std::nullopt;
            }
            options.mode = mode;
        } else if (!optionsEnded && arg == "--limit") {
            // ParseNumber already refuses negatives, and this check also refuses 0, which Options
            // uses to mean no limit.
            if (!ParseNumber(argv[++i], options.limit) || options.limit <= 0) {
                std::fprintf(stderr, "plometa-solve: --limit takes seconds above 0, not %s\n", argv[i]);
                return std::nullopt;
            }
        } else if (!optionsEnded && arg == "--jobs") {
            double jobs = 0;
            // The count is read as a double, so "4" passes, "4.5" fails the whole-number test and
            // "0" fails the lower bound.
            if (!ParseNumber(argv[++i], jobs) || jobs < 1 || jobs > 1024 ||
                jobs != static_cast<unsigned>(jobs)) {
                std::fprintf(stderr, "plometa-solve: --jobs takes a whole number from 1 to 1024, not %s\n",
                             argv[i]);
                return std::nullopt;
            }
            options.jobs = static_cast<unsigned>(jobs);
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "plometa-solve: --batch does not take %s\n", argv[i]);
            return std::nullopt;
        } else {
            // After "--" every argument is a file name, even one starting with '-'; a lone "-" is
            // also taken as a file name.
            options.files.emplace_back(arg);
        }
    }
    if (options.files.empty()) {
        std::fprintf(stderr, "plometa-solve: --batch needs at least one puzzle file\n");
        return std::nullopt;
    }
    return options;
}

// A puzzle to solve, or the reason it cannot be.
struct Job {
    std::string file;
    int index = 0;  // 0: the file itself failed
    std::string title;
    int rows = 0;
    int cols = 0;
    // Empty when the job cannot be solved; failure then holds the reason, and Work prints an error
    // line for the job.
    std::optional<exact::Puzzle> puzzle;
    std::string failure;
};

// A field of a line: tabs and line ends would break the line's columns.
std::string Field(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}

// Black and white clues pass the checks a single puzzle's reading makes
// (StageClues writes the readers' staging copy: the main thread only);
// their zeros are left out as the model leaves them out.
std::optional<exact::Puzzle> CheckedPuzzle(PuzzleClues clues, std::string& failure) {
    // Colour clues skip both the staging check and the zero removal and go straight to
    // PuzzleFromClues.
    if (!clues.IsColour()) {
        if (const std::optional<std::string> message = StageClues(clues)) {
            failure = *message;
            return std::nullopt;
        }
        for (auto* lists : {&clues.rowClues, &clues.colClues}) {
            // std::erase drops every 0 from each row and column list, so a list holding only {0}
            // becomes empty.
            for (auto& list : *lists) std::erase(list, 0);
        }
    }
    return exact::PuzzleFromClues(clues);
}

// Runs on the main thread before any worker starts, and a signal stops it between files, so the
// batch then covers only what was read. A file with no entries becomes one job with index 0,
// carrying its reader's failure or "no puzzle"; otherwise each entry becomes a job, and a bad
// entry carries its failure.
std::vector<Job> ReadJobs(const Options& options) {
    std::vector<Job> jobs;
    for (const std::string& file : options.files) {
        if (interrupted.load(std::memory_order_relaxed)) break;
        const PuzzleCollection collection = ReadPuzzleCollection(file);
        if (collection.entries.empty()) {
            Job job;
            job.file = file;
            job.failure = collection.failure.empty() ? "no puzzle" : collection.failure;
            jobs.push_back(std::move(job));
            continue;
        }
        for (const CollectionEntry& entry : collection.entries) {
            Job job;
            job.file = file;
            job.index = entry.index;
            job.title = entry.title;
            job.rows = entry.rows;
            job.cols = entry.cols;
            if (entry.parsed.clues) {
                job.puzzle = CheckedPuzzle(*entry.parsed.clues, job.failure);
            } else {
                job.failure = entry.parsed.failure;
            }
            jobs.push_back(std::move(job));
        }
    }
    return jobs;
}

double ClockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // 2 seconds and 500000000 nanoseconds give 2.5.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of the calling thread only, so a puzzle's printed time leaves out waiting and work done
// on other threads.
double ThreadSeconds() { return ClockSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Stops a puzzle at Ctrl+C or when its time is up.
class LimitListener : public exact::Listener {
public:
    // A limit of 0 or less leaves no deadline, so only a signal stops the puzzle. Otherwise the
    // deadline is the limit's seconds after construction on the steady clock; --limit 2.5 gives
    // now plus 2.5 s.
    explicit LimitListener(double limit)
        : deadline_(limit > 0 ? std::optional(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                                 std::chrono::duration<double>(limit)))
                              : std::nullopt) {}
    bool Poll(const exact::Progress&, const exact::CellView&) override {
        if (interrupted.load(std::memory_order_relaxed)) return true;
        // The clock is read once in 64 polls: a poll comes with every line.
        if (!deadline_ || (++polls_ & 63) != 0) return false;
        // The || keeps a timeout in force on every later clock check without comparing again.
        timedOut_ = timedOut_ || Clock::now() >= *deadline_;
        return timedOut_;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline_;
    unsigned polls_ = 0;
    bool timedOut_ = false;
};

// What a puzzle's solving gave.
struct Outcome {
    exact::Answer answer = exact::Answer::Stopped;
    std::string grade;  // with --grade: "probe; line 505, probe 52"
    std::int64_t guesses = 0;
};

// A fresh LimitListener is made for each puzzle, so each deadline starts when that puzzle's
// solving starts. The plain and complete modes both run the exact solver from a grid with every
// cell open, choosing the colour or the black-and-white variant by colourCount.
Outcome Solve(const exact::Puzzle& puzzle, const Options& options) {
    LimitListener listener(options.limit);
    Outcome outcome;
    if (options.mode == Mode::Grade) {
        const exact::Grade grade = puzzle.colourCount > 0 ? exact::GradeColourPuzzle(puzzle, &listener)
                                                          : exact::GradePuzzle(puzzle, &listener);
        outcome.answer = grade.answer;
        std::string line = exact::GradeLine(grade);  // "grade probe; line 505, probe 52; unique"
        line.erase(0, line.find(' ') + 1);
        line.erase(line.rfind(';'));
        outcome.grade = line;
        return outcome;
    }
    if (puzzle.colourCount > 0) {
        const exact::ColourResult result =
            exact::CompleteColour(puzzle, exact::FullColourGrid(puzzle), &listener);
        outcome.answer = result.answer;
        outcome.guesses = result.guesses;
    } else {
        const exact::Result result = exact::Complete(
            puzzle, exact::Grid(std::size_t(puzzle.CellCount()), exact::CellUnknown), &listener);
        outcome.answer = result.answer;
        outcome.guesses = result.guesses;
    }
    return outcome;
}

// The tally of the summary, and the lines' one writer.
class Printer {
public:
    // One write a line, under the lock: lines of threads never interleave.
    void Line(const std::string& line, const char* answer) {
        // Writing, flushing and counting under one lock keeps each line whole and keeps the tally
        // matching what was printed.
        const std::lock_guard lock(mutex_);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        ++puzzles_;
        // The answer is matched by its text against the five names; a text that matches none adds
        // to puzzles_ but to no count.
        for (auto& [name, count] : counts_) {
            if (name == answer) ++count;
        }
    }
    // "summary" and the counts, the times, and whether Ctrl+C cut it short.
    // The processor time is the whole process's: the puzzles' threads, the
    // SAT stage's helper threads they wait on, and the reading.
    std::string Summary(double wall, double processor, bool wasInterrupted) const {
        const std::lock_guard lock(mutex_);
        char times[96];
        std::snprintf(times, sizeof times, "\twall %.3f\tprocessor %.3f", wall, processor);
        // A summary looks like "summary\tpuzzles 3\tunique 2\tmultiple 0\tnone 0\tstopped 1\terror
        // 0\twall 1.250\tprocessor 2.400".
        std::string line = "summary\tpuzzles " + std::to_string(puzzles_);
        for (const auto& [name, count] : counts_)
            line += "\t" + std::string(name) + " " + std::to_string(count);
        line += times;
        if (wasInterrupted) line += "\tinterrupted";
        return line + "\n";
    }
    bool AllDecided() const {
        const std::lock_guard lock(mutex_);
        // The first three counts are unique, multiple and none, so the result is true only when no
        // printed line was stopped, error or any other answer.
        return counts_[0].second + counts_[1].second + counts_[2].second == puzzles_;
    }

private:
    mutable std::mutex mutex_;
    int puzzles_ = 0;
    // This order fixes both the summary's column order and the three entries AllDecided adds up.
    std::pair<std::string_view, int> counts_[5] = {
        {"unique", 0}, {"multiple", 0}, {"none", 0}, {"stopped", 0}, {"error", 0}};
};

// File, number ("-" for a file that failed as a whole), title and size (empty when rows is 0),
// each followed by a tab; for example "a.non\t1\tCat\t15x20\t".
std::string Prefix(const Job& job) {
    std::string line = Field(job.file) + "\t" + (job.index > 0 ? std::to_string(job.index) : "-") + "\t" +
                       Field(job.title) + "\t";
    if (job.rows > 0) line += std::to_string(job.rows) + "x" + std::to_string(job.cols);
    return line + "\t";
}

// fetch_add hands each job index to exactly one worker. A worker returns once the index passes the
// end or a signal is seen, and the jobs after that are never printed.
void Work(const std::vector<Job>& jobs, std::atomic<std::size_t>& next, const Options& options,
          Printer& printer) {
    for (;;) {
        if (interrupted.load(std::memory_order_relaxed)) return;
        const std::size_t i = next.fetch_add(1);
        if (i >= jobs.size()) return;
        const Job& job = jobs[i];
        std::string line = Prefix(job);
        if (!job.puzzle) {
            // An error line keeps a solved line's columns: the answer, an empty grade column under
            // --grade, empty guesses and time, and then the reason as an extra last field.
            line += "error\t";
            if (options.mode == Mode::Grade) line += "\t";
            line += "\t\t" + Field(job.failure) + "\n";
            printer.Line(line, "error");
            continue;
        }
        const double start = ThreadSeconds();
        const Outcome outcome = Solve(*job.puzzle, options);
        const double seconds = ThreadSeconds() - start;
        const char* answer = exact::AnswerText(outcome.answer);
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", seconds);
        line += answer;
        line += "\t";
        if (options.mode == Mode::Grade) line += outcome.grade + "\t";
        // Under --grade the guesses column holds "-", since that path records no guesses.
        line += (options.mode == Mode::Grade ? std::string("-") : std::to_string(outcome.guesses)) + "\t" +
                time + "\n";
        printer.Line(line, answer);
    }
}

}  // namespace

// --batch is found anywhere before a "--", so other options may come first; after "--" even a file
// named --batch does not start a batch.
bool IsBatchCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return false;
        if (arg == "--batch") return true;
    }
    return false;
}

int RunBatch(int argc, char** argv) {
    const std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    // The handlers are set before the reading, so Ctrl+C during ReadJobs stops it between files
    // instead of ending the process.
    std::signal(SIGINT, OnBatchInterrupt);
    std::signal(SIGTERM, OnBatchInterrupt);

    const std::vector<Job> jobs = ReadJobs(*options);
    // Without --jobs, one thread per hardware thread, or 1 when that count is reported as 0. The
    // result is then capped at the job count: 8 cores and 3 jobs give 3 threads, and no jobs still
    // give 1.
    unsigned threads = options->jobs != 0 ? options->jobs : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1)));
    Printer printer;
    std::atomic<std::size_t> next{0};
    {
        // The jthreads join when this block ends, so the summary below is built only after every
        // worker has finished.
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] { Work(jobs, next, *options, printer); });
        }
    }
    // The wall time covers reading the files as well as solving.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const bool wasInterrupted = interrupted.load();
    const std::string summary = printer.Summary(wall, ClockSeconds(CLOCK_PROCESS_CPUTIME_ID), wasInterrupted);
    std::fwrite(summary.data(), 1, summary.size(), stdout);
    std::fflush(stdout);
    // 130 is the usual shell status for an end by SIGINT, and it is given for SIGTERM too.
    if (wasInterrupted) return 130;
    // 0 only when every printed line was unique, multiple or none; a stopped or failed puzzle
    // makes it 1.
    return printer.AllDecided() ? 0 : 1;
}

}  // namespace plometa::batch
