// Benchmarks of the line solver's two methods on single lines: the placement
// enumeration (one or two clues) and the block-start search (three or more).
//
// Every line is drawn from a random arrangement with a fixed seed per line
// (std::mt19937's output sequence is fixed by the standard, and only its raw
// output is used), and handed over partially shown:
//   empty   one decided cell (the pass loop never hands over a line without one)
//   sparse  about a fifth of the cells shown
//   dense   about three fifths of the cells shown
//
// Each iteration first writes the line's cells back (the solver decides cells
// in place) and then solves it.  The restore is a copy of at most 100 cells
// and stays inside the timed loop rather than behind PauseTiming, whose own
// cost would be larger; BM_RestoreCells measures it alone so it can be
// subtracted.  A line is solved once before timing to check that it finishes
// and to count the cells it decides (the "decided" counter); "slack" is the
// number of free cells of the line, how far its blocks can move.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench_lines.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "solver/line_solver.h"
#include "solver/line_view.h"

namespace {

using namespace plometa;
using namespace plometa::bench;

BenchLine CirclingLine() {
    BenchLine line;
    line.length = 100;
    line.clues = {2, 2, 2, 2, 2, 2};
    line.clues.insert(line.clues.end(), 21, 1);
    line.clues.push_back(8);
    const std::string shown =
        "........................................x...##..#x#.................."
        "x#x#...........#...#x#..#.....#";
    for (const char ch : shown) line.cells.push_back(ch == '#' ? Filled : ch == 'x' ? Crossed : Unknown);
    int used = static_cast<int>(line.clues.size()) - 1;
    for (const int len : line.clues) used += len;
    line.slack = line.length - used;
    return line;
}

// Installs the line as row 1 of a one-row puzzle, as a CWD file would give
// it (MaxClues = clue count + 2).
LineView Install(const BenchLine& line) {
    ResetModel();
    Model.RowCount = 1;
    Model.ColCount = static_cast<i16>(line.length);
    Model.MaxClues = static_cast<i16>(std::min<std::size_t>(line.clues.size() + 2, MaxSlots));
    for (std::size_t k = 0; k < line.clues.size(); ++k) Model.RowClues(1, int(k) + 1) = i16(line.clues[k]);
    Model.StopRequested = False;  // as during a run
    return LineView::Row(1);
}

inline void Restore(const LineView& v, const BenchLine& line) {
    for (int p = 1; p <= v.length; ++p) v.set(p, line.cells[std::size_t(p - 1)]);
}

void SolveBench(benchmark::State& state, const BenchLine& line, LineResult (*method)(const LineView&)) {
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    const LineView v = Install(line);

    // One untimed solve: the line must finish, and its result is counted.
    Restore(v, line);
    if (method(v) != LineResult::Finished) {
        state.SkipWithError("the line did not finish");
        InstallWindowSystem(nullptr);
        return;
    }
    int decided = 0;
    for (int p = 1; p <= v.length; ++p) {
        decided += v.cell(p) != Unknown && line.cells[std::size_t(p - 1)] == Unknown ? 1 : 0;
    }
    const auto notices = ws.messages.size();  // the shortcut notices of the search

    for (auto _ : state) {
        Restore(v, line);
        const LineResult result = method(v);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
        // The search's shortcut notices would pile up in the window system.
        if (!ws.messages.empty()) ws.messages.clear();
    }
    state.counters["slack"] = line.slack;
    state.counters["decided"] = decided;
    state.counters["notices"] = static_cast<double>(notices);
    InstallWindowSystem(nullptr);
}

void RestoreBench(benchmark::State& state, const BenchLine& line) {
    const LineView v = Install(line);
    for (auto _ : state) {
        Restore(v, line);
        benchmark::ClobberMemory();
    }
}

struct Registrar {
    Registrar() {
        const Shown kinds[] = {Shown::Empty, Shown::Sparse, Shown::Dense};
        const int lengths[] = {25, 50, 100};

        for (int length : lengths) {
            for (int clues : {1, 2}) {
                for (Shown shown : kinds) {
                    Add("BM_EnumeratePlacements", length, clues, shown, EnumeratePlacements);
                }
            }
        }
        for (int length : lengths) {
            for (int clues : {3, 6, 12, 20, 28}) {
                if (2 * clues - 1 > length) continue;
                for (Shown shown : kinds) Add("BM_BlockStartSearch", length, clues, shown, BlockStartSearch);
            }
        }
        benchmark::RegisterBenchmark("BM_BlockStartSearch/len:100/clues:28/circling", SolveBench,
                                     CirclingLine(), BlockStartSearch)
            ->Unit(benchmark::kMillisecond);
        for (int length : lengths) {
            const std::string name = "BM_RestoreCells/len:" + std::to_string(length);
            benchmark::RegisterBenchmark(name.c_str(), RestoreBench, MakeLine(length, 1, Shown::Dense));
        }
    }

    static void Add(const char* bench, int length, int clues, Shown shown,
                    LineResult (*method)(const LineView&)) {
        const std::string name = std::string(bench) + "/len:" + std::to_string(length) +
                                 "/clues:" + std::to_string(clues) + "/" + ShownName(shown);
        benchmark::RegisterBenchmark(name.c_str(), SolveBench, MakeLine(length, clues, shown), method)
            ->Unit(benchmark::kMicrosecond);
    }
} registrar;

}  // namespace
