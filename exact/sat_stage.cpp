#include "exact/sat_stage.h"

#include <cadical.hpp>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "exact/encoding.h"
#include "exact/line_solver.h"
#include "exact/phases.h"
#include "exact/second_solution.h"

namespace plometa::exact {
namespace {

using Clock = std::chrono::steady_clock;

// Asks the listener while the SAT stage works (also between its own steps),
// and counts the SAT solver's conflicts (one learnt clause each).  CaDiCaL asks the terminator between its
// steps, often enough that a listener asked every 10 ms of them sees a stop within 50 ms.
class Watch final : public CaDiCaL::Terminator, public CaDiCaL::Learner {
public:
    Watch(Listener* listener, const CellView& view, const Progress& progress)
        : listener_(listener), view_(view), progress_(progress), base_(progress.guesses) {
        progress_.learning = true;
    }
    bool terminate() override {
        if (stopped_ || listener_ == nullptr) return stopped_;
        const Clock::time_point now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(10)) return false;
        last_ = now;
        progress_.conflicts = conflicts_;
        progress_.guesses = base_ + conflicts_;
        stopped_ = listener_->Poll(progress_, view_);
        return stopped_;
    }
    bool learning(int) override {
        ++conflicts_;
        return false;  // counted, not copied
    }
    void learn(int) override {}
    bool Stopped() const { return stopped_; }
    std::int64_t Conflicts() const { return conflicts_; }

private:
    Listener* listener_;
    const CellView& view_;
    Progress progress_;
    std::int64_t base_;
    Clock::time_point last_ = Clock::now();
    bool stopped_ = false;
    std::int64_t conflicts_ = 0;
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

}  // namespace

SatOutcome RunSatStage(const SatInput& input, const Options& options, Listener* listener,
                       const CellView& view, Progress progress) {
    const Puzzle& puzzle = *input.puzzle;
    const Grid& top = *input.top;
    SatOutcome out;
    Encoding encoding;
    {
        auto lineSolver = std::make_unique<LineSolver>();
        if (!encoding.Build(puzzle, top, *lineSolver)) {
            out.answer = input.first != nullptr ? Answer::Unique : Answer::None;
            if (input.first != nullptr) out.solution = *input.first;
            return out;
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
    CaDiCaL::Solver sat;
    sat.set("quiet", 1);  // it would print to standard output, which is the command line's
    Watch watch(listener, view, progress);
    if (listener != nullptr) sat.connect_terminator(&watch);
    sat.connect_learner(&watch);
    auto finish = [&](Answer answer) {
        out.answer = answer;
        out.conflicts = watch.Conflicts();
        if (answer != Answer::Unique && answer != Answer::Multiple) out.solution.clear();
        if (answer != Answer::Multiple) out.second.clear();
        return out;
    };
    {
        std::vector<int>& clauses = encoding.TakeClauses();
        for (std::size_t i = 0; i < clauses.size(); ++i) {
            sat.add(clauses[i]);
            if ((i & 0xFFFF) == 0 && watch.terminate()) return finish(Answer::Stopped);
        }
        std::vector<int>().swap(clauses);  // the solver holds them now
    }

    if (input.first != nullptr) {
        out.solution = *input.first;
    } else {
        if (options.beliefPhases) {
            const std::vector<signed char> phase =
                BeliefPhases(puzzle, top, encoding, options.beliefRounds, [&] { return watch.terminate(); });
            if (phase.empty()) return finish(Answer::Stopped);
            for (int v = 1; v < encoding.Variables() + 1; ++v) sat.phase(phase[std::size_t(v)] > 0 ? v : -v);
        }
        const int status = sat.solve();
        if (status == 20) return finish(Answer::None);
        if (status != 10) return finish(Answer::Stopped);
        out.solution.assign(std::size_t(puzzle.CellCount()), CellCrossed);
        for (int i = 0; i < puzzle.CellCount(); ++i) {
            if (sat.val(i + 1) > 0) out.solution[std::size_t(i)] = CellFilled;
        }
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
    const int status = sat.solve();
    if (status == 20) return finish(Answer::Unique);
    if (status == 10) {
        out.second.assign(std::size_t(puzzle.CellCount()), CellCrossed);
        for (int i = 0; i < puzzle.CellCount(); ++i) {
            if (sat.val(i + 1) > 0) out.second[std::size_t(i)] = CellFilled;
        }
        return finish(Answer::Multiple);
    }
    return finish(Answer::Stopped);
}

}  // namespace plometa::exact
