// The exact solver's way through a colour puzzle: propagation and probing
// over sets of colours (colour_propagation.h) at the top and at every node
// of the search (search.h, the one black and white uses too); a search that
// spends its work budget without an answer hands the puzzle over, from the
// top's cells, to the SAT stage with the colour encoding (sat_stage.h).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "exact/colour_propagation.h"
#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/sat_stage.h"
#include "exact/search.h"

namespace plometa::exact {
namespace {

std::vector<std::uint8_t> ColoursOf(const ColourGrid& cells) {
    std::vector<std::uint8_t> colours;
    colours.reserve(cells.size());
    for (const ColourSet set : cells) colours.push_back(std::uint8_t(ColourOf(set)));
    return colours;
}

}  // namespace

ColourResult CompleteColour(const Puzzle& puzzle, const std::vector<ColourSet>& given, Listener* listener,
                            const Options& options) {
    ColourResult result;
    ColourPropagator state(puzzle, given, listener, options.skipProbes);
    for (int line = 0; line < puzzle.LineCount(); ++line) state.Enqueue(line);
    Options search = options;
    search.searchBudget = options.colourSearchBudget;
    // Line logic, then probing at the top within its budget, counted after
    // line logic: past it the puzzle goes to the SAT stage as it stands.
    bool ok = state.Propagate();
    const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
    state.LimitProbing(options.colourProbeBudget > unlimited - state.Lines()
                           ? unlimited
                           : state.Lines() + options.colourProbeBudget);
    ok = ok && state.ProbeNode(0);
    if (!ok) {
        result.answer = state.Stopped() ? Answer::Stopped : Answer::None;
        return result;
    }
    SearchOutcome<ColourGrid> outcome;
    if (state.Cut()) {
        outcome.overBudget = true;
        outcome.top = state.TrailSize();
    } else {
        // Colour has no counting across lines: probing is all a node adds.
        state.LimitProbing(unlimited);
        outcome = DepthFirst(state, search, [](std::size_t, bool) { return true; });
    }
    result.guesses = state.guesses;
    if (!outcome.overBudget) {
        result.answer = outcome.answer;
        if (outcome.answer == Answer::Unique || outcome.answer == Answer::Multiple)
            result.solution = ColoursOf(outcome.first);
        if (outcome.answer == Answer::Multiple) result.second = ColoursOf(outcome.second);
        return result;
    }
    state.Undo(outcome.top);
    ColourSatOutcome sat = RunColourSatStage(puzzle, state.Cells(), listener, state, state.Shown());
    result.answer = sat.answer;
    result.guesses += sat.conflicts;
    result.solution = std::move(sat.solution);
    result.second = std::move(sat.second);
    return result;
}

}  // namespace plometa::exact
