// What the exact solver's tests share: grids as text, the clue check, a
// listener that counts and stops, and solution files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "exact/exact_solver.h"
#include "exact/puzzle.h"

namespace plometa::testing {

using exact::Answer;

inline std::string SolutionText(const GridTable& grid) {
    std::string s;
    for (int r = 1; r <= Model.RowCount; ++r) {
        for (int c = 1; c <= Model.ColCount; ++c)
            s += grid(c, r) == Filled ? '#' : grid(c, r) == Crossed ? 'x' : '.';
        s += '\n';
    }
    return s;
}

// The runs of filled cells of one line of a grid, as clues.
inline Clues Runs(const GridTable& grid, bool row, int line) {
    Clues runs;
    const int length = row ? Model.ColCount : Model.RowCount;
    int run = 0;
    for (int p = 1; p <= length + 1; ++p) {
        const bool filled = p <= length && (row ? grid(p, line) : grid(line, p)) == Filled;
        if (filled) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

inline Clues CluesOf(const ClueTable& table, int line) {
    Clues clues;
    for (int k = 1; k <= ClueCount(table, line); ++k) clues.push_back(table(line, k));
    return clues;
}

// Every cell of the puzzle decided, and every line's runs are its clues.
inline ::testing::AssertionResult SatisfiesClues(const GridTable& grid) {
    for (int r = 1; r <= Model.RowCount; ++r) {
        for (int c = 1; c <= Model.ColCount; ++c) {
            if (grid(c, r) != Filled && grid(c, r) != Crossed)
                return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") undecided";
        }
        if (Runs(grid, true, r) != CluesOf(Model.RowClues, r))
            return ::testing::AssertionFailure() << "row " << r << " breaks its clues";
    }
    for (int c = 1; c <= Model.ColCount; ++c) {
        if (Runs(grid, false, c) != CluesOf(Model.ColClues, c))
            return ::testing::AssertionFailure() << "column " << c << " breaks its clues";
    }
    return ::testing::AssertionSuccess();
}

// Stops after a number of polls, and checks what every poll shows.  A poll
// from the SAT stage, which comes every 10 ms or so, counts as 10 000.
class CountingListener : public exact::Listener {
public:
    explicit CountingListener(long long stopAfter = -1) : stopAfter_(stopAfter) {}
    bool Poll(const exact::Progress& progress, const exact::CellView& cells) override {
        polls += progress.learning ? 10'000 : 1;
        if (progress.learning) {
            EXPECT_GE(progress.conflicts, lastConflicts);
            lastConflicts = progress.conflicts;
        }
        EXPECT_GE(progress.line, 1);
        EXPECT_LE(progress.line, progress.row ? Model.RowCount : Model.ColCount);
        if (polls % 97 == 1) {  // now and then, the view against the counts
            int filled = 0;
            int crossed = 0;
            for (int r = 1; r <= Model.RowCount; ++r) {
                for (int c = 1; c <= Model.ColCount; ++c) {
                    filled += cells.Cell(c, r) == Filled;
                    crossed += cells.Cell(c, r) == Crossed;
                }
            }
            EXPECT_EQ(filled, progress.filled);
            EXPECT_EQ(crossed, progress.crossed);
        }
        return stopAfter_ >= 0 && polls >= stopAfter_;
    }
    long long polls = 0;
    std::int64_t lastConflicts = 0;

private:
    long long stopAfter_;
};

// The solutions of a puzzle that agree with the decided cells of `given`
// (every solution without it), row arrangement by row arrangement (at most
// `cap` of them are collected).
inline std::vector<exact::Grid> BruteForce(const exact::Puzzle& puzzle, std::size_t cap,
                                           const exact::Grid* given = nullptr) {
    std::vector<std::vector<std::vector<std::uint8_t>>> arrangements(std::size_t(puzzle.rows));
    for (int r = 0; r < puzzle.rows; ++r) {
        for (unsigned bits = 0; bits < (1u << puzzle.cols); ++bits) {
            exact::Grid line(std::size_t(puzzle.CellCount()), exact::CellCrossed);
            for (int c = 0; c < puzzle.cols; ++c) {
                if (bits >> c & 1u) line[std::size_t(r * puzzle.cols + c)] = exact::CellFilled;
            }
            if (!exact::LineSatisfiesClues(puzzle, line, r)) continue;
            bool agrees = true;
            for (int c = 0; given != nullptr && c < puzzle.cols; ++c) {
                const std::uint8_t was = (*given)[std::size_t(r * puzzle.cols + c)];
                if (was != exact::CellUnknown && was != line[std::size_t(r * puzzle.cols + c)])
                    agrees = false;
            }
            if (!agrees) continue;
            arrangements[std::size_t(r)].emplace_back(line.begin() + r * puzzle.cols,
                                                      line.begin() + (r + 1) * puzzle.cols);
        }
    }
    std::vector<exact::Grid> solutions;
    exact::Grid grid(std::size_t(puzzle.CellCount()));
    std::function<void(int)> place = [&](int r) {
        if (solutions.size() >= cap) return;
        if (r == puzzle.rows) {
            if (exact::SatisfiesClues(puzzle, grid)) solutions.push_back(grid);
            return;
        }
        for (const auto& arrangement : arrangements[std::size_t(r)]) {
            std::copy(arrangement.begin(), arrangement.end(), grid.begin() + r * puzzle.cols);
            place(r + 1);
        }
    };
    place(0);
    return solutions;
}

// A solution file: one line per row, '#' filled and '.' empty.
inline std::string ReadSolution(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char& ch : line) ch = ch == '#' ? '#' : 'x';
        text += line + '\n';
    }
    return text;
}

}  // namespace plometa::testing
