// The complete colour line solver: a line's coloured clues and its cells'
// sets of possible colours in, each set narrowed to what some fitting
// arrangement gives the cell out.
#include "exact/colour_line_solver.h"

#include <array>
#include <cassert>

namespace plometa::exact {

namespace {

// Where a block needs no background cell beside it, any cell will do.
constexpr auto Open = [] {
    std::array<std::uint8_t, MaxLines + 3> open{};
    for (std::uint8_t& cell : open) cell = 1;
    return open;
}();

}  // namespace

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

    for (int p = 1; p <= L; ++p) background_[p] = (cells[p - 1] & BackgroundBit) != 0;

    // Forward: head_[k][p] from head_[k][p - 1] (cell p background) or from
    // block k ending at p.  Branch-free: the loops are most of the cost.
    head_[0][0] = 1;
    for (int p = 1; p <= maxEnd_[0]; ++p) head_[0][p] = head_[0][p - 1] & background_[p];
    for (int k = 1; k <= n; ++k) {
        const int len = len_[k];
        const int gap = gap_[k];
        const std::uint8_t* run = run_[slot_[k]];
        const std::uint8_t* gapCell = gap != 0 ? background_ : Open.data();  // the cell before the block
        const std::uint8_t* before = head_[k - 1];
        std::uint8_t* head = head_[k];
        std::uint8_t* fitsBefore = fitsBefore_[k];
        head[minEnd_[k] - 1] = 0;
        for (int e = minEnd_[k]; e <= maxEnd_[k]; ++e) {
            const std::uint8_t fits = (run[e] >= len) & gapCell[e - len] & before[e - len - gap];
            fitsBefore[e] = fits;
            head[e] = (head[e - 1] & background_[e]) | fits;
        }
    }
    if (!head_[n][L]) return false;

    // Backward: tail_[k][p] from tail_[k][p + 1] (cell p background) or from
    // block k starting at p.
    tail_[n + 1][L + 1] = 1;
    for (int p = L; p > minEnd_[n]; --p) tail_[n + 1][p] = tail_[n + 1][p + 1] & background_[p];
    for (int k = n; k >= 1; --k) {
        const int len = len_[k];
        const int gap = gap_[k + 1];
        const std::uint8_t* run = run_[slot_[k]];
        const std::uint8_t* gapCell = gap != 0 ? background_ : Open.data();  // the cell after the block
        const std::uint8_t* after = tail_[k + 1];
        std::uint8_t* tail = tail_[k];
        std::uint8_t* fitsAfter = fitsAfter_[k];
        tail[maxEnd_[k] - len + 2] = 0;
        for (int e = maxEnd_[k]; e >= minEnd_[k]; --e) {
            const int s = e - len + 1;
            const std::uint8_t fits = (run[e] >= len) & gapCell[e + 1] & after[e + 1 + gap];
            fitsAfter[e] = fits;
            tail[s] = (tail[s + 1] & background_[s]) | fits;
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
            if (!(fitsBefore_[k][e] & fitsAfter_[k][e])) continue;
            const int s = e - len + 1;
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
        if (!background_[p]) continue;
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

bool ColourLineSolver::Starts(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount,
                              const ColourSet* cells, int length, std::uint8_t* starts) {
    for (int p = 0; p < length; ++p) copy_[p] = cells[p];
    if (!Solve(lengths, colours, clueCount, copy_, length)) return false;
    // A block ends at e in some arrangement exactly when it fits there with
    // both the blocks before it and the blocks after it.
    for (int k = 1; k <= clueCount; ++k) {
        std::uint8_t* can = starts + (k - 1) * length;
        for (int s = 0; s < length; ++s) can[s] = 0;
        for (int e = minEnd_[k]; e <= maxEnd_[k]; ++e)
            can[e - len_[k]] = fitsBefore_[k][e] & fitsAfter_[k][e];
    }
    return true;
}

}  // namespace plometa::exact
