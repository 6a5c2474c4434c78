// The step that follows every successful install of a puzzle, whichever way
// it came in: the open-file window, the command that opens other formats,
// the clue-entry window and the drawing window.
#include "mainwindow/about_window.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/hint_commands.h"
#include "mainwindow/main_window.h"
#include "mainwindow/puzzle_commands.h"
#include "mainwindow/qt_window_system.h"
#include "mainwindow/saved_marks.h"
#include "model/model.h"
#include "picture/picture.h"

namespace plometa::mainwindow {

namespace {

// The run state and the statistics start afresh, and the main window comes
// back alone: the picture and about windows are hidden and unchecked, as
// after a load through the open-file window (which hid them when it opened).
void PuzzleReplaced(MainWindow& form1, const QString& name, const QString& path) {
    WindowSystem& ui = form1.windowSystem();
    if (ui.Checked(MenuItem::ShowWindowOfPicture)) picture::HideForOpenFile();
    if (ui.Checked(MenuItem::ShowSmallHelp)) form1.Form3()->hide();
    Model.StopRequested = True;
    Model.PassCount = 0;
    for (const Label label : {Label::Label4, Label::Label6, Label::Label12, Label::Label8}) {
        ui.SetCaption(label, "?");
    }
    ui.SetCaption(Label::Label10, "Нет");
    for (const Label label : {Label::Label14, Label::Label16, Label::Label18}) ui.SetCaption(label, "?");
    ui.SetCaption(Label::Label20, "Нет");
    Model.IdlePasses = 0;
    picture::HideHintLabel(false);  // unchecks ShowLabel
    ui.SetChecked(MenuItem::DrawKresty, true);
    ui.SetChecked(MenuItem::DrawGrid, true);
    form1.SetPuzzleName(name, path);
    form1.show();
    ui.SetChecked(MenuItem::ShowWindowOfPicture, false);
    ui.SetChecked(MenuItem::ShowSmallHelp, false);
    ForgetMarks();  // the undo history and the outlines were of the old puzzle
}

}  // namespace

void PuzzleInstalled(MainWindow& form1, const QString& name, const QString& path) {
    form1.SetColourPuzzle(nullptr);  // the model's puzzle is the puzzle now
    PuzzleReplaced(form1, name, path);
    OfferSavedMarks(path);
}

// The marks kept for the model's puzzle are of black and white: nothing is
// offered for the colour puzzle's stand-in.
bool ColourPuzzleInstalled(MainWindow& form1, const PuzzleClues& clues, const QString& name,
                           const QString& path) {
    if (!InstallColourPuzzle(form1, clues)) return false;
    PuzzleReplaced(form1, name, path);
    return true;
}

}  // namespace plometa::mainwindow
