// The literal block-start search's probe, kept as the reference for the
// search of the solver: a copy of the probe as the search first performed it
// (the whole probe line, its greedy arrangement, the split parts and the
// repair search), used only by the tests.

#include "literal_block_start_search.h"

#include <algorithm>

#include "model/window_system.h"

namespace plometa::testing::literal {

using search::EventPoint;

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

Verdict RepairSearch(Part& part, const LineView& v, int budget) {
    int covered[MaxLines + 3];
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
        Cover(part, covered);
        int u = 0;
        for (int p = part.length; p >= 1; --p) {
            if (covered[p] == 0 && part.cells(p) == Filled) {
                u = p;
                break;
            }
        }
        // Only a block lying on a crossed cell is left: no step of the
        // search moves a block for that, so no arrangement is reached.
        if (u == 0) return Verdict::Fail;
        int v0 = u - 1;
        while (v0 >= 1 && covered[v0] == 0 && part.cells(v0) == Filled) --v0;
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
                        part.cur(k) = static_cast<i16>(t);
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
                    part.cur(k) = static_cast<i16>(t);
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
                    part.cur(b) = static_cast<i16>(nextListed);
                    k = b;
                    moved = true;
                    break;
                }
            }
            // Block k was the last one: there is no later block to advance.
            if (!moved) return Verdict::Fail;
        }

        // 7. Re-place the blocks before k greedily; a block that finds no
        // start keeps its old one.
        for (int b = 1; b < k; ++b) {
            const int from = b == 1 ? 1 : part.cur(b - 1) + part.len(b - 1) + 1;
            const int t = FirstStartFrom(part, b, from);
            if (t != 0) part.cur(b) = static_cast<i16>(t);
        }

        // 8. Done when nothing is left uncovered and no block lies on a cross.
        if (!literal::HasConflict(part, true)) {
            Model.ArrangementFound = True;
            return Verdict::Success;
        }
    }
}

bool SetUpLeftPart(Part& part) {
    // The last left block must reach the part's last filled cell.
    int lastFilled = 0;
    for (int p = part.length; p >= 1; --p) {
        if (part.cells(p) == Filled) {
            lastFilled = p;
            break;
        }
    }
    if (lastFilled == 0) return true;
    const int K = part.blocks;
    const int len = part.len(K);
    Narrow(part, K, [&](int t) { return t + len - 1 >= lastFilled; });
    if (part.count(K) == 0) return false;
    if (part.cur(K) + len - 1 < lastFilled) return literal::PlaceGreedily(part);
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

Verdict SettleLeftPart(Part& part, const LineView& v) {
    if (!literal::HasConflict(part, false)) return Verdict::Success;
    if (part.blocks == 1) {
        if (!v.IsRow()) Ui().ShowMessage(MessageIcon::None, "Plometa", "Сработала левая усечённая");
        return SingleBlockShortcut(part);
    }
    return literal::RepairSearch(part, v);
}

Verdict SettleRightPart(Part& part, const LineView& v) {
    if (!literal::HasConflict(part, false)) return Verdict::Success;
    if (part.blocks == 1) {
        Ui().ShowMessage(MessageIcon::None, "Plometa", "Сработала правая усечённая");
        return SingleBlockShortcut(part);
    }
    return literal::RepairSearch(part, v);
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
        const i16* starts = &ws.Starts(k, 1);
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
    if (!literal::PlaceGreedily(whole)) return Verdict::Fail;
    for (int o = 1; o <= whole.blocks; ++o) ws.OtherStarts(o) = whole.cur(o);

    // 7. Nothing uncovered: the start stands.
    if (!literal::HasConflict(whole, false)) return Verdict::Success;
    Model.ArrangementFound = False;
    if (i == 1 || i == n) return literal::RepairSearch(whole, v);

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
    if (!literal::SetUpLeftPart(left) || !literal::SetUpRightPart(right)) return Verdict::Fail;
    if (const Verdict leftVerdict = literal::SettleLeftPart(left, v); leftVerdict != Verdict::Success) {
        return leftVerdict;
    }
    return literal::SettleRightPart(right, v);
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

    // 6. Cover lengths of every filled cell: the first two covering starts
    // take slots 1 and 2 whatever their lengths, later ones add a length not
    // yet listed.
    int used[MaxLines + 2] = {};
    for (int k = 1; k <= n; ++k) {
        const i16 ck = v.clue(k);
        for (int idx = 1; idx <= survivors[k]; ++idx) {
            const int t = ws.Starts(k, idx);
            for (int p = t; p <= t + ck - 1 && p <= L; ++p) {
                if (v.cell(p) != Filled) continue;
                bool add = true;
                if (used[p] >= 2) {
                    for (int slot = 1; slot <= used[p]; ++slot) {
                        if (ws.CoverLengths(p, slot) == ck) add = false;
                    }
                }
                if (add && used[p] < MaxSlots) ws.CoverLengths(p, ++used[p]) = ck;
            }
        }
    }

    // 7. The wall rule: a filled cell covered by two starts or more belongs
    // to a block at least as long as the shortest of them, and that block
    // cannot pass the nearest crossed cell on either side.
    bool mark[MaxLines + 2] = {};
    for (int p = 1; p <= L; ++p) {
        if (ws.CoverLengths(p, 2) == 0) continue;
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
        int mu = 0;
        for (int slot = 1; slot <= used[p]; ++slot) {
            const int len = ws.CoverLengths(p, slot);
            if (len != 0 && (mu == 0 || len < mu)) mu = len;
        }
        for (int q = p; q <= wallLeft + mu && q <= L; ++q) mark[q] = true;
        for (int q = wallRight - mu < 1 ? 1 : wallRight - mu; q <= p; ++q) mark[q] = true;
        p = e;  // the scan goes on after the run
    }
    for (int p = 1; p <= L; ++p) {
        if (mark[p]) v.set(p, Filled);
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

FilledCells ListFilledCells(const LineView& v) {
    FilledCells filled;
    const CellList& copy = v.lineCopy();
    for (int p = 1; p <= v.length; ++p) {
        if (copy(p) == Filled) filled.at[filled.count++] = p;
    }
    return filled;
}

int CollectCandidates(const LineView& v, int counts[]) {
    StartWorkingSet& ws = v.workingSet();
    const int n = v.clueCount();
    CellList& copy = v.lineCopy();
    for (int p = 1; p <= v.length; ++p) copy(p) = v.cell(p);
    CellMask starts[MaxSlots + 1];
    search::LineCells cells;
    const int missing = search::CandidateSets(v, n, starts, cells);
    for (int k = 1; k <= n; ++k) {
        int found = 0;
        for (int s = 1; s <= v.length; ++s) {
            if ((starts[k] >> s & 1) != 0) ws.Starts(k, ++found) = static_cast<i16>(s);
        }
        counts[k] = found;
    }
    if (missing != 0) return missing;
    for (int k = 1; k <= n; ++k) {
        for (int idx = 1; idx <= counts[k]; ++idx) ws.StartsKept(k, idx) = ws.Starts(k, idx);
    }
    return 0;
}

}  // namespace plometa::testing::literal
