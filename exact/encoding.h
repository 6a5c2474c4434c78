// The encoding: the puzzle as clauses for the SAT stage.
//
// In: the puzzle, the cells as the search left them at its top (every line
// with an arrangement) and the implications probing found there.  Out:
// clauses over two kinds of variables (DIMACS numbering, from 1):
//   - cell i (row by row, from 0) is variable i + 1, true when filled;
//   - per block of each line, order variables "the block starts at or before
//     cell p", only between the earliest and the latest start the complete
//     line solver leaves possible: below it the statement is false, from the
//     latest start on it is true.
// The clauses: the order variables grow with p; a start no arrangement of
// its line allows is forbidden; each block ends one cell or more before the
// next starts; a cell is filled exactly when a block covers it (the last
// block started at or before the cell reaches it); the decided cells as
// units; an implication "cell a = v forces cell b = w" as a binary clause.
//
// A colour puzzle (BuildColour) has the same order variables per block, and
// a cell variable per open cell and colour still possible for it, "the cell
// has that colour", the background being none of them, numbered before the
// order variables (a decided cell's colours are constants: most of a
// picture is decided by line logic before it comes here, and the SAT
// solver's set-up grows with its variables).  The gap after a block is one
// cell before a block of its own colour, none before another colour.  A cell
// has colour c exactly when a block of colour c covers it, in its row and in
// its column; at most one colour per cell.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/line_solver.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// One block's order variables: X(p) for lo <= p < hi is variable first + p - lo.
struct BlockVars {
    int lo = 0;     // the earliest start
    int hi = 0;     // the latest start
    int first = 0;  // variable of X(lo), when lo < hi
};

class Encoding {
public:
    // Literals standing for constants while clauses are built; never emitted.
    static constexpr int True = 1 << 30;
    static constexpr int False = -True;

    // Builds the clauses.  False when some line has no arrangement: then the
    // puzzle has no solution from these cells and no clause is kept.
    // `stop` is asked after every line; when it says stop, Build returns
    // false at once too (the caller knows which).
    bool Build(const Puzzle& puzzle, const Grid& cells, LineSolver& lineSolver,
               const std::function<bool()>& stop);
    // The same for a colour puzzle from its cells' sets of colours
    // (puzzle.CellCount() of them, none empty).
    bool BuildColour(const Puzzle& puzzle, const std::vector<ColourSet>& cells, ColourLineSolver& lineSolver,
                     const std::function<bool()>& stop);
    // The clause (not a) or b, for "a forces b".
    void AddImplication(int a, int b) { Clause({-a, b}); }

    static int CellLiteral(int cell, std::uint8_t value) {
        return value == CellFilled ? cell + 1 : -(cell + 1);
    }
    // "The cell has the colour" (1..puzzle.colourCount), after BuildColour:
    // True or False where the cells given decide it.
    int ColourLiteral(int cell, int colour) const {
        return colourLiterals_[std::size_t(cell) * std::size_t(colours_) + std::size_t(colour - 1)];
    }
    // "Block (from 0) of the line starts at or before cell p", or True or False.
    int StartLiteral(int line, int block, int p) const;

    int Variables() const { return variables_; }
    // Each clause's literals followed by 0.
    const std::vector<int>& Clauses() const { return clauses_; }
    std::vector<int>& TakeClauses() { return clauses_; }
    const std::vector<std::vector<BlockVars>>& Blocks() const { return blocks_; }

private:
    void Clause(std::initializer_list<int> literals);
    // Every line in turn: its blocks' possible starts (false: the line has
    // no arrangement), its order variables and their clauses, then its
    // cells' clauses.  False when a line has no arrangement or `stop` says
    // stop, with no clause kept.
    using LineStarts = std::function<bool(int line, std::uint8_t* starts)>;
    using LineCells = std::function<void(int line, int blocks, int length)>;
    bool Lines(const Puzzle& puzzle, const std::function<bool()>& stop, const LineStarts& startsOf,
               const LineCells& cellClauses);
    // A line's order variables from its blocks' possible starts (`starts`,
    // as LineSolver::Starts gives them), and the clauses that tie them: they
    // grow with p, each block ends before the next starts (one cell before
    // when `colours` is nullptr or gives both the same colour), and a start
    // no arrangement allows is forbidden.
    void LineOrder(int line, const std::uint8_t* lengths, const std::uint8_t* colours, int n, int length,
                   const std::uint8_t* starts);
    // StartLiteral with the blocks before the first (always started) and
    // after the last (never) of a line of n blocks.
    int X(int line, int n, int j, int p) const {
        if (j < 0) return True;
        if (j >= n) return False;
        return StartLiteral(line, j, p);
    }
    // Each open cell of a colour puzzle: at most one colour and, where the
    // background is excluded, one of its colours.
    void ColourCells(const Puzzle& puzzle, const std::vector<ColourSet>& cells);

    int variables_ = 0;
    int colours_ = 0;                  // with BuildColour
    std::vector<int> colourLiterals_;  // per cell, per colour
    std::vector<int> clauses_;
    std::vector<std::vector<BlockVars>> blocks_;  // per line, per block
};

}  // namespace plometa::exact
