// The exact solver's complete line solver, its two forms on the same lines:
// the dynamic programme over (clue, cell) on bytes (`Solve`) and the
// word-parallel form on bit sets (`SolveBits`, what probing and the search
// use).  Lines of 25, 50 and 100 cells are drawn from random arrangements
// (fixed seed, blocks of 1 to 6 cells) and shown in part (about two fifths
// of their cells); each iteration solves 64 such lines.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "exact/line_solver.h"

namespace {

using namespace plometa;

struct Line {
    std::vector<std::uint8_t> clues;
    std::vector<std::uint8_t> cells;
    exact::LineBits bits;
};

std::vector<Line> DrawLines(int length) {
    std::mt19937 rng(static_cast<unsigned>(length));
    std::vector<Line> lines(64);
    for (Line& line : lines) {
        std::vector<std::uint8_t> solution(std::size_t(length), exact::CellCrossed);
        int p = static_cast<int>(rng() % 3);
        while (p < length && static_cast<int>(line.clues.size()) < exact::MaxLineClues) {
            const int len = std::min(1 + static_cast<int>(rng() % 6), length - p);
            for (int q = p; q < p + len; ++q) solution[std::size_t(q)] = exact::CellFilled;
            line.clues.push_back(static_cast<std::uint8_t>(len));
            p += len + 1 + static_cast<int>(rng() % 3);
        }
        for (int q = 0; q < length; ++q) {
            const std::uint8_t cell = rng() % 5 < 2 ? solution[std::size_t(q)] : exact::CellUnknown;
            line.cells.push_back(cell);
            line.bits.Set(q, cell);
        }
    }
    return lines;
}

void BM_Tables(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::vector<Line> lines = DrawLines(length);
    exact::LineSolver solver;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(length));
    for (auto _ : state) {
        for (const Line& line : lines) {
            cells = line.cells;
            benchmark::DoNotOptimize(
                solver.Solve(line.clues.data(), static_cast<int>(line.clues.size()), cells.data(), length));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_Words(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const std::vector<Line> lines = DrawLines(length);
    exact::LineBits out;
    for (auto _ : state) {
        for (const Line& line : lines) {
            benchmark::DoNotOptimize(exact::LineSolver::SolveBits(
                line.clues.data(), static_cast<int>(line.clues.size()), length, line.bits, out));
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

BENCHMARK(BM_Tables)->Arg(25)->Arg(50)->Arg(100);
BENCHMARK(BM_Words)->Arg(25)->Arg(50)->Arg(100);

}  // namespace
