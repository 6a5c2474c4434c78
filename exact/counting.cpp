/*
 * For one line and one set of cells weighted 1, computes the least and the most number of the
 * set's cells that the line's fitting arrangements fill, then uses these ranges across parallel
 * lines. Tables runs a forward and a backward pass over states (blocks placed, next cell). Narrow
 * combines the two passes at every step to get each cell value's range. It must follow Tables on
 * the same line and weights, because it reads the tables, prefix sums and stride that Tables
 * leaves. Sweep does this for rows, then columns, and each residue set. It caches every line's
 * range keyed by the line's cells and checks the sum against the crossing lines' clue total. It
 * narrows lines whose window is tighter, writing the decisions into its working copy as it goes.
 */
#include "exact/counting.h"

#include <algorithm>
#include <cstddef>

namespace plometa::exact {
namespace {

// These are the bounds of the empty range {Far, -Far}. Any real share replaces them under min and
// max, and merges skip empty ranges before adding, so Far is never shifted.
constexpr int Far = 1 << 20;

}  // namespace

// seen_ starts all unknown and counted_ all zero, so every line's shares are counted at the first
// sweep, whatever its cells.
Counting::Counting(const Puzzle& puzzle)
    : puzzle_(puzzle),
      shares_(std::size_t(puzzle.LineCount()) * SetCount),
      counted_(std::size_t(puzzle.LineCount()) * SetCount, 0),
      seen_(std::size_t(puzzle.LineCount()) * MaxLines, CellUnknown) {}

bool Counting::Decided(const std::uint8_t* line, int length) {
    return std::find(line, line + length, CellUnknown) == line + length;
}

// A line with every cell decided has one share, when its runs are its clues.
Counting::Range Counting::Filled(const std::vector<std::uint8_t>& clues, const std::uint8_t* line,
                                 const std::uint8_t* weight, int length) {
    // Walks one cell past the end so that the last run is closed like the others.
    int share = 0;
    std::size_t block = 0;
    int run = 0;
    for (int p = 0; p <= length; ++p) {
        if (p < length && line[p] == CellFilled) {
            share += weight[p];
            ++run;
        } else if (run > 0) {
            // A run with no clue left, or of the wrong length, means the decided line contradicts
            // its clues, and the result is the empty range.
            if (block == clues.size() || clues[block] != run) return Range{Far, -Far};
            ++block;
            run = 0;
        }
    }
    // Fewer runs than clues also fails. For clues {2, 1}, cells filled, filled, crossed, filled
    // and weights 1, 0, 1, 0, the runs 2 and 1 match and the share is 1 + 0 + 0 = 1, giving the
    // range {1, 1}.
    if (block != clues.size()) return Range{Far, -Far};
    return Range{share, share};
}

Counting::Range Counting::Tables(const std::vector<std::uint8_t>& clues, const std::uint8_t* line,
                                 const std::uint8_t* weight, int length) {
    const int n = static_cast<int>(clues.size());
    // States p run from 0 to length inclusive, hence length + 1 columns per clue.
    stride_ = length + 1;
    const Range none{Far, -Far};
    forward_.assign(std::size_t(n + 1) * std::size_t(stride_), none);
    backward_.assign(std::size_t(n + 1) * std::size_t(stride_), none);
    weightSum_.assign(std::size_t(stride_), 0);
    crossedSum_.assign(std::size_t(stride_), 0);
    for (int p = 0; p < length; ++p) {
        // Prefix sums: the weight and the crossed cells over [p, end) are differences of two
        // entries, so a block's test and its share cost O(1).
        weightSum_[std::size_t(p + 1)] = weightSum_[std::size_t(p)] + weight[p];
        crossedSum_[std::size_t(p + 1)] = crossedSum_[std::size_t(p)] + (line[p] == CellCrossed);
    }
    auto at = [&](std::vector<Range>& table, int j, int p) -> Range& {
        return table[std::size_t(j) * std::size_t(stride_) + std::size_t(p)];
    };
    auto merge = [](Range& into, Range from, int add) {
        if (from.least > from.most) return;
        into.least = std::min(into.least, from.least + add);
        into.most = std::max(into.most, from.most + add);
    };
    // State (j, p) means blocks 0..j-1 are placed in cells before p. From each reachable state the
    // pass either leaves cell p empty (unless it is filled) or puts block j on p..end-1. States
    // only move to larger p, so ascending p visits every source before its targets.
    at(forward_, 0, 0) = Range{0, 0};
    for (int p = 0; p <= length; ++p) {
        for (int j = 0; j <= n; ++j) {
            const Range here = at(forward_, j, p);
            if (here.least > here.most) continue;
            if (p < length && line[p] != CellFilled) merge(at(forward_, j, p + 1), here, 0);
            if (j == n) continue;
            const int end = p + clues[std::size_t(j)];
            // The block may cover no crossed cell, and the cell after it, its gap, must not be
            // filled. The gap is passed over because the next state starts at end + 1.
            if (end > length || crossedSum_[std::size_t(end)] != crossedSum_[std::size_t(p)]) continue;
            if (end < length && line[end] == CellFilled) continue;
            // At the line's end there is no gap cell, so the next state is length itself.
            merge(at(forward_, j + 1, end == length ? length : end + 1), here,
                  weightSum_[std::size_t(end)] - weightSum_[std::size_t(p)]);
        }
    }
    // backward_ holds the share of the rest of the line, from state (j, p) to the end, with every
    // block placed. p descends, so each target at p + 1 or beyond is final before it is read. For
    // length 3, clue {1}, weights 1, 0, 1 and all cells unknown, starts 0, 1 and 2 give shares 1,
    // 0 and 1, so backward_(0, 0) is {0, 1}.
    at(backward_, n, length) = Range{0, 0};
    for (int p = length; p >= 0; --p) {
        for (int j = n; j >= 0; --j) {
            Range& here = at(backward_, j, p);
            if (p < length && line[p] != CellFilled) merge(here, at(backward_, j, p + 1), 0);
            if (j == n) continue;
            const int end = p + clues[std::size_t(j)];
            if (end > length || crossedSum_[std::size_t(end)] != crossedSum_[std::size_t(p)]) continue;
            if (end < length && line[end] == CellFilled) continue;
            merge(here, at(backward_, j + 1, end == length ? length : end + 1),
                  weightSum_[std::size_t(end)] - weightSum_[std::size_t(p)]);
        }
    }
    // The range over all arrangements; forward_ is kept for Narrow.
    return at(backward_, 0, 0);
}

bool Counting::Narrow(const std::vector<std::uint8_t>& clues, const std::uint8_t* line, int length,
                      Range window, std::vector<std::pair<int, std::uint8_t>>& decided, int lineNumber) {
    const int n = static_cast<int>(clues.size());
    const Range none{Far, -Far};
    // Indexed by cell: the range of shares over the arrangements in which that cell is filled, or
    // crossed.
    filledShare_.assign(std::size_t(length), none);
    crossedShare_.assign(std::size_t(length), none);
    auto at = [&](const std::vector<Range>& table, int j, int p) {
        return table[std::size_t(j) * std::size_t(stride_) + std::size_t(p)];
    };
    auto merge = [](Range& into, Range a, Range b, int add) {
        // The arrangements through a step give at least the least before, plus the least after,
        // plus the block's own weight, and at most the same sum of the mosts.
        if (a.least > a.most || b.least > b.most) return;
        into.least = std::min(into.least, a.least + b.least + add);
        into.most = std::max(into.most, a.most + b.most + add);
    };
    // Every step of every arrangement: a cell left empty, or a block placed
    // with the empty cell after it; the share of the arrangements through the
    // step is the forward share before it plus the backward share after it.
    for (int p = 0; p <= length; ++p) {
        for (int j = 0; j <= n; ++j) {
            const Range before = at(forward_, j, p);
            if (before.least > before.most) continue;
            // Leaving p empty: every arrangement through this step has p crossed.
            if (p < length && line[p] != CellFilled)
                merge(crossedShare_[std::size_t(p)], before, at(backward_, j, p + 1), 0);
            if (j == n) continue;
            const int end = p + clues[std::size_t(j)];
            if (end > length || crossedSum_[std::size_t(end)] != crossedSum_[std::size_t(p)]) continue;
            if (end < length && line[end] == CellFilled) continue;
            Range through = none;
            merge(through, before, at(backward_, j + 1, end == length ? length : end + 1),
                  weightSum_[std::size_t(end)] - weightSum_[std::size_t(p)]);
            if (through.least > through.most) continue;
            // Every cell the block covers is filled in these arrangements, and its gap cell is
            // crossed. Ranges only widen, so a cell's range spans every arrangement that gives it
            // that value.
            for (int q = p; q < end; ++q) {
                Range& share = filledShare_[std::size_t(q)];
                share.least = std::min(share.least, through.least);
                share.most = std::max(share.most, through.most);
            }
            if (end < length) {
                Range& share = crossedShare_[std::size_t(end)];
                share.least = std::min(share.least, through.least);
                share.most = std::max(share.most, through.most);
            }
        }
    }
    // A value survives when its range overlaps the window.
    auto meets = [&](Range share) {
        return share.least <= share.most && share.least <= window.most && share.most >= window.least;
    };
    for (int p = 0; p < length; ++p) {
        if (line[p] != CellUnknown) continue;
        const bool filled = meets(filledShare_[std::size_t(p)]);
        const bool crossed = meets(crossedShare_[std::size_t(p)]);
        // Neither value fits, so the line cannot meet the window and there is no solution from
        // these cells.
        if (!filled && !crossed) return false;
        // Only one value fits, so the cell is decided as that value.
        if (!filled || !crossed)
            decided.emplace_back(puzzle_.CellOf(lineNumber, p), filled ? CellFilled : CellCrossed);
    }
    return true;
}

bool Counting::Sweep(const Grid& cells, bool everyModulus,
                     std::vector<std::pair<int, std::uint8_t>>& decided) {
    const Puzzle& puzzle = puzzle_;
    // Decisions go into `work` at once, so later lines and sets in this sweep read them.
    Grid work = cells;  // with the cells decided so far in this sweep
    std::vector<Range> shares;
    std::uint8_t line[MaxLines];
    std::uint8_t weight[MaxLines];
    for (const bool rows : {true, false}) {
        // The lines whose shares are counted, and the crossing lines whose
        // totals they add up to.
        const int from = rows ? 0 : puzzle.rows;
        // `count` lines give shares. crossCount is each of their lengths and also the number of
        // crossing lines whose clues make the total. Columns' line numbers start at puzzle.rows.
        const int count = rows ? puzzle.rows : puzzle.cols;
        const int crossFrom = rows ? puzzle.rows : 0;
        const int crossCount = rows ? puzzle.cols : puzzle.rows;
        // `set` numbers the (modulus, residue) pairs in the same order at every sweep, so each
        // shares_ slot stays tied to one set. With everyModulus false, the loop stops after modulo
        // 2 and 3, which are sets 0 to 2.
        int set = -1;
        for (const int modulus : Moduli) {
            if (!everyModulus && modulus > 3) break;
            for (int residue = 0; residue + 1 < modulus; ++residue) {
                ++set;
                // Skipped, but `set` has already advanced, so later sets keep their slots.
                if (crossCount <= modulus) continue;
                int total = 0;
                // The clues of the crossing lines in the class add up to those lines' filled
                // cells, and these are exactly the cells of weight 1 across all the parallel
                // lines.
                for (int i = residue; i < crossCount; i += modulus) {
                    for (const std::uint8_t clue : puzzle.clues[std::size_t(crossFrom + i)]) total += clue;
                }
                // For modulus 3 and residue 1 the weights are 0, 1, 0, 0, 1, 0 and so on.
                for (int p = 0; p < crossCount; ++p) weight[p] = p % modulus == residue;
                auto read = [&](int l) {
                    for (int p = 0; p < crossCount; ++p)
                        line[p] = work[std::size_t(puzzle.CellOf(from + l, p))];
                };
                shares.assign(std::size_t(count), Range{0, 0});
                int least = 0;
                int most = 0;
                for (int l = 0; l < count; ++l) {
                    read(l);
                    const std::size_t at = std::size_t(from + l);
                    std::uint8_t* seen = seen_.data() + at * MaxLines;
                    // The line's cells changed since its shares were counted, so every set's share
                    // of it is recounted.
                    if (!std::equal(line, line + crossCount, seen)) {
                        std::copy(line, line + crossCount, seen);
                        std::fill_n(counted_.begin() + std::ptrdiff_t(at * SetCount), SetCount, 0);
                    }
                    Range& share = shares_[at * SetCount + std::size_t(set)];
                    if (counted_[at * SetCount + std::size_t(set)] == 0) {
                        // A decided line's share is read off its runs, without the tables.
                        share = Decided(line, crossCount)
                                    ? Filled(puzzle.clues[at], line, weight, crossCount)
                                    : Tables(puzzle.clues[at], line, weight, crossCount);
                        counted_[at * SetCount + std::size_t(set)] = 1;
                    }
                    // No arrangement fits the line: no solution.
                    if (share.least > share.most) return false;
                    shares[std::size_t(l)] = share;
                    least += share.least;
                    most += share.most;
                }
                // The shares must be able to sum to the total.
                if (least > total || most < total) return false;
                for (int l = 0; l < count; ++l) {
                    const Range share = shares[std::size_t(l)];
                    // A line gives at least the total less the others' most, and at most the total
                    // less the others' least. With shares {0, 2}, {1, 1}, {0, 1} and total 4,
                    // least is 1 and most is 4. The first line's window is max(0, 4 - 2) = 2 to
                    // min(2, 4 - 1) = 2.
                    const Range window{std::max(share.least, total - (most - share.most)),
                                       std::min(share.most, total - (least - share.least))};
                    // When the window is no tighter than the share, there is nothing to rule out.
                    if (window.least == share.least && window.most == share.most) continue;
                    // The line is re-read so that cells decided by earlier lines of this loop
                    // count. Tables is rebuilt because the tables hold whichever line was counted
                    // last, and Narrow reads them.
                    read(l);
                    Tables(puzzle.clues[std::size_t(from + l)], line, weight, crossCount);
                    const std::size_t mark = decided.size();
                    if (!Narrow(puzzle.clues[std::size_t(from + l)], line, crossCount, window, decided,
                                from + l))
                        return false;
                    // Copies this line's new decisions into `work`.
                    for (std::size_t i = mark; i < decided.size(); ++i)
                        work[std::size_t(decided[i].first)] = decided[i].second;
                }
            }
        }
    }
    return true;
}

}  // namespace plometa::exact
