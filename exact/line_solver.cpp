// The complete line solver: a line's clues and cells in, the cells every
// fitting arrangement agrees on (or the starts each block can take) out.
#include "exact/line_solver.h"

#include <cassert>
#include <cstddef>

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

}  // namespace plometa::exact
