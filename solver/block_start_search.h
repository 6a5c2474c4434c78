// The block-start search for lines of three clues or more.  Exposed here so
// that tests can drive its pieces (a probe's parts, the repair search)
// directly; the pass loop reaches it only through SolveLine.
#pragma once

#include "solver/line_solver.h"

namespace plometa::search {

// The repair search may take this many steps; a search still undecided then
// is answered exactly by ArrangementExists.  On real puzzles the search ends
// within a few dozen steps; the ones that run on are lines with many clues
// where it goes round in circles, and every step spent there is wasted.
constexpr int RepairBudget = 1000;

// A set of cells of a line, bit p for cell p (lines have at most 100 cells).
__extension__ typedef unsigned __int128 CellMask;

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
    // The part's filled and crossed cells as cell sets, when whoever filled
    // `cells` has set them too (cellSetsKnown); otherwise the repair search
    // gathers them from the cells.
    bool cellSetsKnown = false;
    CellMask filledCells = 0;
    CellMask crossedCells = 0;
};

enum class Verdict { Success, Fail, Stopped, Skipped };

// The event point of the search: processes pending events and performs the
// stop or skip ending when one was asked for.
Verdict EventPoint(const LineView& v);
// The same after the events have been processed.
Verdict EndingAtEventPoint(const LineView& v);

// The repair search on a part whose blocks all have current starts.  After
// `budget` steps without a decision the answer comes from ArrangementExists.
Verdict RepairSearch(Part& part, const LineView& v, int budget = RepairBudget);

// Can every block take a listed start, in order and at least one cell apart,
// so that every filled cell of the part is covered and no block lies on a
// crossed cell?  A dynamic programme over the blocks and their starts.
bool ArrangementExists(const Part& part);

// The two parts of a split probe, each after its own set-up.  The left part
// is settled with the left shortcut when it holds a single block, the right
// part with the right shortcut.
// Set-up: false when the probe fails at once.
bool SetUpLeftPart(Part& part);
bool SetUpRightPart(Part& part);
Verdict SettleLeftPart(Part& part, const LineView& v);
Verdict SettleRightPart(Part& part, const LineView& v);

// Places the blocks greedily from their first starts; false when a block
// finds no start.
bool PlaceGreedily(Part& part);

// True when a filled cell of the part is left uncovered by the current starts
// (and, with blocksOnCrosses, also when a block lies on a crossed cell).
bool HasConflict(const Part& part, bool blocksOnCrosses);

// The filled cells of a line, in order.
struct FilledCells {
    int count = 0;
    int at[MaxLines];
};

// Collects the candidate starts of every block into the working set's
// Starts and StartsKept; counts[k] is the number of block k's candidates.
// Returns the first block without a candidate, or 0.
int CollectCandidates(const LineView& v, int counts[]);

// The filled cells of the line as the candidates were collected.
FilledCells ListFilledCells(const LineView& v);

// One probe of block i at its candidate start s: can the other blocks still
// be arranged around it?  Reads the unnarrowed candidate lists.
Verdict Probe(const LineView& v, int n, const int counts[], const FilledCells& filled, int i, int s);

// The deduction from the starts that survived probing; false when a block
// has none left.
bool Deduce(const LineView& v, int n);

// "a из b" into a progress label.
void SetProgress(Label label, int a, int b);

}  // namespace plometa::search
