// The one program-wide puzzle model: the loaded puzzle, the state of a solve
// run and the solver's working tables.  Plain data; every part of the program
// reads and writes it directly.  All numbers are 16-bit signed, tables are
// addressed from 1 and have fixed capacities whatever the size of the puzzle.
#pragma once

#include <cassert>
#include <cstdint>

namespace plometa {

using i16 = std::int16_t;

constexpr i16 True = -1;  // flags hold -1 for True and 0 for False
constexpr i16 False = 0;

constexpr int MaxLines = 100;     // rows or columns of the largest puzzle
constexpr int MaxSlots = 30;      // clue slots of one line
constexpr int MaxFileClues = 28;  // clues one line of a CWD file may hold

// Cell states.
constexpr i16 Unknown = 0;
constexpr i16 Filled = 1;
constexpr i16 Crossed = 2;

// Result codes the progress check leaves for the pass loop in SolveOutcome.
constexpr i16 SolveOutcomeNone = 0;
constexpr i16 SolveOutcomeNoMoves = 1;
constexpr i16 SolveOutcomeSolved = 2;
// Every cell decided with the right counts, but a line contradicts its clues;
// the error message naming that line has been shown.
constexpr i16 SolveOutcomeContradiction = 3;

// A table addressed (i, j) with 1 <= i <= N1 and 1 <= j <= N2.  Index 0 is
// allocated too, so that code written with 1-based loops can look one place
// before a line without leaving the storage; it is never part of a puzzle.
template <int N1, int N2>
struct Table2 {
    i16 v[N1 + 1][N2 + 1];

    i16& operator()(int i, int j) {
        assert(i >= 0 && i <= N1 && j >= 0 && j <= N2);
        return v[i][j];
    }
    i16 operator()(int i, int j) const {
        assert(i >= 0 && i <= N1 && j >= 0 && j <= N2);
        return v[i][j];
    }
};

template <int N>
struct Table1 {
    i16 v[N + 1];

    i16& operator()(int i) {
        assert(i >= 0 && i <= N);
        return v[i];
    }
    i16 operator()(int i) const {
        assert(i >= 0 && i <= N);
        return v[i];
    }
};

using ClueTable = Table2<MaxLines, MaxSlots>;   // (line, slot)
using GridTable = Table2<MaxLines, MaxLines>;   // (column, row)
using StartTable = Table2<MaxSlots, MaxLines>;  // (block, index)
using CoverTable = Table2<MaxLines, MaxSlots>;  // (cell, slot)
using SlotList = Table1<MaxSlots>;
using CellList = Table1<MaxLines>;

// The working set of the block-start search for one sweep (rows or columns).
struct StartWorkingSet {
    StartTable Starts;        // candidate starts of each block, ascending
    StartTable StartsKept;    // Starts with every start rejected by probing set to 0
    StartTable StartsWork;    // per-probe copy of Starts, narrowed around the probe
    StartTable StartsOther;   // the other blocks' narrowed lists, renumbered
    CoverTable CoverLengths;  // per filled cell: lengths of the blocks that cover it
    SlotList OtherLengths;    // lengths of the other blocks
    SlotList OtherStarts;     // start chosen for each of them (0 = none)
};

struct PuzzleModel {
    // The puzzle.
    i16 RowCount = 0;
    i16 ColCount = 0;
    i16 MaxClues = 0;
    ClueTable RowClues{};
    ClueTable ColClues{};
    GridTable Cells{};  // Cells(column, row)

    // The run state.
    i16 StopRequested = False;
    i16 SkipRequested = False;
    i16 PassCount = 0;
    i16 IdlePasses = 0;
    i16 FilledCount = 0;
    i16 CrossedCount = 0;
    i16 PrevFilledCount = 0;
    i16 PrevCrossedCount = 0;
    i16 SolveOutcome = 0;  // see the SolveOutcome... constants

    // Picture-window geometry (twips), recomputed by every user of it.
    i16 CellHeight = 0;
    i16 CellWidth = 0;

    // Working state of the pass driver and the line solver.
    StartWorkingSet RowSet{};
    StartWorkingSet ColSet{};
    CellList RowLineCopy{};
    CellList ColLineCopy{};
    GridTable RowSnapshot{};  // indexed like Cells
    GridTable ColSnapshot{};
    i16 CurrentLine = 0;
    i16 PlacementFound = False;
    i16 ArrangementFound = False;
};

// The program-wide instance.  It exists from program start to program end.
extern PuzzleModel Model;

// Puts every value back to its program-start value (all zeros).  The program
// itself never needs it; tests start from a fresh model with it.
void ResetModel();

// True when both working sets of the line solver hold nothing but zeros, as
// they do between lines.
bool WorkingSetsClear();

// Number of clues of a clue list: the nonzero slots before the first 0,
// counting no further than slot MaxClues.
int ClueCount(const ClueTable& clues, int line);

// Sum of every slot of every line of a clue table, used or not.
int ClueTableTotal(const ClueTable& clues);

}  // namespace plometa
