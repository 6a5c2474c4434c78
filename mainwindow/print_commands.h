// Taking the puzzle to paper, in "Программа" before "Выход": "Печать..."
// (Ctrl+P: the printed page in Qt's print preview, printed from there
// through Qt's print dialog) and "Экспорт..." (Ctrl+E: the same page as a
// PDF, PNG or SVG file).  Both first ask what the cells show: nothing, the
// marks of the picture, or the solution, which the exact solver finds from
// the clues alone (the marks play no part and the picture is left as it is);
// a search that takes long is a run meanwhile, and F12 or Esc stops it.
// Neither is offered during a run.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "model/puzzle_clues.h"
#include "printing/page.h"

class QPrinter;
class QWidget;

namespace plometa::mainwindow {

class MainWindow;

// Adds the items (objectNames PrintPuzzle and ExportPuzzle) before "Выход"
// and keeps them enabled exactly while "Загрузить файл" is.
void AddPrintCommands(MainWindow& window);

// The handlers; each refuses without a word while a run is going on.
void PrintPuzzle_Click();
void ExportPuzzle_Click();

// What the cells of the page show.
enum class PageContent { Blank, Marks, Solution };

// The answer of the choice dialog (objectName PrintChoice).
struct PageChoice {
    PageContent content = PageContent::Blank;
    int dpi = 150;  // of a PNG file, 72 to 600 dots per inch
};

// The puzzle as the page prints it: its clues, and its title and
// attribution as its file gave them; without a title of its own, the name
// the main window shows.
PuzzleClues PagePuzzle();

// The cells of the page for content: a blank grid; the marks of the picture
// (black and white from the model, a colour puzzle from its own cells);
// the solution of the clues, with a note when it is one of several.  Nothing
// when there is nothing to print: the clues have no solution (said in a
// message box titled title) or the search was stopped.
std::optional<printing::PageCells> CellsToPrint(PageContent content, const char* title);

// Paints the page on printer's page as it is set up (its paint rectangle
// and orientation), as the preview shows it and the printer prints it.
void PaintOnPrinter(QPrinter& printer, const PuzzleClues& puzzle, const printing::PageCells& cells);

// The export's save dialog, replaceable for tests: the path chosen (its
// suffix names the format), or nothing when cancelled.
extern std::function<std::optional<QString>(QWidget* parent)> exportDialogHook;

}  // namespace plometa::mainwindow
