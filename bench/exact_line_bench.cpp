// The exact solver's complete line solver, its two forms on the same lines:
// the dynamic programme over (clue, cell) on bytes (`Solve`) and the
// word-parallel form on bit sets (`SolveBits`, what probing and the search
// use).  The lines are the line solver benchmark's (bench_lines.h): lengths
// 25, 50 and 100, with 5 and 20 clues, sparse and dense partial lines.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_lines.h"
#include "exact/line_solver.h"

namespace {

using namespace plometa;
using namespace plometa::bench;

struct ExactLine {
    std::vector<std::uint8_t> clues;
    std::vector<std::uint8_t> cells;
    exact::LineBits bits;
};

ExactLine Convert(const BenchLine& line) {
    ExactLine out;
    for (int clue : line.clues) out.clues.push_back(static_cast<std::uint8_t>(clue));
    for (int p = 0; p < line.length; ++p) {
        const i16 cell = line.cells[std::size_t(p)];
        const std::uint8_t state = cell == Filled    ? exact::CellFilled
                                   : cell == Crossed ? exact::CellCrossed
                                                     : exact::CellUnknown;
        out.cells.push_back(state);
        out.bits.Set(p, state);
    }
    return out;
}

void Tables(benchmark::State& state, const ExactLine& line) {
    exact::LineSolver solver;
    std::vector<std::uint8_t> cells;
    for (auto _ : state) {
        cells = line.cells;  // the solver decides cells in place
        benchmark::DoNotOptimize(solver.Solve(line.clues.data(), static_cast<int>(line.clues.size()),
                                              cells.data(), static_cast<int>(cells.size())));
    }
}

void Words(benchmark::State& state, const ExactLine& line) {
    exact::LineBits out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            exact::LineSolver::SolveBits(line.clues.data(), static_cast<int>(line.clues.size()),
                                         static_cast<int>(line.cells.size()), line.bits, out));
        benchmark::DoNotOptimize(out);
    }
}

const bool registered = [] {
    for (const int length : {25, 50, 100}) {
        for (const int clues : {5, 20}) {
            if (clues * 2 > length) continue;
            for (const Shown shown : {Shown::Sparse, Shown::Dense}) {
                const ExactLine line = Convert(MakeLine(length, clues, shown));
                const std::string name =
                    std::to_string(length) + "/" + std::to_string(clues) + "/" + ShownName(shown);
                benchmark::RegisterBenchmark(("Tables/" + name).c_str(), Tables, line);
                benchmark::RegisterBenchmark(("Words/" + name).c_str(), Words, line);
            }
        }
    }
    return true;
}();

}  // namespace
