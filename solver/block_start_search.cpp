// The block-start search: for every block of the line the list of cells at
// which it could start, narrowed by probing each start in turn (can the other
// blocks still be arranged around it?), and the cells decided from the starts
// that survive.
//
// A probe crosses out the probed block's window (the block with one cell on
// each side) and asks whether the other blocks, each restricted to its own
// listed starts, can still cover every filled cell.  The first try is the
// greedy arrangement; when it leaves a filled cell uncovered, a repair search
// moves single blocks towards the uncovered run until nothing is left
// uncovered or no move is possible.  When the probed block stands between
// others, the line splits at its window into a left and a right part that
// are arranged independently.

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

// Coverage of the part's cells by the current starts: covered[p] > 0 when a
// block lies on p.
void Cover(const Part& part, int covered[]) {
    int diff[MaxLines + 3];
    for (int p = 1; p <= part.length + 1; ++p) diff[p] = 0;
    for (int b = 1; b <= part.blocks; ++b) {
        const int s = part.cur(b);
        if (s <= 0) continue;
        const int e = s + part.len(b) - 1;
        const int from = s < 1 ? 1 : s;
        const int to = e > part.length ? part.length : e;
        if (from > to) continue;
        ++diff[from];
        --diff[to + 1];
    }
    int running = 0;
    for (int p = 1; p <= part.length; ++p) {
        running += diff[p];
        covered[p] = running;
    }
}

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

// The part's filled and crossed cells.
struct CellSets {
    CellMask filled = 0;
    CellMask crossed = 0;
};
CellSets GatherCellSets(const Part& part) {
    CellSets sets;
    CellMask cell = 1;
    for (int p = 1; p <= part.length; ++p) {
        cell <<= 1;
        if (part.cells(p) == Filled) sets.filled |= cell;
        if (part.cells(p) == Crossed) sets.crossed |= cell;
    }
    return sets;
}

// The cells of the part that block b covers at its current start.
CellMask BlockCells(const Part& part, int b) {
    const int s = part.cur(b);
    if (s <= 0) return 0;
    const int e = s + part.len(b) - 1;
    return CellRange(s, e > part.length ? part.length : e);
}

// First listed start of block b not below `from`, or 0.
int FirstStartFrom(const Part& part, int b, int from) {
    for (int idx = 1; idx <= part.count(b); ++idx) {
        if (part.list(b, idx) >= from) return part.list(b, idx);
    }
    return 0;
}

// Keeps in block b's list only the starts that pass `keep`, compacted.
template <typename Keep>
void Narrow(Part& part, int b, Keep keep) {
    int kept = 0;
    for (int idx = 1; idx <= part.count(b); ++idx) {
        const int t = part.list(b, idx);
        if (keep(t)) part.list(b, ++kept) = static_cast<i16>(t);
    }
    for (int idx = kept + 1; idx <= part.count(b); ++idx) part.list(b, idx) = 0;
    part.count(b) = static_cast<i16>(kept);
}

// The shortcut for a part with a single block whose first arrangement left a
// filled cell uncovered: the block's other starts are tried alone, in list
// order from the second.
Verdict SingleBlockShortcut(const Part& part) {
    if (part.count(1) <= 1) return Verdict::Success;  // a single start passes untested
    int first = 0;
    int last = 0;
    for (int p = 1; p <= part.length; ++p) {
        if (part.cells(p) == Filled) {
            if (first == 0) first = p;
            last = p;
        }
    }
    // Alone, the block leaves nothing uncovered when every filled cell of
    // the part lies on it.
    for (int idx = 2; idx <= part.count(1); ++idx) {
        const int t = part.list(1, idx);
        if (first == 0 || (t <= first && last <= t + part.len(1) - 1)) return Verdict::Success;
    }
    return Verdict::Fail;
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

bool HasConflict(const Part& part, bool blocksOnCrosses) {
    // Blocks that stand in line order without overlapping (as the greedy
    // arrangement places them) are walked together with the cells; any other
    // arrangement is covered cell by cell.
    bool ordered = true;
    for (int b = 1; b <= part.blocks && ordered; ++b) {
        ordered = part.cur(b) >= 1 && (b == 1 || part.cur(b) > part.cur(b - 1) + part.len(b - 1) - 1);
    }
    if (ordered) {
        const i16* cells = part.cells.v;
        int p = 1;
        for (int b = 1; b <= part.blocks; ++b) {
            const int start = part.cur(b);
            const int end = std::min(start + part.len(b) - 1, part.length);
            for (; p < start && p <= part.length; ++p) {
                if (cells[p] == Filled) return true;  // a filled cell between blocks
            }
            if (blocksOnCrosses) {
                for (int q = start; q <= end; ++q) {
                    if (cells[q] == Crossed) return true;  // a block on a cross
                }
            }
            p = std::max(p, end + 1);
        }
        for (; p <= part.length; ++p) {
            if (cells[p] == Filled) return true;  // a filled cell after the last block
        }
        return false;
    }
    int covered[MaxLines + 3];
    Cover(part, covered);
    for (int p = 1; p <= part.length; ++p) {
        if (covered[p] == 0 && part.cells(p) == Filled) return true;
        if (blocksOnCrosses && covered[p] > 0 && part.cells(p) == Crossed) return true;
    }
    return false;
}

bool PlaceGreedily(Part& part) {
    int from = 1;
    for (int b = 1; b <= part.blocks; ++b) {
        const int t = FirstStartFrom(part, b, from);
        if (t == 0) return false;
        part.cur(b) = static_cast<i16>(t);
        from = t + part.len(b) + 1;
    }
    return true;
}

bool ArrangementExists(const Part& part) {
    const int L = part.length;
    int filledBefore[MaxLines + 2];      // filled cells among 1..p-1
    int crossedBefore[MaxLines + 2];     // crossed cells among 1..p-1
    int lastFilledBefore[MaxLines + 2];  // last filled cell before p (0 if none)
    filledBefore[1] = crossedBefore[1] = lastFilledBefore[1] = 0;
    for (int p = 1; p <= L; ++p) {
        filledBefore[p + 1] = filledBefore[p] + (part.cells(p) == Filled);
        crossedBefore[p + 1] = crossedBefore[p] + (part.cells(p) == Crossed);
        lastFilledBefore[p + 1] = part.cells(p) == Filled ? p : lastFilledBefore[p];
    }
    if (part.blocks == 0) return filledBefore[L + 1] == 0;

    // reachable[t]: the blocks so far can stand with the current block at t,
    // every filled cell up to its end covered.  prefix[] counts reachable
    // starts for the range question of the next block.
    bool reachable[MaxLines + 2] = {};
    int prefix[MaxLines + 2] = {};
    auto fits = [&](int t, int len) {
        return t >= 1 && t + len - 1 <= L && crossedBefore[t + len] == crossedBefore[t];
    };
    for (int idx = 1; idx <= part.count(1); ++idx) {
        const int t = part.list(1, idx);
        if (fits(t, part.len(1)) && filledBefore[t] == 0) reachable[t] = true;
    }
    for (int b = 2; b <= part.blocks; ++b) {
        const int prevLen = part.len(b - 1);
        prefix[0] = 0;
        for (int t = 1; t <= L; ++t) prefix[t] = prefix[t - 1] + (reachable[t] ? 1 : 0);
        bool next[MaxLines + 2] = {};
        for (int idx = 1; idx <= part.count(b); ++idx) {
            const int t = part.list(b, idx);
            if (!fits(t, part.len(b))) continue;
            // The previous block ends at least one cell before t, and no
            // filled cell stands between its end and t.
            int lo = lastFilledBefore[t] - prevLen + 1;
            const int hi = t - prevLen - 1;
            if (lo < 1) lo = 1;
            if (hi >= lo && prefix[hi] - prefix[lo - 1] > 0) next[t] = true;
        }
        for (int t = 0; t <= L + 1; ++t) reachable[t] = next[t];
    }
    const int lastLen = part.len(part.blocks);
    for (int t = 1; t <= L; ++t) {
        if (reachable[t] && filledBefore[L + 1] == filledBefore[t + lastLen]) return true;
    }
    return false;
}

Verdict RepairSearch(Part& part, const LineView& v, int budget) {
    // The part's filled and crossed cells and the cells its blocks cover as
    // bit sets (bit p for cell p), so that a step finds the uncovered run
    // and tests the arrangement without a walk over the cells.
    const CellSets gathered =
        part.cellSetsKnown ? CellSets{part.filledCells, part.crossedCells} : GatherCellSets(part);
    assert(gathered.filled == GatherCellSets(part).filled &&
           gathered.crossed == GatherCellSets(part).crossed);
    const CellMask filledCells = gathered.filled;
    const CellMask crossedCells = gathered.crossed;
    // blockCells[b]: the cells block b covers, renewed by every move
    // (MoveBlock); coveredFrom[b]: the cells that blocks b..n cover.  A step
    // moves only block k and the blocks before it, so step 8 renews the
    // entries from k down.
    CellMask blockCells[MaxSlots + 1];
    CellMask coveredFrom[MaxSlots + 2];
    coveredFrom[part.blocks + 1] = 0;
    for (int b = part.blocks; b >= 1; --b) {
        blockCells[b] = BlockCells(part, b);
        coveredFrom[b] = blockCells[b] | coveredFrom[b + 1];
    }
    auto moveBlock = [&](int b, int t) {
        if (part.cur(b) == t) return;
        part.cur(b) = static_cast<i16>(t);
        blockCells[b] = BlockCells(part, b);
    };
    CellMask covered = coveredFrom[1];  // kept current by step 8
    int settled = 0;                    // blocks 1..settled stand where step 7 put them
    for (int steps = 0;; ++steps) {
        // The search would end as the exact answer says (it always ends, and
        // only with a true arrangement or where there is none).
        if (steps >= budget) {
            if (!ArrangementExists(part)) return Verdict::Fail;
            Model.ArrangementFound = True;
            return Verdict::Success;
        }

        // 1. The event point of every step.
        if (const Verdict ending = EventPoint(v); ending != Verdict::Success) return ending;

        // 2. The rightmost uncovered filled cell u, the run of uncovered
        // filled cells that ends at it (v0 + 1 .. u), and block k, the
        // nearest block left of the run.
        const CellMask uncovered = filledCells & ~covered;
        const int u = HighestCell(uncovered);
        // Only a block lying on a crossed cell is left: no step of the
        // search moves a block for that, so no arrangement is reached.
        if (u == 0) return Verdict::Fail;
        const int v0 = HighestCell(~uncovered & CellRange(0, u - 1));
        int k = 0;
        for (int b = 1; b <= part.blocks; ++b) {
            if (part.cur(b) >= 1 && part.cur(b) <= v0) ++k;
        }
        // No block left of the run: it cannot be covered.
        if (k == 0) return Verdict::Fail;

        const int runLength = u - v0;
        int lk = part.len(k);
        int nextStart = k < part.blocks ? part.cur(k + 1) : 0;
        bool moved = false;

        // 3. A run longer than block k must be passed by it.
        if (runLength > lk && k == 1) return Verdict::Fail;

        if (runLength <= lk) {
            // 4. The run fits in block k: move the block onto it.
            if (k == 1) {
                const int s1 = part.cur(1);
                const int e1 = s1 + lk - 1;
                int f = 0;  // first filled cell block 1 covers
                for (int p = s1; p <= e1 && p <= part.length; ++p) {
                    if (p >= 1 && part.cells(p) == Filled) {
                        f = p;
                        break;
                    }
                }
                int w = 0;  // nearest crossed cell left of v0
                for (int p = v0 - 1; p >= 1; --p) {
                    if (part.cells(p) == Crossed) {
                        w = p;
                        break;
                    }
                }
                int g = 0;  // first filled cell after block 1's end
                for (int p = e1 + 1; p <= part.length; ++p) {
                    if (p >= 1 && part.cells(p) == Filled) {
                        g = p;
                        break;
                    }
                }
                if (f != 0 && w >= 1 && e1 < w) return Verdict::Fail;
                if (g != 0 && u - g + 1 > lk) return Verdict::Fail;
                if (f != 0 && u - f + 1 > lk) return Verdict::Fail;
            }
            for (int idx = 1; idx <= part.count(k); ++idx) {
                const int t = part.list(k, idx);
                if (t >= u - lk + 1 && t + lk + 1 <= nextStart) {
                    // In the right part the block must cover the whole run.
                    if (!part.isRightPart || t <= v0 + 1) {
                        moveBlock(k, t);
                        moved = true;
                    }
                    break;
                }
            }
        }
        if (!moved) {
            // 5. Move block k past the run, as far right as the next block
            // allows.
            for (int idx = part.count(k); idx >= 1; --idx) {
                const int t = part.list(k, idx);
                if (t >= u + 2 && t + lk + 1 <= nextStart) {
                    moveBlock(k, t);
                    moved = true;
                    break;
                }
            }
        }
        if (!moved) {
            // 6. Advance a later block to its next listed start.
            for (int b = k + 1; b <= part.blocks; ++b) {
                int nextListed = 0;
                for (int idx = 1; idx <= part.count(b); ++idx) {
                    if (part.list(b, idx) > part.cur(b)) {
                        nextListed = part.list(b, idx);
                        break;
                    }
                }
                if (nextListed == 0) {
                    if (b == part.blocks) return Verdict::Fail;
                    continue;
                }
                if (b == part.blocks || nextListed + part.len(b) <= part.cur(b + 1) - 1) {
                    moveBlock(b, nextListed);
                    k = b;
                    moved = true;
                    break;
                }
            }
            // Block k was the last one: there is no later block to advance.
            if (!moved) return Verdict::Fail;
        }

        // 7. Re-place the blocks before k greedily; a block that finds no
        // start keeps its old one.  Re-placing is idempotent (a block's place
        // depends only on the block before it and its own list, which the
        // search never changes), so the blocks that the last re-placing put
        // in place and that have not moved since stay where they are.
        for (int b = std::min(settled, k - 1) + 1; b < k; ++b) {
            const int from = b == 1 ? 1 : part.cur(b - 1) + part.len(b - 1) + 1;
            const int t = FirstStartFrom(part, b, from);
            if (t != 0) moveBlock(b, t);
        }
        settled = k - 1;

        // 8. Done when nothing is left uncovered and no block lies on a cross.
        for (int b = k; b >= 1; --b) coveredFrom[b] = blockCells[b] | coveredFrom[b + 1];
        covered = coveredFrom[1];
        if (((filledCells & ~covered) | (crossedCells & covered)) == 0) {
            Model.ArrangementFound = True;
            return Verdict::Success;
        }
    }
}

bool SetUpLeftPart(Part& part) {
    // The last left block must reach the part's last filled cell.
    int lastFilled = 0;
    if (part.cellSetsKnown) {
        lastFilled = HighestCell(part.filledCells);
    } else {
        for (int p = part.length; p >= 1; --p) {
            if (part.cells(p) == Filled) {
                lastFilled = p;
                break;
            }
        }
    }
    if (lastFilled == 0) return true;
    const int K = part.blocks;
    const int len = part.len(K);
    Narrow(part, K, [&](int t) { return t + len - 1 >= lastFilled; });
    if (part.count(K) == 0) return false;
    if (part.cur(K) + len - 1 < lastFilled) return PlaceGreedily(part);
    return true;
}

bool SetUpRightPart(Part& part) {
    // The first right block must reach the part's first filled cell.
    int firstFilled = 0;
    for (int p = 1; p <= part.length; ++p) {
        if (part.cells(p) == Filled) {
            firstFilled = p;
            break;
        }
    }
    if (firstFilled == 0) return true;
    Narrow(part, 1, [&](int t) { return t <= firstFilled; });
    return part.cur(1) <= firstFilled;
}

namespace {

// HasConflict(part, false), from the part's cell sets when it has them.
bool LeavesFilledUncovered(const Part& part) {
    if (!part.cellSetsKnown) return HasConflict(part, false);
    CellMask covered = 0;
    for (int b = 1; b <= part.blocks; ++b) covered |= BlockCells(part, b);
    const bool uncovered = (part.filledCells & ~covered) != 0;
    assert(uncovered == HasConflict(part, false));
    return uncovered;
}

}  // namespace

Verdict SettleLeftPart(Part& part, const LineView& v) {
    if (!LeavesFilledUncovered(part)) return Verdict::Success;
    if (part.blocks == 1) {
        if (!v.IsRow()) Ui().ShowMessage(MessageIcon::None, "Plometa", "Сработала левая усечённая");
        return SingleBlockShortcut(part);
    }
    return RepairSearch(part, v);
}

Verdict SettleRightPart(Part& part, const LineView& v) {
    if (!LeavesFilledUncovered(part)) return Verdict::Success;
    if (part.blocks == 1) {
        Ui().ShowMessage(MessageIcon::None, "Plometa", "Сработала правая усечённая");
        return SingleBlockShortcut(part);
    }
    return RepairSearch(part, v);
}

// One probe of block i at start s.  Reads the unnarrowed candidate lists.
Verdict Probe(const LineView& v, int n, const int counts[], const FilledCells& filled, int i, int s) {
    StartWorkingSet& ws = v.workingSet();
    const int L = v.length;
    const int ci = v.clue(i);

    // 1. The probe line: the row with the probed block's window crossed.
    // The parts are fixed storage like the working set, reused by every
    // probe: each is filled for its length and blocks before it is read.
    static Part whole;
    static Part left;
    static Part right;
    whole.length = L;
    const CellList& copy = v.lineCopy();  // the row as the search found it
    for (int p = 1; p <= L; ++p) whole.cells(p) = copy(p);
    const int lo = s == 1 ? 1 : s - 1;
    const int hi = s + ci - 1 == L ? L : s + ci;
    for (int p = lo; p <= hi; ++p) whole.cells(p) = Crossed;

    // 2-3. The other blocks keep the starts that stay clear of the window,
    // compacted and renumbered in line order.  The narrowed lists are built
    // straight into the probe's part, which takes the place of the working
    // set's StartsWork and StartsOther tables (only the lengths and the
    // chosen starts of the other blocks are kept there).  The lists ascend, so a block
    // before the probed one keeps a leading run of its starts (those ending
    // before lo) and a block after it a trailing run (those from hi + 1 on).
    whole.blocks = n - 1;
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        if (k == i) continue;
        const i16* starts = &ws.Starts.v[k][1];
        int first = 0;  // kept: starts[first .. last - 1]
        int last = counts[k];
        if (k < i) {
            while (last > 0 && starts[last - 1] > lo - ck) --last;
        } else {
            while (first < last && starts[first] < hi + 1) ++first;
        }
        const int o = k < i ? k : k - 1;
        std::copy(starts + first, starts + last, &whole.list(o, 1));
        ws.OtherLengths(o) = static_cast<i16>(ck);
        whole.len(o) = static_cast<i16>(ck);
        whole.count(o) = static_cast<i16>(last - first);
    }

    // 4. The first other block must not start after the first filled cell;
    // the last one must reach the last filled cell.
    // The line's filled cells are listed once per line; those inside the
    // window are crossed in the probe line.
    int f1 = 0;
    int f2 = 0;
    for (int j = 0; j < filled.count; ++j) {
        const int p = filled.at[j];
        if (p >= lo && p <= hi) continue;
        if (f1 == 0) f1 = p;
        f2 = p;
    }
    if (f1 != 0) {
        Narrow(whole, 1, [&](int t) { return t <= f1; });
        const int lastLen = whole.len(whole.blocks);
        Narrow(whole, whole.blocks, [&](int t) { return t >= f2 - lastLen; });
    }

    // 5-6. Every other block needs a start; the greedy arrangement first.
    for (int o = 1; o <= whole.blocks; ++o) {
        if (whole.count(o) == 0) return Verdict::Fail;
    }
    if (!PlaceGreedily(whole)) return Verdict::Fail;
    for (int o = 1; o <= whole.blocks; ++o) ws.OtherStarts(o) = whole.cur(o);

    // 7. Nothing uncovered: the start stands.
    if (!HasConflict(whole, false)) return Verdict::Success;
    Model.ArrangementFound = False;
    if (i == 1 || i == n) return RepairSearch(whole, v);

    // The probed block stands between others: the left part holds cells
    // 1..lo with blocks 1..i-1, the right part cells hi..L with the rest.
    left.length = lo;
    for (int p = 1; p <= lo; ++p) left.cells(p) = whole.cells(p);
    left.blocks = i - 1;
    for (int o = 1; o <= left.blocks; ++o) {
        left.len(o) = whole.len(o);
        left.count(o) = whole.count(o);
        left.cur(o) = whole.cur(o);
        for (int idx = 1; idx <= whole.count(o); ++idx) left.list(o, idx) = whole.list(o, idx);
    }
    right.isRightPart = true;
    right.length = L - hi + 1;
    const int shift = hi - 1;
    for (int p = 1; p <= right.length; ++p) right.cells(p) = whole.cells(p + shift);
    right.blocks = n - i;
    for (int o = 1; o <= right.blocks; ++o) {
        const int w = o + i - 1;
        right.len(o) = whole.len(w);
        right.count(o) = whole.count(w);
        right.cur(o) = static_cast<i16>(whole.cur(w) - shift);
        for (int idx = 1; idx <= whole.count(w); ++idx) {
            right.list(o, idx) = static_cast<i16>(whole.list(w, idx) - shift);
        }
    }
    if (!SetUpLeftPart(left) || !SetUpRightPart(right)) return Verdict::Fail;
    if (const Verdict leftVerdict = SettleLeftPart(left, v); leftVerdict != Verdict::Success) {
        return leftVerdict;
    }
    return SettleRightPart(right, v);
}

bool Deduce(const LineView& v, int n) {
    StartWorkingSet& ws = v.workingSet();
    const int L = v.length;

    // 1-2. Compact the surviving starts.
    int survivors[MaxSlots + 1] = {};
    for (int k = 1; k <= n; ++k) {
        int kept = 0;
        for (int idx = 1; idx <= L && ws.Starts(k, idx) != 0; ++idx) {
            if (ws.StartsKept(k, idx) != 0) ws.Starts(k, ++kept) = ws.StartsKept(k, idx);
        }
        for (int idx = kept + 1; idx <= L && ws.Starts(k, idx) != 0; ++idx) ws.Starts(k, idx) = 0;
        survivors[k] = kept;
        if (kept == 0) return false;
    }

    // 3-4. Crossed: what no surviving start reaches.  Filled: what a block
    // covers at every one of its surviving starts.
    i16 common[MaxLines + 2] = {};
    int reach[MaxLines + 3] = {};
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        for (int idx = 1; idx <= survivors[k]; ++idx) {
            const int t = ws.Starts(k, idx);
            ++reach[t];
            --reach[t + ck > L + 1 ? L + 1 : t + ck];
        }
    }
    int running = 0;
    for (int p = 1; p <= L; ++p) {
        running += reach[p];
        if (running == 0) common[p] = Crossed;
    }
    for (int k = 1; k <= n; ++k) {
        const int a = ws.Starts(k, 1);
        const int b = ws.Starts(k, survivors[k]);
        for (int p = b; p <= a + v.clue(k) - 1 && p <= L; ++p) common[p] = Filled;
    }
    // 5.
    for (int p = 1; p <= L; ++p) {
        if (common[p] != 0) v.set(p, common[p]);
    }

    // 6. For every filled cell, how many surviving starts cover it and the
    // shortest of their lengths: all the wall rule reads of the cell's list
    // of cover lengths (its second slot is taken exactly when two starts
    // cover it, and every covering length is listed).
    int coverDiff[MaxLines + 3] = {};
    int shortest[MaxLines + 2] = {};  // 0: no surviving start covers the cell
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        int from = 0;  // the union of the block's starts, interval by interval
        int to = -1;
        auto flush = [&] {
            for (int p = from; p <= to && p <= L; ++p) {
                if (shortest[p] == 0 || ck < shortest[p]) shortest[p] = ck;
            }
        };
        for (int idx = 1; idx <= survivors[k]; ++idx) {
            const int t = ws.Starts(k, idx);
            ++coverDiff[t];
            --coverDiff[t + ck > L + 1 ? L + 1 : t + ck];
            if (t > to + 1) {
                flush();
                from = t;
            }
            to = std::max(to, t + ck - 1);
        }
        flush();
    }
    int coverCount[MaxLines + 2];
    running = 0;
    for (int p = 1; p <= L; ++p) {
        running += coverDiff[p];
        coverCount[p] = running;
    }

    // 7. The wall rule: a filled cell covered by two starts or more belongs
    // to a block at least as long as the shortest of them, and that block
    // cannot pass the nearest crossed cell on either side.
    bool mark[MaxLines + 2] = {};
    for (int p = 1; p <= L; ++p) {
        if (v.cell(p) != Filled || coverCount[p] < 2) continue;
        int e = p;
        while (e + 1 <= L && v.cell(e + 1) == Filled) ++e;
        int wallLeft = 0;
        for (int q = p - 1; q >= 1; --q) {
            if (v.cell(q) == Crossed) {
                wallLeft = q;
                break;
            }
        }
        int wallRight = L + 1;
        for (int q = e + 1; q <= L; ++q) {
            if (v.cell(q) == Crossed) {
                wallRight = q;
                break;
            }
        }
        const int mu = shortest[p];
        for (int q = p; q <= wallLeft + mu && q <= L; ++q) mark[q] = true;
        for (int q = wallRight - mu < 1 ? 1 : wallRight - mu; q <= p; ++q) mark[q] = true;
        p = e;  // the scan goes on after the run
    }
    for (int p = 1; p <= L; ++p) {
        if (mark[p]) v.set(p, Filled);
    }
    return true;
}

int CollectCandidates(const LineView& v, int counts[]) {
    StartWorkingSet& ws = v.workingSet();
    const int L = v.length;
    const int n = v.clueCount();
    CellList& copy = v.lineCopy();
    int filledBefore[MaxLines + 2];
    int crossedBefore[MaxLines + 2];
    filledBefore[1] = crossedBefore[1] = 0;
    for (int p = 1; p <= L; ++p) {
        copy(p) = v.cell(p);
        filledBefore[p + 1] = filledBefore[p] + (copy(p) == Filled);
        crossedBefore[p + 1] = crossedBefore[p] + (copy(p) == Crossed);
    }
    int total = 0;
    for (int k = 1; k <= n; ++k) total += v.clue(k) + 1;
    int before = 0;  // sum of (ci + 1) over the blocks before k
    for (int k = 1; k <= n; ++k) {
        const int ck = v.clue(k);
        const int leftmost = 1 + before;
        const int rightEnd = L - (total - before - (ck + 1));
        const int rightmost = rightEnd - ck + 1;
        int found = 0;
        for (int s = leftmost < 1 ? 1 : leftmost; s <= rightmost; ++s) {
            const int e = s + ck - 1;
            if (e > L) break;
            if (k == 1 && filledBefore[s] != 0) break;  // no later start can cover it either
            if (crossedBefore[e + 1] != crossedBefore[s]) continue;
            if (e != L && copy(e + 1) == Filled) continue;
            if (s != 1 && copy(s - 1) == Filled) continue;
            if (k == n && e + 2 <= L && filledBefore[L + 1] != filledBefore[e + 2]) continue;
            ws.Starts(k, ++found) = static_cast<i16>(s);
        }
        counts[k] = found;
        before += ck + 1;
    }
    for (int k = 1; k <= n; ++k) {
        if (counts[k] == 0) return k;
    }
    for (int k = 1; k <= n; ++k) {
        for (int idx = 1; idx <= counts[k]; ++idx) ws.StartsKept(k, idx) = ws.Starts(k, idx);
    }
    return 0;
}

FilledCells ListFilledCells(const LineView& v) {
    FilledCells filled;
    const CellList& copy = v.lineCopy();
    for (int p = 1; p <= v.length; ++p) {
        if (copy(p) == Filled) filled.at[filled.count++] = p;
    }
    return filled;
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

// What a probe's first try, the greedy arrangement, tells for every start of
// a line at once.  The other blocks' narrowed lists are ranges of their
// candidate lists (a block before the probed one keeps the starts up to a
// bound, a block after it those from a bound on, and the first and the last
// other block are bounded by the filled cells outside the window), and the
// greedy arrangement takes in each range the first start at or after the end
// of the block before it plus one cell: with the first candidate at or after
// every cell listed once per line, the greedy arrangement of a probe costs
// one look-up per block, and the filled cells it leaves uncovered are counted
// from prefix counts.  The answer is the probe's own wherever the greedy
// arrangement decides it (a block without a start, or nothing uncovered);
// everything else goes through the probe itself.
class GreedyTables {
public:
    void Build(const LineView& v, int n, const int counts[]) {
        const StartWorkingSet& ws = v.workingSet();
        const CellList& copy = v.lineCopy();
        L_ = v.length;
        n_ = n;
        lineFilled_ = lineCrossed_ = 0;
        filledBefore_[1] = 0;
        prevFilled_[0] = 0;
        for (int p = 1; p <= L_; ++p) {
            const bool filled = copy(p) == Filled;
            if (filled) lineFilled_ |= CellMask{1} << p;
            if (copy(p) == Crossed) lineCrossed_ |= CellMask{1} << p;
            filledBefore_[p + 1] = filledBefore_[p] + filled;
            prevFilled_[p] = filled ? p : prevFilled_[p - 1];
        }
        nextFilled_[L_ + 1] = 0;
        for (int p = L_; p >= 1; --p) nextFilled_[p] = copy(p) == Filled ? p : nextFilled_[p + 1];
        for (int k = 1; k <= n; ++k) {
            clue_[k] = v.clue(k);
            count_[k] = counts[k];
            // Only the cells between the first and the last candidate need
            // the table: before them the answer is the first candidate,
            // after them none.
            const i16* starts = &ws.Starts.v[k][1];
            firstStart_[k] = starts[0];
            lastStart_[k] = starts[counts[k] - 1];
            int idx = counts[k] - 1;
            for (int p = lastStart_[k]; p > firstStart_[k]; --p) {
                while (idx > 0 && starts[idx - 1] >= p) --idx;
                firstFrom_[k][p] = starts[idx];
            }
        }
        BuildChains();
    }

    enum class Answer { Success, Fail, Undecided };

    // The probe of block i at start s as far as its greedy arrangement goes.
    Answer Probe(int i, int s) {
        const int lo = s == 1 ? 1 : s - 1;
        const int hi = s + clue_[i] - 1 == L_ ? L_ : s + clue_[i];
        // Filled cells of the probe line (the window crossed) among a..b.
        auto filledIn = [&](int a, int b) {
            if (a > b) return 0;
            int count = filledBefore_[b + 1] - filledBefore_[a];
            const int wa = a > lo ? a : lo;
            const int wb = b < hi ? b : hi;
            if (wa <= wb) count -= filledBefore_[wb + 1] - filledBefore_[wa];
            return count;
        };
        int f1 = nextFilled_[1];
        if (f1 >= lo && f1 <= hi) f1 = nextFilled_[hi + 1];
        int f2 = prevFilled_[L_];
        if (f2 >= lo && f2 <= hi) f2 = prevFilled_[lo - 1];
        if (i > 1 && i < n_ && f1 != 0 && f2 == prevFilled_[L_]) return Between(i, lo, hi, f1);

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
            if (filledIn(p, start - 1) != 0) uncovered = true;
            p = start + ck;
            from = start + ck + 1;
        }
        if (uncovered || filledIn(p, L_) != 0) return Answer::Undecided;
        return Answer::Success;
    }

private:
    // Outcomes of a greedy arrangement, worst last.
    static constexpr i16 Covered = 0;
    static constexpr i16 Uncovered = 1;
    static constexpr i16 NoStart = 2;

    static Answer AnswerOf(int outcome) {
        return outcome == NoStart ? Answer::Fail : outcome == Uncovered ? Answer::Undecided : Answer::Success;
    }
    int FilledAmong(int a, int b) const { return a > b ? 0 : filledBefore_[b + 1] - filledBefore_[a]; }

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
            const bool gap = FilledAmong(leftEnd_[k - 1] + 1, t - 1) != 0;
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
        const int lastFilled = prevFilled_[L_];
        if (k == n_ && lower < lastFilled - clue_[k]) lower = lastFilled - clue_[k];
        const int t = lower > L_ ? 0 : FirstFrom(k, lower);
        int outcome = NoStart;
        if (t != 0) {
            const int gap = FilledAmong(pos, t - 1) != 0 ? Uncovered : Covered;
            const int after = k == n_ ? (FilledAmong(t + clue_[k], L_) != 0 ? Uncovered : Covered)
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
        if (FilledAmong(leftEnd_[i - 1] + 1, lo - 1) != 0) outcome = Uncovered;
        return AnswerOf(outcome);
    }

public:
    // A probe of a block between others whose greedy arrangement left a
    // filled cell uncovered: the set-up of its two parts, and whether either
    // part still has a filled cell uncovered.  Only a part with one needs
    // the probe itself (a shortcut or the repair search).  The narrowing by
    // the filled cells outside the window changes no list here: the first
    // block's candidates never start after the line's first filled cell, nor
    // the last block's end before the cell ahead of its last one.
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
        const int lastFilled = prevFilled_[lo - 1];
        if (lastFilled != 0 && leftEnd_[K] < lastFilled) {
            const int from = K == 1 ? 1 : leftEnd_[K - 1] + 2;
            const int lower = from > lastFilled - lenK + 1 ? from : lastFilled - lenK + 1;
            const int t = lower > L_ ? 0 : FirstFrom(K, lower);
            if (t == 0 || t > lo - lenK) return {Answer::Fail, false, false};
            leftOutcome = K == 1 ? Covered : leftOutcome_[K - 1];
            if (FilledAmong(K == 1 ? 1 : leftEnd_[K - 1] + 1, t - 1) != 0) leftOutcome = Uncovered;
        }
        // Right part, cells hi..L: its first block must not start after its
        // first filled cell.
        const int firstFilled = nextFilled_[hi + 1];
        if (firstFilled != 0 && FirstFrom(i + 1, hi + 1) > firstFilled) return {Answer::Fail, false, false};
        const bool leftUncovered = leftOutcome != Covered;
        const bool rightUncovered = RightOutcome(i + 1, hi + 1) != Covered;
        return {leftUncovered || rightUncovered ? Answer::Undecided : Answer::Success, leftUncovered,
                rightUncovered};
    }

    // The two parts of a split probe of block i at start s, as the probe
    // hands them over: each block's candidates inside the part, standing
    // where the greedy arrangement puts them.
    void MakeLeftPart(const LineView& v, int i, int s, Part& left) const {
        const StartWorkingSet& ws = v.workingSet();
        const CellList& copy = v.lineCopy();
        const int lo = s - 1;
        left.length = lo;
        for (int p = 1; p < lo; ++p) left.cells(p) = copy(p);
        left.cells(lo) = Crossed;
        left.cellSetsKnown = true;
        left.filledCells = lineFilled_ & CellRange(1, lo - 1);
        left.crossedCells = (lineCrossed_ & CellRange(1, lo - 1)) | CellMask{1} << lo;
        left.blocks = i - 1;
        left.isRightPart = false;
        for (int k = 1; k < i; ++k) {
            const int ck = clue_[k];
            const i16* starts = &ws.Starts.v[k][1];
            int count = count_[k];
            while (count > 0 && starts[count - 1] > lo - ck) --count;
            std::copy(starts, starts + count, &left.list(k, 1));
            left.len(k) = static_cast<i16>(ck);
            left.count(k) = static_cast<i16>(count);
            left.cur(k) = static_cast<i16>(leftEnd_[k] - ck + 1);
        }
    }
    void MakeRightPart(const LineView& v, int i, int s, const int counts[], Part& right) const {
        const StartWorkingSet& ws = v.workingSet();
        const CellList& copy = v.lineCopy();
        const int hi = s + clue_[i];
        const int shift = hi - 1;
        right.isRightPart = true;
        right.length = L_ - shift;
        right.cells(1) = Crossed;
        for (int p = 2; p <= right.length; ++p) right.cells(p) = copy(p + shift);
        right.cellSetsKnown = true;
        right.filledCells = lineFilled_ >> shift & CellRange(2, right.length);
        right.crossedCells = (lineCrossed_ >> shift & CellRange(2, right.length)) | CellMask{1} << 1;
        right.blocks = n_ - i;
        int from = hi + 1;
        for (int o = 1; o <= right.blocks; ++o) {
            const int k = o + i;
            const int ck = clue_[k];
            int first = 1;
            while (first <= counts[k] && ws.Starts(k, first) < hi + 1) ++first;
            int count = 0;
            for (int idx = first; idx <= counts[k]; ++idx)
                right.list(o, ++count) = static_cast<i16>(ws.Starts(k, idx) - shift);
            right.len(o) = static_cast<i16>(ck);
            right.count(o) = static_cast<i16>(count);
            const int t = FirstFrom(k, from);
            right.cur(o) = static_cast<i16>(t - shift);
            from = t + ck + 1;
        }
    }

private:
    int L_ = 0;
    int n_ = 0;
    CellMask lineFilled_ = 0;  // the line's filled and crossed cells
    CellMask lineCrossed_ = 0;
    i16 leftEnd_[MaxSlots + 1] = {};
    i16 leftOutcome_[MaxSlots + 1] = {};
    i16 rightOutcome_[MaxSlots + 1][MaxLines + 3] = {};
    unsigned rightStamp_[MaxSlots + 1][MaxLines + 3] = {};  // the line an entry was worked out for
    unsigned stamp_ = 0;
    int clue_[MaxSlots + 1] = {};
    int filledBefore_[MaxLines + 2] = {};
    int prevFilled_[MaxLines + 2] = {};
    int nextFilled_[MaxLines + 3] = {};
    i16 firstFrom_[MaxSlots + 1][MaxLines + 3] = {};  // see FirstFrom
    int count_[MaxSlots + 1] = {};
    int firstStart_[MaxSlots + 1] = {};
    int lastStart_[MaxSlots + 1] = {};

    // The first candidate of block k at or after cell p, 0 if none.
    int FirstFrom(int k, int p) const {
        if (p <= firstStart_[k]) return firstStart_[k];
        if (p > lastStart_[k]) return 0;
        return firstFrom_[k][p];
    }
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
    void Build(const LineView& v, int n, const int counts[]) {
        const StartWorkingSet& ws = v.workingSet();
        const int L = v.length;
        n_ = n;
        CellMask filled = 0;
        for (int p = 1; p <= L; ++p) {
            if (v.cell(p) == Filled) filled |= CellMask{1} << p;
        }
        const CellMask all = CellRange(1, L + 2);
        CellMask starts[MaxSlots + 2];
        for (int k = 1; k <= n; ++k) {
            clue_[k] = v.clue(k);
            starts[k] = 0;
            for (int idx = 1; idx <= counts[k]; ++idx) starts[k] |= CellMask{1} << ws.Starts(k, idx);
        }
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
    // Blocks 1..i - 1 fit before a start s of block i; blocks i + 1..n after it.
    bool FitsBefore(int i, int s) const { return Has(fitsBefore_[i - 1], s); }
    bool FitsAfter(int i, int s) const { return Has(fitsAfter_[i + 1], s + clue_[i] + 1); }

private:
    static bool Has(CellMask cells, int p) { return (cells >> p & 1) != 0; }
    static int LowestCell(CellMask cells) {
        const auto low = static_cast<std::uint64_t>(cells);
        if (low != 0) return __builtin_ctzll(low);
        return 64 + __builtin_ctzll(static_cast<std::uint64_t>(cells >> 64));
    }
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

    int n_ = 0;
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
void SettleArrangementFlag(const LineView& v, int n, const int counts[], const Arrangements& whole,
                           GreedyTables& greedy) {
    const StartWorkingSet& ws = v.workingSet();
    greedy.Build(v, n, counts);
    for (int i = n; i >= 1; --i) {
        for (int j = counts[i]; j >= 1; --j) {
            const int s = ws.Starts(i, j);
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
    StartWorkingSet& ws = v.workingSet();
    const int n = v.clueCount();

    // 1-2. Candidate starts of every block within its window.
    int counts[MaxSlots + 1] = {};
    if (CollectCandidates(v, counts) != 0) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }

    // 3. Every probe's answer at once: a start survives exactly when a whole
    // arrangement of the line holds the block there.
    static Arrangements arrangements;  // fixed storage, rebuilt for every line
    arrangements.Build(v, n, counts);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= counts[i]; ++j) {
            if (!arrangements.Holds(i, ws.Starts(i, j))) ws.StartsKept(i, j) = 0;
        }
    }

    // The line's one event point, where the first probe would have its own,
    // with the captions as they stand there; a line now takes microseconds.
    // The captions then end as after the last probe.
    static GreedyTables greedy;
    SetProgress(Label::Label21, 1, n);
    SetProgress(Label::Label22, 1, counts[1]);
    Ui().ProcessEvents();
    if (Model.StopRequested == True || Model.SkipRequested == True) {
        return EndingAtEventPoint(v) == Verdict::Stopped ? LineResult::Stopped : LineResult::Skipped;
    }
    SetProgress(Label::Label21, n, n);
    SetProgress(Label::Label22, counts[n], counts[n]);
    SettleArrangementFlag(v, n, counts, arrangements, greedy);

    // 7. Decide from the surviving starts.
    if (!Deduce(v, n)) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }
    // Back to all zeros: the search wrote only the candidate lists (Deduce
    // has cleared the rejected starts' places in Starts).
    for (int k = 1; k <= n; ++k) {
        std::fill_n(&ws.Starts(k, 1), counts[k], i16{0});
        std::fill_n(&ws.StartsKept(k, 1), counts[k], i16{0});
    }
    return LineResult::Finished;
}

}  // namespace plometa
