#include "picture/completion.h"

#include <algorithm>

#include "model/window_system.h"

namespace plometa::picture {
namespace {

int ClueSlots(const PuzzleModel& model) { return std::clamp<int>(model.MaxClues, 0, MaxSlots); }

// Sum of the clue entries of a line (entries after the end of its list are 0).
int ClueSum(const PuzzleModel& model, const ClueTable& clues, int line) {
    int sum = 0;
    for (int k = 1; k <= ClueSlots(model); ++k) sum += clues(line, k);
    return sum;
}

// One line read through cellAt(i), i = 1..length: do its runs of filled
// cells equal the line's clue list?
template <typename CellAt>
bool LineMatches(const PuzzleModel& model, const ClueTable& clues, int line, int length, CellAt cellAt) {
    int slot = 0;  // clues used so far
    int run = 0;
    const auto endRun = [&]() {
        if (run == 0) return true;
        ++slot;
        const bool ok = slot <= ClueSlots(model) && clues(line, slot) == run;
        run = 0;
        return ok;
    };
    for (int i = 1; i <= length; ++i) {
        if (cellAt(i) == Filled) {
            ++run;
        } else if (!endRun()) {
            return false;
        }
    }
    if (!endRun()) return false;
    // No clue may be left over.
    return slot >= ClueSlots(model) || clues(line, slot + 1) == 0;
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
        if (Model.ColCount - ClueSum(Model, Model.RowClues, r) != CountInRow(Crossed, r)) {
            right = false;
            break;
        }
    }
    for (int c = 1; c <= Model.ColCount; ++c) {
        if (Model.RowCount - ClueSum(Model, Model.ColClues, c) != CountInColumn(Crossed, c)) {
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
        if (ClueSum(Model, Model.ColClues, c) != CountInColumn(Filled, c)) {
            right = false;
            break;
        }
    }
    for (int r = 1; r <= Model.RowCount; ++r) {
        if (ClueSum(Model, Model.RowClues, r) != CountInRow(Filled, r)) {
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

}  // namespace

bool PictureMatchesClues(const PuzzleModel& model, i16 unknownAs) {
    const auto read = [unknownAs](i16 cell) { return cell == Unknown ? unknownAs : cell; };
    for (int r = 1; r <= model.RowCount; ++r) {
        if (!LineMatches(model, model.RowClues, r, model.ColCount,
                         [&](int c) { return read(model.Cells(c, r)); })) {
            return false;
        }
    }
    for (int c = 1; c <= model.ColCount; ++c) {
        if (!LineMatches(model, model.ColClues, c, model.RowCount,
                         [&](int r) { return read(model.Cells(c, r)); })) {
            return false;
        }
    }
    return true;
}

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
    if (CrossedCountsRight() && PictureMatchesClues(Model, Filled)) {
        SetUnknownCells(Filled);
        CompletionActions();
    }
    if (FilledCountsRight() && PictureMatchesClues(Model, Crossed)) {
        SetUnknownCells(Crossed);
        CompletionActions();
    }
}

}  // namespace plometa::picture
