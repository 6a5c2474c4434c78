// The block-start search as written, probe by probe: every candidate start of
// every block is probed in full, each after its progress caption and an
// event point.  The reference that the search of the solver must answer
// exactly like.  The candidates, the event point and the exact arrangement
// question at the end of the repair budget are the solver's own; the probe
// with its parts and repair search, and the deduction, are the copies in
// literal_block_start_search.cpp.
#pragma once

#include "solver/block_start_search.h"
#include "solver/line_solver.h"

namespace plometa::testing {

namespace literal {
using search::CellMask;
using search::Verdict;

// The repair search may take this many steps; a search still undecided then
// is answered exactly by ArrangementExists.  On real puzzles the search ends
// within a few dozen steps; the ones that run on are lines with many clues
// where it goes round in circles (it always ends, but may take millions of
// steps), and the answer it would end with is the exact one.
constexpr int RepairBudget = 1000;

// A stretch of the probe line with the blocks that must be arranged in it:
// the whole line (when the probed block is the first or the last), or the
// left or right part of a split probe.  Positions are counted from the
// part's first cell.
struct Part {
    int length = 0;
    Table1<MaxLines + 1> cells{};  // the probe line's cells of the part, 1..length
    int blocks = 0;
    SlotList len{};            // block lengths, 1..blocks
    SlotList count{};          // number of listed starts per block
    StartTable list{};         // (block, index): the listed starts, ascending
    SlotList cur{};            // current start of each block (0 = none)
    bool isRightPart = false;  // the right part of a split probe
};

// The candidates as the working set lists them, for the search as written:
// copies the line into its line copy and lists the candidates in Starts and
// StartsKept; counts[k] is the number of block k's candidates.  Returns the
// first block without a candidate, or 0.
int CollectCandidates(const LineView& v, int counts[]);

// The filled cells of a line, in order.
struct FilledCells {
    int count = 0;
    int at[MaxLines];
};
// The filled cells of the line as the candidates were collected.
FilledCells ListFilledCells(const LineView& v);

// Can every block take a listed start, in order and at least one cell apart,
// so that every filled cell of the part is covered and no block lies on a
// crossed cell?  A dynamic programme over the blocks and their starts.
bool ArrangementExists(const Part& part);

bool HasConflict(const Part& part, bool blocksOnCrosses);
bool PlaceGreedily(Part& part);
Verdict RepairSearch(Part& part, const LineView& v, int budget = RepairBudget);
bool SetUpLeftPart(Part& part);
bool SetUpRightPart(Part& part);
Verdict SettleLeftPart(Part& part, const LineView& v);
Verdict SettleRightPart(Part& part, const LineView& v);
Verdict Probe(const LineView& v, int n, const int counts[], const FilledCells& filled, int i, int s);
bool Deduce(const LineView& v, int n);
}  // namespace literal

inline LineResult LiteralBlockStartSearch(const LineView& v) {
    using namespace search;
    StartWorkingSet& ws = v.workingSet();
    const int n = v.clueCount();
    int counts[MaxSlots + 1] = {};
    if (literal::CollectCandidates(v, counts) != 0) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }
    const literal::FilledCells filled = literal::ListFilledCells(v);
    for (int i = 1; i <= n; ++i) {
        SetProgress(Label::Label21, i, n);
        Ui().ProcessEvents();
        const int m = counts[i];
        for (int j = 1; j <= m; ++j) {
            SetProgress(Label::Label22, j, m);
            switch (EventPoint(v)) {
                case Verdict::Stopped:
                    return LineResult::Stopped;
                case Verdict::Skipped:
                    return LineResult::Skipped;
                default:
                    break;
            }
            switch (literal::Probe(v, n, counts, filled, i, ws.Starts(i, j))) {
                case Verdict::Fail:
                    ws.StartsKept(i, j) = 0;
                    break;
                case Verdict::Stopped:
                    return LineResult::Stopped;
                case Verdict::Skipped:
                    return LineResult::Skipped;
                case Verdict::Success:
                    break;
            }
        }
    }
    if (!literal::Deduce(v, n)) {
        ErrorEnding(v, true);
        return LineResult::Failed;
    }
    ResetWorkingSet(ws, v.length);
    return LineResult::Finished;
}

}  // namespace plometa::testing
