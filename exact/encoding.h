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
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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
    // The clause (not a) or b, for "a forces b".
    void AddImplication(int a, int b) { Clause({-a, b}); }

    static int CellLiteral(int cell, std::uint8_t value) {
        return value == CellFilled ? cell + 1 : -(cell + 1);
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

    int variables_ = 0;
    std::vector<int> clauses_;
    std::vector<std::vector<BlockVars>> blocks_;  // per line, per block
};

}  // namespace plometa::exact
