// Marking a colour puzzle by hand in the picture window: the palette and its
// keys, the click cycle in the chosen colour, the completion check, undo and
// redo, the check of the marks, the hint naming colours in words and the
// step applied.  Real mouse and key events on a fresh window per test.
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "exact/colour_explain.h"
#include "fixture.h"
#include "input/puzzle_files.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/puzzle_commands.h"
#include "picture/colour_picture.h"
#include "picture/outlines.h"
#include "picture/picture.h"
#include "picture/picture_window.h"
#include "picture/undo_history.h"
#include "platform/palette_bar.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

// 5 × 5 in red (1), blue (2) and green (3):
//   r r . b .
//   . g g b .
//   r . g . .
//   b b . . g
//   . . . . g
const std::vector<std::vector<int>> Picture = {
    {1, 1, 0, 2, 0}, {0, 3, 3, 2, 0}, {1, 0, 3, 0, 0}, {2, 2, 0, 0, 3}, {0, 0, 0, 0, 3}};

void AddClues(const std::vector<int>& line, std::vector<std::vector<int>>& clues,
              std::vector<std::vector<int>>& colours) {
    clues.emplace_back();
    colours.emplace_back();
    for (std::size_t p = 0; p < line.size(); ++p) {
        if (line[p] == 0) continue;
        if (p > 0 && line[p - 1] == line[p]) {
            ++clues.back().back();
        } else {
            clues.back().push_back(1);
            colours.back().push_back(line[p]);
        }
    }
}

PuzzleClues ThreeColours() {
    PuzzleClues clues;
    clues.rows = 5;
    clues.cols = 5;
    clues.palette = {{"red", 'r', 0xff0000}, {"blue", 'b', 0x0000ff}, {"green", 'g', 0x00a000}};
    for (const auto& row : Picture) AddClues(row, clues.rowClues, clues.rowColours);
    for (std::size_t c = 0; c < 5; ++c) {
        std::vector<int> column;
        for (const auto& row : Picture) column.push_back(row[c]);
        AddClues(column, clues.colClues, clues.colColours);
    }
    return clues;
}

QPoint CellCentre(int column, int row) {
    return platform::TwipsToPixels((column - 0.5) * Model.CellWidth, (row - 0.5) * Model.CellHeight);
}

exact::ColourSet CellOf(int column, int row) {
    return ColourPuzzle()->Cells()[std::size_t((row - 1) * 5 + column - 1)];
}

constexpr exact::ColourSet Open = 0b1111;

}  // namespace

class ColourMarkingTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;

    std::string LastText() const { return f->messages.empty() ? std::string() : f->messages.back().text; }

    QWidget* ShowPicture() {
        picture::ShowWindowOfPicture_Click();
        QWidget* form2 = picture::Form2();
        form2->resize(300, 300);
        form2->activateWindow();
        if (!QTest::qWaitForWindowActive(form2)) return nullptr;
        picture::Form_MouseMove(0, 0);  // the cell size for the window's client area
        return form2;
    }

    void LoadColour() {
        const QString path = dir.filePath("three.non");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string text = WriteNon(ThreeColours());
        file.write(text.data(), qint64(text.size()));
        file.close();
        QVERIFY2(f->window->Form_Load({path}), f->messages.empty() ? "" : f->messages[0].text.c_str());
        QVERIFY(ColourPuzzle() != nullptr);
    }

    // Chooses a colour with its key and clicks a cell, as a person does.
    static void Mark(QWidget* form2, int colour, int column, int row) {
        QTest::keyClick(form2, Qt::Key(Qt::Key_0 + colour));
        QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier, CellCentre(column, row));
    }

    static platform::PaletteBar* Palette(QWidget* form2) {
        return form2->findChild<platform::PaletteBar*>("PaletteBar");
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void init() {
        f.emplace();
        picture::ResetForTesting();
    }
    void cleanup() {
        f.reset();
        picture::ResetForTesting();
    }

    // The palette shows below the cells for a colour puzzle, its swatches
    // named in words, keys 1..3 choosing; not for black and white, where
    // the cells fill the window as always.
    void paletteOnlyForColour() {
        QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        const int bwHeight = Model.CellHeight;
        QVERIFY(Palette(form2) == nullptr || !Palette(form2)->isVisible());
        QTest::keyClick(form2, Qt::Key_2);  // nothing to choose
        QCOMPARE(Model.Cells(1, 1), Unknown);

        LoadColour();
        Ui().DrawPicture();
        picture::Form_MouseMove(0, 0);
        platform::PaletteBar* bar = Palette(form2);
        QVERIFY(bar != nullptr && bar->isVisible());
        QCOMPARE(int(bar->Swatches().size()), 3);
        QCOMPARE(bar->SwatchButton(0)->toolTip(), "красный (клавиша 1)");
        QCOMPARE(bar->SwatchButton(1)->toolTip(), "синий (клавиша 2)");
        QCOMPARE(bar->SwatchButton(2)->toolTip(), "зелёный (клавиша 3)");
        QCOMPARE(bar->Chosen(), 0);
        QTest::keyClick(form2, Qt::Key_3);
        QCOMPARE(bar->Chosen(), 2);
        QTest::keyClick(form2, Qt::Key_9);  // no ninth colour
        QCOMPARE(bar->Chosen(), 2);
        // The cells end above the bar.
        QVERIFY(platform::TwipsToPixelsY(5 * Model.CellHeight) <= bar->geometry().top());
        QVERIFY(bar->geometry().bottom() == form2->height() - 1);

        openDialogHook = [](QWidget*) { return std::optional<QString>(Puzzle("letter_ve.cwd")); };
        f->item("OpenOtherFormat")->trigger();
        openDialogHook = nullptr;
        QVERIFY(ColourPuzzle() == nullptr);
        QVERIFY(bar->isHidden());
        picture::Form_MouseMove(0, 0);
        QCOMPARE(Model.CellHeight, bwHeight);
    }

    // Chosen colour, background, open again; the cell drawn in its colour.
    void clickCycle() {
        LoadColour();
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        Mark(form2, 2, 3, 3);
        QCOMPARE(CellOf(3, 3), exact::ColourBit(2));
        QCOMPARE(QColor(form2->grab().toImage().pixel(CellCentre(3, 3))), QColor(0, 0, 255));
        QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier, CellCentre(3, 3));
        QCOMPARE(CellOf(3, 3), exact::BackgroundBit);
        QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier, CellCentre(3, 3));
        QCOMPARE(CellOf(3, 3), Open);
        const QColor open = QColor(form2->grab().toImage().pixel(CellCentre(3, 3)));
        QCOMPARE(open, QColor(form2->grab().toImage().pixel(CellCentre(5, 3))));
        // Another colour over a coloured cell takes its place.
        Mark(form2, 1, 3, 3);
        Mark(form2, 3, 3, 3);
        QCOMPARE(CellOf(3, 3), exact::ColourBit(3));
        QCOMPARE(QColor(form2->grab().toImage().pixel(CellCentre(3, 3))), QColor(0, 0xa0, 0));
        // Refused during a run.
        Model.StopRequested = False;
        QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier, CellCentre(3, 3));
        QCOMPARE(CellOf(3, 3), exact::ColourBit(3));
        Model.StopRequested = True;
    }

    // Every coloured cell marked: the open ones are the background, the
    // puzzle is solved and refuses marking; undo takes the last click back
    // and redo completes it again.
    void markedToTheEnd() {
        LoadColour();
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 5; ++c) {
                if (Picture[std::size_t(r - 1)][std::size_t(c - 1)] != 0)
                    Mark(form2, Picture[std::size_t(r - 1)][std::size_t(c - 1)], c, r);
            }
        }
        QCOMPARE(f->caption("Label20"), "Да");
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 5; ++c)
                QCOMPARE(CellOf(c, r), exact::ColourBit(Picture[std::size_t(r - 1)][std::size_t(c - 1)]));
        }
        QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 1));
        QCOMPARE(CellOf(1, 1), exact::ColourBit(1));
        QVERIFY(!f->item("UndoMark")->isEnabled());

        // The last click and what it completed go back in one: Ctrl+Z in
        // the picture window after "Очистить картинку" is refused, so the
        // history is tried before.
        f->item("ClearPicture")->trigger();
        QCOMPARE(CellOf(1, 1), Open);
        QVERIFY(!f->item("UndoMark")->isEnabled());  // the clear forgot the history
        Mark(form2, 1, 1, 1);
        Mark(form2, 2, 4, 1);
        QVERIFY(f->item("UndoMark")->isEnabled());
        QTest::keyClick(form2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CellOf(4, 1), Open);
        QCOMPARE(CellOf(1, 1), exact::ColourBit(1));
        QTest::keyClick(form2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CellOf(1, 1), Open);
        QVERIFY(!f->item("UndoMark")->isEnabled());
        QTest::keyClick(form2, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(CellOf(1, 1), exact::ColourBit(1));
        QVERIFY(f->item("RedoMark")->isEnabled());

        // A run forgets it, and so does the search (F9).
        f->window->Command1_Click();
        QCOMPARE(f->caption("Label20"), "Да");
        QVERIFY(!picture::MarkHistory().CanRedo());
        f->item("ClearPicture")->trigger();
        Mark(form2, 1, 1, 1);
        QVERIFY(f->item("UndoMark")->isEnabled());
        QTest::keyClick(form2, Qt::Key_F9);
        QCOMPARE(f->caption("Label20"), "Да");
        QVERIFY(!picture::MarkHistory().CanUndo());
    }

    // The check outlines the mark the solution disagrees with.
    void checkFindsWrongMark() {
        LoadColour();
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        Mark(form2, 1, 1, 1);  // right
        Mark(form2, 2, 2, 1);  // red in the solution
        QTest::keyClick(form2, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(LastText(), "Неверных отметок: 1.");
        const auto& cells = picture::CurrentOutlines().cells;
        QCOMPARE(int(cells.size()), 1);
        QCOMPARE(cells[0].column, 2);
        QCOMPARE(cells[0].row, 1);
        QCOMPARE(cells[0].kind, picture::Outlines::CellKind::Wrong);

        // The hint says to put it right first; with it right, no errors.
        QTest::keyClick(form2, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(LastText(), "Сначала исправьте отметки: неверных 1.");
        Mark(form2, 1, 2, 1);
        QTest::keyClick(form2, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(LastText(), "Ошибок нет.");
    }

    // The hint's sentence names the colours in words and outlines its
    // cells; the step narrows them as the explanation says, one undo.
    void hintAndStep() {
        LoadColour();
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        QTest::keyClick(form2, Qt::Key_H, Qt::ControlModifier);
        const QString text = QString::fromStdString(LastText());
        QVERIFY2(text.contains(QStringLiteral("цвета «")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("«красный»")) || text.contains(QStringLiteral("«синий»")) ||
                     text.contains(QStringLiteral("«зелёный»")),
                 qPrintable(text));
        QVERIFY(!text.contains("red") && !text.contains("blue") && !text.contains("green"));
        QVERIFY(!picture::CurrentOutlines().cells.empty());

        exact::ColourExplainer explainer;
        const exact::ColourStep step = explainer.Next(ColourPuzzle()->Puzzle(), ColourPuzzle()->Cells());
        exact::ColourGrid expected = ColourPuzzle()->Cells();
        exact::ApplyColourStep(ColourPuzzle()->Puzzle(), step, expected);
        QVERIFY(expected != ColourPuzzle()->Cells());
        QTest::keyClick(form2, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(ColourPuzzle()->Cells() == expected);
        QCOMPARE(int(picture::CurrentOutlines().cells.size()), int(step.cells.size()));
        // Each cell outlined by what the step leaves it: the colour it gets
        // shown in it, narrowed or crossed.
        for (std::size_t k = 0; k < step.cells.size(); ++k) {
            const picture::Outlines::Cell& shown = picture::CurrentOutlines().cells[k];
            const exact::ColourSet after = step.cells[k].after;
            if (after == exact::BackgroundBit) {
                QCOMPARE(shown.kind, picture::Outlines::CellKind::Cross);
            } else if (exact::Decided(after)) {
                QCOMPARE(shown.kind, picture::Outlines::CellKind::Colour);
                const auto& palette = ColourPuzzle()->Clues().palette;
                QCOMPARE(shown.rgb, palette[static_cast<std::size_t>(std::countr_zero(after) - 1)].rgb);
            } else {
                QCOMPARE(shown.kind, picture::Outlines::CellKind::Narrowed);
            }
        }
        QTest::keyClick(form2, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ColourPuzzle()->Cells() == exact::FullColourGrid(ColourPuzzle()->Puzzle()));

        // Step after step to the end of the picture.
        for (int k = 0; k < 40 && f->caption("Label20") != "Да"; ++k) f->item("MakeStep")->trigger();
        QCOMPARE(f->caption("Label20"), "Да");
    }
};

QTEST_MAIN(ColourMarkingTest)
#include "colour_marking_test.moc"
