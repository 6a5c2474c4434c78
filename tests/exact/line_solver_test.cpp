// The exact solver's complete line solver against the brute-force oracle:
// every partial line of up to 8 cells with every clue list that fits, and
// random long lines.

#include "exact/line_solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/brute_force_line.h"

namespace plometa::testing {
namespace {

// The line solver on a line written as a string; "error" when no arrangement
// fits, in which case the cells must be left as they were.
std::string Solve(exact::LineSolver& solver, const Clues& clues, const std::string& text) {
    std::vector<std::uint8_t> cells;
    for (char ch : text) {
        cells.push_back(ch == '#' ? exact::CellFilled : ch == 'x' ? exact::CellCrossed : exact::CellUnknown);
    }
    const std::vector<std::uint8_t> before = cells;
    const std::vector<std::uint8_t> lengths(clues.begin(), clues.end());
    const int length = static_cast<int>(cells.size());
    // The word-parallel solver must say the same on the same line.
    exact::LineBits in;
    for (int p = 0; p < length; ++p) in.Set(p, cells[std::size_t(p)]);
    exact::LineBits bits;
    const bool bitsFit =
        exact::LineSolver::SolveBits(lengths.data(), static_cast<int>(lengths.size()), length, in, bits);
    if (!solver.Solve(lengths.data(), static_cast<int>(lengths.size()), cells.data(), length)) {
        EXPECT_EQ(cells, before) << "cells changed without an arrangement: " << text;
        EXPECT_FALSE(bitsFit) << "the word-parallel solver found an arrangement: " << text;
        return "error";
    }
    std::string out;
    for (std::uint8_t cell : cells)
        out += cell == exact::CellFilled ? '#' : cell == exact::CellCrossed ? 'x' : '.';
    std::string outBits;
    for (int p = 0; p < length; ++p) {
        const std::uint8_t cell = bits.Get(p);
        outBits += cell == exact::CellFilled ? '#' : cell == exact::CellCrossed ? 'x' : '.';
    }
    EXPECT_TRUE(bitsFit) << "the word-parallel solver found no arrangement: " << text;
    if (bitsFit) {
        EXPECT_EQ(outBits, out) << "the word-parallel solver disagrees on " << text;
    }
    return out;
}

// Every clue list whose blocks fit in `length` cells, the empty one included.
void ClueLists(int length, Clues& prefix, std::vector<Clues>& out) {
    out.push_back(prefix);
    const int used = prefix.empty() ? 0 : [&] {
        int sum = 0;
        for (int c : prefix) sum += c + 1;
        return sum;
    }();
    for (int len = 1; used + len <= length; ++len) {
        prefix.push_back(len);
        ClueLists(length, prefix, out);
        prefix.pop_back();
    }
}

TEST(ExactLineSolverTest, EveryShortLineAgreesWithBruteForce) {
    exact::LineSolver solver;
    for (int length = 1; length <= 8; ++length) {
        std::vector<Clues> lists;
        Clues prefix;
        ClueLists(length, prefix, lists);
        int states = 1;
        for (int p = 0; p < length; ++p) states *= 3;
        for (int state = 0; state < states; ++state) {
            std::string text;
            for (int p = 0, s = state; p < length; ++p, s /= 3) text += ".#x"[s % 3];
            for (const Clues& clues : lists) {
                ASSERT_EQ(Solve(solver, clues, text), ExactSolve(clues, text))
                    << "clues " << ::testing::PrintToString(clues) << " line " << text;
            }
        }
    }
}

TEST(ExactLineSolverTest, RandomLongLinesAgreeWithBruteForce) {
    exact::LineSolver solver;
    std::mt19937 rng(20261213);
    for (int i = 0; i < 2000; ++i) {
        // Lengths on both sides of one machine word (63 cells and more take two).
        RandomLine line = DrawLine(rng, 1, 30, 25, 100, 12);
        // Enough cells shown that the arrangements can be counted one by one.
        const unsigned keep = 55 + rng() % 40;
        for (std::size_t p = 0; p < line.shown.size(); ++p) {
            line.shown[p] = rng() % 100 < keep ? line.solution[p] : '.';
        }
        ASSERT_EQ(Solve(solver, line.clues, line.shown), ExactSolve(line.clues, line.shown))
            << "clues " << ::testing::PrintToString(line.clues) << " line " << line.shown;
        // The same clues rarely fit a line of random cells: the "no arrangement" side.
        std::string noise = line.shown;
        for (char& ch : noise) {
            if (ch != '.' && rng() % 8 == 0) ch = ch == '#' ? 'x' : '#';
        }
        ASSERT_EQ(Solve(solver, line.clues, noise), ExactSolve(line.clues, noise))
            << "clues " << ::testing::PrintToString(line.clues) << " line " << noise;
    }
}

}  // namespace
}  // namespace plometa::testing
