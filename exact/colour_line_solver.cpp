// The complete colour line solver: a line's coloured clues and its cells'
// sets of possible colours in, each set narrowed to what some fitting
// arrangement gives the cell out.
#include "exact/colour_line_solver.h"

#include <cassert>

namespace plometa::exact {

namespace {

bool Background(const ColourSet* cells, int p) { return (cells[p - 1] & BackgroundBit) != 0; }

}  // namespace

// Inlined, with FitsAfter: they run for every candidate end of every block.
[[gnu::always_inline]] inline bool ColourLineSolver::FitsBefore(const ColourSet* cells, int k, int s) const {
    // Every read stays within the cells head_[k - 1] keeps: s lies between
    // block k's earliest and latest start.
    if (gap_[k] == 0) return head_[k - 1][s - 1] != 0;
    return Background(cells, s - 1) && head_[k - 1][s - 2] != 0;
}

[[gnu::always_inline]] inline bool ColourLineSolver::FitsAfter(const ColourSet* cells, int k, int e) const {
    if (gap_[k + 1] == 0) return tail_[k + 1][e + 1] != 0;
    return Background(cells, e + 1) && tail_[k + 1][e + 2] != 0;
}

bool ColourLineSolver::Solve(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount,
                             ColourSet* cells, int length) {
    assert(clueCount >= 0 && clueCount <= MaxLineClues && length >= 1 && length <= MaxLines);
    const int n = clueCount;
    const int L = length;

    // The blocks; their colours get rows of run_ in the order met.
    int slotOf[MaxColours + 1];
    for (int& slot : slotOf) slot = -1;
    ColourSet slotBit[MaxLineClues];
    int slots = 0;
    len_[0] = 0;
    len_[n + 1] = 0;
    gap_[1] = 0;
    gap_[n + 1] = 0;
    for (int k = 1; k <= n; ++k) {
        const int colour = colours[k - 1];
        assert(lengths[k - 1] >= 1 && colour >= 1 && colour <= MaxColours);
        len_[k] = lengths[k - 1];
        bit_[k] = ColourBit(colour);
        if (slotOf[colour] < 0) {
            slotBit[slots] = bit_[k];
            slotOf[colour] = slots++;
        }
        slot_[k] = slotOf[colour];
        if (k > 1) gap_[k] = colours[k - 2] == colour ? 1 : 0;
    }

    // The blocks packed to the left give each its earliest end, packed to the
    // right its latest; no table is read outside these bounds.
    minEnd_[0] = 0;
    for (int k = 1; k <= n + 1; ++k) minEnd_[k] = minEnd_[k - 1] + gap_[k] + len_[k];
    if (minEnd_[n + 1] > L) return false;
    maxEnd_[n + 1] = L;
    for (int k = n + 1; k >= 1; --k) maxEnd_[k - 1] = maxEnd_[k] - len_[k] - gap_[k];

    for (int i = 0; i < slots; ++i) {
        const ColourSet bit = slotBit[i];
        std::uint8_t* run = run_[i];
        run[0] = 0;
        for (int p = 1; p <= L; ++p) run[p] = (cells[p - 1] & bit) != 0 ? std::uint8_t(run[p - 1] + 1) : 0;
    }

    // Forward: head_[k][p] from head_[k][p - 1] (cell p background) or from
    // block k ending at p.
    head_[0][0] = 1;
    for (int p = 1; p <= maxEnd_[0]; ++p) head_[0][p] = head_[0][p - 1] && Background(cells, p);
    for (int k = 1; k <= n; ++k) {
        const int len = len_[k];
        std::uint8_t* head = head_[k];
        for (int p = minEnd_[k]; p <= maxEnd_[k]; ++p) {
            bool fits = p > minEnd_[k] && head[p - 1] && Background(cells, p);
            if (!fits) fits = FitsOn(k, p) && FitsBefore(cells, k, p - len + 1);
            head[p] = fits;
        }
    }
    if (!head_[n][L]) return false;

    // Backward: tail_[k][p] from tail_[k][p + 1] (cell p background) or from
    // block k starting at p.
    tail_[n + 1][L + 1] = 1;
    for (int p = L; p > minEnd_[n]; --p) tail_[n + 1][p] = tail_[n + 1][p + 1] && Background(cells, p);
    for (int k = n; k >= 1; --k) {
        const int len = len_[k];
        std::uint8_t* tail = tail_[k];
        const int latest = maxEnd_[k] - len + 1;
        for (int p = latest; p >= minEnd_[k] - len + 1; --p) {
            bool fits = p < latest && tail[p + 1] && Background(cells, p);
            if (!fits) fits = FitsOn(k, p + len - 1) && FitsAfter(cells, k, p + len - 1);
            tail[p] = fits;
        }
    }

    // Each block's colour on the cells of its placements that both halves
    // allow; the placements come in order of their ends, so each cell is
    // marked once per block.
    for (int p = 1; p <= L; ++p) found_[p] = 0;
    for (int k = 1; k <= n; ++k) {
        const int len = len_[k];
        int marked = 0;  // the last cell marked with block k's colour
        for (int e = minEnd_[k]; e <= maxEnd_[k]; ++e) {
            const int s = e - len + 1;
            if (!FitsOn(k, e) || !FitsBefore(cells, k, s) || !FitsAfter(cells, k, e)) continue;
            for (int p = s > marked ? s : marked + 1; p <= e; ++p) found_[p] |= bit_[k];
            marked = e;
        }
    }

    // The background where cell p lies between blocks k and k + 1 of some
    // arrangement: blocks 1..k fit before it and the rest after it.  Only
    // the k whose tables keep cells p - 1 and p + 1 can.
    int kLow = 0;   // the first k for which block k + 1 can start after p
    int kHigh = 0;  // the last k for which block k can end before p
    for (int p = 1; p <= L; ++p) {
        while (maxEnd_[kLow + 1] - len_[kLow + 1] + 1 < p + 1) ++kLow;
        while (kHigh < n && minEnd_[kHigh + 1] <= p - 1) ++kHigh;
        if (!Background(cells, p)) continue;
        for (int k = kLow; k <= kHigh; ++k) {
            if (head_[k][p - 1] && tail_[k + 1][p + 1]) {
                found_[p] |= BackgroundBit;
                break;
            }
        }
    }

    for (int p = 1; p <= L; ++p) {
        assert(found_[p] != 0 && (found_[p] & ~cells[p - 1]) == 0);
        cells[p - 1] = found_[p];
    }
    return true;
}

}  // namespace plometa::exact
