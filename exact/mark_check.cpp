#include "exact/mark_check.h"

#include <cstring>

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

using Cell = std::pair<int, int>;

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

}  // namespace

MarkChecker::MarkChecker() = default;
MarkChecker::~MarkChecker() = default;

MarkCheck MarkChecker::Check(const PuzzleModel& model, Listener* listener) {
    // A working copy: the solver reads its cells as the given ones.
    const auto work = std::make_unique<PuzzleModel>(model);
    if (!known_ || !known_->Same(model)) {
        known_.reset();
        work->Cells = GridTable{};
        Result fromEmpty = Complete(*work, listener);
        if (fromEmpty.answer == Answer::Stopped) return Ended(MarkCheck::Outcome::Stopped, false);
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
    const Result fromMarks = Complete(*work, listener);
    if (fromMarks.answer == Answer::Stopped) return Ended(MarkCheck::Outcome::Stopped, true);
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
        const Result tried = Complete(*work, listener);
        if (tried.answer == Answer::Stopped) return Ended(MarkCheck::Outcome::Stopped, true);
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
    return Compared(model, marks, best, true);
}

}  // namespace plometa::exact
