// The check of a person's marks: which filled and crossed cells of the grid
// contradict the puzzle's solution, as the exact solver finds it.
//
// With one solution the marks are compared with it.  With several, marks
// that some solution agrees with are all right; when none agrees with them
// all, they are compared with the solution that disagrees with the fewest of
// them.  A cheap greedy finds one near them first: the marks that the first
// solution agrees with are kept, and each of the others is added back when
// the marks kept so far and it still have a solution (every mark that
// solution agrees with comes back at once); the number of such searches is
// bounded, so that it stays quick on a grid full of marks of another
// solution.  Then the SAT solver looks for a solution that disagrees with
// fewer marks, the bound raised one mark at a time from below, so that the
// first solution it finds disagrees with the fewest.  Where that takes longer
// than its time, the marks are compared with the nearest solution found, and
// the check says that the fewest is at most that many.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"
#include "model/model.h"

namespace plometa::exact {

struct MarkCheck {
    enum class Outcome {
        Right,       // some solution agrees with every mark
        Wrong,       // the marks in wrong contradict the solution compared with
        NoSolution,  // the clues have no solution at all
        Stopped,     // the listener stopped the search
        Unsolved,    // the solution was not found within the time given for it
    };
    Outcome outcome = Outcome::Stopped;
    bool several = false;                    // the clues have more than one solution
    std::vector<std::pair<int, int>> wrong;  // (column, row) of the wrong marks, rows first
    GridTable solution{};                    // with Right and Wrong: the solution compared with
    // With Wrong and several solutions: the search for the fewest wrong marks
    // ran out of its time, so some solution may disagree with fewer marks
    // than wrong holds.
    bool atMost = false;
};

// How long a check may search.
struct CheckTimes {
    // For the solution itself (from the empty grid and from the marks, and
    // the greedy's searches); no limit when empty.
    std::optional<std::chrono::milliseconds> solution;
    // For the fewest wrong marks, with several solutions, once the greedy has
    // found a solution near the marks.
    std::chrono::milliseconds fewest = std::chrono::seconds(2);
};

// Checks marks, remembering the solution of the clues from the empty grid
// between calls: the marks change from one call to the next, the clues
// seldom, and with one solution the check is then a comparison of cells.
class MarkChecker {
public:
    MarkChecker();
    ~MarkChecker();
    MarkChecker(const MarkChecker&) = delete;
    MarkChecker& operator=(const MarkChecker&) = delete;

    // The model's Cells against the solution of its clues.  Reads the model
    // and never writes it.  listener may be nullptr.
    MarkCheck Check(const PuzzleModel& model, Listener* listener, const CheckTimes& times = {});

    // The greedy's searches at most (each a Complete from the marks kept).
    static constexpr int MaxGreedySearches = 24;

private:
    struct Known;
    std::unique_ptr<Known> known_;  // the clues last asked about and their solution
};

}  // namespace plometa::exact
