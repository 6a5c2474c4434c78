// The depth-first search, one for black and white (propagation.h) and for
// colour (colour_propagation.h).
//
// In: a propagator with the puzzle's lines queued, the options (work budget,
// restarts), and what the kind of puzzle adds at every node after probing
// (counting across lines for black and white).  Out: unique, multiple (with
// two solutions), none, stopped, or "over budget": the search has solved its
// work budget of lines without an answer, and the caller hands the puzzle
// over from the top's cells (the trail up to SearchOutcome::top).
//
// At every node: propagation and probing; a solution is kept, and the
// search goes on for a second; otherwise it branches on the propagator's
// chosen cell, two ways (a value or the other for black and white, a colour
// or every other colour for colour), with the undo trail to go back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"

namespace plometa::exact {

// The Luby sequence from i = 1: 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, …
inline std::int64_t Luby(std::int64_t i) {
    for (std::int64_t size = 1;; size = 2 * size + 1) {
        if (size == i) return (size + 1) / 2;
        if (size > i) return Luby(i - (size - 1) / 2);
    }
}

template <class CellGrid>
struct SearchOutcome {
    Answer answer = Answer::Stopped;
    bool overBudget = false;  // no answer within the budget: hand over from `top`
    std::size_t top = 0;      // with overBudget: the trail's length at the top
    int solutions = 0;        // found so far (with overBudget, 0 or 1)
    CellGrid first;           // with solutions > 0
    CellGrid second;          // with Multiple
};

// atNode(since, top): what the kind of puzzle adds at a node after probing,
// since trail mark `since`; false on a contradiction (or a stop).
template <class State, class AtNode>
SearchOutcome<typename State::CellGrid> DepthFirst(State& state, const Options& options, AtNode atNode) {
    using Branch = typename State::Branch;
    struct Frame {
        std::size_t mark;  // trail length before the guess
        int cell;          // the cell guessed
        Branch second;     // the branch left to try
        bool secondTried;
    };
    SearchOutcome<typename State::CellGrid> out;
    std::vector<Frame> stack;
    std::int64_t restarts = 0;
    std::int64_t deadEnds = 0;  // since the last restart
    // The search's own work: lines solved since the first guess (what the
    // top needs, every puzzle needs anyway).
    std::int64_t topLines = 0;
    auto overBudget = [&] { return state.Lines() - topLines >= options.searchBudget; };
    auto handOver = [&](std::size_t top) {
        out.overBudget = true;
        out.top = top;
        return out;
    };
    bool ok = state.Propagate();
    for (;;) {
        if (!stack.empty() && overBudget()) return handOver(stack.front().mark);
        if (ok) ok = state.ProbeNode(stack.empty() ? 0 : stack.back().mark);
        if (ok) ok = atNode(stack.empty() ? 0 : stack.back().mark, stack.empty());
        if (state.Stopped()) {
            out.answer = Answer::Stopped;
            return out;
        }
        if (ok && state.Unknown() == 0) {
            if (++out.solutions == 1) {
                out.first = state.Cells();
            } else {
                // The second solution is kept too, so that a caller can show
                // where the two differ (the drawing window does).
                out.second = state.Cells();
                out.answer = Answer::Multiple;
                return out;
            }
            ok = false;  // look for a second one
        }
        if (ok && stack.empty() && restarts == 0) topLines = state.Lines();
        if (ok && overBudget()) return handOver(stack.empty() ? state.TrailSize() : stack.front().mark);
        if (ok) {
            Frame frame{state.TrailSize(), 0, Branch{}, false};
            Branch first{};
            state.ChooseGuess(frame.cell, first, frame.second);
            if (restarts % 2 == 1) std::swap(first, frame.second);
            stack.push_back(frame);
            ++state.guesses;
            state.Decide(frame.cell, first);
            ok = state.Propagate();
            continue;
        }
        // Restarted from the top while no solution is known.
        if (options.restartUnit > 0 && out.solutions == 0 && !stack.empty() &&
            ++deadEnds >= options.restartUnit * Luby(restarts + 1)) {
            state.Undo(stack.front().mark);
            stack.clear();
            ++restarts;
            deadEnds = 0;
            ok = true;
            continue;
        }
        // Back to the latest guess whose other branch is still to be tried.
        while (!stack.empty() && stack.back().secondTried) {
            state.Undo(stack.back().mark);
            stack.pop_back();
        }
        if (stack.empty()) {
            out.answer = out.solutions == 1 ? Answer::Unique : Answer::None;
            return out;
        }
        Frame& frame = stack.back();
        state.Undo(frame.mark);
        frame.secondTried = true;
        state.Decide(frame.cell, frame.second);
        ok = state.Propagate();
    }
}

}  // namespace plometa::exact
