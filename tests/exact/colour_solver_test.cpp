// The exact solver on colour puzzles: against brute force on every tiny
// colour puzzle drawn at random (clues from a picture, from two pictures,
// or drawn as clues; some cells given as sets of colours), through the
// whole way, the search alone, the search handing over at once, and the SAT
// stage alone with each of its stages; and the stop.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "exact/colour_puzzles.h"
#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/sat_stage.h"

namespace plometa::testing {
namespace {

using exact::Answer;

// A solution as the solver gives it (a colour per cell) as a grid of sets.
ColourGrid AsGrid(const std::vector<std::uint8_t>& colours) {
    ColourGrid grid;
    for (const std::uint8_t colour : colours) grid.push_back(exact::ColourBit(colour));
    return grid;
}

// The SAT stage alone asks no listener, and no cells of it.
class NoCells : public exact::CellView {
public:
    i16 Cell(int, int) const override { return Unknown; }
};

class NeverStop : public exact::Listener {
public:
    bool Poll(const exact::Progress&, const exact::CellView&) override {
        ++polls;
        return false;
    }
    int polls = 0;
};

// The SAT stage's options: the colour default; belief propagation and
// decimation at once (no plain look before either), with and without
// phases and the switch; the plain search alone.
std::vector<exact::Options> SatStages() {
    std::vector<exact::Options> stages(4);
    stages[0] = exact::ColourSatOptions();
    stages[1].plainLook = 0;
    stages[2].plainLook = 0;
    stages[2].beliefPhases = false;
    stages[2].switches = false;
    stages[3].beliefPhases = false;
    stages[3].decimation = false;
    stages[3].switches = false;
    return stages;
}

// The ways through the solver each round: as the programs use it; the
// search alone (no budget: it never hands over); the SAT stage from line
// logic (no probing), from the probed top (wherever the search would
// guess), and from the search's top after a few lines of search; the
// search restarting after every dead end with every probe made; and the SAT
// stage alone with each set of its stages.
TEST(ColourSolver, AgreesWithBruteForceOnTinyRandomPuzzles) {
    const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
    exact::Options searchAlone;
    searchAlone.colourSearchBudget = unlimited;
    searchAlone.colourProbeBudget = unlimited;
    exact::Options fromLines;
    fromLines.colourProbeBudget = 0;
    exact::Options fromTop = searchAlone;
    fromTop.colourSearchBudget = 0;
    exact::Options midSearch = searchAlone;
    midSearch.colourSearchBudget = 10;
    exact::Options restarting = searchAlone;
    restarting.restartUnit = 1;
    restarting.skipProbes = false;

    std::mt19937 random(2424);
    int seen[3] = {0, 0, 0};  // none, unique, multiple
    int satSeen = 0;          // line logic left cells open
    int satNone = 0;          // no solution, though every line fits
    int searched = 0;         // the search guessed (and with budget 0 handed over)
    for (int round = 0; round < 5000; ++round) {
        const TinyPuzzle tiny = DrawTinyPuzzle(round, random);
        const Puzzle& puzzle = tiny.puzzle;
        const ColourGrid& given = tiny.given;
        SCOPED_TRACE("round " + std::to_string(round));

        const int count = int(SolutionsWithin(puzzle, given).size());
        const Answer expected = count == 0 ? Answer::None : count == 1 ? Answer::Unique : Answer::Multiple;
        ++seen[count == 0 ? 0 : count == 1 ? 1 : 2];

        NeverStop listener;
        const exact::ColourResult whole =
            exact::CompleteColour(puzzle, given, round % 10 == 0 ? &listener : nullptr);
        if (round % 10 == 0) {
            EXPECT_GT(listener.polls, 0);
        }
        const exact::ColourResult search = exact::CompleteColour(puzzle, given, nullptr, searchAlone);
        searched += search.guesses > 0 ? 1 : 0;
        const exact::ColourResult lines = exact::CompleteColour(puzzle, given, nullptr, fromLines);
        const exact::ColourResult top = exact::CompleteColour(puzzle, given, nullptr, fromTop);
        const exact::ColourResult mid = exact::CompleteColour(puzzle, given, nullptr, midSearch);
        const exact::ColourResult restarted = exact::CompleteColour(puzzle, given, nullptr, restarting);
        std::vector<std::tuple<std::string, Answer, std::vector<std::uint8_t>, std::vector<std::uint8_t>>>
            outcomes = {{"whole", whole.answer, whole.solution, whole.second},
                        {"search alone", search.answer, search.solution, search.second},
                        {"from line logic", lines.answer, lines.solution, lines.second},
                        {"from the top", top.answer, top.solution, top.second},
                        {"mid-search", mid.answer, mid.solution, mid.second},
                        {"restarted", restarted.answer, restarted.solution, restarted.second}};
        // The SAT stage alone, on the cells as given: as it runs by default,
        // with decimation at once, and with its stages switched off.
        const std::vector<exact::Options> stages = SatStages();
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const exact::ColourSatOutcome alone =
                exact::RunColourSatStage(puzzle, given, nullptr, NoCells(), {}, stages[i]);
            outcomes.emplace_back("SAT stage alone " + std::to_string(i), alone.answer, alone.solution,
                                  alone.second);
        }
        ColourGrid afterLines = given;
        if (exact::RunColourLines(puzzle, afterLines, nullptr).ending == exact::ColourRunEnding::NoMoves) {
            ++satSeen;
        }
        // Clues from two pictures with no cell given fit every line: there
        // the SAT stage alone finds no solution by its search, not by a line.
        satNone += round % 4 == 0 && round % 5 != 4 && count == 0 ? 1 : 0;

        for (const auto& [way, answer, solution, second] : outcomes) {
            SCOPED_TRACE(way);
            EXPECT_EQ(answer, expected) << count << " solutions";
            if (answer == Answer::Unique || answer == Answer::Multiple) {
                ASSERT_EQ(solution.size(), std::size_t(puzzle.CellCount()));
                EXPECT_TRUE(SatisfiesClues(puzzle, AsGrid(solution)));
                EXPECT_TRUE(Keeps(given, AsGrid(solution)));
            } else {
                EXPECT_TRUE(solution.empty());
            }
            if (answer == Answer::Multiple) {
                ASSERT_EQ(second.size(), std::size_t(puzzle.CellCount()));
                EXPECT_TRUE(SatisfiesClues(puzzle, AsGrid(second)));
                EXPECT_TRUE(Keeps(given, AsGrid(second)));
                EXPECT_NE(second, solution);
            } else {
                EXPECT_TRUE(second.empty());
            }
        }
    }
    // The draws reach every answer, the SAT stage after line logic, and the
    // search's guesses.
    EXPECT_GT(seen[0], 100);
    EXPECT_GT(seen[1], 100);
    EXPECT_GT(seen[2], 100);
    EXPECT_GT(satSeen, 100);
    EXPECT_GT(satNone, 20);
    EXPECT_GT(searched, 100);
}

// Stops at the poll given, or once the SAT stage runs.
class StopAt : public exact::Listener {
public:
    explicit StopAt(int poll) : poll_(poll) {}
    bool Poll(const exact::Progress& progress, const exact::CellView&) override {
        ++polls;
        return polls == poll_ || (poll_ < 0 && progress.learning);
    }
    int polls = 0;

private:
    int poll_;
};

// A large picture of random noise in three colours, in squares of 3 × 3
// cells (so that no line has more clues than a line may).
Puzzle Noise(int size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Cells> squares(std::size_t(size / 3), Cells(std::size_t(size / 3), 0));
    for (Cells& row : squares)
        for (int& cell : row) cell = int(random() % 4);
    std::vector<Cells> picture(std::size_t(size), Cells(std::size_t(size), 0));
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) picture[std::size_t(r)][std::size_t(c)] = At(squares, r / 3, c / 3);
    return PuzzleOf(picture, picture, 3);
}

TEST(ColourSolver, TheListenerStopsIt) {
    const Puzzle puzzle = Noise(60, 7);
    StopAt first(1);
    EXPECT_EQ(exact::CompleteColour(puzzle, exact::FullColourGrid(puzzle), &first).answer, Answer::Stopped);
    EXPECT_EQ(first.polls, 1);

    // Line logic leaves little of it to the SAT stage; from the open grid
    // the SAT stage works for a good while (about 0.2 s).
    StopAt learning(-1);
    const exact::ColourSatOutcome stopped =
        exact::RunColourSatStage(puzzle, exact::FullColourGrid(puzzle), &learning, NoCells(), {});
    EXPECT_EQ(stopped.answer, Answer::Stopped);
    EXPECT_TRUE(stopped.solution.empty());
    EXPECT_GT(learning.polls, 0);
}

}  // namespace
}  // namespace plometa::testing
