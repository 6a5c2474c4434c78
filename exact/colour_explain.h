// The explanation of a colour puzzle, step by step, as explain.h gives it for
// black and white.  In: the puzzle (exact::Puzzle with its colours) and a
// grid of the colours still possible per cell.  Out: the simplest next step
// with its reason, and the walk from the open grid and the grade built on it.
// The kinds and their order of preference are those of black and white: one
// line alone narrows cells (the colour line solver leaves them fewer
// colours); a probe (one colour assumed in one cell makes some line
// impossible after colour line logic, so the cell loses that colour); none
// (only search decides, or every cell has its colour); and a contradiction
// (a line whose cells fit no arrangement of its clues), reported before
// anything is reasoned from the cells.  A step may narrow a cell without
// deciding it ("not a").  A black-and-white puzzle given as a one-colour
// puzzle gets the steps of explain.h, the filled cells named by colour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/explain.h"
#include "exact/puzzle.h"
#include "model/puzzle_clues.h"

namespace plometa::exact {

struct ColourStep {
    using Kind = Step::Kind;
    Kind kind = Kind::None;

    // The line of the step (Line, Probe, Contradiction), as in Step: a row or
    // a column, its number from 1, and its blocks (length and colour, 1.. in
    // the palette's order).  For a probe, the probed cell's line across the
    // impossible one.
    bool row = true;
    int line = 0;
    std::vector<int> clues;
    std::vector<int> clueColours;

    // The cells the step narrows, in ascending position (from 1): the colours
    // they had and the colours left.  One cell for a probe.
    struct Cell {
        int position = 0;
        ColourSet before = 0;
        ColourSet after = 0;
    };
    std::vector<Cell> cells;

    // Probe: the probed cell (column, row, from 1), the colour assumed (0 the
    // background), and the line that then becomes impossible.
    int probeColumn = 0;
    int probeRow = 0;
    int assumed = 0;
    bool impossibleRow = true;
    int impossibleLine = 0;

    // None: every cell has one colour.
    bool complete = false;
};

// Finds steps from a colour puzzle's clues; it remembers line results and
// failed probes between calls, so a caller asking for step after step
// should keep one.
class ColourExplainer {
public:
    ColourExplainer();
    ~ColourExplainer();
    ColourExplainer(const ColourExplainer&) = delete;
    ColourExplainer& operator=(const ColourExplainer&) = delete;

    // The simplest step from these cells (puzzle.CellCount() sets, row by
    // row, none empty).  With cells that contradict the clues: a
    // Contradiction step for the first such line (rows first).
    ColourStep Next(const Puzzle& puzzle, const ColourGrid& cells);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Narrows the step's cells in cells to the colours it leaves them.
void ApplyColourStep(const Puzzle& puzzle, const ColourStep& step, ColourGrid& cells);

// The step on one line, as the command line prints it, the colours by their
// letters (letters[c - 1] for colour c), the background "crossed":
// "row 3: cells 4-6 colour b, 7 crossed, 9 not a; line",
// "column 2: cell 5 not a/c; line" (the colours the cell can no longer have),
// "row 9: cell 3 not crossed; probe (3,9) crossed -> column 3 impossible",
// "row 4: impossible", or "none" / "complete".
std::string ColourStepLine(const ColourStep& step, std::string_view letters);

// In one or two Russian sentences for a window, the colours by their names
// in the palette: "Строка 3 (цифры 2 «red», 1 «blue»): при любом
// расположении блоков, согласном с уже отмеченными клетками, клетки 4–5
// цвета «red», клетка 7 пустая."
std::string ColourStepText(const ColourStep& step, const std::vector<PaletteColour>& palette);

using ColourWalk = WalkOf<ColourStep, ColourGrid>;

// The steps from the open grid until every cell has its colour or no rule
// applies; the listener (may be nullptr) is asked before every step, as by
// WalkFromEmpty, its cells Filled where a cell has a colour, Crossed where
// it is the background.
ColourWalk WalkColourFromEmpty(const Puzzle& puzzle, Listener* listener);

// The grade of GradePuzzle: the walk from the open grid and CompleteColour
// from the open grid, either stopped by the listener.
Grade GradeColourPuzzle(const Puzzle& puzzle, Listener* listener);

}  // namespace plometa::exact
