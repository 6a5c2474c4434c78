#include "picture/completion.h"

#include <algorithm>

#include "model/window_system.h"
#include "solver/grid_counts.h"

namespace plometa::picture {
namespace {

// Sum of the clue entries of a line (entries after the end of its list are 0).
int ClueSum(const ClueTable& clues, int line) {
    const int slots = std::clamp<int>(Model.MaxClues, 0, MaxSlots);
    int sum = 0;
    for (int k = 1; k <= slots; ++k) sum += clues(line, k);
    return sum;
}

int CountInRow(i16 state, int row) {
    int n = 0;
    for (int c = 1; c <= Model.ColCount; ++c) n += Model.Cells(c, row) == state;
    return n;
}

int CountInColumn(i16 state, int column) {
    int n = 0;
    for (int r = 1; r <= Model.RowCount; ++r) n += Model.Cells(column, r) == state;
    return n;
}

// Every row holds ColCount minus its clue sum of crossed cells, and every
// column RowCount minus its clue sum.
bool CrossedCountsRight() {
    bool right = true;
    for (int r = 1; r <= Model.RowCount; ++r) {
        if (Model.ColCount - ClueSum(Model.RowClues, r) != CountInRow(Crossed, r)) {
            right = false;
            break;
        }
    }
    for (int c = 1; c <= Model.ColCount; ++c) {
        if (Model.RowCount - ClueSum(Model.ColClues, c) != CountInColumn(Crossed, c)) {
            right = false;
            break;
        }
    }
    return right;
}

// Every column and every row holds its clue sum of filled cells.
bool FilledCountsRight() {
    bool right = true;
    for (int c = 1; c <= Model.ColCount; ++c) {
        if (ClueSum(Model.ColClues, c) != CountInColumn(Filled, c)) {
            right = false;
            break;
        }
    }
    for (int r = 1; r <= Model.RowCount; ++r) {
        if (ClueSum(Model.RowClues, r) != CountInRow(Filled, r)) {
            right = false;
            break;
        }
    }
    return right;
}

void SetUnknownCells(i16 state) {
    for (int r = 1; r <= Model.RowCount; ++r) {
        for (int c = 1; c <= Model.ColCount; ++c) {
            if (Model.Cells(c, r) == Unknown) Model.Cells(c, r) = state;
        }
    }
}

}  // namespace

// What the end of a successful run does as well: the finished picture shows
// its filled cells only and is locked against marking until it is cleared.
void CompletionActions() {
    Ui().SetChecked(MenuItem::DrawKresty, false);
    Ui().SetCaption(Label::Label20, "Да");
    Ui().SetEnabled(MenuItem::ClearPicture, true);
    if (Ui().Checked(MenuItem::GiveMeSound)) Ui().Beep();
    Ui().SetEnabled(MenuItem::BreakWork, false);
    Model.StopRequested = False;
    Ui().DrawPicture();
}

bool PictureMatchesClues(i16 unknownAs) { return !FirstLineAgainstClues(unknownAs).has_value(); }

// Two tests, one after the other.  The first takes the crossed cells: when
// every line holds as many crosses as its clues leave empty, the unknown cells
// must be the filled ones.  The second takes the filled cells: when every line
// holds its clue sum of filled cells, the unknown cells must be crossed.
//
// Right counts alone do not make a solution: a line may hold the right number
// of filled cells with its runs in the wrong places.  So before a test
// completes anything, the picture it would leave behind is held against every
// row's and every column's clues, run by run; a picture that does not match
// is left exactly as the user marked it, without a word.
//
// A successful first test leaves no unknown cell and every line with its clue
// sum of filled cells, so the second test succeeds too and the completion
// actions run twice (two beeps with the sound on); users know that double
// beep as the sign of a finished picture.
void ProverkaNaEnd() {
    if (CrossedCountsRight() && PictureMatchesClues(Filled)) {
        SetUnknownCells(Filled);
        CompletionActions();
    }
    if (FilledCountsRight() && PictureMatchesClues(Crossed)) {
        SetUnknownCells(Crossed);
        CompletionActions();
    }
}

}  // namespace plometa::picture
