// Counting across lines: what the totals of sets of parallel lines decide.
//
// In: the puzzle and the cells as they stand.  Out: cells decided, or "no
// solution".  Line logic reads one line at a time and never sees that the
// filled cells of a set S of columns are a fixed number, the sum of their
// clues, while every row puts some number of its filled cells into S.  Each
// row's share lies between the least and the most that its arrangements
// (those that fit its decided cells) give S; the shares add up to the total,
// so a row can give no more than the total less the other rows' least, and no
// less than the total less their most.  Where that window is narrower than
// the row's own range, a cell value whose arrangements all give S too many or
// too few is ruled out.  The same holds with rows and columns swapped.
//
// The sets are the residue classes of the line numbers modulo 2, 3, 5 and 7
// (the complement of a set gives the same windows, so the last class of each
// modulus is left out); below the top of the search, where a sweep comes at
// every node, modulo 2 and 3 only.  Such sets catch pigeonhole arguments
// that line logic and probing cannot make, and that resolution (the SAT
// stage) proves only with a number of steps that grows exponentially with
// the puzzle: blocks of 3 in rows cover one or two cells of odd columns, and
// when the odd columns hold exactly as many filled cells as there are such
// blocks, every block starts in an even column and every other filled cell of
// those rows lies in an even column.  A staircase of bars s + 1 long, s apart,
// needs the classes modulo s in the same way.
//
// A row's least and most share are those of a forward and a backward dynamic
// programme over (clue, cell), like the line solver's; the share of a cell
// value is the least and the most over the arrangements that give the cell
// that value.  Shares that an arrangement cannot take between its least and
// its most are not ruled out, so the stage decides no more than is true.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "exact/puzzle.h"

namespace plometa::exact {

class Counting {
public:
    explicit Counting(const Puzzle& puzzle);

    // Appends to `decided` (cell, value) for cells the sets' totals decide in
    // one sweep over every set; the caller propagates them and asks again.
    // False when the cells cannot meet some set's total: no solution.
    // With `everyModulus` false, only the classes modulo 2 and 3.
    bool Sweep(const Grid& cells, bool everyModulus, std::vector<std::pair<int, std::uint8_t>>& decided);

private:
    // A share's least and most; least > most when no arrangement fits.
    struct Range {
        int least;
        int most;
    };
    // The tables below for one line with its cells and its cells' weights
    // (1 for a cell in the set); returns the range of the line's share over
    // every arrangement that fits.
    Range Tables(const std::vector<std::uint8_t>& clues, const std::uint8_t* line, const std::uint8_t* weight,
                 int length);
    // Every cell of the line is decided.
    static bool Decided(const std::uint8_t* line, int length);
    // The share of a line with every cell decided, without the tables.
    static Range Filled(const std::vector<std::uint8_t>& clues, const std::uint8_t* line,
                        const std::uint8_t* weight, int length);
    // After Tables: the unknown cells of line `lineNumber` whose one value
    // gives only shares outside `window`, appended to `decided` with the other
    // value.  False when both values of some cell do.
    bool Narrow(const std::vector<std::uint8_t>& clues, const std::uint8_t* line, int length, Range window,
                std::vector<std::pair<int, std::uint8_t>>& decided, int lineNumber);

    // The moduli whose residue classes are the sets, and the sets of one
    // direction: every residue of each modulus but its last.
    static constexpr int Moduli[] = {2, 3, 5, 7};
    static constexpr int SetCount = [] {
        int count = 0;
        for (const int modulus : Moduli) count += modulus - 1;
        return count;
    }();

    const Puzzle& puzzle_;
    // Each line's share of each set, kept with the line's cells it was
    // counted from: between two sweeps most lines of a search node are as
    // they were.
    std::vector<Range> shares_;          // per line * SetCount + set
    std::vector<std::uint8_t> counted_;  // per line * SetCount + set: shares_ holds it
    std::vector<std::uint8_t> seen_;     // per line * MaxLines + cell: the cells counted

    // forward_[j * stride_ + p]: the share of cells 0..p-1 holding blocks
    // 0..j-1, block j free to start at p; backward_: of cells p.. holding
    // blocks j.., block j free to start at p.
    std::vector<Range> forward_;
    std::vector<Range> backward_;
    std::vector<int> weightSum_;   // weight of cells 0..p-1
    std::vector<int> crossedSum_;  // crossed cells among 0..p-1
    std::vector<Range> filledShare_;
    std::vector<Range> crossedShare_;
    int stride_ = 0;
};

}  // namespace plometa::exact
