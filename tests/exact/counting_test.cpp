// Counting across lines: every cell it decides against brute force on small
// puzzles with some cells given, and staircases of bars it decides where line
// logic and probing decide nothing.

#include "exact/counting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "exact/exact_support.h"

namespace plometa::testing {
namespace {

// The runs of filled cells of line `line` of a grid, as clues.
std::vector<std::uint8_t> LineRuns(const exact::Puzzle& puzzle, const exact::Grid& grid, int line) {
    std::vector<std::uint8_t> runs;
    int run = 0;
    for (int p = 0; p <= puzzle.Length(line); ++p) {
        if (p < puzzle.Length(line) && grid[std::size_t(puzzle.CellOf(line, p))] == exact::CellFilled) {
            ++run;
        } else if (run > 0) {
            runs.push_back(static_cast<std::uint8_t>(run));
            run = 0;
        }
    }
    return runs;
}

// Random pictures up to 7 × 7 and some of their cells given, half of them
// right and half at random (often no solution then): the sweeps, repeated
// until they decide nothing, decide only what every solution holds, and find
// no solution only where brute force finds none.
TEST(CountingTest, DecidesOnlyWhatEverySolutionHolds) {
    std::mt19937 random(29);
    int decided = 0;
    int refuted = 0;
    for (int round = 0; round < 1500; ++round) {
        exact::Puzzle puzzle;
        puzzle.rows = 2 + int(random() % 6);
        puzzle.cols = 2 + int(random() % 6);
        const unsigned density = 30 + random() % 50;
        exact::Grid picture(std::size_t(puzzle.CellCount()));
        for (std::uint8_t& cell : picture)
            cell = random() % 100 < density ? exact::CellFilled : exact::CellCrossed;
        for (int line = 0; line < puzzle.LineCount(); ++line)
            puzzle.clues.push_back(LineRuns(puzzle, picture, line));
        exact::Grid cells(std::size_t(puzzle.CellCount()), exact::CellUnknown);
        const unsigned given = random() % 30;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (random() % 100 >= given) continue;
            cells[i] = round % 2 == 0 ? picture[i] : random() % 2 ? exact::CellFilled : exact::CellCrossed;
        }
        const std::vector<exact::Grid> solutions = BruteForce(puzzle, 1000, &cells);
        ASSERT_LT(solutions.size(), 1000u);
        const std::string name = "round " + std::to_string(round);
        exact::Counting counting(puzzle);
        for (;;) {
            std::vector<std::pair<int, std::uint8_t>> found;
            if (!counting.Sweep(cells, round % 4 < 2, found)) {
                EXPECT_TRUE(solutions.empty()) << name;
                ++refuted;
                break;
            }
            if (found.empty()) break;
            for (const auto& [cell, value] : found) {
                ASSERT_EQ(cells[std::size_t(cell)], exact::CellUnknown) << name;
                cells[std::size_t(cell)] = value;
                ++decided;
                for (const exact::Grid& solution : solutions)
                    EXPECT_EQ(solution[std::size_t(cell)], value) << name << ", cell " << cell;
            }
        }
    }
    // Both outcomes came up often enough to mean something.
    EXPECT_GT(decided, 1000);
    EXPECT_GT(refuted, 100);
}

// Staircases of bars s + 1 long, s apart: from the top right, a bar in the
// row, then one down the column from its right end, k + 1 times each.  With
// s = 2 it is the chain of dominoes (rows 3, 1, k times 3 1 and 1, then 1;
// columns 1, 1, k times 1 3 and 1, then 3): the odd columns hold as many
// filled cells as there are bars in rows, each of which covers one or two
// of them, so every such bar starts in an even column.  With counting, line
// logic finishes them without a guess; without, the search needs guesses.
TEST(CountingTest, DecidesStaircases) {
    for (const auto& [step, k] : {std::pair{2, 5}, std::pair{5, 4}}) {
        const int n = step * (k + 1) + 1;
        GridTable picture{};
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) picture(c, r) = Crossed;
        }
        for (int i = 0; i <= k; ++i) {
            const int top = step * i + 1;
            const int right = n - step * i;
            for (int c = right - step; c <= right; ++c) picture(c, top) = Filled;
            for (int r = top; r <= std::min(n, top + step); ++r) picture(right, r) = Filled;
        }
        Model.RowCount = i16(n);
        Model.ColCount = i16(n);
        std::vector<Clues> rows;
        std::vector<Clues> cols;
        for (int line = 1; line <= n; ++line) {
            rows.push_back(Runs(picture, true, line));
            cols.push_back(Runs(picture, false, line));
        }
        LoadPuzzle(rows, cols);
        const std::string name = "step " + std::to_string(step);
        const exact::Result counted = exact::Complete(Model, nullptr);
        EXPECT_EQ(counted.answer, Answer::Unique) << name;
        EXPECT_EQ(counted.guesses, 0) << name;
        EXPECT_EQ(SolutionText(counted.solution), SolutionText(picture)) << name;
        exact::Options without;
        without.counting = false;
        const exact::Result searched = exact::Complete(Model, nullptr, without);
        EXPECT_EQ(searched.answer, Answer::Unique) << name;
        EXPECT_GT(searched.guesses, 0) << name;
    }
}

}  // namespace
}  // namespace plometa::testing
