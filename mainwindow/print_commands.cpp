/*
 * Adds the Print and Export commands to the main window's menu and carries them out. Each command
 * first checks that a main window exists, is not ending and no run is in progress. It then asks in
 * a modal dialog what the cells should show: a blank grid, the player's marks, or a solution found
 * by the exact solver. The page is then laid out for a printer inside a print preview, or written
 * to a file chosen in a save dialog. The content choice and PNG resolution are kept in lastChoice
 * between calls, and both menu items are enabled exactly when LoadFileCWD is, through the window
 * system's runFactsChanged chain.
 */
#include "mainwindow/print_commands.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/puzzle.h"
#include "input/puzzle_files.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/hint_commands.h"
#include "mainwindow/main_window.h"
#include "mainwindow/puzzle_commands.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "model/window_system.h"

namespace plometa::mainwindow {

// When set, ExportPuzzle_Click calls this instead of ExportDialog to get the target path; an empty
// optional or an empty string ends the export without writing.
std::function<std::optional<QString>(QWidget* parent)> exportDialogHook;

namespace {

constexpr const char* PrintTitle = "Печать";
constexpr const char* ExportTitle = "Экспорт";
constexpr const char* NoSolutionText = "У кроссворда нет решения.";
constexpr const char* SeveralNote = "Решений несколько: показано одно.";

// Range of the PNG resolution spin box; a remembered dpi outside it is clamped by the spin box
// when shown.
constexpr int MinDpi = 72;
constexpr int MaxDpi = 600;

// The filterSelected handler in ExportDialog compares against these exact strings to choose the
// default suffix, so a changed filter text must stay equal in both places.
const QString PdfFilter = QStringLiteral("PDF (*.pdf)");
const QString PngFilter = QStringLiteral("PNG (*.png)");
const QString SvgFilter = QStringLiteral("SVG (*.svg)");

// The choice is remembered for the next page of the session: one who prints
// solutions tends to print several.
PageChoice lastChoice;

// Checked again after each modal dialog and after the solver search, because events are processed
// during them and the window may have been closed or a run started meanwhile.
bool CommandAllowed() {
    const MainWindow* form1 = Form1();
    return form1 != nullptr && !form1->Ending() && !RunInProgress();
}

// What the cells show, and for a file the resolution of a PNG: nothing
// when cancelled.
std::optional<PageChoice> AskChoice(QWidget* parent, const char* title, bool askDpi) {
    // Every widget and layout below is parented to this stack dialog, so all of them are destroyed
    // when the function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrintChoice"));
    dialog.setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Что показать в клетках:"), &dialog));

    auto* group = new QButtonGroup(&dialog);
    // Each radio button's id in the group is its PageContent value, so checkedId() converts
    // straight back to the content; the button equal to lastChoice.content starts checked.
    const std::pair<PageContent, const char*> options[] = {
        {PageContent::Blank, "Пустая сетка"},
        {PageContent::Marks, "С моими отметками"},
        {PageContent::Solution, "С решением"},
    };
    const char* const names[] = {"BlankCells", "MarkedCells", "SolvedCells"};
    for (std::size_t i = 0; i < std::size(options); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(options[i].second), &dialog);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setChecked(options[i].first == lastChoice.content);
        group->addButton(button, static_cast<int>(options[i].first));
        layout->addWidget(button);
    }

    QSpinBox* dpi = nullptr;
    if (askDpi) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Разрешение PNG, точек на дюйм:"), &dialog);
        dpi = new QSpinBox(&dialog);
        dpi->setObjectName(QStringLiteral("PngDpi"));
        dpi->setRange(MinDpi, MaxDpi);
        dpi->setValue(lastChoice.dpi);
        label->setBuddy(dpi);
        row->addWidget(label);
        row->addWidget(dpi);
        layout->addLayout(row);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ChoiceOk"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ChoiceCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    // Cancelling leaves lastChoice untouched. When askDpi is false, the returned dpi is whatever
    // an earlier export stored.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    lastChoice.content = static_cast<PageContent>(group->checkedId());
    if (dpi != nullptr) lastChoice.dpi = dpi->value();
    return lastChoice;
}

// The solution of the clues alone, the marks aside: a black-and-white
// puzzle's cells 1 filled and 0 background, a colour puzzle's its colours.
struct Solution {
    // Starts as Stopped, so a search that fills nothing in reads as stopped.
    exact::Answer answer = exact::Answer::Stopped;
    std::vector<int> cells;
};

// The colour branch copies the solution whatever the answer. The black-and-white branch starts
// from a grid of CellCount unknown cells and keeps cells empty unless a solution was found.
Solution Solve() {
    Solution solved;
    // Copies: events go through while a long search works.
    std::unique_ptr<exact::Listener> watch = NewCheckWatch();
    if (const ColourSession* colour = ColourPuzzle()) {
        const exact::Puzzle puzzle = colour->Puzzle();
        const exact::ColourResult result =
            exact::CompleteColour(puzzle, exact::FullColourGrid(puzzle), watch.get());
        solved.answer = result.answer;
        solved.cells.assign(result.solution.begin(), result.solution.end());
        return solved;
    }
    const exact::Puzzle puzzle = exact::PuzzleFromClues(ModelClues());
    const exact::Result result = exact::Complete(
        puzzle, exact::Grid(static_cast<std::size_t>(puzzle.CellCount()), exact::CellUnknown), watch.get());
    solved.answer = result.answer;
    if (result.answer == exact::Answer::Unique || result.answer == exact::Answer::Multiple) {
        // Flattened row by row, columns inner, the same order as Marks(): with 2 rows and 3
        // columns, cells come as (1,1),(2,1),(3,1),(1,2),(2,2),(3,2) in (column, row) form.
        for (int r = 1; r <= puzzle.rows; ++r) {
            for (int c = 1; c <= puzzle.cols; ++c)
                solved.cells.push_back(result.solution(c, r) == Filled ? 1 : 0);
        }
    }
    return solved;
}

// The marks of the picture: 1 filled (or a colour puzzle's colour), 0
// crossed (the background), -1 not marked.
std::vector<int> Marks() {
    std::vector<int> cells;
    if (ColourSession* colour = ColourPuzzle()) {
        // A colour cell counts as marked only once its set is decided down to one colour; any
        // undecided set gives -1.
        for (const exact::ColourSet set : colour->Cells()) {
            cells.push_back(exact::Decided(set) ? exact::ColourOf(set) : -1);
        }
        return cells;
    }
    // Model cells are indexed from 1, column first; anything neither Filled nor Crossed becomes
    // -1.
    for (int r = 1; r <= Model.RowCount; ++r) {
        for (int c = 1; c <= Model.ColCount; ++c) {
            const i16 cell = Model.Cells(c, r);
            cells.push_back(cell == Filled ? 1 : cell == Crossed ? 0 : -1);
        }
    }
    return cells;
}

// The name the main window shows for the puzzle.
QString ShownName() {
    // Empty when no main window exists, which leaves the export name and the page title without a
    // fallback.
    const MainWindow* form1 = Form1();
    return form1 != nullptr ? form1->label(Label::Label2)->text() : QString();
}

// The save dialog of the export, with a name after the puzzle's; the
// filter's extension is added to a name typed without one.
std::optional<QString> ExportDialog(QWidget* parent) {
    // Held for the whole life of the dialog, since it stays in scope until the function returns.
    const DialogTranslation translation;
    QFileDialog dialog(parent, QStringLiteral("Экспорт кроссворда"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({PdfFilter, PngFilter, SvgFilter});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Choosing another filter changes the suffix that the dialog appends to a name typed without
    // an extension; any filter other than PNG or SVG gives pdf.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == PngFilter   ? QStringLiteral("png")
                                : filter == SvgFilter ? QStringLiteral("svg")
                                                      : QStringLiteral("pdf"));
    });
    RussianLabels(dialog, QStringLiteral("Сохранить"));
    // completeBaseName drops only the last extension, so a shown name "cat.jcr" proposes "cat"; an
    // empty base leaves the dialog's own default name.
    if (const QString base = QFileInfo(ShownName()).completeBaseName(); !base.isEmpty())
        dialog.selectFile(base);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// The choice, then the cells: nothing when cancelled or with nothing to
// print.
std::optional<printing::PageCells> ChosenCells(const char* title, bool askDpi, int& dpi) {
    // dpi is written only when a choice was made, so on cancel the caller's value stays as it was.
    const std::optional<PageChoice> choice = AskChoice(Form1(), title, askDpi);
    if (!choice || !CommandAllowed()) return std::nullopt;
    dpi = choice->dpi;
    return CellsToPrint(choice->content, title);
}

}  // namespace

// Marks are cleared so the page carries only the clues, whatever cells are chosen; a puzzle
// without a title takes the name the main window shows.
PuzzleClues PagePuzzle() {
    PuzzleClues puzzle = ColourPuzzle() != nullptr ? ColourPuzzle()->Clues() : ModelClues();
    puzzle.marks.clear();
    if (puzzle.info.title.empty()) puzzle.info.title = ShownName().toStdString();
    return puzzle;
}

// Blank returns a page with no cells. Solution shows a message only when there is no solution; a
// stopped search returns nothing silently. With several solutions, one is kept and the page
// carries a note.
std::optional<printing::PageCells> CellsToPrint(PageContent content, const char* title) {
    printing::PageCells page;
    switch (content) {
        case PageContent::Blank:
            break;
        case PageContent::Marks:
            page.cells = Marks();
            page.crosses = true;
            break;
        case PageContent::Solution: {
            Solution solved = Solve();
            // The program may have been closed while the search let events in.
            if (!CommandAllowed()) return std::nullopt;
            switch (solved.answer) {
                case exact::Answer::Unique:
                    break;
                case exact::Answer::Multiple:
                    page.note = SeveralNote;
                    break;
                case exact::Answer::None:
                    Ui().ShowMessage(MessageIcon::Information, title, NoSolutionText);
                    return std::nullopt;
                case exact::Answer::Stopped:
                    return std::nullopt;
            }
            page.cells = std::move(solved.cells);
            break;
        }
    }
    return page;
}

// An inactive painter, for instance when the printer could not begin, paints nothing. Layout is
// done in points, then scaled to dots: at 600 dpi each point is 600/72 = 8.33 dots, so a paint
// area 500 points wide fills about 4167 dots.
void PaintOnPrinter(QPrinter& printer, const PuzzleClues& puzzle, const printing::PageCells& cells) {
    QPainter painter(&printer);
    if (!painter.isActive()) return;
    // The page is laid out in points; the printer paints in its own dots,
    // from the top left of its paint rectangle.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    const double dotsPerPoint = printer.resolution() / 72.0;
    painter.scale(dotsPerPoint, dotsPerPoint);
    const printing::PageLayout layout = printing::LayOutPage(puzzle, area.width(), area.height(), false);
    printing::PaintPage(painter, QRectF(0, 0, area.width(), area.height()), puzzle, layout, cells);
}

// Both items are inserted just before the exit item of the Proga menu. The new callback runs the
// previous one first, and is called once at once so the items start in the right state.
void AddPrintCommands(MainWindow& window) {
    QAction* print = NewMenuItem(window, "PrintPuzzle", "Печать...", &PrintPuzzle_Click);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* exportItem = NewMenuItem(window, "ExportPuzzle", "Экспорт...", &ExportPuzzle_Click);
    exportItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* proga = window.findChild<QMenu*>(QStringLiteral("Proga"));
    proga->insertAction(window.menuItem(MenuItem::ExitFromProgram), print);
    proga->insertAction(window.menuItem(MenuItem::ExitFromProgram), exportItem);

    QtWindowSystem& ws = window.windowSystem();
    ws.runFactsChanged = [previous = std::move(ws.runFactsChanged), print, exportItem, &ws] {
        if (previous) previous();
        const bool idle = ws.Enabled(MenuItem::LoadFileCWD);
        print->setEnabled(idle);
        exportItem->setEnabled(idle);
    };
    ws.runFactsChanged();
}

// The orientation is probed by laying the page out on a portrait paint rectangle; landscape is set
// only when that layout asks for it. The paintRequested lambda captures puzzle and cells by
// reference, which holds because preview.exec() returns before they go out of scope.
void PrintPuzzle_Click() {
    if (!CommandAllowed()) return;
    int dpi = 0;
    const std::optional<printing::PageCells> cells = ChosenCells(PrintTitle, false, dpi);
    if (!cells) return;
    const PuzzleClues puzzle = PagePuzzle();

    const DialogTranslation translation;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(puzzle.info.title));
    // Turned where the page holds larger cells so; the preview may turn it
    // back, and the page is laid out again for what it shows.
    printer.setPageOrientation(QPageLayout::Portrait);
    const QRectF portrait = printer.pageLayout().paintRect(QPageLayout::Point);
    if (printing::LayOutPage(puzzle, portrait.width(), portrait.height(), true).landscape) {
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    QPrintPreviewDialog preview(&printer, Form1());
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Печать кроссворда"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&puzzle, &cells](QPrinter* target) { PaintOnPrinter(*target, puzzle, *cells); });
    preview.exec();
}

// dpi starts from the remembered value so a choice made without the dpi row still exports at the
// last resolution. ExportPage returns a failure text, or nothing on success; a failure is shown as
// an error message.
void ExportPuzzle_Click() {
    if (!CommandAllowed()) return;
    int dpi = lastChoice.dpi;
    const std::optional<printing::PageCells> cells = ChosenCells(ExportTitle, true, dpi);
    if (!cells) return;
    MainWindow* form1 = Form1();
    const std::optional<QString> path = exportDialogHook ? exportDialogHook(form1) : ExportDialog(form1);
    if (!path || path->isEmpty() || !CommandAllowed()) return;
    if (const std::optional<QString> failure = printing::ExportPage(PagePuzzle(), *cells, *path, dpi)) {
        Ui().ShowMessage(MessageIcon::Error, "Ошибка", failure->toStdString());
    }
}

}  // namespace plometa::mainwindow
