#include "exact/sat_stage.h"

#include <cadical.hpp>
#include <cstddef>
#include <cstdlib>
#include <functional>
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

// Solutions as the flow below handles them: black and white, cells filled
// or crossed; colour, each cell's colour (0 the background).
using Solution = Grid;

// The starts of a solved line's blocks, from 0: where a run of one colour
// (black and white: of filled cells) begins.
std::vector<int> BlockStarts(const Puzzle& puzzle, const Solution& solution, int line) {
    std::vector<int> starts;
    const int length = puzzle.Length(line);
    int before = 0;
    for (int p = 0; p < length; ++p) {
        const int cell = solution[std::size_t(puzzle.CellOf(line, p))];
        const int value = puzzle.colourCount > 0 ? cell : cell == CellFilled ? 1 : 0;
        if (value != 0 && value != before) starts.push_back(p);
        before = value;
    }
    return starts;
}

// The phase of every order variable from a solution: its blocks' starts.
void StartPhases(CaDiCaL::Solver& sat, const Puzzle& puzzle, const Encoding& encoding,
                 const Solution& solution) {
    for (int l = 0; l < puzzle.LineCount(); ++l) {
        const std::vector<int> starts = BlockStarts(puzzle, solution, l);
        const std::vector<BlockVars>& blocks = encoding.Blocks()[std::size_t(l)];
        for (std::size_t j = 0; j < blocks.size() && j < starts.size(); ++j) {
            for (int p = blocks[j].lo; p < blocks[j].hi; ++p) {
                const int var = blocks[j].first + p - blocks[j].lo;
                sat.phase(starts[j] <= p ? var : -var);
            }
        }
    }
}

// What the flow of the stage needs that differs between black and white and
// colour: the clauses, the beliefs and decimation over its cells, reading a
// solution, its neighbours and the clause that forbids it.
class Kind {
public:
    virtual ~Kind() = default;
    // The encoding's clauses; false when some line has no arrangement, or
    // `stop` said stop.
    virtual bool Build(Encoding& encoding, const std::function<bool()>& stop) = 0;
    virtual std::vector<signed char> Phases(const Encoding& encoding, int rounds,
                                            const std::function<bool()>& stop) = 0;
    // The phases without belief propagation.
    virtual void PlainPhases(CaDiCaL::Solver&, const Encoding&) {}
    virtual Decimation Decimate(const std::function<bool(std::size_t)>& stop) = 0;
    // What the SAT solver assumes for a decision of decimation: all of them.
    virtual std::vector<int> Assumed(const Encoding& encoding, const Decision& decision) = 0;
    virtual Solution Read(CaDiCaL::Solver& sat, const Encoding& encoding) = 0;
    virtual bool Switch(const Solution& solution, Solution& other) = 0;
    // Adds the clause that some cell open at the top differs from the
    // solution; false, with nothing added, when no cell is open.
    virtual bool Forbid(CaDiCaL::Solver& sat, const Encoding& encoding, const Solution& solution) = 0;
    // The solution's cells and starts as the phases.
    virtual void SolutionPhases(CaDiCaL::Solver& sat, const Encoding& encoding, const Solution& solution) = 0;
};

class PlainKind final : public Kind {
public:
    PlainKind(const SatInput& input, const Options& options)
        : puzzle_(*input.puzzle), input_(input), options_(options) {}
    bool Build(Encoding& encoding, const std::function<bool()>& stop) override {
        const Grid& top = *input_.top;
        auto lineSolver = std::make_unique<LineSolver>();
        if (!encoding.Build(puzzle_, top, *lineSolver, stop)) return false;
        if (options_.implications) {
            for (const auto& [a, b] : *input_.implications) {
                // Skipped where the top decided either cell: the units say it all.
                if (top[std::size_t(std::abs(a) - 1)] == CellUnknown &&
                    top[std::size_t(std::abs(b) - 1)] == CellUnknown)
                    encoding.AddImplication(a, b);
            }
        }
        return true;
    }
    std::vector<signed char> Phases(const Encoding& encoding, int rounds,
                                    const std::function<bool()>& stop) override {
        return BeliefPhases(puzzle_, *input_.top, encoding, rounds, stop);
    }
    Decimation Decimate(const std::function<bool(std::size_t)>& stop) override {
        return exact::Decimate(puzzle_, *input_.top, stop);
    }
    std::vector<int> Assumed(const Encoding&, const Decision& decision) override {
        return {Encoding::CellLiteral(decision.cell, std::uint8_t(decision.value))};
    }
    Solution Read(CaDiCaL::Solver& sat, const Encoding&) override { return SolvedCells(sat, puzzle_); }
    bool Switch(const Solution& solution, Solution& other) override {
        return FindSwitch(puzzle_, *input_.given, solution, other);
    }
    bool Forbid(CaDiCaL::Solver& sat, const Encoding&, const Solution& solution) override {
        bool open = false;
        for (int i = 0; i < puzzle_.CellCount(); ++i) {
            if ((*input_.top)[std::size_t(i)] != CellUnknown) continue;
            sat.add(-Encoding::CellLiteral(i, solution[std::size_t(i)]));
            open = true;
        }
        if (open) sat.add(0);
        return open;
    }
    void SolutionPhases(CaDiCaL::Solver& sat, const Encoding& encoding, const Solution& solution) override {
        for (int i = 0; i < puzzle_.CellCount(); ++i)
            sat.phase(Encoding::CellLiteral(i, solution[std::size_t(i)]));
        StartPhases(sat, puzzle_, encoding, solution);
    }

private:
    const Puzzle& puzzle_;
    const SatInput& input_;
    const Options& options_;
};

// A colour literal of the encoding that is a variable, not a constant.
bool Variable(int literal) { return literal != Encoding::True && literal != Encoding::False; }

class ColourKind final : public Kind {
public:
    ColourKind(const Puzzle& puzzle, const std::vector<ColourSet>& top) : puzzle_(puzzle), top_(top) {}
    bool Build(Encoding& encoding, const std::function<bool()>& stop) override {
        auto lineSolver = std::make_unique<ColourLineSolver>();
        return encoding.BuildColour(puzzle_, top_, *lineSolver, stop);
    }
    std::vector<signed char> Phases(const Encoding& encoding, int rounds,
                                    const std::function<bool()>& stop) override {
        return BeliefPhases(puzzle_, top_, encoding, rounds, stop);
    }
    // Most cells of a picture are one colour or the background: a colour
    // is tried false first.
    void PlainPhases(CaDiCaL::Solver& sat, const Encoding& encoding) override {
        for (int i = 0; i < puzzle_.CellCount(); ++i) {
            for (int c = 1; c <= puzzle_.colourCount; ++c) {
                const int literal = encoding.ColourLiteral(i, c);
                if (Variable(literal)) sat.phase(-literal);
            }
        }
    }
    Decimation Decimate(const std::function<bool(std::size_t)>& stop) override {
        return exact::Decimate(puzzle_, top_, stop);
    }
    // The background is none of the colours; a cell that is not the
    // background is one of several, which no single literal says: assumed
    // nothing.
    std::vector<int> Assumed(const Encoding& encoding, const Decision& decision) override {
        std::vector<int> literals;
        if (decision.value != 0) {
            const int literal = encoding.ColourLiteral(decision.cell, decision.value);
            if (Variable(literal)) literals.push_back(decision.holds ? literal : -literal);
        } else if (decision.holds) {
            for (int c = 1; c <= puzzle_.colourCount; ++c) {
                const int literal = encoding.ColourLiteral(decision.cell, c);
                if (Variable(literal)) literals.push_back(-literal);
            }
        }
        return literals;
    }
    Solution Read(CaDiCaL::Solver& sat, const Encoding& encoding) override {
        Solution colours(std::size_t(puzzle_.CellCount()), 0);
        for (int i = 0; i < puzzle_.CellCount(); ++i) {
            for (int c = 1; c <= puzzle_.colourCount; ++c) {
                const int literal = encoding.ColourLiteral(i, c);
                if (literal == Encoding::False) continue;
                if (literal == Encoding::True || sat.val(literal) > 0)
                    colours[std::size_t(i)] = std::uint8_t(c);
            }
        }
        return colours;
    }
    bool Switch(const Solution& solution, Solution& other) override {
        return FindSwitch(puzzle_, top_, solution, other);
    }
    // The second solution differs from the first on some cell the top left
    // open: that cell lacks the first's colour, or has one where it had none.
    bool Forbid(CaDiCaL::Solver& sat, const Encoding& encoding, const Solution& solution) override {
        bool open = false;
        for (int i = 0; i < puzzle_.CellCount(); ++i) {
            const ColourSet set = top_[std::size_t(i)];
            if (Decided(set)) continue;
            open = true;
            const int first = solution[std::size_t(i)];
            if (first != 0) {
                sat.add(-encoding.ColourLiteral(i, first));
                continue;
            }
            for (int c = 1; c <= puzzle_.colourCount; ++c) {
                if ((set & ColourBit(c)) != 0) sat.add(encoding.ColourLiteral(i, c));
            }
        }
        if (open) sat.add(0);
        return open;
    }
    void SolutionPhases(CaDiCaL::Solver& sat, const Encoding& encoding, const Solution& solution) override {
        for (int i = 0; i < puzzle_.CellCount(); ++i) {
            for (int c = 1; c <= puzzle_.colourCount; ++c) {
                const int literal = encoding.ColourLiteral(i, c);
                if (Variable(literal)) sat.phase(solution[std::size_t(i)] == c ? literal : -literal);
            }
        }
        StartPhases(sat, puzzle_, encoding, solution);
    }

private:
    const Puzzle& puzzle_;
    const std::vector<ColourSet>& top_;
};

// How the bounded looks for a first solution ended.
enum class Look {
    Stopped,  // the listener stopped them
    Open,     // without an answer: the plain look goes on
    Found,    // the SAT solver holds a solution
    Decided,  // decimation alone ended with a solution, given back
    None,     // the SAT solver proved there is none
};

// A look of the SAT solver for a solution, up to `conflicts` conflicts.
Look BoundedLook(SatWatch& watch, int conflicts) {
    if (!watch.Run([conflicts](SatShared& s) {
            s.sat.limit("conflicts", conflicts);
            s.status = s.sat.solve();
        }))
        return Look::Stopped;
    if (watch.Status() == 10) return Look::Found;
    if (watch.Status() == 20) return Look::None;
    return Look::Open;
}

// The bounded looks for a first solution.  First the plain look, up to
// `plainLook` conflicts (none with 0): most puzzles end there, as they did
// before decimation.  Then decimation (decimation.h), and looks with its first n
// decisions assumed: a solution found under them is one; when the SAT
// solver refutes them, the latest decision it used to do so ends the next
// run (the ones before it may still hold); when it neither finds nor
// refutes one in AssumedLook conflicts, the run is cut to two thirds.  What
// the solver learns under assumptions holds without them, so none of this
// is lost to the plain look after it.
Look FirstLooks(SatWatch& watch, const Puzzle& puzzle, Kind& kind, const Encoding& encoding, int plainLook,
                Solution& solution) {
    CaDiCaL::Solver& sat = watch.Sat();
    if (plainLook > 0) {  // 0: decimation at once
        const Look plain = BoundedLook(watch, plainLook);
        if (plain != Look::Open) return plain;
    }

    Decimation decimation = kind.Decimate([&](std::size_t decided) {
        watch.SetGuessed(std::int64_t(decided));
        return watch.Poll(true);
    });
    if (decimation.stopped) return Look::Stopped;
    watch.SetGuessed(std::int64_t(decimation.decisions.size()));
    if (decimation.solved && SatisfiesClues(puzzle, decimation.cells)) {
        solution = std::move(decimation.cells);
        return Look::Decided;
    }
    std::vector<std::vector<int>> decisions;
    for (const Decision& decision : decimation.decisions)
        decisions.push_back(kind.Assumed(encoding, decision));
    auto failed = [&](std::size_t i) {
        for (const int literal : decisions[i]) {
            if (sat.failed(literal)) return true;
        }
        return false;
    };
    const std::int64_t start = watch.Conflicts();
    std::size_t run = decisions.size();
    while (run > 0 && watch.Conflicts() - start < AssumedLooks) {
        for (std::size_t i = 0; i < run; ++i) {
            for (const int literal : decisions[i]) sat.assume(literal);
        }
        const Look assumed = BoundedLook(watch, AssumedLook);
        if (assumed == Look::Stopped || assumed == Look::Found) return assumed;
        if (assumed == Look::None) {
            // The run refuted: it ends before the latest decision used.  None
            // used: the puzzle itself has no solution.
            std::size_t used = run;
            while (used > 0 && !failed(used - 1)) --used;
            if (used == 0) return Look::None;
            run = used - 1;
        } else {
            run = run * 2 / 3;
        }
    }
    return Look::Open;
}

// The stage for either kind: the encoding, phases, the first solution
// (`first` when the search already has one), then the second.
SatOutcome RunStage(const Puzzle& puzzle, Kind& kind, const Options& options, SatWatch& watch,
                    const Solution* first) {
    SatOutcome out;
    CaDiCaL::Solver& sat = watch.Sat();
    auto finish = [&](Answer answer) {
        out.answer = answer;
        out.conflicts = watch.Conflicts() + watch.Guessed();
        if (answer != Answer::Unique && answer != Answer::Multiple) out.solution.clear();
        if (answer != Answer::Multiple) out.second.clear();
        return out;
    };
    Encoding encoding;
    if (!kind.Build(encoding, [&] { return watch.Poll(); })) {
        if (watch.Stopped()) return finish(Answer::Stopped);
        if (first != nullptr) out.solution = *first;
        return finish(first != nullptr ? Answer::Unique : Answer::None);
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

    if (first != nullptr) {
        out.solution = *first;
    } else {
        // Belief propagation costs tens of milliseconds on a large picture:
        // where a look with the plain phases ends within phaseLook
        // conflicts, it is not needed.
        kind.PlainPhases(sat, encoding);
        Look look = Look::Open;
        if (options.beliefPhases && options.phaseLook > 0) look = BoundedLook(watch, options.phaseLook);
        if (options.beliefPhases && look == Look::Open) {
            const std::vector<signed char> phase =
                kind.Phases(encoding, options.beliefRounds, [&] { return watch.Poll(); });
            if (phase.empty()) return finish(Answer::Stopped);
            for (int v = 1; v < encoding.Variables() + 1; ++v) sat.phase(phase[std::size_t(v)] > 0 ? v : -v);
        }
        if (options.decimation && look == Look::Open)
            look = FirstLooks(watch, puzzle, kind, encoding, options.plainLook, out.solution);
        if (look == Look::Stopped) return finish(Answer::Stopped);
        if (look == Look::None) return finish(Answer::None);
        if (look == Look::Open) {
            if (!watch.Run(solve)) return finish(Answer::Stopped);
            if (watch.Status() == 20) return finish(Answer::None);
            if (watch.Status() != 10) return finish(Answer::Stopped);
        }
        if (look != Look::Decided) out.solution = kind.Read(sat, encoding);
    }

    // The second solution: a neighbour first, then the full search.
    if (options.switches) {
        Solution other;
        if (kind.Switch(out.solution, other)) {
            out.second = std::move(other);
            return finish(Answer::Multiple);
        }
    }
    if (!kind.Forbid(sat, encoding, out.solution))
        return finish(Answer::Unique);  // the top decided every cell
    kind.SolutionPhases(sat, encoding, out.solution);
    if (!watch.Run(solve)) return finish(Answer::Stopped);
    if (watch.Status() == 20) return finish(Answer::Unique);
    if (watch.Status() == 10) {
        out.second = kind.Read(sat, encoding);
        return finish(Answer::Multiple);
    }
    return finish(Answer::Stopped);
}

}  // namespace

SatOutcome RunSatStage(const SatInput& input, const Options& options, Listener* listener,
                       const CellView& view, Progress progress) {
    SatWatch watch(listener, view, progress, std::make_shared<SatShared>());
    PlainKind kind(input, options);
    return RunStage(*input.puzzle, kind, options, watch, input.first);
}

Options ColourSatOptions() {
    Options options;
    options.phaseLook = 1'000;
    return options;
}

ColourSatOutcome RunColourSatStage(const Puzzle& puzzle, const std::vector<ColourSet>& top,
                                   Listener* listener, const CellView& view, Progress progress,
                                   const Options& options) {
    SatWatch watch(listener, view, progress, std::make_shared<SatShared>());
    ColourKind kind(puzzle, top);
    return RunStage(puzzle, kind, options, watch, nullptr);
}

}  // namespace plometa::exact
