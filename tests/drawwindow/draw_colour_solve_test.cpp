// A colour puzzle drawn from the main window's "Нарисовать кроссворд...":
// "Решить" installs it as a colour puzzle, and the main window's run
// solves it to the picture drawn.
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../mainwindow/fixture.h"
#include "../platform/answer_dialog.h"
#include "drawwindow/draw_window.h"
#include "drawwindow/drawing_board.h"
#include "exact/colour_run.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/puzzle_commands.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;
using namespace plometa::platform::test;

namespace {

// A flower: red petals, a yellow middle, a green stem and leaves.
const std::vector<std::string> Flower = {".a.a.", "aabaa", ".aba.", "..c..", "c.c.c", ".ccc."};

}  // namespace

// Builds a fresh main-window fixture for each test, opens the drawing window through "DrawPuzzle",
// sizes its grid to Flower, sets answers for the colour and name before double-clicking the first
// swatch to make it red, and adds two colours. Each colour is then chosen by its key (1 for 'a')
// and clicked onto every cell carrying its letter. "Решить" must close the window and leave a
// three-colour session whose first colour keeps the given name and RGB. Command1_Click then solves
// it, and each cell's colour is mapped back to a letter (0 to '.', 1 to 'a') to match Flower's
// rows joined in order.
class DrawColourSolveTest : public QObject {
    Q_OBJECT

    std::optional<Form1Fixture> f;

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void drawnInThreeColoursAndSolved() {
        f->item("DrawPuzzle")->trigger();
        auto* window = qobject_cast<drawwindow::DrawWindow*>(DrawingWindow());
        QVERIFY(window != nullptr);
        auto* board = window->findChild<drawwindow::DrawingBoard*>("Board");
        window->findChild<QSpinBox*>("RowCount")->setValue(int(Flower.size()));
        window->findChild<QSpinBox*>("ColCount")->setValue(int(Flower.front().size()));
        // The first colour, black, made red; yellow and green added.
        AnswerColourAndName(QColor(0xe0, 0x30, 0x30), QStringLiteral("красный"));
        QTest::mouseDClick(window->findChild<QToolButton*>("PaletteSwatch1"), Qt::LeftButton);
        AddColour(window, QColor(0xf0, 0xd0, 0x20), QStringLiteral("жёлтый"));
        AddColour(window, QColor(0x30, 0x90, 0x40), QStringLiteral("зелёный"));
        for (char colour = 'a'; colour <= 'c'; ++colour) {
            QTest::keyClick(board, Qt::Key(Qt::Key_1 + (colour - 'a')));
            for (int r = 1; r <= int(Flower.size()); ++r) {
                for (int c = 1; c <= int(Flower.front().size()); ++c) {
                    if (Flower[std::size_t(r - 1)][std::size_t(c - 1)] == colour)
                        QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier,
                                          board->CellRect(r, c).center());
                }
            }
        }
        QTest::mouseClick(window->findChild<QPushButton*>("SolveButton"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(f->messages.empty());

        ColourSession* colour = ColourPuzzle();
        QVERIFY(colour != nullptr);
        QCOMPARE(colour->Clues().palette.size(), std::size_t{3});
        QCOMPARE(colour->Clues().palette[0].name, std::string("красный"));
        QCOMPARE(colour->Clues().palette[0].rgb, 0xe03030u);
        QCOMPARE(f->caption("Label2"), "Нарисованный");
        f->window->Command1_Click();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label20"), "Да");
        std::string solved;
        for (std::size_t i = 0; i < colour->Cells().size(); ++i) {
            const int c = exact::ColourOf(colour->Cells()[i]);
            solved += c == 0 ? '.' : char('a' + c - 1);
        }
        std::string drawn;
        for (const std::string& line : Flower) drawn += line;
        QCOMPARE(solved, drawn);
    }
};

QTEST_MAIN(DrawColourSolveTest)
#include "draw_colour_solve_test.moc"
