// The explanation of the next step for a person solving by hand: from the
// cells as they stand, the simplest deduction that decides some cells, with
// its reason, as data for a window to show and as words.  The kinds, from the
// simplest up: one line alone decides cells (every arrangement of its clues
// that agrees with its decided cells agrees on them); a probe (assuming the
// other value of one cell makes some line impossible after line logic); and
// nothing (only search decides).  Cells that contradict the clues are
// reported before anything is reasoned from them.
//
// Clues are read from every slot of a line with the zeros left out: "1 0 1"
// is read as "1 1", "0 1" as "1", "0" as an empty line.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"
#include "model/model.h"

namespace plometa::exact {

struct Step {
    enum class Kind {
        Line,           // the line alone decides the cells
        Probe,          // the other value of one cell makes a line impossible
        None,           // no rule applies: only search decides, or every cell is decided
        Contradiction,  // the line's decided cells fit no arrangement of its clues
    };
    Kind kind = Kind::None;

    // The line of the step (Line, Probe, Contradiction): a row or a column,
    // its number from 1, and its clues as read.  Line 0 with None.  For a
    // probe, the probed cell's column when the impossible line is a row, its
    // row otherwise.
    bool row = true;
    int line = 0;
    std::vector<int> clues;

    // The cells the step decides: position in the line (from 1) and value
    // (Filled or Crossed), in ascending position.  One cell for a probe.
    std::vector<std::pair<int, i16>> cells;

    // Line: when one block alone decides every cell of the step (all of them
    // filled), its number from 1, its length and the positions of the cells it
    // covers in every arrangement (blockFirst..blockLast); block 0 otherwise.
    int block = 0;
    int blockLength = 0;
    int blockFirst = 0;
    int blockLast = 0;

    // Probe: the probed cell (column, row, from 1), the value assumed (the
    // other value of the one decided), and the line that then becomes
    // impossible.
    int probeColumn = 0;
    int probeRow = 0;
    i16 assumed = Unknown;
    bool impossibleRow = true;
    int impossibleLine = 0;

    // None: every cell of the grid is decided (the picture is finished).
    bool complete = false;
};

// Finds steps from a puzzle's clues.  It remembers line results between
// calls (the same line in the same state recurs from one step to the next),
// so a caller asking for step after step should keep one.
class Explainer {
public:
    Explainer();
    ~Explainer();
    Explainer(const Explainer&) = delete;
    Explainer& operator=(const Explainer&) = delete;

    // The simplest step from these cells (addressed (column, row) like the
    // model's Cells) for the model's clues.  Reads nothing of the model but
    // its size and clues.  With cells that contradict the clues: a
    // Contradiction step for the first such line (rows first).
    Step Next(const PuzzleModel& model, const GridTable& cells);

    // Only the check of the cells against the clues: a Contradiction step for
    // the first line whose decided cells fit no arrangement of its clues
    // (rows first, then columns, each by number), or None when every line
    // fits (complete is not set by the check).
    Step Check(const PuzzleModel& model, const GridTable& cells);

    // The same for a black-and-white puzzle of the solver's own form, for a
    // caller that has no model.
    Step Next(const Puzzle& puzzle, const GridTable& cells);
    Step Check(const Puzzle& puzzle, const GridTable& cells);

private:
    template <class Source>
    Step NextOf(const Source& source, const GridTable& cells);
    template <class Source>
    Step CheckOf(const Source& source, const GridTable& cells);

    struct State;
    std::unique_ptr<State> state_;
};

// Explainer::Next and Explainer::Check with an explainer kept per thread.
Step NextStep(const PuzzleModel& model, const GridTable& cells);
Step CheckCells(const PuzzleModel& model, const GridTable& cells);

// Marks the step's cells in cells (addressed (column, row)).
void ApplyStep(const Step& step, GridTable& cells);

// The step in one or two Russian sentences, for the window:
// "Строка 7: блок 3 (длина 5) при любом положении занимает клетки 12–15."
std::string StepText(const Step& step);

// The step on one line, as the command line prints it:
// "row 7: cells 12-15 filled; line",
// "column 3: cell 9 crossed; probe (3,9) filled -> row 9 impossible",
// "row 4: impossible", or "none" / "complete".
std::string StepLine(const Step& step);

// The steps from the empty grid until every cell is decided or no rule
// applies, as plometa-solve --explain prints them (for black and white and,
// in colour_explain.h, for colour).
template <class StepType, class CellsType>
struct WalkOf {
    std::vector<StepType> steps;  // the Line and Probe steps, in order
    StepType last;                // where they ended: None (complete or not) or Contradiction
    CellsType cells{};            // the cells they decided
    bool stopped = false;         // the listener stopped them (last is then None)
};

// Its cells addressed (column, row).
using Walk = WalkOf<Step, GridTable>;

// Reads only the model's size and clues.  The listener, which may be
// nullptr, is asked before every step, with the line of the step before and
// the cells decided so far; returning true stops the walk.
Walk WalkFromEmpty(const PuzzleModel& model, Listener* listener);
Walk WalkFromEmpty(const Puzzle& puzzle, Listener* listener);

// How hard a puzzle is for a person: the hardest kind of step its walk from
// the empty grid needs, the steps of each kind, and the exact solver's
// answer from the empty grid.
struct Grade {
    enum class Hardest {
        Line,    // line steps alone decide every cell
        Probe,   // probes too
        Search,  // the steps do not decide every cell
    };
    Hardest hardest = Hardest::Search;
    int lines = 0;
    int probes = 0;
    Answer answer = Answer::Stopped;
};

// The walk and the exact solver, both from the empty grid whatever the
// model's cells; the listener (may be nullptr) can stop either: the answer
// is then Stopped.
Grade GradePuzzle(const PuzzleModel& model, Listener* listener);
// The same for a black-and-white puzzle of the solver's own form.
Grade GradePuzzle(const Puzzle& puzzle, Listener* listener);

// As the command line prints it: "grade probe; line 505, probe 52; unique".
std::string GradeLine(const Grade& grade);

// In Russian, for a window: "Решается выводами по строкам и столбцам: 89
// шагов. Решение единственное."
std::string GradeText(const Grade& grade);

}  // namespace plometa::exact
