/*
 * Fills the model with one fixed puzzle: 32 row clue lists and 27 column clue lists held as
 * constexpr arrays, with the sizes and MaxClues. LoadBuiltInPuzzle sets the sizes first, then
 * Store copies each list into its clue table. Store writes only the slots a list gives, so any
 * other slot keeps what the table already held.
 */
#include "input/builtin_puzzle.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "model/model.h"

namespace plometa {

namespace {

using ClueList = std::initializer_list<i16>;

// Row clue lists, rows from top to bottom, clues from left to right.
constexpr ClueList kRows[] = {
    {5},
    {2, 1},
    {8},
    {1, 4},
    {2, 4},
    {2, 3},
    {2, 1},
    {5},
    {0},
    {6},
    {2, 1},
    {2, 10},
    {1, 7, 4},
    {1, 7, 4, 4},
    {7, 5, 5},
    {5, 5, 1},
    {1, 6},
    {1, 3, 1},
    {1, 2, 2, 3, 1},
    {1, 4, 2, 1},
    {1, 3, 2, 2, 1},
    {1, 2, 1, 2, 2, 1},
    {1, 2, 5, 2, 2, 1},
    {1, 1, 4, 3, 2, 1},
    {1, 1, 5, 5, 1},
    {1, 1, 5, 1},
    {1, 1, 5, 1},
    {4, 4, 1},
    {6, 1},
    {2, 5, 1},
    {5, 1},
    {6},
};

// Column clue lists, columns from left to right, clues from top to bottom.
constexpr ClueList kColumns[] = {
    {3},
    {2, 1},
    {2, 3},
    {1, 4},
    {1, 5},
    {4, 1, 17},
    {3, 2, 1, 5, 1},
    {1, 1, 2, 1, 4, 1},
    {1, 1, 2, 4, 7},
    {1, 1, 1, 2, 2, 1},
    {1, 2, 1, 1, 1, 2, 6},
    {4, 1, 1, 1, 1, 7},
    {4, 1, 1, 1, 1, 7},
    {4, 1, 2, 9},
    {2, 1, 1, 5, 1},
    {1, 1, 1, 1, 1},
    {1, 1, 2, 2, 1},
    {1, 2, 1, 1, 1, 2},
    {1, 1, 7, 1},
    {1, 1, 2, 2, 1},
    {1, 1, 1, 2, 1},
    {1, 2, 2, 3, 2},
    {1, 1, 1, 2, 1, 1},
    {1, 1, 4, 1, 1},
    {1, 1, 2, 1, 1},
    {1, 1, 1},
    {18},
};

// Ties the array lengths to the sizes set in LoadBuiltInPuzzle, so adding or dropping a list fails
// to compile instead of leaving a line unset.
static_assert(std::size(kRows) == 32 && std::size(kColumns) == 27);

template <std::size_t N>
void Store(ClueTable& table, const ClueList (&lists)[N]) {
    for (int line = 1; line <= static_cast<int>(N); ++line) {
        int k = 1;
        // Both indices count from 1: row 14's list {1, 7, 4, 4} fills table(14, 1..4).
        for (const i16 clue : lists[line - 1]) table(line, k++) = clue;
    }
}

}  // namespace

void LoadBuiltInPuzzle() {
    Model.RowCount = 32;
    Model.ColCount = 27;
    // Seven is the length of the longest list here, column 11's.
    Model.MaxClues = 7;
    Store(Model.RowClues, kRows);
    Store(Model.ColClues, kColumns);
}

}  // namespace plometa
