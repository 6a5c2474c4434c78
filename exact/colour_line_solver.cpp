// The complete colour line solver: a line's coloured clues and its cells'
// sets of possible colours in, each set narrowed to what some fitting
// arrangement gives the cell out.
#include "exact/colour_line_solver.h"

#include <array>
#include <cassert>

#include "exact/line_words.h"

namespace plometa::exact {

namespace {

// Where a block needs no background cell beside it, any cell will do.
constexpr auto Open = [] {
    std::array<std::uint8_t, MaxLines + 3> open{};
    for (std::uint8_t& cell : open) cell = 1;
    return open;
}();

}  // namespace

bool ColourLineSolver::Blocks(const std::uint8_t* lengths, const std::uint8_t* colours, int n, int L) {
    assert(n >= 0 && n <= MaxColourLineClues && L >= 1 && L <= MaxLines);
    // The line's colours, in the order met, get rows of run_ and words of
    // the word form.
    int slotOf[MaxColours + 1];
    for (int& slot : slotOf) slot = -1;
    slots_ = 0;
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
            slotColour_[slots_] = colour;
            slotOf[colour] = slots_++;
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
    return true;
}

bool ColourLineSolver::SolveTables(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount,
                                   ColourSet* cells, int length) {
    const int n = clueCount;
    const int L = length;
    if (!Blocks(lengths, colours, n, L)) return false;

    for (int i = 0; i < slots_; ++i) {
        const ColourSet bit = ColourBit(slotColour_[i]);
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
    if (!SolveTables(lengths, colours, clueCount, copy_, length)) return false;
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

// The word-parallel form, the black-and-white one's (line_solver.cpp) with
// colours: a block's run of cells must all take its colour, and the
// background cell before it is asked for only after a block of its colour.
namespace {

using namespace words;

// The blocks of one direction, numbered from 1: their lengths, their
// colours' rows of `allowed`, and the background cells each needs before it.
struct Direction {
    int len[MaxColourLineClues + 2];
    int slot[MaxColourLineClues + 2];
    int gap[MaxColourLineClues + 2];
};

// The forward half (line_words.h) on a colour line: block k covers cells
// that can take its colour, after a background cell where the block before
// has its colour too.  allowed[i]: the cells that can take the i-th colour.
template <class W>
bool ColourHeads(const Direction& blocks, int n, int L, const W* allowed, W background, W* heads, W* ends) {
    return ForwardHalf(
        n, L, background,
        [&](int k) {
            return WordBlock<W>{blocks.len[k], allowed[blocks.slot[k]], blocks.gap[k] != 0};
        },
        heads, ends);
}

// The cells of cells[0..L) whose sets hold colour c (0 the background).
// Built, and read back in Mark, 64 bits at a time: a 128-bit shift by a
// variable costs several instructions.
template <class W>
W CellsWith(const ColourSet* cells, int L, int c) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    const int lowEnd = L < 64 ? L : 64;
    for (int p = 0; p < lowEnd; ++p) low |= ((cells[p] >> c) & 1) << p;
    for (int p = 64; p < L; ++p) high |= ((cells[p] >> c) & 1) << (p - 64);
    if constexpr (sizeof(W) > sizeof(std::uint64_t)) {
        return (W(high) << 64) | low;
    } else {
        return low;
    }
}

// Each cell of `set` gets `bit`.
template <class W>
void Mark(W set, ColourSet bit, ColourSet* cells) {
    for (auto low = static_cast<std::uint64_t>(set); low != 0; low &= low - 1)
        cells[__builtin_ctzll(low)] |= bit;
    if constexpr (sizeof(W) > sizeof(std::uint64_t)) {
        for (auto high = static_cast<std::uint64_t>(set >> 64); high != 0; high &= high - 1)
            cells[64 + __builtin_ctzll(high)] |= bit;
    }
}

}  // namespace

template <class W>
bool ColourLineSolver::SolveWords(ColourSet* cells, int n, int L) {
    W allowed[MaxColours];
    for (int i = 0; i < slots_; ++i) allowed[i] = CellsWith<W>(cells, L, slotColour_[i]);
    const W background = CellsWith<W>(cells, L, 0);
    Direction forward;
    Direction backward;
    for (int k = 1; k <= n; ++k) {
        forward.len[k] = len_[k];
        forward.slot[k] = slot_[k];
        forward.gap[k] = gap_[k];
        backward.len[k] = len_[n + 1 - k];
        backward.slot[k] = slot_[n + 1 - k];
        backward.gap[k] = gap_[n + 2 - k];
    }
    W heads[MaxColourLineClues + 1];
    W ends[MaxColourLineClues + 1];
    if (!ColourHeads(forward, n, L, allowed, background, heads, ends)) return false;
    const int cellShift = WidthOf<W> - L;
    W reversed[MaxColours];
    for (int i = 0; i < slots_; ++i) reversed[i] = Reverse(allowed[i]) >> cellShift;
    W suffixes[MaxColourLineClues + 1];  // of the reversed line: suffixes holding the last k blocks
    W unused[MaxColourLineClues + 1];
    if (!ColourHeads(backward, n, L, reversed, Reverse(background) >> cellShift, suffixes, unused))
        return false;
    // tails[k]: bit p when cells p..L-1 hold the last k blocks with their
    // other cells background.
    W tails[MaxColourLineClues + 1];
    for (int k = 0; k <= n; ++k) tails[k] = Reverse(suffixes[k]) >> (cellShift - 1);

    // A cell can be background between blocks k and k + 1; block k covers
    // the cells of its ends whose next cells hold the later blocks, past a
    // background cell where the next block has its colour.
    W canBackground = 0;
    for (int k = 0; k <= n; ++k) canBackground |= heads[k] & (tails[n - k] >> 1);
    W cover[MaxColours];
    for (int i = 0; i < slots_; ++i) cover[i] = 0;
    for (int k = 1; k <= n; ++k) {
        const W after = gap_[k + 1] != 0 ? (tails[n - k] >> 1) & background : tails[n - k];
        cover[slot_[k]] |= CoveredBy(ends[k] & after, len_[k]);
    }
    for (int p = 0; p < L; ++p) cells[p] = 0;
    Mark(canBackground & background, BackgroundBit, cells);
    for (int i = 0; i < slots_; ++i) Mark(cover[i], ColourBit(slotColour_[i]), cells);
    return true;
}

bool ColourLineSolver::Solve(const std::uint8_t* lengths, const std::uint8_t* colours, int clueCount,
                             ColourSet* cells, int length) {
    if (!Blocks(lengths, colours, clueCount, length)) return false;
    if (length < 63) return SolveWords<std::uint64_t>(cells, clueCount, length);
    return SolveWords<Word128>(cells, clueCount, length);
}

}  // namespace plometa::exact
