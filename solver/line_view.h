// A row or a column of the grid seen as one line, so that every rule of the
// solver is written once for both sweeps.
#pragma once

#include "model/model.h"
#include "solver/grid_counts.h"
#include "solver/solver.h"

namespace plometa {

struct LineView {
    Sweep sweep;
    int line;    // row or column number
    int length;  // ColCount for a row, RowCount for a column

    static LineView Row(int r) { return {Sweep::Rows, r, Model.ColCount}; }
    static LineView Column(int c) { return {Sweep::Columns, c, Model.RowCount}; }

    bool IsRow() const { return sweep == Sweep::Rows; }

    // Cell p of the line, 1 <= p <= length.
    i16 cell(int p) const { return IsRow() ? Model.Cells(p, line) : Model.Cells(line, p); }
    // Writes cell p: the one way the solver changes a cell, so that the
    // running totals of the grid counts stay current.
    void set(int p, i16 value) const {
        i16& c = IsRow() ? Model.Cells(p, line) : Model.Cells(line, p);
        NoteCellChange(IsRow() ? p : line, IsRow() ? line : p, c, value);
        c = value;
    }
    // The line may differ from its snapshot (see MaybeChanged).
    bool& maybeChanged() const { return IsRow() ? MaybeChanged.row[line] : MaybeChanged.column[line]; }
    i16& snapshot(int p) const { return IsRow() ? Model.RowSnapshot(p, line) : Model.ColSnapshot(line, p); }

    // Calls f(p, cell, snapshot) for cells p = 1..length in order, with
    // references to the cell and its snapshot, deciding once which sweep
    // the line belongs to.  For the loops that read a whole line.
    template <typename F>
    void ForEachCell(F f) const {
        if (IsRow()) {
            for (int p = 1; p <= length; ++p) f(p, Model.Cells.v[p][line], Model.RowSnapshot.v[p][line]);
        } else {
            i16* cells = Model.Cells.v[line];
            i16* snapshots = Model.ColSnapshot.v[line];
            for (int p = 1; p <= length; ++p) f(p, cells[p], snapshots[p]);
        }
    }
    // Clue slot k, 1 <= k <= MaxSlots.
    i16 clue(int k) const { return IsRow() ? Model.RowClues(line, k) : Model.ColClues(line, k); }

    // The number of clues: the nonzero slots before the first 0, counting no
    // further than MaxClues.  A 0 between two numbers (which a CWD file may
    // hold) ends the list here, for every rule alike.
    int clueCount() const { return ClueCount(IsRow() ? Model.RowClues : Model.ColClues, line); }
    // clueCount() != 0, without counting.
    bool hasClues() const { return Model.MaxClues > 0 && clue(1) != 0; }

    StartWorkingSet& workingSet() const { return IsRow() ? Model.RowSet : Model.ColSet; }
    CellList& lineCopy() const { return IsRow() ? Model.RowLineCopy : Model.ColLineCopy; }
};

// Resets the working set of a sweep: slots 1..MaxClues of every table for
// cells 1..length (the extent the search can have touched).
void ResetWorkingSet(StartWorkingSet& set, int length);

}  // namespace plometa
