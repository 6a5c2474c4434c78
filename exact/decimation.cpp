#include "exact/decimation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "exact/encoding.h"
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

}  // namespace

Decimation Decimate(const Puzzle& puzzle, const Grid& top, const std::function<bool(std::size_t)>& stop) {
    Decimation out;
    const std::function<bool()> asked = [&] { return stop(out.decisions.size()); };
    Propagator state(puzzle, top, nullptr);
    Beliefs beliefs(puzzle);
    out.stopped = !beliefs.Exchange(state.Cells(), FirstRounds, asked);
    std::vector<std::pair<double, int>> order;  // (-certainty, cell) of the open cells
    bool dead = false;
    while (!out.stopped && !dead && state.Unknown() > 0) {
        order.clear();
        for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
            if (state.Cells()[std::size_t(cell)] == CellUnknown)
                order.emplace_back(-std::abs(beliefs.Filled(cell) - 0.5), cell);
        }
        const std::size_t take = std::max<std::size_t>(1, order.size() / DecisionShare);
        std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(take), order.end());
        for (std::size_t i = 0; i < take && !dead; ++i) {
            const int cell = order[i].second;
            if (state.Cells()[std::size_t(cell)] != CellUnknown) continue;  // decided by an earlier one
            std::uint8_t value = beliefs.Filled(cell) >= 0.5 ? CellFilled : CellCrossed;
            const std::size_t mark = state.TrailSize();
            state.Decide(cell, value);
            if (!state.Propagate()) {
                // Refuted at once: the other value.
                state.Undo(mark);
                value = value == CellFilled ? CellCrossed : CellFilled;
                state.Decide(cell, value);
                dead = !state.Propagate();
                if (!dead) out.decisions.push_back(Encoding::CellLiteral(cell, value));
                continue;
            }
            out.decisions.push_back(Encoding::CellLiteral(cell, value));
        }
        if (!dead && state.Unknown() > 0) out.stopped = !beliefs.Exchange(state.Cells(), StepRounds, asked);
    }
    out.solved = !out.stopped && !dead && state.Unknown() == 0;
    if (out.solved) out.cells = state.Cells();
    return out;
}

}  // namespace plometa::exact
