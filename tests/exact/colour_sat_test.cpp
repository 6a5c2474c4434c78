// The colour SAT stage's parts: belief propagation over colours, decimation
// and the 2 × 2 switch of two colours.  The stage as a whole is checked
// against brute force in colour_solver_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/colour_puzzles.h"
#include "exact/colour_run.h"
#include "exact/decimation.h"
#include "exact/encoding.h"
#include "exact/phases.h"
#include "exact/sat_stage.h"
#include "exact/second_solution.h"

namespace plometa::testing {
namespace {

// A picture as the solver gives a solution: a colour per cell, row by row.
exact::Grid ColoursOf(const std::vector<Cells>& picture) {
    exact::Grid colours;
    for (const Cells& row : picture)
        for (const int colour : row) colours.push_back(std::uint8_t(colour));
    return colours;
}

ColourGrid AsSets(const exact::Grid& colours) {
    ColourGrid grid;
    for (const std::uint8_t colour : colours) grid.push_back(exact::ColourBit(colour));
    return grid;
}

// Random noise in three colours, three cells in five the background: line
// logic leaves most of it open.
Puzzle Noise(int size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Cells> picture(std::size_t(size), Cells(std::size_t(size), 0));
    for (Cells& row : picture)
        for (int& cell : row) cell = random() % 5 < 3 ? 0 : 1 + int(random() % 3);
    return PuzzleOf(picture, picture, 3);
}

// The cells as line logic leaves them, with cells open.
ColourGrid Top(const Puzzle& puzzle) {
    ColourGrid top = exact::FullColourGrid(puzzle);
    EXPECT_EQ(exact::RunColourLines(puzzle, top, nullptr).ending, exact::ColourRunEnding::NoMoves);
    return top;
}

const auto Never = [] { return false; };

TEST(ColourSatStage, BeliefsAreDistributionsAndPhasesTheLikeliestColour) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const Puzzle puzzle = Noise(16, seed);
        const ColourGrid top = Top(puzzle);
        exact::Beliefs beliefs(puzzle);
        ASSERT_TRUE(beliefs.Exchange(top, 30, Never));
        exact::Encoding encoding;
        exact::ColourLineSolver lineSolver;
        ASSERT_TRUE(encoding.BuildColour(puzzle, top, lineSolver, Never));
        const std::vector<signed char> phase = beliefs.Phases(top, encoding);
        ASSERT_EQ(phase.size(), std::size_t(encoding.Variables()) + 1);
        int open = 0;
        for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", cell " + std::to_string(cell));
            const ColourSet set = top[std::size_t(cell)];
            double sum = 0;
            for (int v = 0; v <= puzzle.colourCount; ++v) {
                const double p = beliefs.Colour(cell, v);
                if ((set & exact::ColourBit(v)) == 0) {
                    EXPECT_EQ(p, 0);
                }
                EXPECT_GE(p, 0);
                sum += p;
            }
            EXPECT_NEAR(sum, 1, 1e-9);
            if (exact::Decided(set)) {
                EXPECT_EQ(beliefs.Colour(cell, exact::ColourOf(set)), 1);
                continue;
            }
            ++open;
            // The phases: the likeliest colour true, every other false.
            const int likeliest = beliefs.Likeliest(cell, set);
            for (int c = 1; c <= puzzle.colourCount; ++c) {
                const int literal = encoding.ColourLiteral(cell, c);
                if (literal == exact::Encoding::False) continue;
                EXPECT_EQ(phase[std::size_t(literal)], c == likeliest ? 1 : -1) << "colour " << c;
            }
        }
        EXPECT_GT(open, puzzle.CellCount() / 4);
    }
}

// Decimation's decisions hold together: replayed from the top with colour
// line logic after each, none is refuted, none is a cell line logic decided
// already; where it ends with a solution, the decisions agree with it.
TEST(ColourSatStage, DecimationDecisionsHoldTogether) {
    int solved = 0;
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Puzzle puzzle = Noise(16, seed);
        const ColourGrid top = Top(puzzle);
        const exact::Decimation decimation = exact::Decimate(puzzle, top, [](std::size_t) { return false; });
        EXPECT_FALSE(decimation.stopped);
        ASSERT_FALSE(decimation.decisions.empty());
        ColourGrid cells = top;
        for (const exact::Decision& decision : decimation.decisions) {
            ColourSet& set = cells[std::size_t(decision.cell)];
            EXPECT_FALSE(exact::Decided(set));
            ASSERT_NE(set & exact::ColourBit(decision.value), 0u);
            set = decision.holds ? exact::ColourBit(decision.value) : set & ~exact::ColourBit(decision.value);
            ASSERT_NE(exact::RunColourLines(puzzle, cells, nullptr).ending,
                      exact::ColourRunEnding::Contradiction);
        }
        if (decimation.solved) {
            ++solved;
            EXPECT_TRUE(SatisfiesClues(puzzle, AsSets(decimation.cells)));
            EXPECT_EQ(cells, AsSets(decimation.cells));
        }

        int asked = 0;
        const exact::Decimation stopped =
            exact::Decimate(puzzle, top, [&](std::size_t) { return ++asked > 50; });
        EXPECT_TRUE(stopped.stopped);
        EXPECT_FALSE(stopped.solved);
    }
    EXPECT_GT(solved, 0);
}

TEST(ColourSatStage, SwitchOfTwoColours) {
    // Colour a and the background change places in the corners of the
    // first two columns; c stays.
    const std::vector<Cells> first = Picture({"a.b", ".ac"});
    const Puzzle puzzle = PuzzleOf(first, first, 3);
    const ColourGrid open(6, exact::FullColourGrid(puzzle)[0]);
    exact::Grid other;
    ASSERT_TRUE(exact::FindSwitch(puzzle, open, ColoursOf(first), other));
    EXPECT_EQ(other, ColoursOf(Picture({".ab", "a.c"})));

    // Only to a colour the cell may still have.
    ColourGrid allowed = open;
    allowed[1] = exact::BackgroundBit;
    EXPECT_FALSE(exact::FindSwitch(puzzle, allowed, ColoursOf(first), other));

    // Two colours that swap places break the order of a row's blocks.
    const std::vector<Cells> crossing = Picture({"ab", "ba"});
    EXPECT_FALSE(
        exact::FindSwitch(PuzzleOf(crossing, crossing, 2), ColourGrid(4, 7), ColoursOf(crossing), other));
}

// Stops once decimation has guessed cells, and counts what it saw.
class StopWhileGuessing : public exact::Listener {
public:
    bool Poll(const exact::Progress& progress, const exact::CellView&) override {
        guessed = std::max(guessed, progress.guessedCells);
        return progress.guessedCells > 0;
    }
    std::int64_t guessed = 0;
};

class NoCells : public exact::CellView {
public:
    i16 Cell(int, int) const override { return Unknown; }
};

// On pictures too large for brute force, with most cells open: the same
// answer whichever stages run, and solutions that fit.
TEST(ColourSatStage, EveryWayGivesTheSameAnswer) {
    std::vector<exact::Options> ways(4, exact::ColourSatOptions());
    ways[1].phaseLook = 1;  // belief propagation after a look that ends at once
    ways[2].phaseLook = 0;
    ways[2].plainLook = 0;  // belief propagation and decimation at once
    ways[3].beliefPhases = false;
    ways[3].decimation = false;
    ways[3].switches = false;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Puzzle puzzle = Noise(20, seed);
        const ColourGrid top = Top(puzzle);
        const exact::ColourSatOutcome plain =
            exact::RunColourSatStage(puzzle, top, nullptr, NoCells(), {}, ways[3]);
        ASSERT_NE(plain.answer, exact::Answer::Stopped);
        for (const exact::Options& options : ways) {
            const exact::ColourSatOutcome outcome =
                exact::RunColourSatStage(puzzle, top, nullptr, NoCells(), {}, options);
            EXPECT_EQ(outcome.answer, plain.answer);
            for (const exact::Grid* solution : {&outcome.solution, &outcome.second}) {
                if (solution->empty()) continue;
                EXPECT_TRUE(SatisfiesClues(puzzle, AsSets(*solution)));
                for (std::size_t i = 0; i < top.size(); ++i) {
                    EXPECT_NE(top[i] & exact::ColourBit((*solution)[i]), 0u);
                }
            }
        }
    }
}

TEST(ColourSatStage, DecimationShowsItsGuessesAndStops) {
    const Puzzle puzzle = Noise(60, 4);
    exact::Options atOnce;
    atOnce.plainLook = 0;
    StopWhileGuessing listener;
    const exact::ColourSatOutcome outcome =
        exact::RunColourSatStage(puzzle, Top(puzzle), &listener, NoCells(), {}, atOnce);
    EXPECT_EQ(outcome.answer, exact::Answer::Stopped);
    EXPECT_TRUE(outcome.solution.empty());
    EXPECT_GT(listener.guessed, 0);
}

}  // namespace
}  // namespace plometa::testing
