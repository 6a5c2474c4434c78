// The way of a black-and-white puzzle through the stages.
//
// In: the model's puzzle and cells.  Out: the answer (exact_solver.h).  The
// puzzle is read into the solver's own form (puzzle.h); propagation and
// probing (propagation.h), with counting across lines (counting.h) where
// probing stalls, decide what they can at the top and at every node; the
// depth-first search (search.h) branches on the best probed cell, with an
// undo trail, and goes on after the first solution to look for a second.
// When it has solved its work budget of lines without an answer, the puzzle
// goes from the top's cells to the SAT stage (sat_stage.h), with the
// probes' implications, and the SAT stage gives the answer.
#include "exact/exact_solver.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/counting.h"
#include "exact/propagation.h"
#include "exact/puzzle.h"
#include "exact/sat_stage.h"
#include "exact/search.h"

namespace plometa::exact {
namespace {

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
    void Keep(GridTable& table, const Grid& grid) const;
    void HandOver(Result& result, const SearchOutcome<Grid>& search);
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
};

void Search::Keep(GridTable& table, const Grid& grid) const {
    for (int r = 0; r < puzzle_.rows; ++r) {
        for (int c = 0; c < puzzle_.cols; ++c) table(c + 1, r + 1) = grid[std::size_t(r * puzzle_.cols + c)];
    }
}

Result Search::Run() {
    Result result;
    for (int line = 0; line < puzzle_.LineCount(); ++line) state_.Enqueue(line);
    const SearchOutcome<Grid> search = DepthFirst(state_, options_, [this](std::size_t since, bool top) {
        return !options_.counting || Count(since, top);
    });
    if (search.overBudget) {
        HandOver(result, search);
    } else {
        result.answer = search.answer;
        if (search.solutions > 0) Keep(result.solution, search.first);
        if (search.solutions > 1) Keep(result.second, search.second);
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
// they were at the top (the trail up to search.top), with the first solution when
// the search has one.
void Search::HandOver(Result& result, const SearchOutcome<Grid>& search) {
    state_.Undo(search.top);
    std::vector<std::pair<int, int>> implications;
    if (options_.implications) implications = state_.Implications();
    if (state_.Stopped()) {
        result.answer = Answer::Stopped;
        return;
    }
    SatInput input;
    input.puzzle = &puzzle_;
    input.given = &given_;
    input.top = &state_.Cells();
    input.implications = &implications;
    input.first = search.solutions == 1 ? &search.first : nullptr;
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

Result Complete(const Puzzle& puzzle, const Grid& given, Listener* listener, const Options& options) {
    if (!LinesFit(puzzle) || given.size() != std::size_t(puzzle.CellCount())) {
        Result none;
        none.answer = Answer::None;
        return none;
    }
    Search search(puzzle, given, listener, options);
    return search.Run();
}

}  // namespace plometa::exact
