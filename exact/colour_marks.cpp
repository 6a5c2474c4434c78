/*
 * Checks colour marks made by hand against the puzzle. CompletedColourMarks tries two finished
 * pictures in turn and returns the first that keeps every mark and every clue, as one-colour sets:
 * first each open cell coloured by laying the row's blocks into the runs between background marks,
 * then each open cell as background. CheckColourMarks runs the exact search from the marks. Only
 * when that finds no solution does it search the open grid and list the marks that exclude that
 * solution's colour.
 */
#include "exact/colour_marks.h"

#include <cstddef>
#include <cstdint>

namespace plometa::exact {
namespace {

// The colour each cell would have were every open cell coloured: per row,
// the runs between background cells take the row's blocks in order.  False
// when a run cannot be made of whole blocks.
bool ColouredFromRows(const Puzzle& puzzle, const ColourGrid& marks, Grid& grid) {
    for (int row = 0; row < puzzle.rows; ++row) {
        const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(row)];
        const std::vector<std::uint8_t>& colours = puzzle.colours[std::size_t(row)];
        std::size_t block = 0;
        int column = 0;
        while (column < puzzle.cols) {
            // Background marks end runs and take colour 0 in the grid.
            if (marks[std::size_t(puzzle.CellOf(row, column))] == BackgroundBit) {
                grid[std::size_t(puzzle.CellOf(row, column))] = 0;
                ++column;
                continue;
            }
            int end = column;
            while (end < puzzle.cols && marks[std::size_t(puzzle.CellOf(row, end))] != BackgroundBit) ++end;
            while (column < end) {
                // Blocks are laid end to end with no gap, so a run must be an exact sum of
                // consecutive blocks: a run of 3 with clues [2,2] places the first block, then
                // 2+2>3 fails.
                if (block >= clues.size() || column + clues[block] > end) return false;
                for (int k = 0; k < clues[block]; ++k) {
                    grid[std::size_t(puzzle.CellOf(row, column++))] = colours[block];
                }
                ++block;
            }
        }
        // Blocks left unplaced after the row's last run also fail.
        if (block != clues.size()) return false;
    }
    return true;
}

bool Agrees(const Puzzle& puzzle, const ColourGrid& marks, const Grid& grid) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if ((marks[i] & ColourBit(grid[i])) == 0) return false;
    }
    return SatisfiesClues(puzzle, grid);
}

ColourGrid SetsOf(const Grid& grid) {
    ColourGrid sets;
    sets.reserve(grid.size());
    for (const std::uint8_t colour : grid) sets.push_back(ColourBit(colour));
    return sets;
}

}  // namespace

std::optional<ColourGrid> CompletedColourMarks(const Puzzle& puzzle, const ColourGrid& marks) {
    Grid grid(marks.size(), 0);
    // When the coloured picture cannot be built or breaks a mark or clue, fall back to the
    // background one.
    if (ColouredFromRows(puzzle, marks, grid) && Agrees(puzzle, marks, grid)) return SetsOf(grid);
    for (std::size_t i = 0; i < marks.size(); ++i)
        grid[i] = std::uint8_t(Decided(marks[i]) ? ColourOf(marks[i]) : 0);
    if (Agrees(puzzle, marks, grid)) return SetsOf(grid);
    return std::nullopt;
}

MarkCheck CheckColourMarks(const Puzzle& puzzle, const ColourGrid& marks, Listener* listener) {
    MarkCheck check;
    const ColourResult fromMarks = CompleteColour(puzzle, marks, listener);
    // A stopped search returns the check as constructed.
    if (fromMarks.answer == Answer::Stopped) return check;
    if (fromMarks.answer != Answer::None) {
        check.outcome = MarkCheck::Outcome::Right;
        check.several = fromMarks.answer == Answer::Multiple;
        return check;
    }
    // No solution keeps every mark, so this search tells whether the puzzle itself has one.
    const ColourResult fromOpen = CompleteColour(puzzle, FullColourGrid(puzzle), listener);
    if (fromOpen.answer == Answer::Stopped) return check;
    if (fromOpen.answer == Answer::None) {
        check.outcome = MarkCheck::Outcome::NoSolution;
        return check;
    }
    check.several = fromOpen.answer == Answer::Multiple;
    for (int row = 0; row < puzzle.rows; ++row) {
        for (int column = 0; column < puzzle.cols; ++column) {
            const std::size_t i = std::size_t(row * puzzle.cols + column);
            if ((marks[i] & ColourBit(fromOpen.solution[i])) == 0)
                check.wrong.emplace_back(column + 1, row + 1);
        }
    }
    check.outcome = check.wrong.empty() ? MarkCheck::Outcome::Right : MarkCheck::Outcome::Wrong;
    // Another solution may disagree with fewer of the marks: this one gives
    // only a bound.
    check.atMost = check.several;
    return check;
}

}  // namespace plometa::exact
