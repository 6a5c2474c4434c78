// The SAT solver on a thread of its own, watched from the caller's: what
// the SAT stage and the check of marks share.
//
// CaDiCaL asks its terminator often while it searches, but not inside some
// of its clean-ups (garbage collection, compaction, the set-up of
// subsumption), which ran 100–250 ms of processor time on the largest
// puzzles, with inprocessing off too.  So the solver runs on a thread of its
// own and the listener is asked from the calling thread every 10 ms, and a
// stop returns at once.
#pragma once

#include <atomic>
#include <cadical.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// The SAT solver and what its thread shares with the caller's.  Both hold
// it, so that a stop returns at once while the solver's thread ends by
// itself at CaDiCaL's next check and frees it.
struct SatShared final : CaDiCaL::Terminator, CaDiCaL::Learner {
    SatShared() {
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
class SatWatch {
public:
    using Clock = std::chrono::steady_clock;

    SatWatch(Listener* listener, const CellView& view, const Progress& progress,
             std::shared_ptr<SatShared> shared)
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
    // Hands the solver clauses (each one's literals followed by 0) on its
    // thread: loading them is work too.  False when the listener stopped it.
    bool Add(std::vector<int>&& literals) {
        auto clauses = std::make_shared<std::vector<int>>(std::move(literals));
        return Run([clauses](SatShared& s) {
            for (std::size_t i = 0; i < clauses->size(); ++i) {
                if ((i & 0xFFFF) == 0 && s.stop.load(std::memory_order_relaxed)) return;
                s.sat.add((*clauses)[i]);
            }
            clauses->clear();
            clauses->shrink_to_fit();  // the solver holds them now
        });
    }
    // On a stop the SAT solver is freed on a thread of its own: with its
    // clauses that takes tens of milliseconds.
    ~SatWatch() {
        if (stopped_ && shared_ != nullptr) std::thread([shared = std::move(shared_)] {}).detach();
    }
    SatWatch(const SatWatch&) = delete;
    SatWatch& operator=(const SatWatch&) = delete;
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
    std::shared_ptr<SatShared> shared_;
    std::int64_t guessed_ = 0;
    Clock::time_point last_ = Clock::now();
    bool stopped_ = false;
};

// The cells of the SAT solver's solution.
inline Grid SolvedCells(CaDiCaL::Solver& sat, const Puzzle& puzzle) {
    Grid grid(std::size_t(puzzle.CellCount()), CellCrossed);
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        if (sat.val(i + 1) > 0) grid[std::size_t(i)] = CellFilled;
    }
    return grid;
}

}  // namespace plometa::exact
