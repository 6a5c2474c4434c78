// The exact solver: finishes a puzzle from the cells as they stand, by
// complete line logic, probing and depth-first search, and tells whether the
// puzzle has one solution, more than one, or none.  It works on a compact grid
// of its own, copied from the model; it never writes the model, so the
// line-by-line run and its statistics are untouched by it.
#pragma once

#include <cstdint>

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
    std::int64_t guesses = 0;    // branch decisions so far
    bool learning = false;       // the conflict-learning stage is working
    std::int64_t conflicts = 0;  // its conflicts so far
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
    // Asked at least once for every line the solver propagates.  Returning
    // true stops the solver: Complete returns Answer::Stopped at once.
    virtual bool Poll(const Progress& progress, const CellView& cells) = 0;
};

struct Result {
    Answer answer = Answer::Stopped;
    std::int64_t guesses = 0;  // branch decisions of the search (0 without search)
    // With Unique and Multiple: the solution found first, Filled or Crossed
    // in every cell of the puzzle, addressed (column, row) like Cells.
    GridTable solution{};
    GridTable second{};  // with Multiple: a second solution, differing from solution somewhere
};

// Solves the model's puzzle starting from its Cells: unknown cells are open,
// filled and crossed cells are taken as given.  Reads the model and never
// writes it.  listener may be nullptr.  A model without a grid of 1 to 100
// rows and columns has no solution.
Result Complete(const PuzzleModel& model, Listener* listener);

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
