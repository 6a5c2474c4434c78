// Propagation and probing over sets of colours against brute force on tiny
// random colour puzzles: what they leave holds every solution, probing
// leaves nothing a probe could still narrow, and the trail takes it all back.

#include "exact/colour_propagation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "exact/colour_puzzles.h"

namespace plometa::testing {
namespace {

// Every solution's colour of each cell among the cell's set.
bool Holds(const ColourGrid& cells, const std::vector<ColourGrid>& solutions) {
    for (const ColourGrid& solution : solutions) {
        if (!Keeps(cells, solution)) return false;
    }
    return true;
}

TEST(ColourPropagation, ProbingAgreesWithBruteForceOnTinyRandomPuzzles) {
    // Up to 9 × 9: on smaller puzzles line logic leaves probing little to
    // do, and a cell rarely needs probing again after a change elsewhere.
    constexpr int Size = 9;
    std::mt19937 random(2525);
    int probed = 0;    // probing narrowed what line logic left
    int branched = 0;  // a branch below the top was checked
    for (int round = 0; round < 20000; ++round) {
        const TinyPuzzle tiny = DrawTinyPuzzle(round, random, Size);
        const Puzzle& puzzle = tiny.puzzle;
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<ColourGrid> solutions = SolutionsWithin(puzzle, tiny.given);

        // Every second round without the skip of probes that would repeat.
        exact::ColourPropagator state(puzzle, tiny.given, nullptr, round % 2 == 0);
        for (int line = 0; line < puzzle.LineCount(); ++line) state.Enqueue(line);
        bool ok = state.Propagate();
        const ColourGrid afterLines = state.Cells();
        ok = ok && state.ProbeNode(0);
        if (!ok) {
            EXPECT_TRUE(solutions.empty());
            state.Undo(0);
            EXPECT_EQ(state.Cells(), tiny.given);
            continue;
        }
        const ColourGrid top = state.Cells();
        ASSERT_TRUE(Holds(top, solutions));
        probed += top != afterLines ? 1 : 0;
        if (state.Unknown() == 0) {
            EXPECT_EQ(solutions.size(), 1u);
        }

        // Nothing left to probe: each colour of an open cell propagates
        // without contradiction, and every cell is the union of what those
        // probes leave it.
        for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
            const ColourSet set = top[std::size_t(cell)];
            if (exact::Decided(set)) continue;
            ColourGrid unions(top.size(), 0);
            for (ColourSet rest = set; rest != 0; rest &= rest - 1) {
                const std::size_t mark = state.TrailSize();
                state.Decide(cell, rest & -rest);
                EXPECT_TRUE(state.Propagate()) << "cell " << cell << " colour " << std::countr_zero(rest);
                for (std::size_t i = 0; i < unions.size(); ++i) unions[i] |= state.Cells()[i];
                state.Undo(mark);
            }
            EXPECT_EQ(unions, top) << "cell " << cell;
            EXPECT_EQ(state.Cells(), top);
        }

        // A branch below the top: its cell down to one colour, then
        // propagation and probing from there hold every solution with it.
        if (state.Unknown() > 0) {
            int cell = 0;
            ColourSet first = 0, second = 0;
            state.ChooseGuess(cell, first, second);
            EXPECT_FALSE(exact::Decided(top[std::size_t(cell)]));
            EXPECT_EQ(first | second, top[std::size_t(cell)]);
            EXPECT_EQ(first & second, 0u);
            for (const ColourSet branch : {first, second}) {
                const std::size_t mark = state.TrailSize();
                std::vector<ColourGrid> within;
                for (const ColourGrid& solution : solutions) {
                    if ((solution[std::size_t(cell)] & branch) != 0) within.push_back(solution);
                }
                state.Decide(cell, branch);
                if (state.Propagate() && state.ProbeNode(mark)) {
                    EXPECT_TRUE(Holds(state.Cells(), within));
                } else {
                    EXPECT_TRUE(within.empty());
                }
                state.Undo(mark);
                ++branched;
            }
        }
        state.Undo(0);
        EXPECT_EQ(state.Cells(), tiny.given);
    }
    EXPECT_GT(probed, 50) << "rounds where probing narrowed";
    EXPECT_GT(branched, 100);
}

}  // namespace
}  // namespace plometa::testing
