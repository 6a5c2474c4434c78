// The pass loop of a solve run: all rows, then all columns, pass after pass.
// Each visited line keeps the statistics panel current, lets pending events
// run (the stop and skip commands reach the run only there), and is counted
// by the progress check; a line with both decided and undecided cells that
// changed since the line solver last finished it goes to the line solver.

#include "model/window_system.h"
#include "solver/caption_text.h"
#include "solver/grid_counts.h"
#include "solver/line_solver.h"

namespace plometa {
namespace {

RunObserver* observer = nullptr;

// What the panel shows, as this run last set it.  While the pass loop runs
// nothing else sets those captions (loading and clearing are disabled), so
// they are set again only when what they show changes.  The cell counts:
struct ShownCounts {
    int filled = -1;
    int crossed = -1;
    int clueTotal = -1;
    bool operator==(const ShownCounts&) const = default;
};
ShownCounts shownCounts;
// The progress captions may read other than "?": the block-start search has
// set them since the pass loop last did.
bool progressShown = true;
// The pass count Label6 shows, as this run last set it.
int shownPasses = -1;

void ShowStatistics(const LineView& v) {
    Ui().SetCaption(Label::Label8, Ui().TimeOfDay());
    if (v.IsRow() && Model.PassCount != shownPasses) {
        CaptionText passes;
        passes << Model.PassCount;
        Ui().SetCaption(Label::Label6, passes.view());
        shownPasses = Model.PassCount;
    }
    ShowLineExamined(v.sweep, v.line);
    const RunningTotals& totals = CurrentTotals();
    const ShownCounts counts{totals.counts.filled, totals.counts.crossed, totals.clueTotal};
    if (!(counts == shownCounts)) {
        ShowCellCounts(counts.filled, counts.crossed, counts.clueTotal);
        shownCounts = counts;
    }
    if (progressShown) {
        Ui().SetCaption(Label::Label21, "?");
        Ui().SetCaption(Label::Label22, "?");
        progressShown = false;
    }
}

// A line goes to the line solver when it has decided and undecided cells and
// has changed since the line solver last finished it.
bool NeedsLineSolver(const LineView& v) {
    if (!v.maybeChanged()) return false;
    int undecided = 0;
    bool changed = false;
    v.ForEachCell([&](int, i16 cell, i16 snapshot) {
        undecided += cell == Unknown;
        changed |= cell != snapshot;
    });
    if (!changed) v.maybeChanged() = false;
    return undecided != 0 && undecided != v.length && changed;
}

// One line of a sweep.  Returns true when the run is over.
bool VisitLine(const LineView& v, RunReport& report) {
    Ui().ProcessEvents();
    if (Model.StopRequested == True) {
        StopEnding(v);
        report.ending = RunEnding::Stopped;
        return true;
    }
    if (Model.SkipRequested == True) {
        Model.SkipRequested = False;
        ResetWorkingSet(v.workingSet(), v.length);
        return false;
    }
    ShowStatistics(v);
    Ui().ProcessEvents();

    const std::optional<LineRef> wrong = CheckPassProgress();
    ++report.progressChecks;
    switch (Model.SolveOutcome) {
        case SolveOutcomeNone:
            break;
        case SolveOutcomeNoMoves:
            report.ending = RunEnding::NoMoves;
            break;
        case SolveOutcomeSolved:
            report.ending = RunEnding::Solved;
            break;
        default:
            report.ending = RunEnding::Failed;
            if (wrong) {
                report.sweep = wrong->sweep;
                report.line = static_cast<i16>(wrong->line);
            }
            break;
    }
    if (Model.SolveOutcome != SolveOutcomeNone) {
        Model.SolveOutcome = SolveOutcomeNone;
        return true;
    }

    if (!NeedsLineSolver(v)) return false;

    Ui().DrawPicture();
    Ui().ProcessEvents();
    progressShown = progressShown || v.clueCount() >= 3;  // the block-start search's
    const LineResult result = SolveLine(v);
    if (observer != nullptr) observer->LineSolved(v.sweep, v.line);
    switch (result) {
        case LineResult::Finished:
            v.ForEachCell([](int, i16 cell, i16& snapshot) { snapshot = cell; });
            v.maybeChanged() = false;
            return false;
        case LineResult::Skipped:
            return false;
        case LineResult::Stopped:
            report.ending = RunEnding::Stopped;
            return true;
        case LineResult::Failed:
            report.ending = RunEnding::Failed;
            report.sweep = v.sweep;
            report.line = static_cast<i16>(v.line);
            return true;
    }
    return false;
}

}  // namespace

void InstallRunObserver(RunObserver* o) { observer = o; }

void SetUpRun(bool skippable) {
    Ui().SetEnabled(MenuItem::ClearPicture, false);
    if (skippable) Ui().SetEnabled(MenuItem::SkipThis, true);
    Ui().SetEnabled(MenuItem::BreakWork, true);
    Model.StopRequested = False;
    Ui().SetCaption(Label::Label10, "Нет");
    Ui().SetCaption(Label::Label12, Ui().TimeOfDay());
    CaptionText cells;
    cells << " " << Model.ColCount * Model.RowCount << " (" << Model.RowCount << "x" << Model.ColCount << ")";
    Ui().SetCaption(Label::Label14, cells.view());
    Ui().SetEnabled(MenuItem::LoadFileCWD, false);
    RecountRunningTotals();
}

void ShowLineExamined(Sweep sweep, int line) {
    CaptionText text;
    text << (sweep == Sweep::Rows ? "Строка " : "Столбец ") << line;
    Ui().SetCaption(Label::Label4, text.view());
}

void ShowCellCounts(int filled, int crossed, int total) {
    CaptionText filledText;
    filledText << filled << " из " << total;
    Ui().SetCaption(Label::Label16, filledText.view());
    CaptionText crossedText;
    crossedText << crossed << " из " << Model.ColCount * Model.RowCount - total;
    Ui().SetCaption(Label::Label18, crossedText.view());
}

RunReport StartSolving() {
    FillOverlaps();
    FillExactLines();
    FillFromEdges();
    const RunReport report = SolveByLines();
    Ui().DrawPicture();
    return report;
}

RunReport SolveByLines() {
    RunReport report;
    if (PuzzleSolved()) return report;
    if (RunInProgress()) {
        Ui().ShowMessage(MessageIcon::Information, RunActiveTitle, RunActiveText);
        return report;
    }
    SetUpRun(true);
    shownCounts = {};
    progressShown = true;
    shownPasses = -1;
    for (;;) {
        for (const Sweep sweep : {Sweep::Rows, Sweep::Columns}) {
            const int lines = sweep == Sweep::Rows ? Model.RowCount : Model.ColCount;
            for (int line = 1; line <= lines; ++line) {
                Model.CurrentLine = static_cast<i16>(line);
                const LineView v = sweep == Sweep::Rows ? LineView::Row(line) : LineView::Column(line);
                if (VisitLine(v, report)) return report;
            }
        }
        ++Model.PassCount;
        FillFromEdges();
    }
}

}  // namespace plometa
