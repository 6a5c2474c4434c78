// The block-start search: for every block of the line the list of cells at
// which it could start, narrowed to the starts that some arrangement of the
// whole line uses (a probe of each start: can the other blocks still be
// arranged around it?), and the cells decided from the starts that survive.
//
// Lines are bit sets here (bit p for cell p), so that the candidates, the
// probes' answers and the deduction take a few operations per block.

#include "solver/block_start_search.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "model/window_system.h"

namespace plometa::search {
namespace {

// The cells below n (bits 0..n-1), for n = 0..127.
constexpr auto CellsBelow = [] {
    std::array<CellMask, 128> below{};
    for (int n = 1; n < 128; ++n) below[std::size_t(n)] = (below[std::size_t(n - 1)] << 1) | 1;
    return below;
}();

// Cells a..b, 0 <= a and b <= 126; none when a > b.
CellMask CellRange(int a, int b) {
    if (a > b) return 0;
    return CellsBelow[std::size_t(b + 1)] & ~CellsBelow[std::size_t(a)];
}

// The highest cell of a set, 0 when there is none.
int HighestCell(CellMask cells) {
    const auto high = static_cast<std::uint64_t>(cells >> 64);
    if (high != 0) return 127 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(cells);
    return low != 0 ? 63 - __builtin_clzll(low) : 0;
}

// The lowest cell of a set, which must not be empty.
int LowestCell(CellMask cells) {
    const auto low = static_cast<std::uint64_t>(cells);
    if (low != 0) return __builtin_ctzll(low);
    return 64 + __builtin_ctzll(static_cast<std::uint64_t>(cells >> 64));
}

// The number of cells of a set.
int CountCells(CellMask cells) {
    return __builtin_popcountll(static_cast<std::uint64_t>(cells)) +
           __builtin_popcountll(static_cast<std::uint64_t>(cells >> 64));
}

// Calls f(p) for every cell p of a set, lowest first.
template <typename F>
void ForEachCell(CellMask cells, F f) {
    while (cells != 0) {
        f(LowestCell(cells));
        cells &= cells - 1;
    }
}

// The starts s such that cells s..s + c - 1 all lie in the set.
CellMask Within(CellMask cells, int c) {
    CellMask starts = cells;
    for (int length = 1; length < c;) {  // starts holds the runs of `length` cells
        const int step = std::min(length, c - length);
        starts &= starts >> step;
        length += step;
    }
    return starts;
}

}  // namespace

Verdict EventPoint(const LineView& v) {
    Ui().ProcessEvents();
    return EndingAtEventPoint(v);
}

Verdict EndingAtEventPoint(const LineView& v) {
    if (Model.StopRequested == True) {
        StopEnding(v);
        return Verdict::Stopped;
    }
    if (Model.SkipRequested == True) {
        Model.SkipRequested = False;
        ResetWorkingSet(v.workingSet(), v.length);
        return Verdict::Skipped;
    }
    return Verdict::Success;
}

bool Deduce(const LineView& v, int n, const CellMask survivors[], const LineCells& cells) {
    const int L = v.length;
    const CellMask line = CellRange(1, L);

    // 1-2. Every block needs a surviving start.
    for (int k = 1; k <= n; ++k) {
        if (survivors[k] == 0) return false;
    }

    // 3-4. Crossed: what no surviving start reaches.  Filled: what a block
    // covers at every one of its surviving starts (from its last start to
    // the end of its first).
    // The cells that the starts of block k cover once or more (reach[k])
    // and, over all blocks, the cells covered twice or more (step 6): the
    // block's starts shifted by 0..c - 1 cells, counted to two.
    CellMask reach[MaxSlots + 1];
    CellMask reached = 0;
    CellMask twice = 0;
    CellMask filled = 0;
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        CellMask once = 0;
        CellMask shifted = survivors[k];
        for (int d = 0; d < ck; ++d, shifted <<= 1) {
            twice |= once & shifted;
            once |= shifted;
        }
        twice |= reached & once;
        reach[k] = once;
        reached |= once;
        filled |= CellRange(HighestCell(survivors[k]), LowestCell(survivors[k]) + ck - 1);
    }
    const CellMask crossed = line & ~reached;
    // 5. Only the cells that change are written: the survivors form whole
    // arrangements, so no decided cell is decided the other way.
    ForEachCell(crossed & ~cells.crossed, [&](int p) { v.set(p, Crossed); });
    ForEachCell(filled & ~cells.filled, [&](int p) { v.set(p, Filled); });

    // 6. The cells covered by two surviving starts or more (`twice`: the
    // second slot of their cover lengths taken); the shortest covering
    // length is read from the blocks' reach where the wall rule needs it.

    // 7. The wall rule: a filled cell covered by two starts or more belongs
    // to a block at least as long as the shortest of them, and that block
    // cannot pass the nearest crossed cell on either side.
    const CellMask lineFilled = cells.filled | filled;
    const CellMask lineCrossed = cells.crossed | crossed;
    assert(!(lineFilled & lineCrossed));
    CellMask mark = 0;
    CellMask scan = lineFilled & twice;
    while (scan != 0) {
        const int p = LowestCell(scan);
        const int e = LowestCell(~lineFilled & ~CellRange(0, p)) - 1;  // the end of p's run
        const int wallLeft = HighestCell(lineCrossed & CellRange(0, p - 1));
        const CellMask right = lineCrossed & ~CellRange(0, e);
        const int wallRight = right == 0 ? L + 1 : LowestCell(right);
        int mu = L + 1;
        for (int k = 1; k <= n; ++k) {
            if ((reach[k] >> p & 1) != 0 && v.clue(k) < mu) mu = v.clue(k);
        }
        mark |= CellRange(p, std::min(wallLeft + mu, L)) | CellRange(std::max(wallRight - mu, 1), p);
        scan &= ~CellRange(0, e);  // the scan goes on after the run
    }
    ForEachCell(mark & ~lineFilled, [&](int p) { v.set(p, Filled); });
    return true;
}

int CandidateSets(const LineView& v, int n, CellMask starts[], LineCells& cells) {
    const int L = v.length;
    CellMask filled = 0;
    CellMask open = 0;  // not crossed
    CellMask bit = 1;   // cell p's bit, for p = 0, 1, ...
    v.ForEachCell([&](int, i16 cell, i16) {
        bit <<= 1;
        if (cell == Filled) filled |= bit;
        if (cell != Crossed) open |= bit;
    });
    cells = {filled, CellRange(1, L) & ~open};
    const int firstFilled = filled == 0 ? L : LowestCell(filled);
    const int lastFilled = HighestCell(filled);
    // A start s holds a block of c cells when cells s..s + c - 1 are open
    // and neither the cell before nor the cell after is filled.
    const CellMask clearBefore = ~(filled << 1);
    int total = 0;
    for (int k = 1; k <= n; ++k) total += v.clue(k) + 1;
    int before = 0;  // sum of (ci + 1) over the blocks before k
    int missing = 0;
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        const int leftmost = 1 + before;
        const int rightEnd = L - (total - before - (ck + 1));
        const int rightmost = rightEnd - ck + 1;
        CellMask at = Within(open, ck) & clearBefore & ~(filled >> ck) & CellRange(leftmost, rightmost);
        // The first block leaves no filled cell before it, the last none
        // after the cell that follows it.
        if (k == 1) at &= CellRange(1, firstFilled);
        if (k == n) at &= ~CellRange(0, lastFilled - ck - 1);
        starts[k] = at;
        if (at == 0 && missing == 0) missing = k;
        before += ck + 1;
    }
    return missing;
}

void SetProgress(Label label, int a, int b) {
    char text[32];
    char* p = std::to_chars(text, text + 8, a).ptr;
    constexpr std::string_view of = " из ";
    p = std::copy(of.begin(), of.end(), p);
    p = std::to_chars(p, text + sizeof text, b).ptr;
    Ui().SetCaption(label, std::string_view(text, static_cast<std::size_t>(p - text)));
}

namespace {

// Which starts of which blocks some whole arrangement of the line uses.
//
// This is the probes' answer.  A probe of block i at start s succeeds exactly
// when the other blocks can be arranged around it: each at one of its
// candidates, in order, a cell apart, clear of the probed block's window, and
// every filled cell outside the window covered.  The greedy arrangement that
// succeeds is such an arrangement; one that finds no place for a block shows
// that none exists (it places every block as far left as any arrangement
// can), and the narrowing before it drops only starts that no arrangement
// uses.  The repair search decides the rest exactly, which takes an argument:
//   - It keeps the blocks in order, a cell apart, each at a listed start:
//     every move takes a block to the right (block k lies left of the
//     uncovered run that it is moved onto or past, and a later block moves
//     to its next start) within room left by the block after it, and the
//     blocks before the moved one are placed again greedily, which puts
//     them no further right than they stood.  So an arrangement it accepts
//     (nothing uncovered, no block on a crossed cell) is a true one.
//   - While some arrangement Y stands at or right of the current one X,
//     block by block, a move keeps one such Y.  The rightmost uncovered
//     filled cell u is covered in Y by block k (then block k covers the
//     whole run, which fits it) or by an earlier block (then block k stands
//     right of u + 1), since the later blocks stand right of u in X.  Either
//     way Y's block k starts at u - length + 1 or later, so the first start
//     the search moves it to is not right of Y's; a move past the run, made
//     only when block k cannot cover the run in any such Y, leaves block k
//     where Y's can be shifted to (the cells between u and the next block
//     hold no filled cell); and when block k has no room, the block after
//     it stands right of X's in Y, and so on, which is what the search
//     advances.  Each of its failures (a run too long for the first block,
//     the first block having to leave a filled cell behind it, no later
//     block that can move) therefore shows that no arrangement exists.
//   - It ends: each move takes a block to the right and only blocks before
//     it back, so the blocks' starts, read from the last block, grow in
//     lexicographic order (on a few long lines only after millions of steps).
// The single-block shortcuts are never reached: the first block's
// candidates have no filled cell before them, the last block's none after,
// so after the parts' narrowing a part with one block has nothing
// uncovered.  (ArrangementFound, which the repair searches set, is left as
// it stands: nothing reads it.)
//
// All probes are thus answered by two sweeps: fitsBefore_[k] holds the cells
// q such that blocks 1..k can stand in cells 1..q - 2 (cell q - 1 free, block
// k + 1 may start at q) covering every filled cell there, and fitsAfter_[k]
// the cells b such that blocks k..n can stand in cells b..L covering every
// filled cell there.  A start s of block i is used exactly when s is in
// fitsBefore_[i - 1] and s + c(i) + 1 in fitsAfter_[i + 1].  Both are bit
// sets over the cells, worked out block by block with shifts.
class Arrangements {
public:
    void Build(const LineView& v, int n, const CellMask starts[], CellMask filled) {
        const int L = v.length;
        const CellMask all = CellRange(1, L + 2);
        for (int k = 1; k <= n; ++k) clue_[k] = v.clue(k);
        // Blocks 1..k in cells 1..q - 2: either block k ends at q - 2, or
        // they stand in cells 1..q - 3 and cell q - 2 is not filled.
        const int firstFilled = filled == 0 ? L + 1 : LowestCell(filled);
        fitsBefore_[0] = CellRange(1, firstFilled + 1);
        const CellMask passBefore = ~(filled << 2) & all;
        for (int k = 1; k < n; ++k) {
            const CellMask ends = (starts[k] & fitsBefore_[k - 1]) << (clue_[k] + 1) & all;
            fitsBefore_[k] = SpreadUp(ends, passBefore);
        }
        // Blocks k..n in cells b..L: either block k starts at b, or they
        // stand in cells b + 1..L and cell b is not filled.
        const int lastFilled = HighestCell(filled);
        fitsAfter_[n + 1] = CellRange(lastFilled + 1, L + 2);
        // The cells not filled, and the runs of 2, 4, 8, ... of them, the
        // same for every block; none left ends the doubling early.
        rounds_ = 0;
        CellMask pass = ~filled & all;
        for (int step = 1; step < L + 2 && pass != 0; step <<= 1) {
            passAfter_[rounds_++] = pass;
            pass &= pass >> step;
        }
        for (int k = n; k > 1; --k) {
            const CellMask begins = starts[k] & fitsAfter_[k + 1] >> (clue_[k] + 1);
            fitsAfter_[k] = SpreadDown(begins);
        }
    }

    // The starts among block i's candidates that some arrangement uses.
    CellMask Used(int i, CellMask starts) const {
        return starts & fitsBefore_[i - 1] & fitsAfter_[i + 1] >> (clue_[i] + 1);
    }

private:
    // The cells reached from a seed by steps up through cells of pass:
    // x(q) = seed(q) or (pass(q) and x(q - 1)).  That is the carry of an
    // addition whose digits generate a carry at the seeds and pass one on
    // at the other cells of pass: a = seed | pass, b = seed (a and b is the
    // seed, a xor b the rest of pass), and the carry into cell q + 1, read
    // from the sum as sum ^ a ^ b, is x(q).
    static CellMask SpreadUp(CellMask seed, CellMask pass) {
        const CellMask a = seed | pass;
        return ((a + seed) ^ a ^ seed) >> 1;
    }
    // The same downwards through the cells not filled, x(b) = seed(b) or
    // (not filled(b) and x(b + 1)), by doubling the step up to the line's
    // length: after the steps 1, 2, ..., 2^j a seed has reached the cells
    // below it by up to 2^(j + 1) - 1 cells not filled.
    CellMask SpreadDown(CellMask seed) const {
        // Written out, so that every shift is by a constant.
        if (rounds_ > 0) seed |= passAfter_[0] & seed >> 1;
        if (rounds_ > 1) seed |= passAfter_[1] & seed >> 2;
        if (rounds_ > 2) seed |= passAfter_[2] & seed >> 4;
        if (rounds_ > 3) seed |= passAfter_[3] & seed >> 8;
        if (rounds_ > 4) seed |= passAfter_[4] & seed >> 16;
        if (rounds_ > 5) seed |= passAfter_[5] & seed >> 32;
        if (rounds_ > 6) seed |= passAfter_[6] & seed >> 64;
        return seed;
    }

    CellMask passAfter_[7] = {};  // passAfter_[j]: cells b with b..b + 2^j - 1 not filled
    int rounds_ = 0;
    int clue_[MaxSlots + 2] = {};
    CellMask fitsBefore_[MaxSlots + 2] = {};
    CellMask fitsAfter_[MaxSlots + 2] = {};
};

}  // namespace
}  // namespace plometa::search

namespace plometa {

LineResult BlockStartSearch(const LineView& v) {
    using namespace search;
    const int n = v.clueCount();

    // 1-2. Candidate starts of every block within its window.  The search
    // works on them as sets; the working set's lists stay empty.
    CellMask starts[MaxSlots + 1];
    LineCells cells;
    if (CandidateSets(v, n, starts, cells) != 0) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }

    // 3. Every probe's answer at once: a start survives exactly when a whole
    // arrangement of the line holds the block there.
    static Arrangements arrangements;  // fixed storage, rebuilt for every line
    arrangements.Build(v, n, starts, cells.filled);
    CellMask survivors[MaxSlots + 1];
    for (int i = 1; i <= n; ++i) survivors[i] = arrangements.Used(i, starts[i]);

    // The line's one event point, where the first probe would have its own,
    // with the captions as they stand there; a line now takes microseconds.
    // The captions then end as after the last probe.
    SetProgress(Label::Label21, 1, n);
    SetProgress(Label::Label22, 1, CountCells(starts[1]));
    Ui().ProcessEvents();
    if (Model.StopRequested == True || Model.SkipRequested == True) {
        return EndingAtEventPoint(v) == Verdict::Stopped ? LineResult::Stopped : LineResult::Skipped;
    }
    SetProgress(Label::Label21, n, n);
    const int lastCount = CountCells(starts[n]);
    SetProgress(Label::Label22, lastCount, lastCount);

    // 7. Decide from the surviving starts.
    if (!Deduce(v, n, survivors, cells)) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }
    return LineResult::Finished;
}

}  // namespace plometa
