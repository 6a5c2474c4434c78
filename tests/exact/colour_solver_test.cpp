// The exact solver on colour puzzles: against brute force on every tiny
// colour puzzle drawn at random (clues from a picture, from two pictures,
// or drawn as clues; some cells given as sets of colours), through the
// whole way and through the SAT stage alone with each of its stages; and
// the stop.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

// Every cell's colour among the colours given for it.
bool Keeps(const ColourGrid& given, const ColourGrid& solution) {
    for (std::size_t i = 0; i < given.size(); ++i) {
        if ((solution[i] & given[i]) == 0) return false;
    }
    return true;
}

// Random clues for a line: blocks of random lengths and colours that fit
// it, or now and then one cell too many.
void AddRandomClues(Puzzle& puzzle, int length, int colours, std::mt19937& random) {
    std::vector<std::uint8_t>& lengths = puzzle.clues.emplace_back();
    std::vector<std::uint8_t>& colour = puzzle.colours.emplace_back();
    const int blocks = int(random() % unsigned(length / 2 + 2));
    int used = 0;
    for (int k = 0; k < blocks; ++k) {
        const int c = 1 + int(random() % unsigned(colours));
        const int gap = k > 0 && colour.back() == c ? 1 : 0;
        const int len = 1 + int(random() % 3);
        if (used + gap + len > length + (random() % 8 == 0 ? 1 : 0)) break;
        used += gap + len;
        lengths.push_back(std::uint8_t(len));
        colour.push_back(std::uint8_t(c));
    }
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

TEST(ColourSolver, AgreesWithBruteForceOnTinyRandomPuzzles) {
    std::mt19937 random(2424);
    int seen[3] = {0, 0, 0};  // none, unique, multiple
    int satSeen = 0;          // line logic left cells open
    int satNone = 0;          // no solution, though every line fits
    for (int round = 0; round < 5000; ++round) {
        const int rows = 1 + int(random() % 5), cols = 1 + int(random() % 5);
        const int colours = 2 + int(random() % 2);
        const unsigned background = 2 + random() % 2;  // one cell in two or three
        auto draw = [&] {
            std::vector<Cells> picture(std::size_t(rows), Cells(std::size_t(cols), 0));
            for (Cells& row : picture)
                for (int& cell : row)
                    cell = random() % background == 0 ? 0 : 1 + int(random() % unsigned(colours));
            return picture;
        };
        Puzzle puzzle;
        const std::vector<Cells> picture = draw();
        switch (round % 4) {
            case 0:
                puzzle = PuzzleOf(picture, draw(), colours);
                break;
            case 1:
                puzzle.rows = rows;
                puzzle.cols = cols;
                puzzle.colourCount = colours;
                for (int line = 0; line < rows + cols; ++line)
                    AddRandomClues(puzzle, line < rows ? cols : rows, colours, random);
                break;
            default:
                puzzle = PuzzleOf(picture, picture, colours);
                break;
        }
        // Every fifth puzzle with some cells given as sets of colours.
        ColourGrid given = exact::FullColourGrid(puzzle);
        if (round % 5 == 4) {
            for (ColourSet& set : given) {
                if (random() % 3 == 0) set &= random() | 1u << (random() % unsigned(colours + 1));
                if (set == 0) set = exact::BackgroundBit;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));

        int count = 0;
        for (const std::vector<Cells>& solution : Solutions(puzzle)) {
            ColourGrid grid;
            for (const Cells& row : solution)
                for (const int colour : row) grid.push_back(exact::ColourBit(colour));
            count += Keeps(given, grid) ? 1 : 0;
        }
        const Answer expected = count == 0 ? Answer::None : count == 1 ? Answer::Unique : Answer::Multiple;
        ++seen[count == 0 ? 0 : count == 1 ? 1 : 2];

        NeverStop listener;
        const exact::ColourResult whole =
            exact::CompleteColour(puzzle, given, round % 10 == 0 ? &listener : nullptr);
        if (round % 10 == 0) {
            EXPECT_GT(listener.polls, 0);
        }
        // The SAT stage alone, on the cells as given: as it runs by default,
        // with decimation at once, and with its stages switched off.
        std::vector<std::tuple<Answer, std::vector<std::uint8_t>, std::vector<std::uint8_t>>> outcomes = {
            {whole.answer, whole.solution, whole.second}};
        for (const exact::Options& options : SatStages()) {
            const exact::ColourSatOutcome alone =
                exact::RunColourSatStage(puzzle, given, nullptr, NoCells(), {}, options);
            outcomes.emplace_back(alone.answer, alone.solution, alone.second);
        }
        ColourGrid afterLines = given;
        if (exact::RunColourLines(puzzle, afterLines, nullptr).ending == exact::ColourRunEnding::NoMoves) {
            ++satSeen;
        }
        // Clues from two pictures with no cell given fit every line: there
        // the SAT stage alone finds no solution by its search, not by a line.
        satNone += round % 4 == 0 && round % 5 != 4 && count == 0 ? 1 : 0;

        for (const auto& [answer, solution, second] : outcomes) {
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
    // The draws reach every answer, and the SAT stage after line logic.
    EXPECT_GT(seen[0], 100);
    EXPECT_GT(seen[1], 100);
    EXPECT_GT(seen[2], 100);
    EXPECT_GT(satSeen, 100);
    EXPECT_GT(satNone, 20);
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
