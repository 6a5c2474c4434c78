// The progress check: called for every line the pass loop visits, it ends a
// run when the grid has stopped changing for longer than a whole pass, or
// when every cell is decided and the picture is right.

#include "model/window_system.h"
#include "solver/grid_counts.h"
#include "solver/line_solver.h"

namespace plometa {

GridCounts CountCells() {
    // Cells(c, r) keeps a column's cells together, so count column by column.
    int filled = 0;
    int crossed = 0;
    for (int c = 1; c <= Model.ColCount; ++c) {
        const i16* column = &Model.Cells(c, 0);
        for (int r = 1; r <= Model.RowCount; ++r) {
            filled += column[r] == Filled;
            crossed += column[r] == Crossed;
        }
    }
    return {filled, crossed};
}

int ClueTotal() {
    int total = 0;
    for (int r = 1; r <= Model.RowCount; ++r) {
        for (int k = 1; k <= Model.MaxClues; ++k) total += Model.RowClues(r, k);
    }
    return total;
}

namespace {

// True when the line's filled cells form exactly its clues, in order.
bool MatchesClues(const LineView& v) {
    const int n = v.clueCount();
    int k = 0;
    int p = 1;
    while (p <= v.length) {
        if (v.cell(p) != Filled) {
            ++p;
            continue;
        }
        int run = 0;
        while (p <= v.length && v.cell(p) == Filled) {
            ++run;
            ++p;
        }
        if (++k > n || run != v.clue(k)) return false;
    }
    return k == n;
}

}  // namespace

std::optional<LineRef> FirstLineAgainstClues() {
    for (int r = 1; r <= Model.RowCount; ++r) {
        if (!MatchesClues(LineView::Row(r))) return LineRef{Sweep::Rows, r};
    }
    for (int c = 1; c <= Model.ColCount; ++c) {
        if (!MatchesClues(LineView::Column(c))) return LineRef{Sweep::Columns, c};
    }
    return std::nullopt;
}

namespace {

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
    Model.SolveOutcome = SolveOutcomeSolved;
}

}  // namespace

void CheckPassProgress() {
    const int total = ClueTotal();
    Model.PrevFilledCount = Model.FilledCount;
    Model.PrevCrossedCount = Model.CrossedCount;
    const GridCounts counts = CountCells();
    Model.FilledCount = static_cast<i16>(counts.filled);
    Model.CrossedCount = static_cast<i16>(counts.crossed);

    if (Model.FilledCount == Model.PrevFilledCount && Model.CrossedCount == Model.PrevCrossedCount) {
        ++Model.IdlePasses;
        if (Model.IdlePasses > Model.RowCount + Model.ColCount) {
            NoMovesEnding();
            return;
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
            return;
        }
        SolvedEnding();
    }
}

}  // namespace plometa
