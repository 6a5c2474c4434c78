// The plain run of a colour puzzle: colour line logic, pass after pass over
// all rows and then all columns, as the line-by-line run does for black and
// white.  In: the puzzle (its clues with their colours) and a grid of the
// colours still possible per cell (FullColourGrid for a fresh start).  Out:
// the grid narrowed by every line the run solved, and how the run ended:
// every cell down to one colour (solved), a whole pass that changed nothing
// (no moves), a line that admits no arrangement of its clues (contradiction,
// with that line), or the listener asking to stop; with the passes, the lines
// solved and the cells decided, the figures of the statistics panel.
//
// It works on the exact solver's compact grid of colour sets, never on the
// program-wide model, whose run stays black and white.  A line is solved
// again only when one of its cells changed since it was last solved.
#pragma once

#include <cstdint>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// Cells row by row, each the set of colours still possible for it.
using ColourGrid = std::vector<ColourSet>;

// Every cell of the puzzle open: the background or any colour of the puzzle.
ColourGrid FullColourGrid(const Puzzle& puzzle);

// One colour left (a cell with none left never comes out of the line solver).
constexpr bool Decided(ColourSet set) { return set != 0 && (set & (set - 1)) == 0; }

// The colour of a decided cell: 0 the background, 1..MaxColours a colour.
int ColourOf(ColourSet decided);

enum class ColourRunEnding {
    Solved,         // every cell has one colour, and every line agrees with its clues
    NoMoves,        // a whole pass changed no cell, and cells are left open
    Contradiction,  // a line admits no arrangement of its clues: ColourRunReport::line
    Stopped,        // the listener asked to stop
};

struct ColourRunStats {
    int passes = 0;                // whole passes (rows, then columns) made
    std::int64_t linesSolved = 0;  // lines handed to the line solver
    std::int64_t checks = 0;       // lines visited, each after a check whether the run is over
    int cellsDecided = 0;          // cells with one colour left
    int line = -1;                 // the line being treated: rows first, then columns, from 0
};

struct ColourRunReport {
    ColourRunEnding ending = ColourRunEnding::Stopped;
    ColourRunStats stats;  // its line: with Contradiction the line without arrangement, else the last treated
};

class ColourRunListener {
public:
    virtual ~ColourRunListener() = default;
    // Asked before every line handed to the line solver, with the figures so
    // far (stats.line is that line) and the grid; returning true stops the
    // run there, the grid as it stands.
    virtual bool BeforeLine(const ColourRunStats& stats, const ColourGrid& cells) = 0;
};

// The run on cells (puzzle.CellCount() sets, none empty).  listener may be
// nullptr.  A grid with a line that contradicts its clues ends with that
// line, whatever else the grid holds.  With `lines`, only those lines wait
// to be solved at first (the others agreeing with the cells already, as
// after a run that changed a cell or two since).
ColourRunReport RunColourLines(const Puzzle& puzzle, ColourGrid& cells, ColourRunListener* listener,
                               const std::vector<int>* lines = nullptr);

}  // namespace plometa::exact
