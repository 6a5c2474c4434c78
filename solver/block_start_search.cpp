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

// The cells that blocks of c cells starting at the given starts cover.
CellMask Spread(CellMask starts, int c) {
    CellMask covered = starts;
    for (int reach = 1; reach < c;) {
        const int step = std::min(reach, c - reach);
        covered |= covered << step;
        reach += step;
    }
    return covered;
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
    CellMask reach[MaxSlots + 1];  // the cells the starts of block k cover
    CellMask reached = 0;
    CellMask filled = 0;
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        reach[k] = Spread(survivors[k], ck);
        reached |= reach[k];
        filled |= CellRange(HighestCell(survivors[k]), LowestCell(survivors[k]) + ck - 1);
    }
    const CellMask crossed = line & ~reached;
    // 5. (Only the cells that change: no surviving start reaches a filled
    // cell's opposite, since the survivors form whole arrangements.)
    ForEachCell(crossed & ~cells.crossed, [&](int p) { v.set(p, Crossed); });
    ForEachCell(filled & ~cells.filled, [&](int p) { v.set(p, Filled); });

    // 6. The cells covered by two surviving starts or more (the second slot
    // of their cover lengths taken); the shortest covering length is read
    // from the blocks' reach where the wall rule needs it.
    CellMask once = 0;
    CellMask twice = 0;
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        ForEachCell(survivors[k], [&](int t) {
            const CellMask cells = CellRange(t, t + ck - 1);
            twice |= once & cells;
            once |= cells;
        });
    }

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

int CandidateSets(const LineView& v, CellMask starts[], LineCells& cells) {
    const int L = v.length;
    const int n = v.clueCount();
    CellMask filled = 0;
    CellMask open = 0;  // not crossed
    for (int p = 1; p <= L; ++p) {
        const i16 cell = v.cell(p);
        if (cell == Filled) filled |= CellMask{1} << p;
        if (cell != Crossed) open |= CellMask{1} << p;
    }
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
        CellMask fits = open;
        for (int d = 1; d < ck; ++d) fits &= open >> d;
        CellMask at = fits & clearBefore & ~(filled >> ck) & CellRange(leftmost, rightmost);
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

int CollectCandidates(const LineView& v, int counts[]) {
    StartWorkingSet& ws = v.workingSet();
    const int n = v.clueCount();
    CellList& copy = v.lineCopy();
    for (int p = 1; p <= v.length; ++p) copy(p) = v.cell(p);
    CellMask starts[MaxSlots + 1];
    LineCells cells;
    const int missing = CandidateSets(v, starts, cells);
    for (int k = 1; k <= n; ++k) {
        int found = 0;
        ForEachCell(starts[k], [&](int s) { ws.Starts(k, ++found) = static_cast<i16>(s); });
        counts[k] = found;
    }
    if (missing != 0) return missing;
    for (int k = 1; k <= n; ++k) {
        for (int idx = 1; idx <= counts[k]; ++idx) ws.StartsKept(k, idx) = ws.Starts(k, idx);
    }
    return 0;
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

// The probes' first try, the greedy arrangement of the other blocks, for
// any start of a line.  The other blocks' narrowed lists are ranges of their
// candidates (a block before the probed one keeps the starts up to a bound,
// a block after it those from a bound on, and the first and the last other
// block are bounded by the filled cells outside the window), and the greedy
// arrangement takes in each range the first start at or after the end of the
// block before it plus one cell: with the candidates as bit sets, a probe's
// greedy arrangement costs one look-up per block.  Only the arrangement flag
// asks for it (SettleArrangementFlag).
class GreedyTables {
public:
    void Build(const LineView& v, int n, const CellMask starts[], CellMask filled) {
        L_ = v.length;
        n_ = n;
        filled_ = filled;
        for (int k = 1; k <= n; ++k) {
            clue_[k] = v.clue(k);
            starts_[k] = starts[k];
        }
        BuildChains();
    }

    enum class Answer { Success, Fail, Undecided };

    // The probe of block i at start s as far as its greedy arrangement goes:
    // a block without a start fails, nothing uncovered succeeds.
    Answer Probe(int i, int s) {
        const int lo = s == 1 ? 1 : s - 1;
        const int hi = s + clue_[i] - 1 == L_ ? L_ : s + clue_[i];
        const CellMask probeFilled = filled_ & ~CellRange(lo, hi);  // the window is crossed
        auto filledIn = [&](int a, int b) { return (probeFilled & CellRange(a, b)) != 0; };
        const int f1 = probeFilled == 0 ? 0 : LowestCell(probeFilled);
        const int f2 = HighestCell(probeFilled);
        if (i > 1 && i < n_ && f1 != 0 && f2 == HighestCell(filled_)) return Between(i, lo, hi, f1);

        const int firstOther = i == 1 ? 2 : 1;
        const int lastOther = i == n_ ? n_ - 1 : n_;
        bool uncovered = false;
        int from = 1;  // the greedy search's first cell for the next block
        int p = 1;     // the first cell after the blocks placed so far
        for (int k = 1; k <= n_; ++k) {
            if (k == i) continue;
            const int ck = clue_[k];
            int lower = from;
            int upper = L_;
            if (k < i) {
                upper = lo - ck;
            } else if (lower < hi + 1) {
                lower = hi + 1;
            }
            if (f1 != 0) {
                if (k == firstOther && upper > f1) upper = f1;
                if (k == lastOther && lower < f2 - ck) lower = f2 - ck;
            }
            if (lower > L_) return Answer::Fail;
            const int start = FirstFrom(k, lower);
            if (start == 0 || start > upper) return Answer::Fail;
            if (filledIn(p, start - 1)) uncovered = true;
            p = start + ck;
            from = start + ck + 1;
        }
        if (uncovered || filledIn(p, L_)) return Answer::Undecided;
        return Answer::Success;
    }

    // A probe of a block between others whose greedy arrangement left a
    // filled cell uncovered: the set-up of its two parts, and whether either
    // part still has a filled cell uncovered (then its repair search runs).
    // The narrowing by the filled cells outside the window changes no list
    // here: the first block's candidates never start after the line's first
    // filled cell, nor the last block's end before the cell ahead of its
    // last one.
    struct SplitAnswer {
        Answer answer;
        bool leftUncovered;
        bool rightUncovered;
    };
    SplitAnswer Split(int i, int s) {
        const int lo = s - 1;         // a block after the first starts at cell 3 or later
        const int hi = s + clue_[i];  // and one before the last ends before cell L
        const int K = i - 1;          // the last left block
        const int lenK = clue_[K];
        // Left part, cells 1..lo: the last left block must reach its last
        // filled cell; placed greedily again when it falls short.
        int leftOutcome = leftOutcome_[K];
        const int lastFilled = HighestCell(filled_ & CellRange(0, lo - 1));
        if (lastFilled != 0 && leftEnd_[K] < lastFilled) {
            const int from = K == 1 ? 1 : leftEnd_[K - 1] + 2;
            const int lower = from > lastFilled - lenK + 1 ? from : lastFilled - lenK + 1;
            const int t = lower > L_ ? 0 : FirstFrom(K, lower);
            if (t == 0 || t > lo - lenK) return {Answer::Fail, false, false};
            leftOutcome = K == 1 ? Covered : leftOutcome_[K - 1];
            if (FilledAmong(K == 1 ? 1 : leftEnd_[K - 1] + 1, t - 1)) leftOutcome = Uncovered;
        }
        // Right part, cells hi..L: its first block must not start after its
        // first filled cell.
        const CellMask rightFilled = filled_ & ~CellRange(0, hi);
        if (rightFilled != 0 && FirstFrom(i + 1, hi + 1) > LowestCell(rightFilled)) {
            return {Answer::Fail, false, false};
        }
        const bool leftUncovered = leftOutcome != Covered;
        const bool rightUncovered = RightOutcome(i + 1, hi + 1) != Covered;
        return {leftUncovered || rightUncovered ? Answer::Undecided : Answer::Success, leftUncovered,
                rightUncovered};
    }

private:
    // Outcomes of a greedy arrangement, worst last.
    static constexpr i16 Covered = 0;
    static constexpr i16 Uncovered = 1;
    static constexpr i16 NoStart = 2;

    static Answer AnswerOf(int outcome) {
        return outcome == NoStart ? Answer::Fail : outcome == Uncovered ? Answer::Undecided : Answer::Success;
    }
    bool FilledAmong(int a, int b) const { return (filled_ & CellRange(a, b)) != 0; }

    // The first candidate of block k at or after cell p (p <= L + 1), 0 if none.
    int FirstFrom(int k, int p) const {
        const CellMask from = starts_[k] & ~CellRange(0, p - 1);
        return from == 0 ? 0 : LowestCell(from);
    }

    // The greedy arrangement does not depend on the probe on either side of
    // the window: blocks 1..k from cell 1 on (leftEnd_, leftOutcome_), and
    // blocks k..n from any cell on (RightOutcome).
    void BuildChains() {
        leftOutcome_[0] = Covered;
        leftEnd_[0] = 0;
        for (int k = 1; k <= n_; ++k) {
            const int from = k == 1 ? 1 : leftEnd_[k - 1] + 2;
            const int t = leftOutcome_[k - 1] == NoStart || from > L_ ? 0 : FirstFrom(k, from);
            if (t == 0) {
                leftOutcome_[k] = NoStart;
                leftEnd_[k] = static_cast<i16>(L_ + 1);
                continue;
            }
            leftEnd_[k] = static_cast<i16>(t + clue_[k] - 1);
            const bool gap = FilledAmong(leftEnd_[k - 1] + 1, t - 1);
            leftOutcome_[k] = std::max<i16>(leftOutcome_[k - 1], gap ? Uncovered : Covered);
        }
        ++stamp_;  // the right chains of the line before are out of date
    }

    // The greedy arrangement of blocks k..n from cell pos on, the last block
    // bounded by the line's last filled cell; worked out when first asked
    // for and kept for the rest of the line.
    int RightOutcome(int k, int pos) {
        if (rightStamp_[k][pos] == stamp_) return rightOutcome_[k][pos];
        int lower = pos;
        const int lastFilled = HighestCell(filled_);
        if (k == n_ && lower < lastFilled - clue_[k]) lower = lastFilled - clue_[k];
        const int t = lower > L_ ? 0 : FirstFrom(k, lower);
        int outcome = NoStart;
        if (t != 0) {
            const int gap = FilledAmong(pos, t - 1) ? Uncovered : Covered;
            const int after = k == n_ ? (FilledAmong(t + clue_[k], L_) ? Uncovered : Covered)
                                      : RightOutcome(k + 1, t + clue_[k] + 1);
            outcome = std::max(gap, after);
        }
        rightStamp_[k][pos] = stamp_;
        rightOutcome_[k][pos] = static_cast<i16>(outcome);
        return outcome;
    }

    // A probe of a block between others, with filled cells on both sides of
    // its window or the last one right of it: the left blocks stand where the
    // greedy arrangement from cell 1 puts them, the right ones where it puts
    // them from the window's end on.
    Answer Between(int i, int lo, int hi, int f1) {
        if (leftOutcome_[i - 1] == NoStart) return Answer::Fail;
        if (leftEnd_[i - 1] > lo - 1) return Answer::Fail;  // the last left block must end before lo
        if (leftEnd_[1] - clue_[1] + 1 > f1) return Answer::Fail;
        const int right = hi + 1 > L_ ? NoStart : RightOutcome(i + 1, hi + 1);
        if (right == NoStart) return Answer::Fail;
        int outcome = std::max<int>(leftOutcome_[i - 1], right);
        if (FilledAmong(leftEnd_[i - 1] + 1, lo - 1)) outcome = Uncovered;
        return AnswerOf(outcome);
    }

    int L_ = 0;
    int n_ = 0;
    CellMask filled_ = 0;  // the line's filled cells
    CellMask starts_[MaxSlots + 1] = {};
    int clue_[MaxSlots + 1] = {};
    i16 leftEnd_[MaxSlots + 1] = {};
    i16 leftOutcome_[MaxSlots + 1] = {};
    i16 rightOutcome_[MaxSlots + 1][MaxLines + 3] = {};
    unsigned rightStamp_[MaxSlots + 1][MaxLines + 3] = {};  // the line an entry was worked out for
    unsigned stamp_ = 0;
};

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
//     lexicographic order.  Its budget only answers long searches at once.
// The single-block shortcuts are never reached: the first block's
// candidates have no filled cell before them, the last block's none after,
// so after the parts' narrowing a part with one block has nothing
// uncovered.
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
        const CellMask passAfter = ~filled & all;
        for (int k = n; k > 1; --k) {
            const CellMask begins = starts[k] & fitsAfter_[k + 1] >> (clue_[k] + 1);
            fitsAfter_[k] = SpreadDown(begins, passAfter);
        }
    }

    // Some whole arrangement has block i at its candidate start s.
    bool Holds(int i, int s) const { return FitsBefore(i, s) && FitsAfter(i, s); }
    // The starts among block i's candidates that some arrangement uses.
    CellMask Used(int i, CellMask starts) const {
        return starts & fitsBefore_[i - 1] & fitsAfter_[i + 1] >> (clue_[i] + 1);
    }
    // Blocks 1..i - 1 fit before a start s of block i; blocks i + 1..n after it.
    bool FitsBefore(int i, int s) const { return Has(fitsBefore_[i - 1], s); }
    bool FitsAfter(int i, int s) const { return Has(fitsAfter_[i + 1], s + clue_[i] + 1); }

private:
    static bool Has(CellMask cells, int p) { return (cells >> p & 1) != 0; }
    // The cells reached from a seed by steps up (down) through cells of pass:
    // x(q) = seed(q) or (pass(q) and x(q - 1)), by doubling the step.
    static CellMask SpreadUp(CellMask seed, CellMask pass) {
        for (int step = 1; step < 128; step <<= 1) {
            seed |= pass & seed << step;
            pass &= pass << step;
        }
        return seed;
    }
    static CellMask SpreadDown(CellMask seed, CellMask pass) {
        for (int step = 1; step < 128; step <<= 1) {
            seed |= pass & seed >> step;
            pass &= pass >> step;
        }
        return seed;
    }

    int clue_[MaxSlots + 2] = {};
    CellMask fitsBefore_[MaxSlots + 2] = {};
    CellMask fitsAfter_[MaxSlots + 2] = {};
};

// The model's ArrangementFound as the probes leave it: every probe whose
// greedy arrangement leaves a filled cell uncovered sets it False, and every
// repair search that succeeds True; a part's repair search runs when the
// part, set up, still leaves a filled cell uncovered, the left part first and
// the right one only after the left has succeeded.  Only the last such probe
// counts, so the probes are looked at from the end.
void SettleArrangementFlag(const LineView& v, int n, const CellMask starts[], CellMask filled,
                           const Arrangements& whole, GreedyTables& greedy) {
    greedy.Build(v, n, starts, filled);
    for (int i = n; i >= 1; --i) {
        for (CellMask left = starts[i]; left != 0;) {
            const int s = HighestCell(left);
            left &= ~(CellMask{1} << s);
            if (greedy.Probe(i, s) != GreedyTables::Answer::Undecided) continue;
            if (i == 1 || i == n) {
                Model.ArrangementFound = whole.Holds(i, s) ? True : False;
                return;
            }
            const GreedyTables::SplitAnswer split = greedy.Split(i, s);
            bool found = false;
            bool leftStands = true;
            if (split.answer == GreedyTables::Answer::Undecided) {
                if (split.leftUncovered) {
                    assert(i > 2);  // no shortcut
                    found = leftStands = whole.FitsBefore(i, s);
                }
                if (leftStands && split.rightUncovered) {
                    assert(i < n - 1);
                    found = found || whole.FitsAfter(i, s);
                }
            }
            Model.ArrangementFound = found ? True : False;
            return;
        }
    }
}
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
    if (CandidateSets(v, starts, cells) != 0) {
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
    static GreedyTables greedy;
    SettleArrangementFlag(v, n, starts, cells.filled, arrangements, greedy);

    // 7. Decide from the surviving starts.
    if (!Deduce(v, n, survivors, cells)) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }
    return LineResult::Finished;
}

}  // namespace plometa
