// The plain run of a colour puzzle: colour line logic pass after pass, each
// line solved again only once a crossing line changed one of its cells.
#include "exact/colour_run.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <memory>

namespace plometa::exact {

ColourGrid FullColourGrid(const Puzzle& puzzle) {
    const ColourSet all = (ColourSet{1} << (puzzle.colourCount + 1)) - 1;
    return ColourGrid(std::size_t(puzzle.CellCount()), all);
}

int ColourOf(ColourSet decided) { return std::countr_zero(decided); }

namespace {

// The run's state: the grid, which lines wait to be solved, the figures.
class Run {
public:
    Run(const Puzzle& puzzle, ColourGrid& cells, ColourRunListener* listener, const std::vector<int>* lines)
        : puzzle_(puzzle),
          cells_(cells),
          listener_(listener),
          dirty_(std::size_t(puzzle.LineCount()), lines == nullptr),
          waiting_(lines == nullptr ? puzzle.LineCount() : 0) {
        for (const ColourSet set : cells_) stats_.cellsDecided += Decided(set) ? 1 : 0;
        if (lines == nullptr) return;
        for (const int line : *lines) {
            if (dirty_[std::size_t(line)]) continue;
            dirty_[std::size_t(line)] = true;
            ++waiting_;
        }
    }

    ColourRunReport Go() {
        for (;;) {
            bool changed = false;
            for (int line = 0; line < puzzle_.LineCount(); ++line) {
                ++stats_.checks;
                if (Finished()) return End(ColourRunEnding::Solved);
                if (!dirty_[std::size_t(line)]) continue;
                stats_.line = line;
                if (listener_ != nullptr && listener_->BeforeLine(stats_, cells_))
                    return End(ColourRunEnding::Stopped);
                switch (SolveLine(line)) {
                    case LineResult::Contradiction:
                        return End(ColourRunEnding::Contradiction);
                    case LineResult::Changed:
                        changed = true;
                        break;
                    case LineResult::Unchanged:
                        break;
                }
            }
            ++stats_.passes;
            if (Finished()) return End(ColourRunEnding::Solved);
            // A pass without change solved every line that waited and left
            // none waiting: nothing can change any more.
            if (!changed) return End(ColourRunEnding::NoMoves);
        }
    }

private:
    enum class LineResult { Unchanged, Changed, Contradiction };

    // Every cell decided and every line checked against its clues since.
    bool Finished() const { return stats_.cellsDecided == puzzle_.CellCount() && waiting_ == 0; }

    ColourRunReport End(ColourRunEnding ending) const { return {ending, stats_}; }

    LineResult SolveLine(int line) {
        const int length = puzzle_.Length(line);
        const std::vector<std::uint8_t>& lengths = puzzle_.clues[std::size_t(line)];
        const std::vector<std::uint8_t>& colours = puzzle_.colours[std::size_t(line)];
        assert(lengths.size() == colours.size() && lengths.size() <= std::size_t(MaxColourLineClues));
        for (int p = 0; p < length; ++p) buffer_[p] = cells_[std::size_t(puzzle_.CellOf(line, p))];
        ++stats_.linesSolved;
        if (!solver_.Solve(lengths.data(), colours.data(), int(lengths.size()), buffer_, length))
            return LineResult::Contradiction;
        dirty_[std::size_t(line)] = false;
        --waiting_;
        bool changed = false;
        for (int p = 0; p < length; ++p) {
            ColourSet& cell = cells_[std::size_t(puzzle_.CellOf(line, p))];
            if (cell == buffer_[p]) continue;
            cell = buffer_[p];
            changed = true;
            if (Decided(cell)) ++stats_.cellsDecided;
            // The crossing line: column p of a row, row p of a column.
            const int crossing = puzzle_.IsRow(line) ? puzzle_.rows + p : p;
            if (!dirty_[std::size_t(crossing)]) {
                dirty_[std::size_t(crossing)] = true;
                ++waiting_;
            }
        }
        return changed ? LineResult::Changed : LineResult::Unchanged;
    }

    const Puzzle& puzzle_;
    ColourGrid& cells_;
    ColourRunListener* listener_;
    std::vector<bool> dirty_;  // per line: changed since it was last solved
    int waiting_;              // lines dirty
    ColourRunStats stats_;
    ColourLineSolver solver_;
    ColourSet buffer_[MaxLines];
};

}  // namespace

ColourRunReport RunColourLines(const Puzzle& puzzle, ColourGrid& cells, ColourRunListener* listener,
                               const std::vector<int>* lines) {
    assert(cells.size() == std::size_t(puzzle.CellCount()));
    // The line solver's tables are large: the run lives on the heap.
    const auto run = std::make_unique<Run>(puzzle, cells, listener, lines);
    return run->Go();
}

}  // namespace plometa::exact
