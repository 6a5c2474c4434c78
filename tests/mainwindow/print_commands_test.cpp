// "Печать..." and "Экспорт...": the cells the page shows (blank, the marks,
// the solution, with a word when there are several or none), the preview
// painting the page on the printer, the export writing the file, and neither
// offered during a run.
#include "mainwindow/print_commands.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "exact/colour_run.h"
#include "exact/puzzle.h"
#include "fixture.h"
#include "input/puzzle_files.h"
#include "mainwindow/colour_session.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

// The letter В, 5 × 6: one solution.
const char* const LetterNon =
    "title \"Буква\"\nwidth 5\nheight "
    "6\n\nrows\n3\n1,1\n3\n1,1\n1,1\n3\n\ncolumns\n0\n6\n1,1,1\n1,1,1\n1,2\n";
const std::vector<int> LetterSolution = {
    0, 1, 1, 1, 0,  //
    0, 1, 0, 0, 1,  //
    0, 1, 1, 1, 0,  //
    0, 1, 0, 0, 1,  //
    0, 1, 0, 0, 1,  //
    0, 1, 1, 1, 0,
};
// Two diagonals in the corner both agree with the clues.
const char* const SeveralNon = "width 5\nheight 5\n\nrows\n1\n1\n0\n0\n0\n\ncolumns\n1\n1\n0\n0\n0\n";
// The totals agree, the clues do not: the rows leave the middle column
// with single cells where its clue is a block of two.
const char* const NoneNon = "width 5\nheight 5\n\nrows\n2\n0\n2\n0\n0\n\ncolumns\n1,1\n2\n0\n0\n0\n";

const char* const SeveralNote = "Решений несколько: показано одно.";

// Acts once on the top-level window named name as soon as it is shown (a
// modal dialog's own event loop runs the check).
class WhenShown {
public:
    WhenShown(const char* name, std::function<void(QWidget*)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this, name] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
                    timer_.stop();
                    shown_ = true;
                    action_(widget);
                    return;
                }
            }
        });
        timer_.start(20);
    }
    bool shown() const { return shown_; }

private:
    std::function<void(QWidget*)> action_;
    QTimer timer_;
    bool shown_ = false;
};

// The choice dialog answered with a click on the option, a resolution
// typed, and "ОК".
void Choose(QWidget* dialog, const char* option, int dpi = 0) {
    auto* button = dialog->findChild<QRadioButton*>(QString::fromLatin1(option));
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    QVERIFY(button->isChecked());
    if (dpi != 0) {
        auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("PngDpi"));
        QVERIFY(spin != nullptr);
        QCOMPARE(spin->minimum(), 72);
        QCOMPARE(spin->maximum(), 600);
        spin->setValue(dpi);
    }
    auto* ok = dialog->findChild<QWidget*>(QStringLiteral("ChoiceOk"));
    QVERIFY(ok != nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

bool Dark(QRgb pixel) { return qGray(pixel) < 100; }

}  // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;

    QString Write(const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text);
        return path;
    }

    void Load(const QString& path) {
        QVERIFY2(f->window->Form_Load(QStringList{path}),
                 f->messages.empty() ? "" : f->messages.back().text.c_str());
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init() {
        f.emplace();
        exportDialogHook = nullptr;
    }

    void cleanup() {
        f.reset();
        exportDialogHook = nullptr;
    }

    void keys() {
        QVERIFY(f->window->Form_Load(QStringList()));
        QCOMPARE(f->item("PrintPuzzle")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(f->item("ExportPuzzle")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    }

    // The solution comes from the clues alone, whatever the marks; with
    // several the page says so, with none a box does and nothing is printed.
    void solution_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("solved");
        QTest::addColumn<QString>("note");
        QTest::newRow("one") << "letter.non" << true << "";
        QTest::newRow("several") << "several.non" << true << SeveralNote;
        QTest::newRow("none") << "none.non" << false << "";
    }
    void solution() {
        QFETCH(QString, file);
        QFETCH(bool, solved);
        QFETCH(QString, note);
        Write("letter.non", LetterNon);
        Write("several.non", SeveralNon);
        Write("none.non", NoneNon);
        Load(dir.filePath(file));
        Model.Cells(1, 1) = Filled;  // a wrong mark plays no part
        const GridTable marks = Model.Cells;

        const std::optional<printing::PageCells> cells = CellsToPrint(PageContent::Solution, "Печать");
        QCOMPARE(cells.has_value(), solved);
        QVERIFY(std::memcmp(&marks, &Model.Cells, sizeof marks) == 0);  // the picture left alone
        if (!solved) {
            QCOMPARE(f->messages.size(), std::size_t{1});
            QCOMPARE(f->messages[0].text, std::string("У кроссворда нет решения."));
            return;
        }
        QVERIFY(f->messages.empty());
        QCOMPARE(QString::fromStdString(cells->note), note);
        QVERIFY(!cells->crosses);
        const exact::Puzzle puzzle = exact::PuzzleFromClues(ModelClues());
        exact::Grid grid;
        for (const int cell : cells->cells)
            grid.push_back(cell == 1 ? exact::CellFilled : exact::CellCrossed);
        QVERIFY(exact::SatisfiesClues(puzzle, grid));
        if (file == "letter.non") QCOMPARE(cells->cells, LetterSolution);
    }

    // The marks: filled 1, crossed 0 with crosses drawn, open -1; a colour
    // puzzle's decided cells their colours.  The blank grid has no cells.
    void marks() {
        Load(Write("letter.non", LetterNon));
        Model.Cells(2, 1) = Filled;
        Model.Cells(1, 1) = Crossed;
        std::optional<printing::PageCells> cells = CellsToPrint(PageContent::Marks, "Печать");
        QVERIFY(cells && cells->crosses);
        QCOMPARE(cells->cells.size(), std::size_t{30});
        QCOMPARE(cells->cells[0], 0);
        QCOMPARE(cells->cells[1], 1);
        QCOMPARE(cells->cells[2], -1);
        QVERIFY(CellsToPrint(PageContent::Blank, "Печать")->cells.empty());

        Load(QString::fromUtf8(PLOMETA_COLOUR_DIR) + "/mushroom.non");
        ColourSession* colour = ColourPuzzle();
        QVERIFY(colour != nullptr);
        colour->Cells()[0] = exact::BackgroundBit;
        colour->Cells()[1] = exact::ColourBit(3);
        cells = CellsToPrint(PageContent::Marks, "Печать");
        QCOMPARE(cells->cells[0], 0);
        QCOMPARE(cells->cells[1], 3);
        QCOMPARE(cells->cells[2], -1);
        // The solution in the puzzle's colours.
        cells = CellsToPrint(PageContent::Solution, "Печать");
        QVERIFY(cells && cells->note.empty());
        QVERIFY(
            exact::SatisfiesClues(colour->Puzzle(), exact::Grid(cells->cells.begin(), cells->cells.end())));
        QCOMPARE(cells->cells[1], 1);  // the cap's red, over the marks
    }

    // The page's title: the puzzle's own, else the name in the main window.
    void title() {
        Load(Write("letter.non", LetterNon));
        QCOMPARE(PagePuzzle().info.title, std::string("Буква"));
        Load(Write("several.non", SeveralNon));
        QCOMPARE(PagePuzzle().info.title, std::string("several.non"));
    }

    // Ctrl+P: the choice, then the preview, which paints the page on the
    // printer: the solution's cells, where the layout puts them, in the
    // page's orientation.
    void preview() {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        Load(Write("letter.non", LetterNon));
        QVERIFY(f->ShowActive());
        const QString pdf = dir.filePath("page.pdf");
        QRectF paintRect;
        WhenShown choice("PrintChoice", [](QWidget* dialog) { Choose(dialog, "SolvedCells"); });
        WhenShown preview("PrintPreview", [&](QWidget* widget) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(widget);
            QVERIFY(dialog != nullptr);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageLayout(dialog->printer()->pageLayout());
            paintRect = printer.pageLayout().paintRect(QPageLayout::Point);
            emit dialog->paintRequested(&printer);
            dialog->reject();
        });
        QTest::keyClick(f->window.get(), Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(preview.shown());
        QVERIFY(choice.shown());
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm is not installed");

        QVERIFY(QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", pdf, dir.filePath("page")}) ==
                0);
        const QImage page(dir.filePath("page.png"));
        QVERIFY(!page.isNull());
        const PuzzleClues puzzle = PagePuzzle();
        const printing::PageLayout layout =
            printing::LayOutPage(puzzle, paintRect.width(), paintRect.height(), false);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 5; ++c) {
                const QPointF centre =
                    paintRect.topLeft() + QPointF(layout.gridLeft + (c + 0.5) * layout.cell,
                                                  layout.gridTop + (r + 0.5) * layout.cell);
                QCOMPARE(Dark(page.pixel(centre.toPoint())), LetterSolution[r * 5 + c] == 1);
            }
        }
    }

    // Ctrl+E: the choice with a resolution, then the file; the PNG shows
    // the marks in their cells, and has the size of the blank page.
    void exportPng() {
        Load(Write("letter.non", LetterNon));
        Model.Cells(1, 1) = Filled;
        Model.Cells(5, 6) = Filled;
        Model.Cells(2, 1) = Crossed;
        QVERIFY(f->ShowActive());
        const auto exportAs = [&](const char* option, const char* name) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            exportDialogHook = [path](QWidget*) { return std::optional<QString>(path); };
            WhenShown choice("PrintChoice", [option](QWidget* dialog) { Choose(dialog, option, 100); });
            if (!f->ShowActive()) return QImage();
            QTest::keyClick(f->window.get(), Qt::Key_E, Qt::ControlModifier);
            return QTest::qWaitFor([&] { return choice.shown(); }) ? QImage(path) : QImage();
        };
        const QImage blank = exportAs("BlankCells", "blank.png");
        const QImage marked = exportAs("MarkedCells", "marked.png");
        QVERIFY(f->messages.empty());
        QVERIFY(!blank.isNull());
        QCOMPARE(marked.size(), blank.size());
        // 100 dpi: the image's own.
        QCOMPARE(qRound(marked.dotsPerMeterX() * 0.0254), 100);

        // The cells that differ span the grid from the first filled cell to
        // the last.
        QRect changed;
        for (int y = 0; y < blank.height(); ++y) {
            for (int x = 0; x < blank.width(); ++x) {
                if (blank.pixel(x, y) != marked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!changed.isEmpty());
        const double cellW = changed.width() / 5.0;
        const double cellH = changed.height() / 6.0;
        const auto at = [&](int c, int r, double dx, double dy) {
            return marked.pixel(
                QPointF(changed.left() + (c - 1 + dx) * cellW, changed.top() + (r - 1 + dy) * cellH)
                    .toPoint());
        };
        QVERIFY(Dark(at(1, 1, 0.5, 0.5)));
        QVERIFY(Dark(at(1, 1, 0.5, 0.2)));   // filled all over
        QVERIFY(Dark(at(2, 1, 0.5, 0.5)));   // the cross at its middle
        QVERIFY(!Dark(at(2, 1, 0.5, 0.2)));  // and not across
        QVERIFY(!Dark(at(3, 1, 0.5, 0.5)));  // open
        QVERIFY(Dark(at(5, 6, 0.5, 0.5)));
    }

    // A long search for the solution is a run until it ends; Esc stops it,
    // and nothing is printed.
    void longSearchStops() {
        QVERIFY(f->window->Form_Load({Corpus("wolter_faase.cwd")}));
        QVERIFY(f->ShowActive());
        bool running = false;
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [&] {
            running = RunInProgress() && !f->item("PrintPuzzle")->isEnabled();
            QTest::keyClick(f->window.get(), Qt::Key_Escape);
        });
        WhenShown choice("PrintChoice", [&](QWidget* dialog) {
            Choose(dialog, "SolvedCells");
            stop.start(300);
        });
        WhenShown preview("PrintPreview", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        QTest::keyClick(f->window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(choice.shown());
        QVERIFY(running);
        QTest::qWait(100);
        QVERIFY(!preview.shown());
        QVERIFY(f->messages.empty());
        QVERIFY(!RunInProgress());
        QVERIFY(f->item("PrintPuzzle")->isEnabled());
    }

    // A file that cannot be written: the reason in a box.
    void exportFailure() {
        Load(Write("letter.non", LetterNon));
        exportDialogHook = [this](QWidget*) {
            return std::optional<QString>(dir.filePath("no/such/page.pdf"));
        };
        WhenShown choice("PrintChoice", [](QWidget* dialog) { Choose(dialog, "BlankCells"); });
        ExportPuzzle_Click();
        QVERIFY(choice.shown());
        QCOMPARE(f->messages.size(), std::size_t{1});
        QVERIFY(f->messages[0].icon == MessageIcon::Error);
    }

    // During a run neither is offered, and neither opens anything.
    void notDuringRun() {
        QVERIFY(f->window->Form_Load(QStringList()));
        int dialogs = 0;
        exportDialogHook = [&](QWidget*) {
            ++dialogs;
            return std::optional<QString>();
        };
        WhenShown choice("PrintChoice", [&](QWidget* dialog) {
            ++dialogs;
            static_cast<QDialog*>(dialog)->reject();
        });
        bool checked = false;
        DuringRun during([&] {
            checked = true;
            QVERIFY(!f->item("PrintPuzzle")->isEnabled());
            QVERIFY(!f->item("ExportPuzzle")->isEnabled());
            PrintPuzzle_Click();
            ExportPuzzle_Click();
        });
        f->window->Command1_Click();
        QVERIFY(checked);
        QCOMPARE(dialogs, 0);
        QVERIFY(f->item("PrintPuzzle")->isEnabled());
        QVERIFY(f->item("ExportPuzzle")->isEnabled());
    }
};

QTEST_MAIN(PrintCommandsTest)
#include "print_commands_test.moc"
