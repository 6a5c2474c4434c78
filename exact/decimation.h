// Decimation: a quick guess at a whole solution, for the SAT stage.
//
// In: the puzzle and the cells as the search left them at its top (black
// and white, or each cell's set of colours still possible).  Out: the cells
// decided one after another, each the likeliest open cell by belief
// propagation (phases.h) set to its likeliest value, with line logic after
// every one; a value that line logic refutes at once is ruled out instead
// (black and white: the cell takes the other value; colour: the colour is
// removed from the cell).  It ends with a solution, or where ruling out a
// value leaves the cells contradicting their lines.
//
// On random pictures, where line logic and probing decide next to nothing,
// the decisions made this way are mostly right and consistent with each
// other: the SAT stage then looks for a solution that agrees with the
// longest run of them it can (sat_stage.h), which is far quicker than the
// whole search when the run is right, and cheap to find out when not.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// One decision: the cell takes the value (CellFilled or CellCrossed, or a
// colour, 0 the background), or with `holds` false, a colour puzzle's cell
// cannot have that colour.
struct Decision {
    int cell = 0;
    int value = 0;
    bool holds = true;
};

struct Decimation {
    std::vector<Decision> decisions;  // in the order made
    bool solved = false;              // the cells ended as a solution: `cells`
    bool stopped = false;             // `stop` said stop
    Grid cells;                       // a colour puzzle's: each cell's colour
};

// `stop` is asked, with the count of decisions so far, for every line belief
// propagation counts.
Decimation Decimate(const Puzzle& puzzle, const Grid& top, const std::function<bool(std::size_t)>& stop);
Decimation Decimate(const Puzzle& puzzle, const std::vector<ColourSet>& top,
                    const std::function<bool(std::size_t)>& stop);

}  // namespace plometa::exact
