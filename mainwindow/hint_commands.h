// Help while solving by hand, in "Редактирование" after the puzzle commands:
// "Проверить отметки" (Ctrl+Shift+C), "Подсказать ход" (Ctrl+H), "Сделать
// ход" (Ctrl+J), "Отменить" (Ctrl+Z) and "Повторить" (Ctrl+Y,
// Ctrl+Shift+Z).  Their keys work in the picture window too.
//
// The check and the hint compare the marks with the puzzle's solution
// (exact/mark_check.h) and outline the wrong ones in the picture; the hint
// and the step take the next step of the explanation (exact/explain.h) from
// the cells as they stand, and outline its line and cells.  A step applied,
// an undo and a redo change the cells as marking clicks do, and the
// completion check of marking follows each of them.  The undo history holds
// the marking clicks and the steps applied; a run (Start, Enter, the
// search), a load and "Очистить картинку" clear it.  A colour puzzle gets
// the same from its own cells (exact/colour_marks.h, exact/colour_explain.h),
// the hint naming its colours in words (exact/colour_words.h).
//
// None of them is offered during a run; the step, undo and redo are not
// offered on a solved picture either, where marking is refused.  A search
// that takes long works as a run does: the other commands and marking wait,
// the panel's line caption shows what it does, and F12 or Esc stops it
// (the box says so).  While the box of a check or a hint is shown, Enter
// and Esc in the main window and the picture window close it.
#pragma once

#include <memory>

#include "exact/exact_solver.h"

namespace plometa::mainwindow {

class MainWindow;

// Adds the items (objectNames CheckMarks, HintStep, MakeStep, UndoMark,
// RedoMark) after a separator at the end of "Редактирование" and keeps them
// current.
void AddHintCommands(MainWindow& window);

void CheckMarks_Click();
void HintStep_Click();
void MakeStep_Click();
void UndoMark_Click();
void RedoMark_Click();

// A new puzzle: the undo history and the outlines are of the old one.
void ForgetMarks();

// The listener of a search that answers a question about the puzzle and
// leaves its picture alone (a check, a hint, a solution to print): a quick
// search runs through unseen; one that takes longer is a run for the rest
// of the program until the listener goes (the other commands and marking
// wait, the panel's line caption shows what it does), and F12 or Esc stops
// it, the search then answering Stopped.
std::unique_ptr<exact::Listener> NewCheckWatch();

}  // namespace plometa::mainwindow
