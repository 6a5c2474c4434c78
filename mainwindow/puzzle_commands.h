// Bringing a puzzle in and out beside the open-file window: "Открыть файл
// другого формата..." and "Сохранить кроссворд как..." in "Программа", and
// in "Редактирование" the clue-entry window ("Новый кроссворд...", Ctrl+N;
// "Изменить цифры кроссворда...") and the drawing window ("Нарисовать
// кроссворд...").  None of them is offered while a run is going on, and none
// changes the puzzle until a new one is installed; every install ends in
// PuzzleInstalled, as a load through the open-file window does.
#pragma once

#include <QString>
#include <QTranslator>
#include <functional>
#include <optional>

#include "input/puzzle_files.h"

class QAction;
class QDialog;
class QFileDialog;
class QWidget;

namespace plometa::cluewindow {
class ClueWindow;
}

namespace plometa::mainwindow {

class MainWindow;

// What follows every successful install, whichever way the puzzle came in:
// the run state and the statistics start afresh, the picture and about
// windows are hidden (and unchecked), the puzzle-name label shows name with
// the tooltip path, and the main window is shown.
void PuzzleInstalled(MainWindow& form1, const QString& name, const QString& path);

// The same for a colour puzzle read from a file (colour_session.h): it is
// installed and kept, and the same step follows.  False when it could not
// be installed (the message shown, the puzzle as it was).
bool ColourPuzzleInstalled(MainWindow& form1, const PuzzleClues& clues, const QString& name,
                           const QString& path);

// Adds the items (objectNames OpenOtherFormat and SavePuzzleAs after
// "Загрузить файл"; NewPuzzle, EditClues and DrawPuzzle after "Показать
// подсказку") and keeps them enabled exactly while "Загрузить файл" is.
void AddPuzzleCommands(MainWindow& window);

// A menu item of the window (not yet in a menu): its objectName, caption
// and the handler it runs.
QAction* NewMenuItem(MainWindow& window, const char* name, const char* caption, void (*handler)());

// The handlers; each refuses without a word while a run is going on.
void OpenOtherFormat_Click();
void SavePuzzleAs_Click();
void NewPuzzle_Click();
void EditClues_Click();
void DrawPuzzle_Click();

// The clue-entry window while it is open, or nullptr.
cluewindow::ClueWindow* ClueEntryWindow();
// The drawing window while it is open, or nullptr.
QDialog* DrawingWindow();

// Saves clues through the save dialog over parent: the format follows the
// dialog's filter (CWD, .non or XML, the only one that keeps clues.marks),
// the extension is added when the name has none of those formats, an
// existing file is replaced only when the user agrees (otherwise the dialog
// comes back), and a failed write is told in a message box.  The result is
// the path written.
std::optional<QString> SaveCluesAs(QWidget* parent, const PuzzleClues& clues);

// The file dialogs and the question, replaceable for tests.
struct SaveChoice {
    QString path;         // as chosen, perhaps without an extension
    PuzzleFormat format;  // Cwd, Non or Xml, after the dialog's filter
};
// The open dialog: the path chosen, or nothing when cancelled.
extern std::function<std::optional<QString>(QWidget* parent)> openDialogHook;
// The save dialog: the path and the format chosen, or nothing.
extern std::function<std::optional<SaveChoice>(QWidget* parent)> saveDialogHook;
// A yes-or-no question: true for yes.
extern std::function<bool(QWidget* parent, const QString& text)> questionHook;

// Qt's own Russian texts for its standard dialogs (qt6-translations-l10n),
// while one is open: the program's own texts are Russian already, and its
// message boxes keep their plain OK.
class DialogTranslation {
public:
    DialogTranslation();
    ~DialogTranslation();
    DialogTranslation(const DialogTranslation&) = delete;
    DialogTranslation& operator=(const DialogTranslation&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};

// The labels every file dialog shows ("Папка:", "Имя файла:", ...), in
// Russian also where Qt's translations are not installed; accept is the
// caption of its accept button.
void RussianLabels(QFileDialog& dialog, const QString& accept);

}  // namespace plometa::mainwindow
