// The exact solver's colour line solver.  Colour lines of 25, 50 and 100
// cells with 5 to 30 blocks of 2 or 6 colours, drawn from a picture with a
// fixed seed, handed over with no cell, a fifth or three fifths of them
// narrowed to their colour; and the black-and-white line solver's lines
// (bench_lines.h) as lines of one colour, to set beside exact_line_bench's
// Words on the same lines.  The table form on the longest lines, for scale.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench_lines.h"
#include "exact/colour_line_solver.h"

namespace {

using namespace plometa;
using namespace plometa::bench;
using exact::BackgroundBit;
using exact::ColourBit;
using exact::ColourSet;

struct ColourLine {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint8_t> colours;
    std::vector<ColourSet> cells;
};

// A random arrangement of `clueCount` blocks of `colourCount` colours on
// `length` cells, the blocks about as long as bench_lines.h draws them, the
// spare cells spread over the gaps.  The same arguments give the same line.
ColourLine MakeColourLine(int length, int clueCount, int colourCount, Shown shown) {
    std::mt19937 rng(static_cast<std::uint32_t>(20261213u + 7919u * unsigned(length) +
                                                131u * unsigned(clueCount) + 17u * unsigned(colourCount) +
                                                unsigned(shown)));
    ColourLine line;
    int used = 0;
    for (int k = 0; k < clueCount; ++k) {
        line.colours.push_back(static_cast<std::uint8_t>(1 + Draw(rng, unsigned(colourCount))));
        if (k > 0 && line.colours[std::size_t(k)] == line.colours[std::size_t(k - 1)]) ++used;
    }
    const int cap = std::max(1, (length - used) * 6 / 5 / clueCount);
    for (int k = 0; k < clueCount; ++k) {
        line.lengths.push_back(static_cast<std::uint8_t>(1 + Draw(rng, unsigned(cap))));
        used += line.lengths.back();
    }
    while (used > length) {
        std::uint8_t& longest = *std::max_element(line.lengths.begin(), line.lengths.end());
        --longest;
        --used;
    }
    std::vector<int> gap(std::size_t(clueCount) + 1, 0);
    for (int spare = length - used; spare > 0; --spare) ++gap[Draw(rng, unsigned(clueCount) + 1)];
    std::vector<ColourSet> solution;
    for (int k = 0; k < clueCount; ++k) {
        const bool same = k > 0 && line.colours[std::size_t(k)] == line.colours[std::size_t(k - 1)];
        solution.insert(solution.end(), std::size_t(gap[std::size_t(k)] + same), BackgroundBit);
        solution.insert(solution.end(), line.lengths[std::size_t(k)],
                        ColourBit(line.colours[std::size_t(k)]));
    }
    solution.insert(solution.end(), std::size_t(gap.back()), BackgroundBit);

    ColourSet all = BackgroundBit;
    for (int colour = 1; colour <= colourCount; ++colour) all |= ColourBit(colour);
    const unsigned percent = shown == Shown::Empty ? 0 : shown == Shown::Sparse ? 20 : 60;
    for (ColourSet cell : solution) line.cells.push_back(Draw(rng, 100) < percent ? cell : all);
    return line;
}

ColourLine OneColour(const BenchLine& bw) {
    ColourLine line;
    for (int clue : bw.clues) {
        line.lengths.push_back(static_cast<std::uint8_t>(clue));
        line.colours.push_back(1);
    }
    for (i16 cell : bw.cells) {
        line.cells.push_back(cell == Filled    ? ColourBit(1)
                             : cell == Crossed ? BackgroundBit
                                               : BackgroundBit | ColourBit(1));
    }
    return line;
}

// The word form (Solve) or the table form (SolveTables) on one line.
template <bool Tables>
void Solve(benchmark::State& state, const ColourLine& line) {
    exact::ColourLineSolver solver;
    std::vector<ColourSet> cells;
    const int n = static_cast<int>(line.lengths.size());
    const int length = static_cast<int>(line.cells.size());
    for (auto _ : state) {
        cells = line.cells;  // the solver narrows cells in place
        benchmark::DoNotOptimize(
            Tables ? solver.SolveTables(line.lengths.data(), line.colours.data(), n, cells.data(), length)
                   : solver.Solve(line.lengths.data(), line.colours.data(), n, cells.data(), length));
    }
}

const bool registered = [] {
    struct Size {
        int length;
        int clues;
    };
    for (const Size size :
         {Size{25, 5}, Size{50, 5}, Size{50, 20}, Size{100, 5}, Size{100, 20}, Size{100, 30}}) {
        for (const int colours : {2, 6}) {
            for (const Shown shown : {Shown::Empty, Shown::Sparse, Shown::Dense}) {
                const std::string name = "Colour/" + std::to_string(size.length) + "/" +
                                         std::to_string(size.clues) + "/" + std::to_string(colours) + "/" +
                                         ShownName(shown);
                const ColourLine line = MakeColourLine(size.length, size.clues, colours, shown);
                benchmark::RegisterBenchmark(name.c_str(), Solve<false>, line);
                if (size.length == 100)
                    benchmark::RegisterBenchmark(("Tables" + name.substr(6)).c_str(), Solve<true>, line);
            }
        }
    }
    for (const int length : {25, 50, 100}) {
        for (const int clues : {5, 20}) {
            if (clues * 2 > length) continue;
            for (const Shown shown : {Shown::Sparse, Shown::Dense}) {
                const std::string name = "OneColour/" + std::to_string(length) + "/" + std::to_string(clues) +
                                         "/" + ShownName(shown);
                benchmark::RegisterBenchmark(name.c_str(), Solve<false>,
                                             OneColour(MakeLine(length, clues, shown)));
            }
        }
    }
    return true;
}();

}  // namespace
