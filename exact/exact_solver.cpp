// The search, and the way through the stages.
//
// In: the model's puzzle and cells.  Out: the answer (exact_solver.h).  The
// puzzle is read into the solver's own form (puzzle.h); propagation and
// probing (propagation.h), with counting across lines (counting.h) where
// probing stalls, decide what they can at the top and at every node; a
// depth-first search branches on the best probed cell, with an undo trail,
// and goes on after the first solution to look for a second.  When it has solved its
// work budget of lines without an answer, the puzzle goes from the top's
// cells to the SAT stage (sat_stage.h), which gives the answer.
#include "exact/exact_solver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/counting.h"
#include "exact/propagation.h"
#include "exact/puzzle.h"
#include "exact/sat_stage.h"

namespace plometa::exact {
namespace {

// The Luby sequence from i = 1: 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, …
std::int64_t Luby(std::int64_t i) {
    for (std::int64_t size = 1;; size = 2 * size + 1) {
        if (size == i) return (size + 1) / 2;
        if (size > i) return Luby(i - (size - 1) / 2);
    }
}

class Search {
public:
    Search(const Puzzle& puzzle, const Grid& given, Listener* listener, const Options& options)
        : puzzle_(puzzle),
          given_(given),
          listener_(listener),
          options_(options),
          state_(puzzle, given, listener, options.skipProbes),
          counting_(puzzle) {}
    Result Run();

private:
    struct Frame {
        std::size_t mark;     // trail length before the guess
        int cell;             // the cell guessed
        std::uint8_t second;  // the value left to try
        bool secondTried;
    };

    void Keep(GridTable& table, const Grid& grid) const;
    // The search's own work: lines solved since the first guess (what the
    // top needs, every puzzle needs anyway).
    bool OverBudget() const { return state_.Lines() - topLines_ >= options_.searchBudget; }
    void HandOver(Result& result, std::size_t top, int solutions);
    // Counting across lines after probing, with probing again after what it
    // decides, until it decides nothing; every modulus at the top, the
    // cheaper sets below it.  False on a contradiction (or a stop).
    bool Count(std::size_t since, bool top);

    const Puzzle& puzzle_;
    const Grid& given_;
    Listener* listener_;
    Options options_;
    Propagator state_;
    Counting counting_;
    std::vector<std::pair<int, std::uint8_t>> counted_;
    std::int64_t topLines_ = 0;  // lines solved before the first guess
};

void Search::Keep(GridTable& table, const Grid& grid) const {
    for (int r = 0; r < puzzle_.rows; ++r) {
        for (int c = 0; c < puzzle_.cols; ++c) table(c + 1, r + 1) = grid[std::size_t(r * puzzle_.cols + c)];
    }
}

Result Search::Run() {
    Result result;
    for (int line = 0; line < puzzle_.LineCount(); ++line) state_.Enqueue(line);
    std::vector<Frame> stack;
    int solutions = 0;
    std::int64_t restarts = 0;
    std::int64_t deadEnds = 0;  // since the last restart
    bool ok = state_.Propagate();
    for (;;) {
        if (!stack.empty() && OverBudget()) {
            HandOver(result, stack.front().mark, solutions);
            break;
        }
        if (ok) ok = state_.ProbeNode(stack.empty() ? 0 : stack.back().mark);
        if (ok && options_.counting) ok = Count(stack.empty() ? 0 : stack.back().mark, stack.empty());
        if (state_.Stopped()) {
            result.answer = Answer::Stopped;
            break;
        }
        if (ok && state_.Unknown() == 0) {
            if (++solutions == 1) {
                Keep(result.solution, state_.Cells());
            } else {
                // The second solution is kept too, so that a caller can show
                // where the two differ (the drawing window does).
                Keep(result.second, state_.Cells());
                result.answer = Answer::Multiple;
                break;
            }
            ok = false;  // look for a second one
        }
        if (ok && stack.empty() && restarts == 0) topLines_ = state_.Lines();
        if (ok && OverBudget()) {
            HandOver(result, stack.empty() ? state_.TrailSize() : stack.front().mark, solutions);
            break;
        }
        if (ok) {
            Frame frame{state_.TrailSize(), 0, CellUnknown, false};
            std::uint8_t value = CellFilled;
            state_.ChooseGuess(frame.cell, value);
            if (restarts % 2 == 1) value = value == CellFilled ? CellCrossed : CellFilled;
            frame.second = value == CellFilled ? CellCrossed : CellFilled;
            stack.push_back(frame);
            ++state_.guesses;
            state_.Decide(frame.cell, value);
            ok = state_.Propagate();
            continue;
        }
        // Restarted from the top while no solution is known.
        if (options_.restartUnit > 0 && solutions == 0 && !stack.empty() &&
            ++deadEnds >= options_.restartUnit * Luby(restarts + 1)) {
            state_.Undo(stack.front().mark);
            stack.clear();
            ++restarts;
            deadEnds = 0;
            ok = true;
            continue;
        }
        // Back to the latest guess whose other value is still to be tried.
        while (!stack.empty() && stack.back().secondTried) {
            state_.Undo(stack.back().mark);
            stack.pop_back();
        }
        if (stack.empty()) {
            result.answer = solutions == 1 ? Answer::Unique : Answer::None;
            break;
        }
        Frame& frame = stack.back();
        state_.Undo(frame.mark);
        frame.secondTried = true;
        state_.Decide(frame.cell, frame.second);
        ok = state_.Propagate();
    }
    result.guesses += state_.guesses;
    if (result.answer != Answer::Unique && result.answer != Answer::Multiple) result.solution = {};
    if (result.answer != Answer::Multiple) result.second = {};
    return result;
}

bool Search::Count(std::size_t since, bool top) {
    while (state_.Unknown() > 0) {
        counted_.clear();
        if (!counting_.Sweep(state_.Cells(), top, counted_)) return false;
        if (counted_.empty()) return true;
        for (const auto& [cell, value] : counted_) state_.Decide(cell, value);
        if (!state_.Propagate() || !state_.ProbeNode(since)) return false;
    }
    return true;
}

// The search gives up: the puzzle goes to the SAT stage from the cells as
// they were at the top (the trail up to `top`), with the first solution when
// the search has one.
void Search::HandOver(Result& result, std::size_t top, int solutions) {
    state_.Undo(top);
    std::vector<std::pair<int, int>> implications;
    if (options_.implications) implications = state_.Implications();
    if (state_.Stopped()) {
        result.answer = Answer::Stopped;
        return;
    }
    Grid first;
    if (solutions == 1) {
        for (int r = 1; r <= puzzle_.rows; ++r) {
            for (int c = 1; c <= puzzle_.cols; ++c)
                first.push_back(static_cast<std::uint8_t>(result.solution(c, r)));
        }
    }
    SatInput input;
    input.puzzle = &puzzle_;
    input.given = &given_;
    input.top = &state_.Cells();
    input.implications = &implications;
    input.first = solutions == 1 ? &first : nullptr;
    const SatOutcome outcome = RunSatStage(input, options_, listener_, state_, state_.Shown());
    result.answer = outcome.answer;
    result.guesses = outcome.conflicts;
    if (outcome.answer == Answer::Unique || outcome.answer == Answer::Multiple)
        Keep(result.solution, outcome.solution);
    if (outcome.answer == Answer::Multiple) Keep(result.second, outcome.second);
}

}  // namespace

Result Complete(const PuzzleModel& model, Listener* listener, const Options& options) {
    Puzzle puzzle;
    Grid given;
    if (!ReadModel(model, puzzle, given)) {
        Result none;
        none.answer = Answer::None;
        return none;
    }
    Search search(puzzle, given, listener, options);
    return search.Run();
}

}  // namespace plometa::exact
