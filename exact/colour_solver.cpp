// The exact solver's way through a colour puzzle: colour line logic to its
// end, then the SAT stage with the colour encoding.  Probing and search over
// sets of colours would come between the two.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/sat_stage.h"

namespace plometa::exact {
namespace {

// The colour grid as the listener reads it.
class ColourCellView : public CellView {
public:
    ColourCellView(const Puzzle& puzzle, const ColourGrid& cells) : puzzle_(puzzle), cells_(cells) {}
    i16 Cell(int column, int row) const override {
        const ColourSet set = cells_[std::size_t((row - 1) * puzzle_.cols + column - 1)];
        if (!Decided(set)) return Unknown;
        return set == BackgroundBit ? Crossed : Filled;
    }

private:
    const Puzzle& puzzle_;
    const ColourGrid& cells_;
};

// The run's lines shown to the listener.
class RunPoll : public ColourRunListener {
public:
    RunPoll(const Puzzle& puzzle, Listener* listener, const CellView& view)
        : puzzle_(puzzle), listener_(listener), view_(view) {}
    bool BeforeLine(const ColourRunStats& stats, const ColourGrid&) override {
        progress.row = puzzle_.IsRow(stats.line);
        progress.line = (progress.row ? stats.line : stats.line - puzzle_.rows) + 1;
        return listener_->Poll(progress, view_);
    }
    Progress progress;

private:
    const Puzzle& puzzle_;
    Listener* listener_;
    const CellView& view_;
};

}  // namespace

ColourResult CompleteColour(const Puzzle& puzzle, const std::vector<ColourSet>& given, Listener* listener) {
    ColourResult result;
    ColourGrid cells = given;
    const ColourCellView view(puzzle, cells);
    RunPoll poll(puzzle, listener, view);
    const ColourRunReport report = RunColourLines(puzzle, cells, listener != nullptr ? &poll : nullptr);
    switch (report.ending) {
        case ColourRunEnding::Stopped:
            return result;
        case ColourRunEnding::Contradiction:
            result.answer = Answer::None;
            return result;
        case ColourRunEnding::Solved:
            // Line logic only removes colours no solution has: the one left is the only one.
            result.answer = Answer::Unique;
            for (const ColourSet set : cells) result.solution.push_back(std::uint8_t(ColourOf(set)));
            return result;
        case ColourRunEnding::NoMoves:
            break;
    }
    ColourSatOutcome sat = RunColourSatStage(puzzle, cells, listener, view, poll.progress);
    result.answer = sat.answer;
    result.guesses = sat.conflicts;
    result.solution = std::move(sat.solution);
    result.second = std::move(sat.second);
    return result;
}

}  // namespace plometa::exact
