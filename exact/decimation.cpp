#include "exact/decimation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "exact/colour_run.h"
#include "exact/phases.h"
#include "exact/propagation.h"

namespace plometa::exact {
namespace {

// Rounds of messages from the top before the first decision, and between
// two decisions: one decision moves the beliefs only a little, so a few
// rounds from where they stood follow it.
constexpr int FirstRounds = 50;
constexpr int StepRounds = 5;

// Cells decided between two exchanges: one in DecisionShare of the open
// cells, at least one.  Fewer exchanges save time on large pictures; the
// likeliest cells hardly move when a far one is decided.
constexpr int DecisionShare = 100;

// Black and white: the search's propagator, a cell filled or crossed.
class PlainCells {
public:
    PlainCells(const Puzzle& puzzle, const Grid& top) : state_(puzzle, top, nullptr) {}
    const Grid& Cells() const { return state_.Cells(); }
    int Unknown() const { return state_.Unknown(); }
    bool Open(int cell) const { return state_.Cells()[std::size_t(cell)] == CellUnknown; }
    // How sure the beliefs are of the cell, and its likelier value.
    std::pair<double, int> Likeliest(const Beliefs& beliefs, int cell) const {
        const double filled = beliefs.Filled(cell);
        return {std::abs(filled - 0.5), filled >= 0.5 ? CellFilled : CellCrossed};
    }
    std::size_t Mark() const { return state_.TrailSize(); }
    void Undo(std::size_t mark) { state_.Undo(mark); }
    bool Decide(int cell, int value) {
        state_.Decide(cell, std::uint8_t(value));
        return state_.Propagate();
    }
    // The value refuted: the other one.
    Decision RuleOut(int cell, int value) {
        return {cell, value == CellFilled ? CellCrossed : CellFilled, true};
    }
    bool Apply(const Decision& decision) { return Decide(decision.cell, decision.value); }
    Grid Solution() const { return state_.Cells(); }

private:
    Propagator state_;
};

// Colour: sets of colours, with colour line logic from the lines through
// the cell decided.
class ColourCells {
public:
    ColourCells(const Puzzle& puzzle, const ColourGrid& top) : puzzle_(puzzle), cells_(top) {
        dead_ = RunColourLines(puzzle_, cells_, nullptr).ending == ColourRunEnding::Contradiction;
        Count();
    }
    bool Dead() const { return dead_; }
    const ColourGrid& Cells() const { return cells_; }
    int Unknown() const { return unknown_; }
    bool Open(int cell) const { return !Decided(cells_[std::size_t(cell)]); }
    std::pair<double, int> Likeliest(const Beliefs& beliefs, int cell) const {
        const int colour = beliefs.Likeliest(cell, cells_[std::size_t(cell)]);
        return {beliefs.Colour(cell, colour), colour};
    }
    std::size_t Mark() {
        saved_ = cells_;
        return 0;
    }
    void Undo(std::size_t) {
        cells_ = saved_;
        Count();
    }
    bool Decide(int cell, int value) { return Apply({cell, value, true}); }
    Decision RuleOut(int cell, int value) { return {cell, value, false}; }
    bool Apply(const Decision& decision) {
        ColourSet& set = cells_[std::size_t(decision.cell)];
        set = decision.holds ? ColourBit(decision.value) : set & ~ColourBit(decision.value);
        const int line = decision.cell / puzzle_.cols;
        const std::vector<int> lines = {line, puzzle_.rows + decision.cell % puzzle_.cols};
        const bool fits =
            RunColourLines(puzzle_, cells_, nullptr, &lines).ending != ColourRunEnding::Contradiction;
        Count();
        return fits;
    }
    Grid Solution() const {
        Grid colours;
        for (const ColourSet set : cells_) colours.push_back(std::uint8_t(ColourOf(set)));
        return colours;
    }

private:
    void Count() {
        unknown_ = 0;
        for (const ColourSet set : cells_) unknown_ += Decided(set) ? 0 : 1;
    }
    const Puzzle& puzzle_;
    ColourGrid cells_;
    ColourGrid saved_;
    int unknown_ = 0;
    bool dead_ = false;
};

template <class State>
Decimation DecimateFrom(const Puzzle& puzzle, State& state, bool dead,
                        const std::function<bool(std::size_t)>& stop) {
    Decimation out;
    const std::function<bool()> asked = [&] { return stop(out.decisions.size()); };
    Beliefs beliefs(puzzle);
    out.stopped = !dead && !beliefs.Exchange(state.Cells(), FirstRounds, asked);
    std::vector<std::pair<double, int>> order;  // (-certainty, cell) of the open cells
    while (!out.stopped && !dead && state.Unknown() > 0) {
        order.clear();
        for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
            if (state.Open(cell)) order.emplace_back(-state.Likeliest(beliefs, cell).first, cell);
        }
        const std::size_t take = std::max<std::size_t>(1, order.size() / DecisionShare);
        std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(take), order.end());
        for (std::size_t i = 0; i < take && !dead; ++i) {
            const int cell = order[i].second;
            if (!state.Open(cell)) continue;  // decided by an earlier one
            const int value = state.Likeliest(beliefs, cell).second;
            const std::size_t mark = state.Mark();
            if (state.Decide(cell, value)) {
                out.decisions.push_back({cell, value, true});
                continue;
            }
            // Refuted at once: ruled out.
            state.Undo(mark);
            const Decision other = state.RuleOut(cell, value);
            dead = !state.Apply(other);
            if (!dead) out.decisions.push_back(other);
        }
        if (!dead && state.Unknown() > 0) out.stopped = !beliefs.Exchange(state.Cells(), StepRounds, asked);
    }
    out.solved = !out.stopped && !dead && state.Unknown() == 0;
    if (out.solved) out.cells = state.Solution();
    return out;
}

}  // namespace

Decimation Decimate(const Puzzle& puzzle, const Grid& top, const std::function<bool(std::size_t)>& stop) {
    PlainCells state(puzzle, top);
    return DecimateFrom(puzzle, state, false, stop);
}

Decimation Decimate(const Puzzle& puzzle, const std::vector<ColourSet>& top,
                    const std::function<bool(std::size_t)>& stop) {
    ColourCells state(puzzle, top);
    return DecimateFrom(puzzle, state, state.Dead(), stop);
}

}  // namespace plometa::exact
