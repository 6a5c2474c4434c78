#include "exact/sat_stage.h"

#include <cadical.hpp>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "exact/colour_run.h"
#include "exact/decimation.h"
#include "exact/encoding.h"
#include "exact/line_solver.h"
#include "exact/phases.h"
#include "exact/sat_watch.h"
#include "exact/second_solution.h"

namespace plometa::exact {
namespace {

// Literals of an encoding (with the zeros closing its clauses) above which
// CaDiCaL's clauses take about 100 MB.
constexpr std::size_t LargeEncoding = std::size_t{2} << 20;

// The first solution after decimation: conflicts of each look with a run of
// its decisions assumed, and of all such looks together before the plain
// look goes on without a bound (so that where decimation was wrong, it costs
// about twice the plain look's first conflicts).
constexpr int AssumedLook = 5'000;
constexpr std::int64_t AssumedLooks = 10'000;

// The starts of a solved line's blocks, from 0.
std::vector<int> BlockStarts(const Puzzle& puzzle, const Grid& grid, int line) {
    std::vector<int> starts;
    const int length = puzzle.Length(line);
    bool inside = false;
    for (int p = 0; p < length; ++p) {
        const bool filled = grid[std::size_t(puzzle.CellOf(line, p))] == CellFilled;
        if (filled && !inside) starts.push_back(p);
        inside = filled;
    }
    return starts;
}

// The phase of every variable from a solution: its cells and its starts.
void SolutionPhases(CaDiCaL::Solver& sat, const Puzzle& puzzle, const Encoding& encoding, const Grid& grid) {
    for (int i = 0; i < puzzle.CellCount(); ++i) sat.phase(Encoding::CellLiteral(i, grid[std::size_t(i)]));
    for (int l = 0; l < puzzle.LineCount(); ++l) {
        const std::vector<int> starts = BlockStarts(puzzle, grid, l);
        const std::vector<BlockVars>& blocks = encoding.Blocks()[std::size_t(l)];
        for (std::size_t j = 0; j < blocks.size() && j < starts.size(); ++j) {
            for (int p = blocks[j].lo; p < blocks[j].hi; ++p) {
                const int var = blocks[j].first + p - blocks[j].lo;
                sat.phase(starts[j] <= p ? var : -var);
            }
        }
    }
}

// How the bounded looks for a first solution ended.
enum class Look {
    Stopped,  // the listener stopped them
    Open,     // without an answer: the plain look goes on
    Found,    // the SAT solver holds a solution
    Decided,  // decimation alone ended with a solution, given back
    None,     // the SAT solver proved there is none
};

// The bounded looks for a first solution.  First the plain look, up to
// `plainLook` conflicts: most puzzles end there, as they did before
// decimation.  Then decimation (decimation.h), and looks with its first n
// decisions assumed: a solution found under them is one; when the SAT
// solver refutes them, the latest decision it used to do so ends the next
// run (the ones before it may still hold); when it neither finds nor
// refutes one in AssumedLook conflicts, the run is cut to two thirds.  What
// the solver learns under assumptions holds without them, so none of this
// is lost to the plain look after it.
Look FirstLooks(SatWatch& watch, const Puzzle& puzzle, const Grid& top, int plainLook, Grid& solution) {
    CaDiCaL::Solver& sat = watch.Sat();
    auto bounded = [](int conflicts) {
        return [conflicts](SatShared& s) {
            s.sat.limit("conflicts", conflicts);
            s.status = s.sat.solve();
        };
    };
    if (!watch.Run(bounded(plainLook))) return Look::Stopped;
    if (watch.Status() == 10) return Look::Found;
    if (watch.Status() == 20) return Look::None;

    Decimation decimation = Decimate(puzzle, top, [&](std::size_t decided) {
        watch.SetGuessed(std::int64_t(decided));
        return watch.Poll(true);
    });
    if (decimation.stopped) return Look::Stopped;
    watch.SetGuessed(std::int64_t(decimation.decisions.size()));
    if (decimation.solved && SatisfiesClues(puzzle, decimation.cells)) {
        solution = std::move(decimation.cells);
        return Look::Decided;
    }
    const std::vector<int>& decisions = decimation.decisions;
    const std::int64_t start = watch.Conflicts();
    std::size_t run = decisions.size();
    while (run > 0 && watch.Conflicts() - start < AssumedLooks) {
        for (std::size_t i = 0; i < run; ++i) sat.assume(decisions[i]);
        if (!watch.Run(bounded(AssumedLook))) return Look::Stopped;
        if (watch.Status() == 10) return Look::Found;
        if (watch.Status() == 20) {
            // The run refuted: it ends before the latest decision used.  None
            // used: the puzzle itself has no solution.
            std::size_t used = run;
            while (used > 0 && !sat.failed(decisions[used - 1])) --used;
            if (used == 0) return Look::None;
            run = used - 1;
        } else {
            run = run * 2 / 3;
        }
    }
    return Look::Open;
}

}  // namespace

SatOutcome RunSatStage(const SatInput& input, const Options& options, Listener* listener,
                       const CellView& view, Progress progress) {
    const Puzzle& puzzle = *input.puzzle;
    const Grid& top = *input.top;
    SatOutcome out;
    SatWatch watch(listener, view, progress, std::make_shared<SatShared>());
    CaDiCaL::Solver& sat = watch.Sat();
    auto finish = [&](Answer answer) {
        out.answer = answer;
        out.conflicts = watch.Conflicts() + watch.Guessed();
        if (answer != Answer::Unique && answer != Answer::Multiple) out.solution.clear();
        if (answer != Answer::Multiple) out.second.clear();
        return out;
    };
    Encoding encoding;
    {
        auto lineSolver = std::make_unique<LineSolver>();
        if (!encoding.Build(puzzle, top, *lineSolver, [&] { return watch.Poll(); })) {
            if (watch.Stopped()) return finish(Answer::Stopped);
            if (input.first != nullptr) out.solution = *input.first;
            return finish(input.first != nullptr ? Answer::Unique : Answer::None);
        }
    }
    if (options.implications) {
        for (const auto& [a, b] : *input.implications) {
            // Skipped where the top decided either cell: the units say it all.
            if (top[std::size_t(std::abs(a) - 1)] == CellUnknown &&
                top[std::size_t(std::abs(b) - 1)] == CellUnknown)
                encoding.AddImplication(a, b);
        }
    }
    // CaDiCaL collects its garbage by copying the clauses it keeps into a
    // fresh arena, which needs room for both copies at once.  On a large
    // encoding that would double a clause database of 100 MB and more (a
    // random 100 × 100 picture peaked at 237 MB with it, 191 MB without);
    // below this size the copy is kept, as it is faster (25 % on 25 × 25
    // tournament puzzles).
    if (encoding.Clauses().size() > LargeEncoding) sat.set("arena", 0);
    auto solve = [](SatShared& s) { s.status = s.sat.solve(); };
    if (!watch.Add(std::move(encoding.TakeClauses()))) return finish(Answer::Stopped);

    if (input.first != nullptr) {
        out.solution = *input.first;
    } else {
        if (options.beliefPhases) {
            const std::vector<signed char> phase =
                BeliefPhases(puzzle, top, encoding, options.beliefRounds, [&] { return watch.Poll(); });
            if (phase.empty()) return finish(Answer::Stopped);
            for (int v = 1; v < encoding.Variables() + 1; ++v) sat.phase(phase[std::size_t(v)] > 0 ? v : -v);
        }
        Look look = Look::Open;
        if (options.decimation) look = FirstLooks(watch, puzzle, top, options.plainLook, out.solution);
        if (look == Look::Stopped) return finish(Answer::Stopped);
        if (look == Look::None) return finish(Answer::None);
        if (look == Look::Open) {
            if (!watch.Run(solve)) return finish(Answer::Stopped);
            if (watch.Status() == 20) return finish(Answer::None);
            if (watch.Status() != 10) return finish(Answer::Stopped);
        }
        if (look != Look::Decided) out.solution = SolvedCells(sat, puzzle);
    }

    // The second solution: a neighbour first, then the full search.
    if (options.switches) {
        Grid other;
        if (FindSwitch(puzzle, *input.given, out.solution, other)) {
            out.second = std::move(other);
            return finish(Answer::Multiple);
        }
    }
    bool open = false;
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        if (top[std::size_t(i)] != CellUnknown) continue;
        sat.add(-Encoding::CellLiteral(i, out.solution[std::size_t(i)]));
        open = true;
    }
    if (!open) return finish(Answer::Unique);  // the top decided every cell
    sat.add(0);
    SolutionPhases(sat, puzzle, encoding, out.solution);
    if (!watch.Run(solve)) return finish(Answer::Stopped);
    if (watch.Status() == 20) return finish(Answer::Unique);
    if (watch.Status() == 10) {
        out.second = SolvedCells(sat, puzzle);
        return finish(Answer::Multiple);
    }
    return finish(Answer::Stopped);
}

namespace {

// The colours of the SAT solver's solution of a colour puzzle.
std::vector<std::uint8_t> SolvedColours(CaDiCaL::Solver& sat, const Puzzle& puzzle,
                                        const Encoding& encoding) {
    std::vector<std::uint8_t> colours(std::size_t(puzzle.CellCount()), 0);
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        for (int c = 1; c <= puzzle.colourCount; ++c) {
            const int literal = encoding.ColourLiteral(i, c);
            if (literal == Encoding::False) continue;
            if (literal == Encoding::True || sat.val(literal) > 0) colours[std::size_t(i)] = std::uint8_t(c);
        }
    }
    return colours;
}

}  // namespace

ColourSatOutcome RunColourSatStage(const Puzzle& puzzle, const std::vector<ColourSet>& top,
                                   Listener* listener, const CellView& view, Progress progress) {
    ColourSatOutcome out;
    SatWatch watch(listener, view, progress, std::make_shared<SatShared>());
    CaDiCaL::Solver& sat = watch.Sat();
    auto finish = [&](Answer answer) {
        out.answer = answer;
        out.conflicts = watch.Conflicts();
        if (answer != Answer::Unique && answer != Answer::Multiple) out.solution.clear();
        if (answer != Answer::Multiple) out.second.clear();
        return out;
    };
    Encoding encoding;
    {
        auto lineSolver = std::make_unique<ColourLineSolver>();
        if (!encoding.BuildColour(puzzle, top, *lineSolver, [&] { return watch.Poll(); }))
            return finish(watch.Stopped() ? Answer::Stopped : Answer::None);
    }
    if (encoding.Clauses().size() > LargeEncoding) sat.set("arena", 0);
    // Most cells of a picture are one colour or the background: a colour
    // is tried false first.
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        if (Decided(top[std::size_t(i)])) continue;
        for (int c = 1; c <= puzzle.colourCount; ++c) {
            const int literal = encoding.ColourLiteral(i, c);
            if (literal != Encoding::False) sat.phase(-literal);
        }
    }
    auto solve = [](SatShared& s) { s.status = s.sat.solve(); };
    if (!watch.Add(std::move(encoding.TakeClauses()))) return finish(Answer::Stopped);
    if (!watch.Run(solve)) return finish(Answer::Stopped);
    if (watch.Status() == 20) return finish(Answer::None);
    if (watch.Status() != 10) return finish(Answer::Stopped);
    out.solution = SolvedColours(sat, puzzle, encoding);

    // The second solution differs from the first on some cell top left open:
    // that cell lacks the first's colour, or has one where it had none.
    bool open = false;
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        const ColourSet set = top[std::size_t(i)];
        if (Decided(set)) continue;
        open = true;
        const int first = out.solution[std::size_t(i)];
        if (first != 0) {
            sat.add(-encoding.ColourLiteral(i, first));
            continue;
        }
        for (int c = 1; c <= puzzle.colourCount; ++c) {
            if ((set & ColourBit(c)) != 0) sat.add(encoding.ColourLiteral(i, c));
        }
    }
    if (!open) return finish(Answer::Unique);
    sat.add(0);
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        const int first = out.solution[std::size_t(i)];
        // Near the first one first.
        if (first != 0 && !Decided(top[std::size_t(i)])) sat.phase(encoding.ColourLiteral(i, first));
    }
    if (!watch.Run(solve)) return finish(Answer::Stopped);
    if (watch.Status() == 20) return finish(Answer::Unique);
    if (watch.Status() != 10) return finish(Answer::Stopped);
    out.second = SolvedColours(sat, puzzle, encoding);
    return finish(Answer::Multiple);
}

}  // namespace plometa::exact
