// The picture without the window: drawing in twips through a recording
// canvas, the display options, marking by hand with the completion check, and
// the hint's text.
#include <QLabel>
#include <QTest>

#include "fixture.h"
#include "picture/completion.h"
#include "picture/drawing.h"
#include "platform/colours.h"

using namespace plometa;
using namespace plometa::picture;
using namespace plometa::picture::test;

namespace {

// 5 x 5 puzzles on a canvas of 1010 x 1010 twips: cells of 200 x 200.
constexpr float Cell = 200;

// Converts a 1-based cell to the twips of its centre. For example, column 2 and row 3 give (2 -
// 0.5) * 200 = 300 across and (3 - 0.5) * 200 = 500 down.
void Click(int column, int row, int button = ButtonLeft) {
    Form_MouseDown(button, (static_cast<float>(column) - 0.5f) * Cell,
                   (static_cast<float>(row) - 0.5f) * Cell);
}

// Clicks every cell that is '#' in the picture `times` times.
void ClickCells(const std::vector<std::string>& picture, char which, int times) {
    // Walks the picture text top to bottom with 1-based rows and columns. Each cell equal to
    // `which` gets `times` clicks: one click makes an unknown cell filled and a second makes it
    // crossed, as threeClicksCycleACell shows.
    for (int r = 1; r <= static_cast<int>(picture.size()); ++r) {
        for (int c = 1; c <= static_cast<int>(picture[r - 1].size()); ++c) {
            if (picture[r - 1][c - 1] != which) continue;
            for (int t = 0; t < times; ++t) Click(c, r);
        }
    }
}

// Indexes ".#x" by the cell value, so Unknown, Filled and Crossed print as '.', '#' and 'x'. The
// completion test compares rows in that form.
std::string Row(int r) {
    std::string s;
    for (int c = 1; c <= Model.ColCount; ++c) s += ".#x"[Model.Cells(c, r)];
    return s;
}

}  // namespace

// Each test starts from a fresh picture UI and ends it in cleanup. The recording canvas set by a
// test stands in for the window's drawing surface.
class DrawingTests : public QObject {
    Q_OBJECT

    PictureUi* ui = nullptr;

private slots:
    void init() {
        ui = StartPictureTest();
        // Drawing needs the picture window shown; hiddenWindowDrawsNothing turns this off to prove
        // that nothing is drawn without it.
        ui->SetChecked(MenuItem::ShowWindowOfPicture, true);
    }
    void cleanup() { EndPictureTest(ui); }

    // The geometry of a 27 x 32 puzzle on a client area of 3000 x 2000 twips.
    void geometry() {
        // The rows come first and the columns second, so the puzzle has 32 rows and 27 columns of
        // one-cell clues. Cell (1,1) is filled and cell (3,2) is crossed.
        SetPuzzle(Lines(32, {1}), Lines(27, {1}));
        Model.Cells(1, 1) = Filled;
        Model.Cells(3, 2) = Crossed;
        RecordingCanvas canvas(3000, 2000);
        SetCanvasForTesting(&canvas);
        DrawPicture();

        // The cell size comes from the client area: 27 columns give cells 110 twips wide, and 32
        // rows give cells 62 twips high.
        QCOMPARE(Model.CellWidth, 110);
        QCOMPARE(Model.CellHeight, 62);
        QCOMPARE(canvas.calls.front().kind, DrawCall::Clear);
        QCOMPARE(canvas.Count(DrawCall::Clear), 1);
        int vertical = 0, horizontal = 0;
        for (const auto& c : canvas.calls) {
            if (c.kind != DrawCall::Line || c.colour != platform::Black) continue;
            // A vertical grid line spans the full height, 0 to 1994. The running counter checks
            // that each line sits at the next multiple of 110, from left to right.
            if (c.x1 == c.x2 && c.y1 == 0 && c.y2 == 1994) {
                QCOMPARE(static_cast<int>(c.x1) % 110, 0);
                QCOMPARE(c.x1, static_cast<float>(110 * vertical++));
            } else if (c.y1 == c.y2 && c.x1 == 0 && c.x2 == 2980) {
                QCOMPARE(c.y1, static_cast<float>(62 * horizontal++));
            }
        }
        // There is one line more than there are cells in each direction: 27 + 1 verticals and 32 +
        // 1 horizontals.
        QCOMPARE(vertical, 28);
        QCOMPARE(horizontal, 33);
        // The filled cell is a box inset 15 twips on every side of its 110 x 62 cell. The crossed
        // cell at column 3, row 2 (x 220 to 330, y 62 to 124) gets both diagonals across its full
        // area.
        QVERIFY(canvas.Has({DrawCall::Box, 15, 15, 95, 47, platform::SysDesktop}));
        QVERIFY(canvas.Has({DrawCall::Line, 220, 62, 330, 124, platform::Black}));
        QVERIFY(canvas.Has({DrawCall::Line, 220, 124, 330, 62, platform::Black}));
        // The expected calls are one clear, the grid lines, one box for the filled cell and the
        // two strokes of the cross.
        QCOMPARE(canvas.calls.size(), std::size_t{1 + 28 + 33 + 1 + 2});

        // Grid off, black squares, no crosses.
        ui->SetChecked(MenuItem::DrawGrid, false);
        ui->SetChecked(MenuItem::DrawKresty, false);
        ui->SetChecked(MenuItem::UsualColor, false);
        ui->SetChecked(MenuItem::BlackColor, true);
        canvas.calls.clear();
        DrawPicture();
        // With the grid off, the filled cell fills its whole cell in black. The crossed cell draws
        // nothing at all once crosses are off.
        const std::vector<DrawCall> expected = {{DrawCall::Clear},
                                                {DrawCall::Box, 0, 0, 110, 62, platform::Black}};
        QCOMPARE(canvas.calls, expected);
    }

    void hiddenWindowDrawsNothing() {
        SetPuzzle(Lines(32, {1}), Lines(27, {1}));
        Model.CellWidth = 7;
        Model.CellHeight = 9;
        RecordingCanvas canvas(3000, 2000);
        SetCanvasForTesting(&canvas);
        ui->SetChecked(MenuItem::ShowWindowOfPicture, false);
        DrawPicture();
        QVERIFY(canvas.calls.empty());
        // The cell size is left untouched when nothing is drawn, so it is computed only by a real
        // drawing pass.
        QCOMPARE(Model.CellWidth, 7);
        QCOMPARE(Model.CellHeight, 9);
    }

    void tooSmallStaysCleared_data() {
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        // Dividing 100 twips among 27 columns, or 105 twips among 32 rows, leaves about 3 twips
        // per cell. With that little room only the clear is recorded.
        QTest::newRow("narrow: 27 x 3 twips") << 100.0f << 2000.0f;
        QTest::newRow("low: 32 x 3 twips") << 3000.0f << 105.0f;
        QTest::newRow("smaller than the margin") << 5.0f << 5.0f;
    }
    void tooSmallStaysCleared() {
        QFETCH(float, width);
        QFETCH(float, height);
        SetPuzzle(Lines(32, {1}), Lines(27, {1}));
        Model.Cells(1, 1) = Filled;
        RecordingCanvas canvas(width, height);
        SetCanvasForTesting(&canvas);
        DrawPicture();
        QCOMPARE(canvas.calls, std::vector<DrawCall>{{DrawCall::Clear}});
    }

    // Each option command: check marks after it and whether it redrew.
    void optionCommands_data() {
        // The command number indexes both the commands and the items arrays. The checked string
        // lists the items in that same order. Before any command, DrawKresty, DrawGrid and
        // UsualColor read as checked.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("checkedAfter");  // DrawKresty DrawGrid Usual Black
        QTest::addColumn<int>("draws");
        QTest::newRow("DrawKresty") << 0 << "0110" << 1;
        QTest::newRow("DrawGrid") << 1 << "1010" << 1;
        QTest::newRow("UsualColor already checked") << 2 << "1110" << 0;
        QTest::newRow("BlackColor") << 3 << "1101" << 1;
    }
    void optionCommands() {
        QFETCH(int, command);
        QFETCH(QString, checkedAfter);
        QFETCH(int, draws);
        SetSmallPuzzle();
        RecordingCanvas canvas(1010, 1010);
        SetCanvasForTesting(&canvas);
        // Function pointers let one data-driven test run each menu handler.
        void (*const commands[])() = {DrawKresty_Click, DrawGrid_Click, UsualColor_Click, BlackColor_Click};
        commands[command]();
        const MenuItem items[] = {MenuItem::DrawKresty, MenuItem::DrawGrid, MenuItem::UsualColor,
                                  MenuItem::BlackColor};
        QString got;
        for (MenuItem item : items) got += ui->Checked(item) ? '1' : '0';
        QCOMPARE(got, checkedAfter);
        QCOMPARE(ui->draws, draws);
        // Every redraw begins with exactly one Clear, so the count of Clear calls must equal the
        // UI's draw count.
        QCOMPARE(canvas.Count(DrawCall::Clear), draws);
    }

    void checkedColourDoesNothing() {
        BlackColor_Click();
        QCOMPARE(ui->draws, 1);
        // Choosing the colour that is already checked neither redraws nor changes any check mark.
        // Choosing the other colour swaps both marks and draws once.
        BlackColor_Click();
        QCOMPARE(ui->draws, 1);
        QVERIFY(ui->Checked(MenuItem::BlackColor));
        QVERIFY(!ui->Checked(MenuItem::UsualColor));
        UsualColor_Click();
        QVERIFY(ui->Checked(MenuItem::UsualColor));
        QVERIFY(!ui->Checked(MenuItem::BlackColor));
        QCOMPARE(ui->draws, 2);
    }

    // Three clicks: filled, crossed, unknown; each redraws the one cell.
    void threeClicksCycleACell() {
        SetSmallPuzzle();
        // True here means idle, the only state in which hand marking is accepted, as clicksRefused
        // shows.
        Model.StopRequested = True;
        RecordingCanvas canvas(1010, 1010);
        SetCanvasForTesting(&canvas);
        const std::uint32_t back = canvas.back;
        // The erase covers cell (2,3), which spans x 200 to 400 and y 400 to 600, minus a 15-twip
        // inset, painted in the canvas background. Every click first erases and then draws the new
        // state.
        const DrawCall erase{DrawCall::Box, 215, 415, 385, 585, back};

        Click(2, 3);
        QCOMPARE(Model.Cells(2, 3), Filled);
        QCOMPARE(canvas.calls,
                 (std::vector<DrawCall>{erase, {DrawCall::Box, 215, 415, 385, 585, platform::SysDesktop}}));
        canvas.calls.clear();
        Click(2, 3);
        QCOMPARE(Model.Cells(2, 3), Crossed);
        QCOMPARE(canvas.calls,
                 (std::vector<DrawCall>{erase,
                                        {DrawCall::Line, 200, 400, 400, 600, platform::Black},
                                        {DrawCall::Line, 200, 600, 400, 400, platform::Black}}));
        canvas.calls.clear();
        Click(2, 3);
        QCOMPARE(Model.Cells(2, 3), Unknown);
        QCOMPARE(canvas.calls, std::vector<DrawCall>{erase});
        QCOMPARE(ui->beeps, 0);

        // Without grid and crosses: the whole cell, and a crossed cell is empty.
        ui->SetChecked(MenuItem::DrawGrid, false);
        ui->SetChecked(MenuItem::DrawKresty, false);
        canvas.calls.clear();
        Click(2, 3);
        Click(2, 3);
        // After three further clicks the cell is crossed again. Without grid and crosses, the
        // erase covers the full cell and is the only call.
        QCOMPARE(canvas.calls.back(), (DrawCall{DrawCall::Box, 200, 400, 400, 600, back}));
    }

    void clicksRefused() {
        SetSmallPuzzle();
        RecordingCanvas canvas(1010, 1010);
        SetCanvasForTesting(&canvas);

        // During a run (or on a solved picture) StopRequested is False: every
        // marking click beeps, in the margin too; the right button still pins.
        Model.StopRequested = False;
        // While StopRequested is False, the left click on a cell and the middle click in the
        // margin (x 1005 lies beyond 5 * 200) each beep. The right click adds no beep and no
        // drawing.
        Click(1, 1);
        Form_MouseDown(ButtonMiddle, 1005, 500);
        Click(1, 1, ButtonRight);
        QCOMPARE(ui->beeps, 2);
        QCOMPARE(Model.Cells(1, 1), Unknown);
        QVERIFY(canvas.calls.empty());

        // Idle: the margin is silent.
        Model.StopRequested = True;
        // These clicks fall just past the grid's right and bottom edges, at 1005 twips.
        Form_MouseDown(ButtonLeft, 1005, 500);
        Form_MouseDown(ButtonLeft, 500, 1005);
        QCOMPARE(ui->beeps, 2);
        QVERIFY(canvas.calls.empty());

        // A window too small for the grid: nothing at all, not even a beep.
        canvas.width = canvas.height = 8;
        Model.StopRequested = False;
        Form_MouseDown(ButtonLeft, 1, 1);
        QCOMPARE(ui->beeps, 2);
        // The click recomputes the cell size. An 8-twip canvas has no room for 5 cells, so the
        // width becomes -1 and the click is dropped before any beep.
        QCOMPARE(Model.CellWidth, -1);
    }

    // Completing the picture by hand, by crosses or by filled cells, with the
    // right picture and with a wrong one whose counts are right.
    void completion_data() {
        QTest::addColumn<bool>("byCrosses");
        QTest::addColumn<bool>("wrongPicture");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("beeps");
        // The beep counts expected per row are 2 when finishing by crosses with sound, 1 when
        // finishing by filled cells, and 0 without sound or with the wrong picture.
        QTest::newRow("crosses") << true << false << true << 2;
        QTest::newRow("crosses, no sound") << true << false << false << 0;
        QTest::newRow("filled cells") << false << false << true << 1;
        QTest::newRow("crosses, wrong picture") << true << true << true << 0;
        QTest::newRow("filled cells, wrong picture") << false << true << true << 0;
    }
    void completion() {
        QFETCH(bool, byCrosses);
        QFETCH(bool, wrongPicture);
        QFETCH(bool, sound);
        QFETCH(int, beeps);
        SetSmallPuzzle();
        Model.StopRequested = True;
        RecordingCanvas canvas(1010, 1010);
        SetCanvasForTesting(&canvas);
        ui->SetChecked(MenuItem::GiveMeSound, sound);
        ui->SetEnabled(MenuItem::ClearPicture, false);
        ui->SetEnabled(MenuItem::BreakWork, true);
        const auto& picture = wrongPicture ? SmallWrongPicture : SmallSolution;
        // Clicking each '.' twice crosses it and leaves the '#' cells unknown. Clicking each '#'
        // once fills it and leaves the rest unknown.
        if (byCrosses) {
            ClickCells(picture, '.', 2);
        } else {
            ClickCells(picture, '#', 1);
        }
        QCOMPARE(ui->beeps, beeps);

        // A wrong picture with right counts does not complete the puzzle. Marks stay as clicked,
        // Label20 keeps "Нет", and marking stays allowed.
        if (wrongPicture) {
            for (int r = 1; r <= 5; ++r) {
                std::string expected = picture[r - 1];
                for (char& ch : expected) ch = byCrosses ? (ch == '.' ? 'x' : '.') : ch;
                QCOMPARE(Row(r), expected);
            }
            QCOMPARE(ui->Caption(Label::Label20), std::string("Нет"));
            QCOMPARE(Model.StopRequested, True);
            QVERIFY(ui->Checked(MenuItem::DrawKresty));
            QVERIFY(ui->Enabled(MenuItem::BreakWork));
            return;
        }
        for (int r = 1; r <= 5; ++r) {
            std::string expected = SmallSolution[r - 1];
            // On completion every non-filled cell ends crossed, even when only filled cells were
            // clicked. The run is stopped, crosses are switched off and the menu items are
            // flipped.
            for (char& ch : expected) ch = ch == '.' ? 'x' : ch;
            QCOMPARE(Row(r), expected);
        }
        QCOMPARE(ui->Caption(Label::Label20), std::string("Да"));
        QCOMPARE(Model.StopRequested, False);
        QVERIFY(!ui->Checked(MenuItem::DrawKresty));
        QVERIFY(ui->Enabled(MenuItem::ClearPicture));
        QVERIFY(!ui->Enabled(MenuItem::BreakWork));
        // The completed picture was drawn: filled boxes and no crosses.
        QCOMPARE(canvas.calls.back().kind, DrawCall::Box);

        // Locked now: a click beeps and changes nothing.
        const int before = ui->beeps;
        // Row 4 of the solution is empty, so cell (1,4) was crossed by completion. Once locked, a
        // click only beeps.
        Click(1, 4);
        QCOMPARE(ui->beeps, before + 1);
        QCOMPARE(Model.Cells(1, 4), Crossed);
    }

    void exactMatch_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("unknownAs");
        // unknownAs is the value that PictureMatchesClues gives to unknown cells. In ".#x" order,
        // 1 reads them as filled and 2 as crossed.
        QTest::addColumn<bool>("matches");
        QTest::newRow("solution") << QStringList{"##...", "...##", "#.#.#", ".....", "#####"} << 2 << true;
        QTest::newRow("unknown read as filled")
            << QStringList{"##xxx", "xxx##", "#x#x#", "xxxxx", "#####"} << 1 << true;
        // With unknown read as crossed, the last row "####." has a run of 4 where the solution row
        // has 5.
        QTest::newRow("unknown read as crossed")
            << QStringList{"##...", "...##", "#.#.#", ".....", "####."} << 2 << false;
        QTest::newRow("runs swapped")
            << QStringList{".#.#.", "#...#", "#.#.#", ".....", "#####"} << 2 << false;
        // The first row's run of 3 exceeds the solution's run of 2.
        QTest::newRow("run too long")
            << QStringList{"###..", "...##", "#.#.#", ".....", "#####"} << 2 << false;
    }
    void exactMatch() {
        QFETCH(QStringList, rows);
        QFETCH(int, unknownAs);
        QFETCH(bool, matches);
        SetSmallPuzzle();
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 5; ++c) {
                const QChar ch = rows[r - 1][c - 1];
                Model.Cells(c, r) = ch == '#' ? Filled : ch == 'x' ? Crossed : Unknown;
            }
        }
        QCOMPARE(PictureMatchesClues(static_cast<i16>(unknownAs)), matches);
    }

    // The hint's text over a cell, over the margin, and with no cell size.
    void hintText_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("clues") << 5 << 7 << "5) 3  1  2\n 7)  2  3";
        QTest::newRow("empty row") << 12 << 1 << "12) Ничего\n 1)  10";
        QTest::newRow("empty column") << 1 << 30 << "1) 4\n 30) Ничего";
        QTest::newRow("right margin") << 1 << 31 << "";
        QTest::newRow("bottom margin") << 16 << 1 << "";
    }
    void hintText() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        // Rows 1, 5 and 12 and columns 1, 7 and 30 get distinct clues; an empty clue list shows as
        // "Ничего". Every other line keeps a single 1.
        Lines rows(15, {1});
        Lines columns(30, {1});
        rows[4] = {3, 1, 2};
        rows[11] = {};
        rows[0] = {4};
        columns[6] = {2, 3};
        columns[0] = {10};
        columns[29] = {};
        SetPuzzle(rows, columns);
        // 100 x 100 twips cells.
        RecordingCanvas canvas(3010, 1510);
        SetCanvasForTesting(&canvas);
        // The pointer sits one twip inside the bottom-right corner of the cell at the given column
        // and row. Column 31 or row 16 therefore falls in the margin, which shows no text.
        Form_MouseMove(static_cast<float>(column) * 100 - 1, static_cast<float>(row) * 100 - 1);
        auto* label = Form2()->findChild<QLabel*>("Label1");
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }

    void hintEmptyWithoutCellSize() {
        SetSmallPuzzle();
        // A 12-twip width cannot hold 5 columns, so no cell size exists and the hint stays empty.
        RecordingCanvas canvas(12, 1010);
        SetCanvasForTesting(&canvas);
        Form_MouseMove(1, 1);
        QCOMPARE(Form2()->findChild<QLabel*>("Label1")->text(), QString());
    }
};

QTEST_MAIN(DrawingTests)
#include "drawing_tests.moc"
