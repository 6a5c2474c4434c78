// The complete line solver for colour puzzles: a line's clues (each block
// with its length and colour) and, for each cell, the set of colours still
// possible for it (the background among them) in; each set narrowed to the
// colours that some arrangement fitting every cell gives that cell out, or
// "no arrangement".  Blocks keep the clues' order; two neighbouring blocks
// of the same colour have at least one background cell between them, blocks
// of different colours may touch.  Black and white is the one-colour case,
// and gives what LineSolver gives.
//
// A forward and a backward dynamic programme over (block, cell), as for
// black and white, in two forms: on bit sets, each block's possible ends a
// word (Solve), and on tables a cell at a time (SolveTables, the plain form
// to check it by).  Nothing is allocated per line.
#pragma once

#include <cstdint>

#include "exact/line_solver.h"
#include "model/model.h"

namespace plometa::exact {

// A cell's possible colours: bit 0 the background, bit c colour c (1..32).
using ColourSet = std::uint64_t;
constexpr ColourSet BackgroundBit = 1;
constexpr int MaxColours = 32;  // besides the background
// Blocks of different colours may touch: a line of MaxLines cells can hold
// as many blocks.
constexpr int MaxColourLineClues = MaxLines;

constexpr ColourSet ColourBit(int colour) { return ColourSet{1} << colour; }

class ColourLineSolver {
public:
    // lengths[k], colours[k] (k < clueCount): block k's length (>= 1) and
    // colour (1..MaxColours).  cells[0..length) in and out: each the set of
    // colours still possible (never empty on the way in); narrowed to the
    // colours that some arrangement fitting every cell's set gives it.
    // Returns false, with cells unchanged, when no arrangement fits.  Lines
    // up to MaxLines cells, up to MaxColourLineClues clues.
    //
    // Word-parallel, as LineSolver::SolveBits: each block's possible ends
    // are a bit set, found with shifts and one addition, so a line costs
    // O(clues × log length) word operations.
    bool Solve(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount, ColourSet* cells,
               int length);

    // The same by tables over (block, cell), a cell at a time: the plain
    // form, O(clues × free cells), to check Solve on lines too long to count
    // the arrangements of.
    bool SolveTables(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount,
                     ColourSet* cells, int length);

    // The starts that some fitting arrangement gives each block: starts[k *
    // length + s] is 1 when block k (from 0) can start at cell s (from 0),
    // else 0 (length × clueCount bytes); cells are read, not narrowed.  By
    // the tables, which keep where each block fits.
    // Returns false, with starts unchanged, when no arrangement fits.
    bool Starts(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount,
                const ColourSet* cells, int length, std::uint8_t* starts);

private:
    // The blocks' lengths, colours and bounds below from the clues; false
    // when they cannot fit in the line's length.
    bool Blocks(const std::uint8_t* lengths, const std::uint8_t* colours, int n, int L);
    template <class W>
    bool SolveWords(ColourSet* cells, int n, int L);

    // Blocks are numbered from 1, block 0 and block n + 1 standing for the
    // line's two ends; the tables number cells from 1, the words from 0.

    // Per block: its length, its colour, its colour's place among the
    // line's colours (its row of run_, its word of the word form), the
    // background cells it needs before it (1 after a block of its colour,
    // else 0), its earliest and latest end.  Blocks 0 and n + 1 have length 0.
    int len_[MaxColourLineClues + 2];
    ColourSet bit_[MaxColourLineClues + 2];
    int slot_[MaxColourLineClues + 2];
    int gap_[MaxColourLineClues + 2];
    int minEnd_[MaxColourLineClues + 2];
    int maxEnd_[MaxColourLineClues + 2];
    // The line's colours in the order its clues have them.
    int slots_ = 0;
    int slotColour_[MaxColours];

    // run_[i][p]: how many cells in a row ending at p can take the i-th
    // colour of the line.
    std::uint8_t run_[MaxColours][MaxLines + 2];
    // head_[k][p]: blocks 1..k fit in cells 1..p with the rest of them
    // background; kept for p in minEnd_[k]..maxEnd_[k], the only cells read.
    // tail_[k][p]: blocks k..n fit in cells p..length likewise; kept for p
    // from block k's earliest to its latest start.
    std::uint8_t head_[MaxColourLineClues + 2][MaxLines + 3];
    std::uint8_t tail_[MaxColourLineClues + 2][MaxLines + 3];
    // fitsBefore_[k][e] (fitsAfter_[k][e]): block k can lie on the cells
    // ending at e as far as its colour and the cells before (after) it go.
    std::uint8_t fitsBefore_[MaxColourLineClues + 2][MaxLines + 3];
    std::uint8_t fitsAfter_[MaxColourLineClues + 2][MaxLines + 3];
    std::uint8_t background_[MaxLines + 2];  // 1 where the cell can be background
    // The colours some fitting arrangement gives each cell.
    ColourSet found_[MaxLines + 2];
    ColourSet copy_[MaxLines];  // the cells Starts solves, its own being read only
};

}  // namespace plometa::exact
