// A solve run: the initial rules, the pass loop over rows and columns, the
// line solver and the progress check that ends a run.
#pragma once

#include <cstdint>
#include <optional>

#include "model/model.h"

namespace plometa {

// How a run ended, for callers that want to know (the windows do not: they
// read the labels and menus the run leaves behind).
enum class RunEnding {
    Refused,  // the pass loop refused to start (solved, or a run in progress)
    Solved,
    NoMoves,
    Stopped,
    Failed,  // a line admits no arrangement of its clues
};

enum class Sweep { Rows, Columns };

struct LineRef {
    Sweep sweep;
    int line;
};

struct RunReport {
    RunEnding ending = RunEnding::Refused;
    Sweep sweep = Sweep::Rows;        // with Failed: where the error was found
    i16 line = 0;                     // with Failed: the row or column number
    std::int64_t progressChecks = 0;  // calls of the progress check in this run
};

// Observes a run without taking part in it (the command-line solver's trace).
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The line solver has returned from a line (finished, skipped, stopped or
    // failed); the line's cells are as it left them.
    virtual void LineSolved(Sweep sweep, int line) = 0;
};
void InstallRunObserver(RunObserver* observer);

// The notice shown when a run is asked for while one is going on: by the
// pass loop, the Start button and the picture window's Enter key.
inline constexpr const char* RunActiveTitle = "Inf";
inline constexpr const char* RunActiveText =
    "Если хотите прервать работу программы воспользуйтесь соответствующим пунктом меню: Парамерты решения - "
    "Прервать работу), либо нажмите F12.";

// Starts a run from the cells as they stand: the three initial rules, the
// pass loop, and the redraw of the picture.
RunReport StartSolving();

// The pass loop alone (StartSolving calls it after the initial rules).
RunReport SolveByLines();

// The progress check: called by the pass loop for every line it visits.
// When it ends the run because every cell is decided but a line contradicts
// its clues, it returns that line.
std::optional<LineRef> CheckPassProgress();

// The window side of a run, for the pass loop and for any other command that
// works as a run (the main window's complete-by-search command).
//
// The running state: ClearPicture disabled, BreakWork enabled (SkipThis too
// when the work goes line by line and a line can be skipped), StopRequested
// False, Label10 "Нет", Label12 the time and Label14 the grid's size, and
// LoadFileCWD disabled last; the running totals of the grid taken afresh.
void SetUpRun(bool skippable);
// Back to the idle menus after a stop or an error, with Label10 "Да".
void MenusBackToIdle();
// The no-moves ending: crosses and grid shown, the message "Отсутствие
// ходов...", the menus idle with Label10 "Да", StopRequested True, and
// SolveOutcome SolveOutcomeNoMoves for the pass loop to see.
void NoMovesEnding();
// The solved ending: the picture drawn without crosses, Label20 "Да", the
// beep while GiveMeSound is checked, the menus idle; StopRequested is left
// as it is (False during a run, which locks the picture against marking).
void SolvedEnding();
// The statistics panel: the line being examined in Label4 ("Строка 3",
// "Столбец 7"), and the filled and crossed cells in Label16 and Label18 as
// "a из b" against what the finished picture holds (clueTotal filled cells).
void ShowLineExamined(Sweep sweep, int line);
void ShowCellCounts(int filled, int crossed, int clueTotal);

// The initial rules; each changes Cells and nothing else.
void FillOverlaps();
void FillExactLines();
void FillFromEdges();

}  // namespace plometa
