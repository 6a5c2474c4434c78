// The progress check: called for every line the pass loop visits, it ends a
// run when the grid has stopped changing for longer than a whole pass, or
// when every cell is decided and the picture is right.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "model/window_system.h"
#include "solver/grid_counts.h"
#include "solver/line_solver.h"

namespace plometa {
namespace {

// Four 16-bit table entries read as one 64-bit word, and the sum of a word's
// four 16-bit lanes: the two counts below add four entries at a time.
std::uint64_t FourEntries(const i16* first) {
    std::uint64_t word;
    std::memcpy(&word, first, sizeof word);
    return word;
}

int SumLanes(std::uint64_t lanes) {
    return static_cast<int>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) +
                            (lanes >> 48));
}

}  // namespace

GridCounts CountCells() {
    // A cell holds 0, 1 or 2: bit 0 marks a filled cell and bit 1 a crossed
    // one.  Cells(c, r) keeps a column's cells together, so four cells of a
    // column are read as one 64-bit word and their two bits added lane by
    // lane (a lane counts at most 25 cells a column, 2 500 in all: no carry).
    constexpr std::uint64_t LowBits = 0x0001000100010001ULL;
    const int rows = Model.RowCount;
    std::uint64_t filledLanes = 0;
    std::uint64_t crossedLanes = 0;
    int filled = 0;
    int crossed = 0;
    for (int c = 1; c <= Model.ColCount; ++c) {
        const i16* column = &Model.Cells(c, 1);
        int r = 0;
        for (; r + 4 <= rows; r += 4) {
            const std::uint64_t word = FourEntries(column + r);
            filledLanes += word & LowBits;
            crossedLanes += (word >> 1) & LowBits;
        }
        for (; r < rows; ++r) {
            filled += column[r] == Filled;
            crossed += column[r] == Crossed;
        }
    }
    return {filled + SumLanes(filledLanes), crossed + SumLanes(crossedLanes)};
}

int ClueTotal() {
    // Four clue slots of a row are added as one 64-bit word, lane by lane:
    // clues are at most 100 and the clues of all rows add up to at most
    // 10 000, so no lane carries into the next.
    const int slots = Model.MaxClues < MaxSlots ? Model.MaxClues : MaxSlots;
    std::uint64_t lanes = 0;
    for (int r = 1; r <= Model.RowCount; ++r) {
        const i16* row = &Model.RowClues(r, 1);
        int k = 0;
        for (; k + 4 <= slots; k += 4) lanes += FourEntries(row + k);
        if (k < slots && k + 4 <= MaxSlots) {  // the last slots, lanes past MaxClues masked off
            lanes += FourEntries(row + k) & (~std::uint64_t{0} >> (16 * (4 - (slots - k))));
        } else {
            for (; k < slots; ++k) lanes += static_cast<std::uint64_t>(row[k]);
        }
    }
    return SumLanes(lanes);
}

void RecountRunningTotals() {
    Running.counts = CountCells();
    Running.clueTotal = ClueTotal();
    std::fill(std::begin(MaybeChanged.row), std::end(MaybeChanged.row), true);
    std::fill(std::begin(MaybeChanged.column), std::end(MaybeChanged.column), true);
}

const RunningTotals& CurrentTotals() {
    if (Model.StopRequested == True) RecountRunningTotals();
#ifndef NDEBUG
    const GridCounts fresh = CountCells();
    assert(Running.counts.filled == fresh.filled && Running.counts.crossed == fresh.crossed);
    assert(Running.clueTotal == ClueTotal());
#endif
    return Running;
}

namespace {

// True when the line's filled cells, every unknown cell read as unknownAs,
// form exactly its clues, in order.
bool MatchesClues(const LineView& v, i16 unknownAs) {
    const auto filled = [&](int p) {
        return v.cell(p) == Filled || (v.cell(p) == Unknown && unknownAs == Filled);
    };
    const int n = v.clueCount();
    int k = 0;
    int p = 1;
    while (p <= v.length) {
        if (!filled(p)) {
            ++p;
            continue;
        }
        int run = 0;
        while (p <= v.length && filled(p)) {
            ++run;
            ++p;
        }
        if (++k > n || run != v.clue(k)) return false;
    }
    return k == n;
}

}  // namespace

std::optional<LineRef> FirstLineAgainstClues(i16 unknownAs) {
    for (int r = 1; r <= Model.RowCount; ++r) {
        if (!MatchesClues(LineView::Row(r), unknownAs)) return LineRef{Sweep::Rows, r};
    }
    for (int c = 1; c <= Model.ColCount; ++c) {
        if (!MatchesClues(LineView::Column(c), unknownAs)) return LineRef{Sweep::Columns, c};
    }
    return std::nullopt;
}

void NoMovesEnding() {
    Ui().SetChecked(MenuItem::DrawKresty, true);
    Ui().SetChecked(MenuItem::DrawGrid, true);
    Ui().SetEnabled(MenuItem::SkipThis, false);
    Ui().DrawPicture();
    Ui().ShowMessage(MessageIcon::Information, "Информация", "Отсутствие ходов...");
    Ui().SetEnabled(MenuItem::LoadFileCWD, true);
    Ui().SetEnabled(MenuItem::ClearPicture, true);
    Ui().SetEnabled(MenuItem::BreakWork, false);
    Model.StopRequested = True;
    Model.SkipRequested = False;
    Ui().SetCaption(Label::Label10, "Да");
    Model.IdlePasses = 0;
    Model.SolveOutcome = SolveOutcomeNoMoves;
}

void SolvedEnding() {
    Model.SkipRequested = False;
    Ui().SetEnabled(MenuItem::SkipThis, false);
    Ui().SetEnabled(MenuItem::LoadFileCWD, true);
    Ui().SetChecked(MenuItem::DrawKresty, false);
    Ui().DrawPicture();
    Ui().SetCaption(Label::Label20, "Да");
    Ui().SetEnabled(MenuItem::ClearPicture, true);
    if (Ui().Checked(MenuItem::GiveMeSound)) Ui().Beep();
    Ui().SetEnabled(MenuItem::BreakWork, false);
}

std::optional<LineRef> CheckPassProgress() {
    const RunningTotals& totals = CurrentTotals();
    const int total = totals.clueTotal;
    Model.PrevFilledCount = Model.FilledCount;
    Model.PrevCrossedCount = Model.CrossedCount;
    const GridCounts counts = totals.counts;
    Model.FilledCount = static_cast<i16>(counts.filled);
    Model.CrossedCount = static_cast<i16>(counts.crossed);

    if (Model.FilledCount == Model.PrevFilledCount && Model.CrossedCount == Model.PrevCrossedCount) {
        ++Model.IdlePasses;
        if (Model.IdlePasses > Model.RowCount + Model.ColCount) {
            NoMovesEnding();
            return std::nullopt;
        }
    } else {
        Model.IdlePasses = 0;
    }

    if (Model.FilledCount == total && Model.CrossedCount == Model.RowCount * Model.ColCount - total) {
        // Right counts are not yet a right picture: with wrong marks made by
        // hand before the run, lines that were already fully decided never
        // reached the line solver.  The first line that contradicts its clues
        // (rows first) ends the run as the line solver's error would.
        if (const auto wrong = FirstLineAgainstClues()) {
            ErrorEnding(
                wrong->sweep == Sweep::Rows ? LineView::Row(wrong->line) : LineView::Column(wrong->line),
                false);
            Model.SolveOutcome = SolveOutcomeContradiction;
            return wrong;
        }
        SolvedEnding();
        Model.SolveOutcome = SolveOutcomeSolved;
    }
    return std::nullopt;
}

}  // namespace plometa
