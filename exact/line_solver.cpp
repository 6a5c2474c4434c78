// The complete line solver: a line's clues and cells in, the cells every
// fitting arrangement agrees on (or the starts each block can take) out.
#include "exact/line_solver.h"

#include <cassert>
#include <cstddef>

#include "exact/line_words.h"

namespace plometa::exact {

// Inlined: it runs for every candidate end of every block.
[[gnu::always_inline]] inline bool LineSolver::Fits(const std::uint8_t* cells, int n, int L, int k, int len,
                                                    int e) const {
    const int s = e - len + 1;
    if (free_[e] < len) return false;
    if (!(s == 1 ? k == 1 : cells[s - 2] != CellFilled && head_[k - 1][s - 2])) return false;
    return e == L ? k == n : cells[e] != CellFilled && tail_[k + 1][e + 2];
}

// Inlined into Solve, whose cost it is mostly.
[[gnu::always_inline]] inline bool LineSolver::Tables(const std::uint8_t* clues, int clueCount,
                                                      const std::uint8_t* cells, int length) {
    assert(clueCount >= 0 && clueCount <= MaxLineClues && length >= 1 && length <= MaxLines);
    const int n = clueCount;
    const int L = length;
    // Cells are addressed from 1 below, as in the rest of the engine.
    auto filled = [cells](int p) { return cells[p - 1] == CellFilled; };

    free_[0] = 0;
    for (int p = 1; p <= L; ++p) free_[p] = cells[p - 1] == CellCrossed ? 0 : std::uint8_t(free_[p - 1] + 1);

    // Block k may end at cell e (start at s) as far as the cells before it (after
    // it) go: they hold the other blocks, with an empty cell between.
    auto fitsBefore = [&](int k, int s) { return s == 1 ? k == 1 : !filled(s - 1) && head_[k - 1][s - 2]; };
    auto fitsAfter = [&](int k, int e) { return e == L ? k == n : !filled(e + 1) && tail_[k + 1][e + 2]; };

    // The blocks packed to the left and to the right: block k ends at
    // minEnd_[k] at the earliest and starts at maxStart_[k] at the latest, so
    // the loops below need not look further.
    minEnd_[0] = 0;
    for (int k = 1; k <= n; ++k) minEnd_[k] = minEnd_[k - 1] + clues[k - 1] + (k > 1 ? 1 : 0);
    if (minEnd_[n] > L) return false;
    maxStart_[n + 1] = L + 1;
    for (int k = n; k >= 1; --k) maxStart_[k] = maxStart_[k + 1] - clues[k - 1] - (k < n ? 1 : 0);

    head_[0][0] = 1;
    for (int p = 1; p <= L; ++p) head_[0][p] = head_[0][p - 1] && !filled(p);
    for (int k = 1; k <= n; ++k) {
        const int len = clues[k - 1];
        for (int p = 0; p < minEnd_[k]; ++p) head_[k][p] = 0;
        for (int p = minEnd_[k]; p <= L; ++p) {
            bool fits = head_[k][p - 1] && !filled(p);
            if (!fits && free_[p] >= len) fits = fitsBefore(k, p - len + 1);
            head_[k][p] = fits;
        }
    }
    if (!head_[n][L]) return false;

    tail_[n + 1][L + 1] = 1;
    for (int p = L; p >= 1; --p) tail_[n + 1][p] = tail_[n + 1][p + 1] && !filled(p);
    for (int k = n; k >= 1; --k) {
        const int len = clues[k - 1];
        for (int p = L + 1; p > maxStart_[k]; --p) tail_[k][p] = 0;
        for (int p = maxStart_[k]; p >= 1; --p) {
            bool fits = tail_[k][p + 1] && !filled(p);
            if (!fits && p + len - 1 <= L && free_[p + len - 1] >= len) fits = fitsAfter(k, p + len - 1);
            tail_[k][p] = fits;
        }
    }
    return true;
}

bool LineSolver::Solve(const std::uint8_t* clues, int clueCount, std::uint8_t* cells, int length) {
    if (!Tables(clues, clueCount, cells, length)) return false;
    const int n = clueCount;
    const int L = length;
    for (int p = 1; p <= L + 1; ++p) fillCover_[p] = 0;
    for (int k = 1; k <= n; ++k) {
        const int len = clues[k - 1];
        for (int e = minEnd_[k], last = maxStart_[k] + len - 1; e <= last; ++e) {
            if (Fits(cells, n, L, k, len, e)) {
                ++fillCover_[e - len + 1];
                --fillCover_[e + 1];
            }
        }
    }
    int cover = 0;
    int kLow = 0;   // cell p lies after block kLow's latest start ...
    int kHigh = 0;  // ... and after block kHigh's earliest end
    for (int p = 1; p <= L; ++p) {
        cover += fillCover_[p];
        while (kLow < n && maxStart_[kLow + 1] < p + 1) ++kLow;
        while (kHigh < n && minEnd_[kHigh + 1] <= p - 1) ++kHigh;
        if (cells[p - 1] != CellUnknown) continue;
        // An empty cell p lies between blocks k and k + 1 for some k.
        bool canEmpty = false;
        for (int k = kLow; k <= kHigh && !canEmpty; ++k) canEmpty = head_[k][p - 1] && tail_[k + 1][p + 1];
        if (cover == 0) {
            cells[p - 1] = CellCrossed;
        } else if (!canEmpty) {
            cells[p - 1] = CellFilled;
        }
    }
    return true;
}

bool LineSolver::Starts(const std::uint8_t* clues, int clueCount, const std::uint8_t* cells, int length,
                        std::uint8_t* starts) {
    if (!Tables(clues, clueCount, cells, length)) return false;
    for (int k = 1; k <= clueCount; ++k) {
        const int len = clues[k - 1];
        std::uint8_t* row = starts + std::size_t(k - 1) * std::size_t(length);
        for (int s = 0; s < length; ++s) row[s] = 0;
        for (int e = minEnd_[k], last = maxStart_[k] + len - 1; e <= last; ++e)
            row[e - len] = Fits(cells, clueCount, length, k, len, e);
    }
    return true;
}

// The word-parallel solver.  A line of L cells has L + 1 prefixes (the
// first p cells, p = 0..L); a set of prefixes, or of cells, is a word with
// bit p for prefix p (cell p).  For each block k the forward half finds
// every prefix that can end exactly with block k (its cells free of crosses,
// an empty cell or the line's start before it, the blocks before it fitting
// in front), and then every prefix that holds blocks 1..k with its other
// cells empty: the first set extended over cells that are not filled.  That
// extension is a carry: adding the seeds to the run of allowed prefixes
// flips the run from each lowest seed up, in one addition.  The backward
// half is the forward half on the reversed line.  A block's possible
// placements are the prefix ends where both halves meet, and a cell can be
// empty where a prefix holding blocks 1..k before it meets a suffix holding
// the rest after it.
namespace {

using namespace words;

// The forward half on a black-and-white line: block k covers no crossed
// cell, and after the first an empty cell comes before it.
template <class W>
bool Heads(const std::uint8_t* clues, int n, int L, W filled, W crossed, W* heads, W* ends) {
    const W notCrossed = ~crossed & Low<W>(L);
    return ForwardHalf(
        n, L, ~filled & Low<W>(L),
        [&](int k) {
            return WordBlock<W>{clues[k - 1], notCrossed, k > 1};
        },
        heads, ends);
}

template <class W>
bool SolveWords(const std::uint8_t* clues, int n, int L, W filled, W crossed, W& outFilled, W& outCrossed) {
    W heads[MaxLineClues + 1];
    W ends[MaxLineClues + 1];
    if (!Heads(clues, n, L, filled, crossed, heads, ends)) return false;
    std::uint8_t reversed[MaxLineClues];
    for (int k = 0; k < n; ++k) reversed[k] = clues[n - 1 - k];
    W suffixes[MaxLineClues + 1];  // of the reversed line: suffixes holding the last k blocks
    W unused[MaxLineClues + 1];
    const int cellShift = WidthOf<W> - L;
    if (!Heads(reversed, n, L, Reverse(filled) >> cellShift, Reverse(crossed) >> cellShift, suffixes, unused))
        return false;
    // tails[k]: bit p when cells p..L-1 hold the last k blocks with their
    // other cells empty (suffix L - p of the reversed line).
    W tails[MaxLineClues + 1];
    for (int k = 0; k <= n; ++k) tails[k] = Reverse(suffixes[k]) >> (cellShift - 1);
    const W notFilled = ~filled & Low<W>(L);
    W cover = 0;
    W canEmpty = 0;
    for (int k = 0; k <= n; ++k) canEmpty |= heads[k] & (tails[n - k] >> 1);
    canEmpty &= notFilled;
    for (int k = 1; k <= n; ++k) {
        // Block k ends prefix p: the cells after it hold the later blocks,
        // past an empty cell, or it is the last block and p the whole line.
        W after = (tails[n - k] >> 1) & notFilled;
        if (k == n) after |= W{1} << L;
        cover |= CoveredBy(ends[k] & after, clues[k - 1]);
    }
    const W unknown = ~(filled | crossed) & Low<W>(L);
    outFilled = filled | (unknown & ~canEmpty);
    outCrossed = crossed | (unknown & ~cover);
    return true;
}

}  // namespace

bool LineSolver::SolveBits(const std::uint8_t* clues, int clueCount, int length, const LineBits& in,
                           LineBits& out) {
    assert(clueCount >= 0 && clueCount <= MaxLineClues && length >= 1 && length <= MaxLines);
    if (length < 63) {
        std::uint64_t filled = 0;
        std::uint64_t crossed = 0;
        if (!SolveWords<std::uint64_t>(clues, clueCount, length, in.filled[0], in.crossed[0], filled,
                                       crossed))
            return false;
        out = LineBits{{filled, 0}, {crossed, 0}};
        return true;
    }
    Word128 filled = 0;
    Word128 crossed = 0;
    if (!SolveWords<Word128>(clues, clueCount, length, (Word128(in.filled[1]) << 64) | in.filled[0],
                             (Word128(in.crossed[1]) << 64) | in.crossed[0], filled, crossed))
        return false;
    out = LineBits{{static_cast<std::uint64_t>(filled), static_cast<std::uint64_t>(filled >> 64)},
                   {static_cast<std::uint64_t>(crossed), static_cast<std::uint64_t>(crossed >> 64)}};
    return true;
}

}  // namespace plometa::exact
