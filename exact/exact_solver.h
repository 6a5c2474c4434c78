// The exact solver: finishes a puzzle from the cells as they stand, by
// complete line logic, probing and depth-first search, and tells whether the
// puzzle has one solution, more than one, or none.  A search that spends its
// work budget without an answer hands the puzzle to a SAT solver with
// conflict learning.  It works on a compact grid of its own, copied from the
// model; it never writes the model, so the line-by-line run and its
// statistics are untouched by it.
//
// The stages, each in a file of its own, in the order a puzzle meets them:
// the line solver (line_solver.h); propagation and probing (propagation.h);
// counting across lines where probing stalls (counting.h); the search
// (exact_solver.cpp); then, when the search gives up, the
// encoding as clauses (encoding.h) with its decision phases (phases.h), the
// SAT stage (sat_stage.h) with decimation for a first solution
// (decimation.h), and the second solution's cheap step (second_solution.h).
#pragma once

#include <cstdint>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/puzzle.h"
#include "model/model.h"

namespace plometa::exact {

enum class Answer {
    Unique,    // exactly one solution agrees with the clues and the given cells
    Multiple,  // more than one does; the first one found is returned
    None,      // no solution does
    Stopped,   // the listener asked to stop before the answer was known
};

// What the solver is doing, for a caller that shows it.
struct Progress {
    bool row = true;             // the line being examined is a row (else a column)
    int line = 0;                // its number, from 1
    int filled = 0;              // cells of the solver's grid decided filled
    int crossed = 0;             // cells of the solver's grid decided crossed
    std::int64_t guesses = 0;    // branch decisions so far (with the SAT stage's conflicts)
    bool learning = false;       // the SAT stage is running
    std::int64_t conflicts = 0;  // the SAT stage's conflicts so far
    // While the SAT stage's decimation works, the cells it has guessed so
    // far (0 otherwise): the conflicts stand still meanwhile.
    std::int64_t guessedCells = 0;
};

// How the solver works; the defaults are what the programs use.  The
// switches are there to measure what each technique brings.
struct Options {
    // Lines the search propagates (counted from its first guess, cache hits
    // included) before it hands the puzzle to the SAT stage; 0 hands it over
    // at the first guess.  A search that has not finished by then rarely
    // finishes soon, while the SAT stage decides most such puzzles in tens
    // of milliseconds: the two shared puzzles that need more (150 000 and
    // 115 000 lines) take the same time through the SAT stage.
    std::int64_t searchBudget = 20'000;
    // The same for colour puzzles, and the lines probing at their top may
    // solve after line logic before the puzzle goes to the SAT stage as it
    // stands (where probing needs more, the search would rarely end within
    // its budget).  A colour line costs the line solver several times a
    // black-and-white one, and the SAT stage decides the shared colour
    // puzzles that line logic leaves open in tens of milliseconds: more
    // search and probing there only adds to their time.
    std::int64_t colourSearchBudget = 5'000;
    std::int64_t colourProbeBudget = 5'000;
    bool implications = true;  // the probes' implications as clauses
    bool beliefPhases = true;  // decision phases from belief propagation
    int beliefRounds = 50;     // at most; fewer when the messages settle
    // Conflicts of a look with the plain phases before belief propagation;
    // 0: belief propagation first.
    int phaseLook = 0;
    bool switches = true;  // a 2 × 2 switch tried before the full second search
    // A cell is not probed again while the lines its probes read are unchanged.
    bool skipProbes = true;
    // Where the SAT stage's plain look finds no first solution within
    // plainLook conflicts, decimation by belief propagation (decimation.h)
    // and looks that assume its decisions.  Most puzzles that reach the SAT
    // stage from the tournament sets and the hardest shared ones end before.
    bool decimation = true;
    int plainLook = 10'000;
    // The totals of sets of parallel lines (counting.h) where probing stalls.
    bool counting = true;
    // Until the first solution, the search starts again from the top after
    // restartUnit × 1, 1, 2, 1, 1, 2, 4, … dead ends (the Luby sequence),
    // trying the other value first every second time; 0: no restarts.
    int restartUnit = 0;
};

// The solver's current cells, readable while it reports progress.
class CellView {
public:
    virtual ~CellView() = default;
    // Unknown, Filled or Crossed; addressed (column, row) from 1, like Cells.
    virtual i16 Cell(int column, int row) const = 0;
};

class Listener {
public:
    virtual ~Listener() = default;
    // Asked at least once for every line the solver propagates, and every
    // 10 ms or so while the SAT stage runs.  Returning true stops the solver:
    // Complete returns Answer::Stopped at once.
    virtual bool Poll(const Progress& progress, const CellView& cells) = 0;
};

struct Result {
    Answer answer = Answer::Stopped;
    // Branch decisions of the search (0 without search), plus the SAT
    // stage's conflicts when it ran.
    std::int64_t guesses = 0;
    // With Unique and Multiple: the solution found first, Filled or Crossed
    // in every cell of the puzzle, addressed (column, row) like Cells.
    GridTable solution{};
    GridTable second{};  // with Multiple: a second solution, differing from solution somewhere
};

// Solves the model's puzzle starting from its Cells: unknown cells are open,
// filled and crossed cells are taken as given.  Reads the model and never
// writes it.  listener may be nullptr.  A model without a grid of 1 to 100
// rows and columns has no solution.
// A clue line with a 0 between numbers ("1 0 1") is read without its zeros.
Result Complete(const PuzzleModel& model, Listener* listener, const Options& options = {});

// The same from a black-and-white puzzle of the solver's own form and the
// cells given (puzzle.CellCount() of them, row by row; CellUnknown where
// open), for a caller that has no model: the drawing window.  A puzzle whose
// lines do not fit (LinesFit) has no solution.
Result Complete(const Puzzle& puzzle, const Grid& given, Listener* listener, const Options& options = {});

// A colour puzzle (puzzle.colourCount > 0) from the cells given, each the
// set of colours still open for it (FullColourGrid for a fresh start):
// propagation and probing over sets of colours, the search black and white
// uses, and past its budget the SAT stage with the colour encoding
// (sat_stage.h).  Of the options, the colour budgets, the restarts and the
// skip of probes apply.  The listener is asked before every line and every
// 10 ms or so in the SAT stage; its cells read Filled where a cell has one
// colour, Crossed where it is decided background.
struct ColourResult {
    Answer answer = Answer::Stopped;
    std::int64_t guesses = 0;  // the search's branch decisions, plus the SAT stage's conflicts
    // With Unique and Multiple: a colour per cell, row by row (0 the
    // background, 1.. the palette's colours).
    std::vector<std::uint8_t> solution;
    std::vector<std::uint8_t> second;  // with Multiple: another solution
};

ColourResult CompleteColour(const Puzzle& puzzle, const std::vector<ColourSet>& given, Listener* listener,
                            const Options& options = {});

// The answer as the command line prints it: "unique", "multiple", "none" or
// "stopped".
constexpr const char* AnswerText(Answer answer) {
    switch (answer) {
        case Answer::Unique:
            return "unique";
        case Answer::Multiple:
            return "multiple";
        case Answer::None:
            return "none";
        case Answer::Stopped:
            break;
    }
    return "stopped";
}

}  // namespace plometa::exact
