#include "exact/mark_check.h"

#include <algorithm>
#include <cadical.hpp>
#include <cstddef>
#include <cstring>

#include "exact/encoding.h"
#include "exact/line_solver.h"
#include "exact/propagation.h"
#include "exact/puzzle.h"
#include "exact/sat_watch.h"

namespace plometa::exact {

struct MarkChecker::Known {
    i16 rows = 0;
    i16 columns = 0;
    i16 maxClues = 0;
    ClueTable rowClues{};
    ClueTable columnClues{};
    Result fromEmpty;

    bool Same(const PuzzleModel& model) const {
        return rows == model.RowCount && columns == model.ColCount && maxClues == model.MaxClues &&
               std::memcmp(&rowClues, &model.RowClues, sizeof rowClues) == 0 &&
               std::memcmp(&columnClues, &model.ColClues, sizeof columnClues) == 0;
    }
};

namespace {

using Clock = std::chrono::steady_clock;
using Cell = std::pair<int, int>;

// Variables of the counter of wrong marks at most (marks on cells line logic
// leaves open, times the count to beat): about 150 bytes each in the SAT
// solver.  Beyond it the nearest solution the greedy found is told as such.
constexpr std::size_t MaxCounterVariables = 400'000;

// The caller's listener, and a time after which the search is stopped too.
class Timed final : public Listener {
public:
    Timed(Listener* caller, std::optional<Clock::time_point> deadline)
        : caller_(caller), deadline_(deadline) {}
    bool Poll(const Progress& progress, const CellView& cells) override {
        if (caller_ != nullptr && caller_->Poll(progress, cells)) return true;
        timedOut_ = deadline_ && Clock::now() >= *deadline_;
        return timedOut_;
    }
    // What the solver is to ask: nothing when nobody would answer.
    Listener* Asked() { return caller_ == nullptr && !deadline_ ? nullptr : this; }
    bool TimedOut() const { return timedOut_; }

private:
    Listener* caller_;
    std::optional<Clock::time_point> deadline_;
    bool timedOut_ = false;
};

std::vector<Cell> Marks(const PuzzleModel& model) {
    std::vector<Cell> marks;
    for (int r = 1; r <= model.RowCount; ++r) {
        for (int c = 1; c <= model.ColCount; ++c) {
            if (model.Cells(c, r) != Unknown) marks.emplace_back(c, r);
        }
    }
    return marks;
}

std::vector<Cell> Against(const PuzzleModel& model, const std::vector<Cell>& marks,
                          const GridTable& solution) {
    std::vector<Cell> wrong;
    for (const auto& [c, r] : marks) {
        if (model.Cells(c, r) != solution(c, r)) wrong.emplace_back(c, r);
    }
    return wrong;
}

MarkCheck Compared(const PuzzleModel& model, const std::vector<Cell>& marks, const GridTable& solution,
                   bool several) {
    MarkCheck check;
    check.several = several;
    check.wrong = Against(model, marks, solution);
    check.outcome = check.wrong.empty() ? MarkCheck::Outcome::Right : MarkCheck::Outcome::Wrong;
    check.solution = solution;
    return check;
}

MarkCheck Ended(MarkCheck::Outcome outcome, bool several) {
    MarkCheck check;
    check.outcome = outcome;
    check.several = several;
    return check;
}

Grid RowByRow(const GridTable& table, const Puzzle& puzzle) {
    Grid grid;
    grid.reserve(std::size_t(puzzle.CellCount()));
    for (int r = 1; r <= puzzle.rows; ++r) {
        for (int c = 1; c <= puzzle.cols; ++c) grid.push_back(static_cast<std::uint8_t>(table(c, r)));
    }
    return grid;
}

GridTable TableOf(const Grid& grid, const Puzzle& puzzle) {
    GridTable table{};
    for (int r = 1; r <= puzzle.rows; ++r) {
        for (int c = 1; c <= puzzle.cols; ++c) table(c, r) = grid[std::size_t((r - 1) * puzzle.cols + c - 1)];
    }
    return table;
}

enum class Fewest {
    Found,    // nearest is a solution with the fewest wrong marks
    Bounded,  // out of time (or too large to count): nearest as it was
    Stopped,  // the caller's listener stopped it
};

Fewest EndedBy(const Timed& listener) { return listener.TimedOut() ? Fewest::Bounded : Fewest::Stopped; }

// Looks for a solution that disagrees with fewer of the marks than nearest
// does, knowing that every solution disagrees with at least atLeast of them.
// The puzzle's encoding (encoding.h) from the cells line logic decides,
// and a sequential counter over the literals "this mark is wrong" of the
// marks on open cells: its variable (i, j) is forced true when at least j of
// the first i are, so that assuming (n, k + 1) false allows k at most.  The
// bound goes up one at a time; the first solution found has the fewest.
Fewest FewestWrong(const Puzzle& puzzle, const Grid& marks, int atLeast, Grid& nearest, Timed& listener) {
    const Grid open(std::size_t(puzzle.CellCount()), CellUnknown);
    Propagator lines(puzzle, open, &listener, false);
    for (int line = 0; line < puzzle.LineCount(); ++line) lines.Enqueue(line);
    if (!lines.Propagate()) return lines.Stopped() ? EndedBy(listener) : Fewest::Bounded;
    const Grid& top = lines.Cells();

    // Every solution disagrees with the marks that line logic contradicts:
    // only the others are counted.
    int fixed = 0;
    int nearestWrong = 0;
    std::vector<int> wrongLiteral;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::uint8_t mark = marks[i];
        if (mark == CellUnknown) continue;
        nearestWrong += nearest[i] != mark;
        if (top[i] == CellUnknown) {
            wrongLiteral.push_back(
                Encoding::CellLiteral(int(i), mark == CellFilled ? CellCrossed : CellFilled));
        } else {
            fixed += top[i] != mark;
        }
    }
    const int width = nearestWrong - fixed;  // the counted marks' wrong ones to beat
    const int from = std::max(atLeast - fixed, 0);
    if (from >= width) return Fewest::Found;
    const std::size_t n = wrongLiteral.size();
    if (n * std::size_t(width) > MaxCounterVariables) return Fewest::Bounded;

    SatWatch watch(&listener, lines, lines.Shown(), std::make_shared<SatShared>());
    Encoding encoding;
    {
        auto lineSolver = std::make_unique<LineSolver>();
        if (!encoding.Build(puzzle, top, *lineSolver, [&] { return watch.Poll(); }))
            return watch.Stopped() ? EndedBy(listener) : Fewest::Bounded;
    }
    std::vector<int> clauses = std::move(encoding.TakeClauses());
    const int base = encoding.Variables();
    const auto atLeastOf = [&](std::size_t i, int j) { return base + int(i) * width + j; };  // j from 1
    for (std::size_t i = 0; i < n; ++i) {
        const int wrong = wrongLiteral[i];
        clauses.insert(clauses.end(), {-wrong, atLeastOf(i, 1), 0});
        if (i == 0) continue;
        for (int j = 1; j <= width; ++j) {
            clauses.insert(clauses.end(), {-atLeastOf(i - 1, j), atLeastOf(i, j), 0});
            if (j > 1) clauses.insert(clauses.end(), {-wrong, -atLeastOf(i - 1, j - 1), atLeastOf(i, j), 0});
        }
    }
    if (!watch.Add(std::move(clauses))) return EndedBy(listener);

    // Looked for near the marks first: every cell as marked, or as nearest has it.
    CaDiCaL::Solver& sat = watch.Sat();
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        const std::uint8_t mark = marks[std::size_t(i)];
        sat.phase(Encoding::CellLiteral(i, mark != CellUnknown ? mark : nearest[std::size_t(i)]));
    }
    for (int k = from; k < width; ++k) {
        sat.assume(-atLeastOf(n - 1, k + 1));
        if (!watch.Run([](SatShared& shared) { shared.status = shared.sat.solve(); }))
            return EndedBy(listener);
        if (watch.Status() == 10) {
            nearest = SolvedCells(sat, puzzle);
            return Fewest::Found;
        }
        if (watch.Status() != 20) return Fewest::Bounded;
    }
    return Fewest::Found;  // none with fewer than nearest
}

}  // namespace

MarkChecker::MarkChecker() = default;
MarkChecker::~MarkChecker() = default;

MarkCheck MarkChecker::Check(const PuzzleModel& model, Listener* listener, const CheckTimes& times) {
    std::optional<Clock::time_point> deadline;
    if (times.solution) deadline = Clock::now() + *times.solution;
    Timed solving(listener, deadline);
    const auto ended = [&](bool several) {
        return Ended(solving.TimedOut() ? MarkCheck::Outcome::Unsolved : MarkCheck::Outcome::Stopped,
                     several);
    };
    // A working copy: the solver reads its cells as the given ones.
    const auto work = std::make_unique<PuzzleModel>(model);
    if (!known_ || !known_->Same(model)) {
        known_.reset();
        work->Cells = GridTable{};
        Result fromEmpty = Complete(*work, solving.Asked());
        if (fromEmpty.answer == Answer::Stopped) return ended(false);
        auto known = std::make_unique<Known>();
        known->rows = model.RowCount;
        known->columns = model.ColCount;
        known->maxClues = model.MaxClues;
        known->rowClues = model.RowClues;
        known->columnClues = model.ColClues;
        known->fromEmpty = std::move(fromEmpty);
        known_ = std::move(known);
    }
    const Result& fromEmpty = known_->fromEmpty;
    if (fromEmpty.answer == Answer::None) return Ended(MarkCheck::Outcome::NoSolution, false);

    const std::vector<Cell> marks = Marks(model);
    if (fromEmpty.answer == Answer::Unique) return Compared(model, marks, fromEmpty.solution, false);

    // Several solutions: either of the two known may agree with every mark;
    // else the search from the marks tells whether any does.
    for (const GridTable* known : {&fromEmpty.solution, &fromEmpty.second}) {
        if (Against(model, marks, *known).empty()) return Compared(model, marks, *known, true);
    }
    work->Cells = model.Cells;
    const Result fromMarks = Complete(*work, solving.Asked());
    if (fromMarks.answer == Answer::Stopped) return ended(true);
    if (fromMarks.answer != Answer::None) return Compared(model, marks, fromMarks.solution, true);

    // None agrees with them all: the greedy described in the header.
    GridTable best = fromEmpty.solution;
    const std::vector<Cell> pending = Against(model, marks, best);
    work->Cells = GridTable{};
    for (const auto& [c, r] : marks) {
        if (model.Cells(c, r) == best(c, r)) work->Cells(c, r) = model.Cells(c, r);
    }
    int searches = 0;
    for (std::size_t i = 0; i < pending.size() && searches < MaxGreedySearches; ++i) {
        const auto [c, r] = pending[i];
        if (work->Cells(c, r) != Unknown) continue;  // came back with an earlier one
        work->Cells(c, r) = model.Cells(c, r);
        ++searches;
        const Result tried = Complete(*work, solving.Asked());
        if (tried.answer == Answer::Stopped) return ended(true);
        if (tried.answer == Answer::None) {
            work->Cells(c, r) = Unknown;
            continue;
        }
        best = tried.solution;
        for (std::size_t j = i + 1; j < pending.size(); ++j) {
            const auto [pc, pr] = pending[j];
            if (model.Cells(pc, pr) == best(pc, pr)) work->Cells(pc, pr) = model.Cells(pc, pr);
        }
    }

    // Then the fewest, in the time given for it; at least one is wrong.
    Puzzle puzzle;
    Grid given;
    if (!ReadModel(model, puzzle, given)) return Compared(model, marks, best, true);  // solved above: never
    Grid nearest = RowByRow(best, puzzle);
    Timed counting(listener, Clock::now() + times.fewest);
    switch (FewestWrong(puzzle, given, 1, nearest, counting)) {
        case Fewest::Found:
            return Compared(model, marks, TableOf(nearest, puzzle), true);
        case Fewest::Bounded: {
            MarkCheck check = Compared(model, marks, best, true);
            check.atMost = true;
            return check;
        }
        case Fewest::Stopped:
            break;
    }
    return Ended(MarkCheck::Outcome::Stopped, true);
}

}  // namespace plometa::exact
