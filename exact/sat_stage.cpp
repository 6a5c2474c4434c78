#include "exact/sat_stage.h"

#include <atomic>
#include <cadical.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "exact/decimation.h"
#include "exact/encoding.h"
#include "exact/line_solver.h"
#include "exact/phases.h"
#include "exact/second_solution.h"

namespace plometa::exact {
namespace {

using Clock = std::chrono::steady_clock;

// Literals of an encoding (with the zeros closing its clauses) above which
// CaDiCaL's clauses take about 100 MB.
constexpr std::size_t LargeEncoding = std::size_t{2} << 20;

// The first solution after decimation: conflicts of each look with a run of
// its decisions assumed, and of all such looks together before the plain
// look goes on without a bound (so that where decimation was wrong, it costs
// about twice the plain look's first conflicts).
constexpr int AssumedLook = 5'000;
constexpr std::int64_t AssumedLooks = 10'000;

// The SAT solver and what its thread shares with the caller's.  Both hold
// it, so that a stop returns at once while the solver's thread ends by
// itself at CaDiCaL's next check and frees it: CaDiCaL asks its terminator
// often while it searches, but not inside some of its clean-ups (garbage
// collection, compaction, the set-up of subsumption), which ran 100–250 ms
// of processor time on the largest puzzles, with inprocessing off too.
struct Shared final : CaDiCaL::Terminator, CaDiCaL::Learner {
    Shared() {
        sat.set("quiet", 1);  // it would print to standard output, which is the command line's
        sat.connect_terminator(this);
        sat.connect_learner(this);
    }
    bool terminate() override { return stop.load(std::memory_order_relaxed); }
    bool learning(int) override {
        conflicts.fetch_add(1, std::memory_order_relaxed);  // one learnt clause each
        return false;                                       // counted, not copied
    }
    void learn(int) override {}

    CaDiCaL::Solver sat;
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> conflicts{0};
    int status = 0;  // of the last solve, read after its thread has ended
};

// Asks the listener while the SAT stage works: every 10 ms while the SAT
// solver's thread runs, and between the stage's own steps.
class Watch {
public:
    Watch(Listener* listener, const CellView& view, const Progress& progress, std::shared_ptr<Shared> shared)
        : listener_(listener),
          view_(view),
          progress_(progress),
          base_(progress.guesses),
          shared_(std::move(shared)) {
        progress_.learning = true;
    }
    // True when the listener asks to stop (it is asked at most every 10 ms).
    // `guessing`: decimation is at work.
    bool Poll(bool guessing = false) {
        if (stopped_ || listener_ == nullptr) return stopped_;
        const Clock::time_point now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(10)) return false;
        last_ = now;
        progress_.conflicts = Conflicts();
        progress_.guessedCells = guessing ? guessed_ : 0;
        progress_.guesses = base_ + progress_.conflicts + guessed_;
        stopped_ = listener_->Poll(progress_, view_);
        if (stopped_) shared_->stop = true;
        return stopped_;
    }
    // Runs `step` on the SAT solver; false when the listener stopped it.
    // With a listener the step runs on a thread of its own, so that the
    // listener is asked on time whatever the SAT solver does; on a stop that
    // thread is left to end by itself.
    template <class Step>
    bool Run(Step step) {
        if (listener_ == nullptr) {
            step(*shared_);
            return true;
        }
        struct Done {
            std::mutex mutex;
            std::condition_variable signal;
            bool done = false;
        };
        auto done = std::make_shared<Done>();
        std::thread worker([shared = shared_, done, step = std::move(step)]() mutable {
            step(*shared);
            const std::lock_guard<std::mutex> lock(done->mutex);
            done->done = true;
            done->signal.notify_one();
        });
        for (;;) {
            std::unique_lock<std::mutex> lock(done->mutex);
            if (done->signal.wait_for(lock, std::chrono::milliseconds(10), [&] { return done->done; })) break;
            lock.unlock();
            if (Poll()) {
                worker.detach();
                return false;
            }
        }
        worker.join();
        return !Poll();
    }
    // On a stop the SAT solver is freed on a thread of its own: with its
    // clauses that takes tens of milliseconds.
    ~Watch() {
        if (stopped_ && shared_ != nullptr) std::thread([shared = std::move(shared_)] {}).detach();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    bool Stopped() const { return stopped_; }
    CaDiCaL::Solver& Sat() { return shared_->sat; }  // only while no step runs
    int Status() const { return shared_->status; }
    std::int64_t Conflicts() const { return shared_->conflicts.load(std::memory_order_relaxed); }
    // Decimation's decisions, which count as guesses.
    std::int64_t Guessed() const { return guessed_; }
    void SetGuessed(std::int64_t guessed) { guessed_ = guessed; }

private:
    Listener* listener_;
    const CellView& view_;
    Progress progress_;
    std::int64_t base_;
    std::shared_ptr<Shared> shared_;
    std::int64_t guessed_ = 0;
    Clock::time_point last_ = Clock::now();
    bool stopped_ = false;
};

// The starts of a solved line's blocks, from 0.
std::vector<int> BlockStarts(const Puzzle& puzzle, const Grid& grid, int line) {
    std::vector<int> starts;
    const int length = puzzle.Length(line);
    bool inside = false;
    for (int p = 0; p < length; ++p) {
        const bool filled = grid[std::size_t(puzzle.CellOf(line, p))] == CellFilled;
        if (filled && !inside) starts.push_back(p);
        inside = filled;
    }
    return starts;
}

// The phase of every variable from a solution: its cells and its starts.
void SolutionPhases(CaDiCaL::Solver& sat, const Puzzle& puzzle, const Encoding& encoding, const Grid& grid) {
    for (int i = 0; i < puzzle.CellCount(); ++i) sat.phase(Encoding::CellLiteral(i, grid[std::size_t(i)]));
    for (int l = 0; l < puzzle.LineCount(); ++l) {
        const std::vector<int> starts = BlockStarts(puzzle, grid, l);
        const std::vector<BlockVars>& blocks = encoding.Blocks()[std::size_t(l)];
        for (std::size_t j = 0; j < blocks.size() && j < starts.size(); ++j) {
            for (int p = blocks[j].lo; p < blocks[j].hi; ++p) {
                const int var = blocks[j].first + p - blocks[j].lo;
                sat.phase(starts[j] <= p ? var : -var);
            }
        }
    }
}

// The cells of the SAT solver's solution.
Grid SolvedCells(CaDiCaL::Solver& sat, const Puzzle& puzzle) {
    Grid grid(std::size_t(puzzle.CellCount()), CellCrossed);
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        if (sat.val(i + 1) > 0) grid[std::size_t(i)] = CellFilled;
    }
    return grid;
}

// How the bounded looks for a first solution ended.
enum class Look {
    Stopped,  // the listener stopped them
    Open,     // without an answer: the plain look goes on
    Found,    // the SAT solver holds a solution
    Decided,  // decimation alone ended with a solution, given back
    None,     // the SAT solver proved there is none
};

// The bounded looks for a first solution.  First the plain look, up to
// `plainLook` conflicts: most puzzles end there, as they did before
// decimation.  Then decimation (decimation.h), and looks with its first n
// decisions assumed: a solution found under them is one; when the SAT
// solver refutes them, the latest decision it used to do so ends the next
// run (the ones before it may still hold); when it neither finds nor
// refutes one in AssumedLook conflicts, the run is cut to two thirds.  What
// the solver learns under assumptions holds without them, so none of this
// is lost to the plain look after it.
Look FirstLooks(Watch& watch, const Puzzle& puzzle, const Grid& top, int plainLook, Grid& solution) {
    CaDiCaL::Solver& sat = watch.Sat();
    auto bounded = [](int conflicts) {
        return [conflicts](Shared& s) {
            s.sat.limit("conflicts", conflicts);
            s.status = s.sat.solve();
        };
    };
    if (!watch.Run(bounded(plainLook))) return Look::Stopped;
    if (watch.Status() == 10) return Look::Found;
    if (watch.Status() == 20) return Look::None;

    Decimation decimation = Decimate(puzzle, top, [&](std::size_t decided) {
        watch.SetGuessed(std::int64_t(decided));
        return watch.Poll(true);
    });
    if (decimation.stopped) return Look::Stopped;
    watch.SetGuessed(std::int64_t(decimation.decisions.size()));
    if (decimation.solved && SatisfiesClues(puzzle, decimation.cells)) {
        solution = std::move(decimation.cells);
        return Look::Decided;
    }
    const std::vector<int>& decisions = decimation.decisions;
    const std::int64_t start = watch.Conflicts();
    std::size_t run = decisions.size();
    while (run > 0 && watch.Conflicts() - start < AssumedLooks) {
        for (std::size_t i = 0; i < run; ++i) sat.assume(decisions[i]);
        if (!watch.Run(bounded(AssumedLook))) return Look::Stopped;
        if (watch.Status() == 10) return Look::Found;
        if (watch.Status() == 20) {
            // The run refuted: it ends before the latest decision used.  None
            // used: the puzzle itself has no solution.
            std::size_t used = run;
            while (used > 0 && !sat.failed(decisions[used - 1])) --used;
            if (used == 0) return Look::None;
            run = used - 1;
        } else {
            run = run * 2 / 3;
        }
    }
    return Look::Open;
}

}  // namespace

SatOutcome RunSatStage(const SatInput& input, const Options& options, Listener* listener,
                       const CellView& view, Progress progress) {
    const Puzzle& puzzle = *input.puzzle;
    const Grid& top = *input.top;
    SatOutcome out;
    Watch watch(listener, view, progress, std::make_shared<Shared>());
    CaDiCaL::Solver& sat = watch.Sat();
    auto finish = [&](Answer answer) {
        out.answer = answer;
        out.conflicts = watch.Conflicts() + watch.Guessed();
        if (answer != Answer::Unique && answer != Answer::Multiple) out.solution.clear();
        if (answer != Answer::Multiple) out.second.clear();
        return out;
    };
    Encoding encoding;
    {
        auto lineSolver = std::make_unique<LineSolver>();
        if (!encoding.Build(puzzle, top, *lineSolver, [&] { return watch.Poll(); })) {
            if (watch.Stopped()) return finish(Answer::Stopped);
            if (input.first != nullptr) out.solution = *input.first;
            return finish(input.first != nullptr ? Answer::Unique : Answer::None);
        }
    }
    if (options.implications) {
        for (const auto& [a, b] : *input.implications) {
            // Skipped where the top decided either cell: the units say it all.
            if (top[std::size_t(std::abs(a) - 1)] == CellUnknown &&
                top[std::size_t(std::abs(b) - 1)] == CellUnknown)
                encoding.AddImplication(a, b);
        }
    }
    // CaDiCaL collects its garbage by copying the clauses it keeps into a
    // fresh arena, which needs room for both copies at once.  On a large
    // encoding that would double a clause database of 100 MB and more (a
    // random 100 × 100 picture peaked at 237 MB with it, 191 MB without);
    // below this size the copy is kept, as it is faster (25 % on 25 × 25
    // tournament puzzles).
    if (encoding.Clauses().size() > LargeEncoding) sat.set("arena", 0);
    auto solve = [](Shared& s) { s.status = s.sat.solve(); };
    {
        // The clauses go to the solver on its thread: loading them is work too.
        auto clauses = std::make_shared<std::vector<int>>(std::move(encoding.TakeClauses()));
        if (!watch.Run([clauses](Shared& s) {
                for (std::size_t i = 0; i < clauses->size(); ++i) {
                    if ((i & 0xFFFF) == 0 && s.stop.load(std::memory_order_relaxed)) return;
                    s.sat.add((*clauses)[i]);
                }
                clauses->clear();
                clauses->shrink_to_fit();  // the solver holds them now
            }))
            return finish(Answer::Stopped);
    }

    if (input.first != nullptr) {
        out.solution = *input.first;
    } else {
        if (options.beliefPhases) {
            const std::vector<signed char> phase =
                BeliefPhases(puzzle, top, encoding, options.beliefRounds, [&] { return watch.Poll(); });
            if (phase.empty()) return finish(Answer::Stopped);
            for (int v = 1; v < encoding.Variables() + 1; ++v) sat.phase(phase[std::size_t(v)] > 0 ? v : -v);
        }
        Look look = Look::Open;
        if (options.decimation) look = FirstLooks(watch, puzzle, top, options.plainLook, out.solution);
        if (look == Look::Stopped) return finish(Answer::Stopped);
        if (look == Look::None) return finish(Answer::None);
        if (look == Look::Open) {
            if (!watch.Run(solve)) return finish(Answer::Stopped);
            if (watch.Status() == 20) return finish(Answer::None);
            if (watch.Status() != 10) return finish(Answer::Stopped);
        }
        if (look != Look::Decided) out.solution = SolvedCells(sat, puzzle);
    }

    // The second solution: a neighbour first, then the full search.
    if (options.switches) {
        Grid other;
        if (FindSwitch(puzzle, *input.given, out.solution, other)) {
            out.second = std::move(other);
            return finish(Answer::Multiple);
        }
    }
    bool open = false;
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        if (top[std::size_t(i)] != CellUnknown) continue;
        sat.add(-Encoding::CellLiteral(i, out.solution[std::size_t(i)]));
        open = true;
    }
    if (!open) return finish(Answer::Unique);  // the top decided every cell
    sat.add(0);
    SolutionPhases(sat, puzzle, encoding, out.solution);
    if (!watch.Run(solve)) return finish(Answer::Stopped);
    if (watch.Status() == 20) return finish(Answer::Unique);
    if (watch.Status() == 10) {
        out.second = SolvedCells(sat, puzzle);
        return finish(Answer::Multiple);
    }
    return finish(Answer::Stopped);
}

}  // namespace plometa::exact
