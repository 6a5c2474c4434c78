// Random lines for the line solvers' benchmarks: an arrangement drawn with a
// fixed seed per line (std::mt19937's output sequence is fixed by the
// standard, and only its raw output is used), handed over partially shown.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "model/model.h"

namespace plometa::bench {

enum class Shown { Empty, Sparse, Dense };

inline const char* ShownName(Shown shown) {
    switch (shown) {
        case Shown::Empty:
            return "empty";
        case Shown::Sparse:
            return "sparse";
        case Shown::Dense:
            return "dense";
    }
    return "?";
}

struct BenchLine {
    int length = 0;
    std::vector<int> clues;
    std::vector<i16> cells;  // cells 1..length as handed over
    int slack = 0;           // free cells: how far the blocks can move
};

inline unsigned Draw(std::mt19937& rng, unsigned bound) { return static_cast<unsigned>(rng() % bound); }

// A random arrangement of `clueCount` blocks on `length` cells, partially
// shown.  The same arguments always give the same line.
inline BenchLine MakeLine(int length, int clueCount, Shown shown) {
    std::mt19937 rng(static_cast<std::uint32_t>(20240611u + 7919u * unsigned(length) +
                                                131u * unsigned(clueCount) + unsigned(shown)));
    BenchLine line;
    line.length = length;

    // Block lengths averaging about three fifths of the room left by the
    // separators, trimmed until the blocks fit.
    const int room = length - (clueCount - 1);
    const int cap = std::clamp(room * 6 / 5 / clueCount, 1, room);
    int used = clueCount - 1;
    for (int k = 0; k < clueCount; ++k) {
        line.clues.push_back(1 + static_cast<int>(Draw(rng, unsigned(cap))));
        used += line.clues.back();
    }
    while (used > length) {
        --*std::max_element(line.clues.begin(), line.clues.end());
        --used;
    }

    line.slack = length - used;

    // The spare cells spread over the n + 1 gaps.
    std::vector<int> gap(std::size_t(clueCount) + 1, 0);
    for (int spare = length - used; spare > 0; --spare) ++gap[Draw(rng, unsigned(clueCount) + 1)];
    std::vector<i16> solution;
    for (int k = 0; k < clueCount; ++k) {
        solution.insert(solution.end(), std::size_t(gap[std::size_t(k)] + (k > 0 ? 1 : 0)), Crossed);
        solution.insert(solution.end(), std::size_t(line.clues[std::size_t(k)]), Filled);
    }
    solution.insert(solution.end(), std::size_t(gap.back()), Crossed);

    line.cells.assign(std::size_t(length), Unknown);
    if (shown == Shown::Empty) {
        const std::size_t p = Draw(rng, unsigned(length));
        line.cells[p] = solution[p];
    } else {
        const unsigned percent = shown == Shown::Sparse ? 20 : 60;
        bool any = false;
        for (std::size_t p = 0; p < solution.size(); ++p) {
            if (Draw(rng, 100) < percent) {
                line.cells[p] = solution[p];
                any = true;
            }
        }
        if (!any) line.cells[0] = solution[0];
    }
    return line;
}

// A line the line-solver fuzzer found, on which the repair search goes round
// in circles in probe after probe until its step budget ends it: 28 clues on
// 100 cells.
}  // namespace plometa::bench
