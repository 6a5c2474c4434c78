// The complete line solver of the exact solver: the cells on which every
// arrangement of a line's clues that fits its decided cells agrees, or "no
// arrangement".  A forward and a backward dynamic programme over (clue, cell),
// O(clues × length) per line, on fixed tables: nothing is allocated per line.
#pragma once

#include <cstdint>

#include "model/model.h"

namespace plometa::exact {

// Cell states of the exact solver's grid, the model's values in a byte.
constexpr std::uint8_t CellUnknown = 0;
constexpr std::uint8_t CellFilled = 1;
constexpr std::uint8_t CellCrossed = 2;

constexpr int MaxLineClues = MaxSlots;

// A line's cells as two bit sets, cell p (from 0) at bit p % 64 of word p / 64.
struct LineBits {
    std::uint64_t filled[2] = {0, 0};
    std::uint64_t crossed[2] = {0, 0};

    bool operator==(const LineBits&) const = default;

    void Set(int p, std::uint8_t cell) {
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        if (cell == CellFilled) filled[p >> 6] |= bit;
        if (cell == CellCrossed) crossed[p >> 6] |= bit;
    }
    void Clear(int p) {
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        filled[p >> 6] &= ~bit;
        crossed[p >> 6] &= ~bit;
    }
    std::uint8_t Get(int p) const {
        const int bit = p & 63;
        if ((filled[p >> 6] >> bit) & 1u) return CellFilled;
        return (crossed[p >> 6] >> bit) & 1u ? CellCrossed : CellUnknown;
    }
};

class LineSolver {
public:
    // cells[0..length) in and out: Unknown cells are decided where every
    // fitting arrangement agrees; decided cells are left as they are.
    // clues[0..clueCount) are the block lengths (each at least 1).  Returns
    // false, with cells unchanged, when no arrangement fits.
    bool Solve(const std::uint8_t* clues, int clueCount, std::uint8_t* cells, int length);

    // The same on bit sets: `in` holds the line's cells, `out` receives them
    // with the agreed cells decided (untouched when no arrangement fits).
    // Word-parallel: each block's possible ends are a bit set, computed with
    // shifts and one addition, so a line costs O(clues × log length) word
    // operations instead of O(clues × length) steps.  The search's hot path.
    static bool SolveBits(const std::uint8_t* clues, int clueCount, int length, const LineBits& in,
                          LineBits& out);

    // The starts that some fitting arrangement gives each block: starts[k *
    // length + s] is 1 when block k (from 0) can start at cell s (from 0),
    // else 0 (length × clueCount bytes).  Returns false, with starts
    // unchanged, when no arrangement fits.
    bool Starts(const std::uint8_t* clues, int clueCount, const std::uint8_t* cells, int length,
                std::uint8_t* starts);

private:
    // The head and tail tables below for one line; false when no arrangement fits.
    bool Tables(const std::uint8_t* clues, int clueCount, const std::uint8_t* cells, int length);
    // Block k (from 1) of length len can end at cell e (from 1), by the
    // tables of the line (n clues, L cells).
    bool Fits(const std::uint8_t* cells, int n, int L, int k, int len, int e) const;

    // head_[k][p]: blocks 1..k fit in cells 1..p with the rest of them empty.
    // tail_[k][p]: blocks k..n fit in cells p..length likewise.
    std::uint8_t head_[MaxLineClues + 2][MaxLines + 3];
    std::uint8_t tail_[MaxLineClues + 2][MaxLines + 3];
    std::uint8_t free_[MaxLines + 3];  // non-crossed cells in a row ending at p
    int minEnd_[MaxLineClues + 2];     // per block: its earliest end
    int maxStart_[MaxLineClues + 2];   // per block: its latest start
    int fillCover_[MaxLines + 3];      // difference array of valid placements
};

}  // namespace plometa::exact
