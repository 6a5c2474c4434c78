// The three initial rules: overlaps, exactly fitting lines, and filled cells
// on the edges of the grid.  They look at the clues (and the edge cells) only,
// and overwrite whatever a cell held.
//
// The clues of a line are the ones before its first 0 (see LineView), so a 0
// between two numbers ends the list here as it does everywhere in the
// solver; and no rule writes outside its line whatever the clues say.

#include "solver/initial_rules.h"

namespace plometa {
namespace {

void Set(const LineView& v, int p, i16 value) {
    if (p >= 1 && p <= v.length && v.cell(p) != value) v.set(p, value);
}

void SetRange(const LineView& v, int from, int to, i16 value) {
    for (int p = from; p <= to; ++p) Set(v, p, value);
}

int ClueSum(const LineView& v, int m) {
    int s = 0;
    for (int k = 1; k <= m; ++k) s += v.clue(k);
    return s;
}

template <typename Rule>
void EveryRowThenColumn(Rule rule) {
    for (int r = 1; r <= Model.RowCount; ++r) rule(LineView::Row(r));
    for (int c = 1; c <= Model.ColCount; ++c) rule(LineView::Column(c));
}

}  // namespace

void OverlapLine(const LineView& v) {
    const int L = v.length;
    const int m = v.clueCount();
    if (m == 0) return;
    if (m == 1) {
        const int c = v.clue(1);
        if (2 * c > L) SetRange(v, L - c + 1, c, Filled);
        return;
    }
    const int F = L - (ClueSum(v, m) + m - 1);
    if (F == 0) return;
    int before = 0;  // sum of (ck + 1) over the blocks left of j
    int after = 0;   // sum of (ck + 1) over the blocks right of j
    for (int k = 2; k <= m; ++k) after += v.clue(k) + 1;
    for (int j = 1; j <= m; ++j) {
        const int cj = v.clue(j);
        if (cj > F) {
            const int E = cj + before;
            const int B = L - cj + 1 - after;
            SetRange(v, B, E, Filled);
        }
        before += cj + 1;
        if (j < m) after -= v.clue(j + 1) + 1;
    }
}

void ExactLine(const LineView& v) {
    const int L = v.length;
    const int m = v.clueCount();
    if (m == 0) {
        SetRange(v, 1, L, Crossed);
        return;
    }
    if (ClueSum(v, m) + m - 1 != L) return;
    int p = 1;
    for (int j = 1; j <= m; ++j) {
        const int cj = v.clue(j);
        SetRange(v, p, p + cj - 1, Filled);
        if (p + cj - 1 >= L) return;
        Set(v, p + cj, Crossed);
        p += cj + 1;
    }
}

// The left (top) edge sweep for one line.
void FromStartEdge(const LineView& v) {
    if (v.cell(1) != Filled) return;
    const int c = v.clue(1);
    SetRange(v, 1, c, Filled);
    if (c < v.length) Set(v, c + 1, Crossed);
}

// The right (bottom) edge sweep for one line; an empty line is crossed.
void FromEndEdge(const LineView& v) {
    const int L = v.length;
    if (!v.hasClues()) {
        SetRange(v, 1, L, Crossed);
        return;
    }
    if (v.cell(L) != Filled) return;
    const int m = v.clueCount();
    const int c = v.clue(m);
    SetRange(v, L - c + 1, L, Filled);
    if (c != L) Set(v, L - c, Crossed);
}

void FillOverlaps() { EveryRowThenColumn(OverlapLine); }

void FillExactLines() { EveryRowThenColumn(ExactLine); }

void FillFromEdges() {
    for (int r = 1; r <= Model.RowCount; ++r) FromStartEdge(LineView::Row(r));
    for (int r = 1; r <= Model.RowCount; ++r) FromEndEdge(LineView::Row(r));
    for (int c = 1; c <= Model.ColCount; ++c) FromStartEdge(LineView::Column(c));
    for (int c = 1; c <= Model.ColCount; ++c) FromEndEdge(LineView::Column(c));
}

}  // namespace plometa
