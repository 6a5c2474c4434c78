// The drawing window: painting with the mouse and the clues it makes, the
// size, the check and its three answers (and its stop), and what each
// button hands to the main window.
#include "drawwindow/draw_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "drawwindow/drawing_board.h"

using namespace plometa;
using namespace plometa::drawwindow;

namespace {

using Lines = std::vector<std::vector<int>>;

std::string Describe(const PuzzleClues& clues) {
    std::string s = std::to_string(clues.rows) + "x" + std::to_string(clues.cols) + " rows";
    for (const auto& list : clues.rowClues) {
        s += " [";
        for (int n : list) s += std::to_string(n) + ' ';
        s += ']';
    }
    s += " cols";
    for (const auto& list : clues.colClues) {
        s += " [";
        for (int n : list) s += std::to_string(n) + ' ';
        s += ']';
    }
    return s;
}

PuzzleClues Clues(int rows, int cols, Lines rowClues, Lines colClues) {
    PuzzleClues clues;
    clues.rows = rows;
    clues.cols = cols;
    clues.rowClues = std::move(rowClues);
    clues.colClues = std::move(colClues);
    return clues;
}

// The switch: a frame's top row and left column hold everything else in
// place, and the two cells inside may sit on either diagonal of a 2 x 2 square.
const std::vector<std::string> TwoSolutions = {"#####", "#....", "#.#..", "#..#.", "#...."};
// An "E": the only picture with its clues.
const std::vector<std::string> Unique = {"#####", "#....", "####.", "#....", "#####"};

}  // namespace

class DrawWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DrawWindow> window;
    std::vector<PuzzleClues> solved;
    std::vector<PuzzleClues> saved;

    DrawingBoard* board() const { return window->findChild<DrawingBoard*>(QStringLiteral("Board")); }
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QSpinBox* field(const char* name) const {
        return window->findChild<QSpinBox*>(QString::fromLatin1(name));
    }
    QString status() const { return window->findChild<QLabel*>(QStringLiteral("Status"))->text(); }

    void SetSize(int rows, int cols) {
        field("RowCount")->setValue(rows);
        field("ColCount")->setValue(cols);
    }

    // Mouse events straight to the board, each with the buttons held.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(board()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(board(), &event);
    }
    QPoint Centre(int row, int col) const { return board()->CellRect(row, col).center(); }
    // A press on the first cell, moves to the others with the button held
    // (without the cells between: the board fills the gaps), and a release.
    void Stroke(Qt::MouseButton button, const std::vector<std::pair<int, int>>& cells) {
        Mouse(QEvent::MouseButtonPress, Centre(cells.front().first, cells.front().second), button, button);
        for (const auto& [row, col] : cells) Mouse(QEvent::MouseMove, Centre(row, col), Qt::NoButton, button);
        Mouse(QEvent::MouseButtonRelease, Centre(cells.back().first, cells.back().second), button,
              Qt::NoButton);
    }
    void Draw(const std::vector<std::string>& picture) {
        SetSize(int(picture.size()), int(picture.front().size()));
        for (int r = 1; r <= int(picture.size()); ++r) {
            for (int c = 1; c <= int(picture[std::size_t(r - 1)].size()); ++c) {
                if (picture[std::size_t(r - 1)][std::size_t(c - 1)] == '#') Stroke(Qt::LeftButton, {{r, c}});
            }
        }
    }
    std::string Picture() const {
        std::string s;
        const Drawing& d = board()->drawing();
        for (int r = 1; r <= d.Rows(); ++r) {
            for (int c = 1; c <= d.Cols(); ++c) s += d.Filled(r, c) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    PuzzleClues SavedClues() {
        saved.clear();
        QTest::mouseClick(button("SaveButton"), Qt::LeftButton);
        return saved.size() == 1 ? saved.front() : PuzzleClues{};
    }

private slots:
    void init() {
        solved.clear();
        saved.clear();
        window = std::make_unique<DrawWindow>();
        connect(window.get(), &DrawWindow::SolveRequested, this,
                [this](const PuzzleClues& c) { solved.push_back(c); });
        connect(window.get(), &DrawWindow::SaveRequested, this,
                [this](const PuzzleClues& c) { saved.push_back(c); });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void everyControlHasItsName() {
        for (const char* name :
             {"CheckButton", "StopButton", "SolveButton", "SaveButton", "CancelButton", "ClearButton"})
            QVERIFY2(button(name) != nullptr, name);
        QVERIFY(field("RowCount") && field("ColCount") && board());
        QCOMPARE(field("RowCount")->minimum(), 5);
        QCOMPARE(field("ColCount")->maximum(), 100);
        QVERIFY(!button("StopButton")->isEnabled());
    }

    // Left fills, right clears, a drag paints every cell on its way (a fast
    // one too, whose moves skip cells), and the clues follow.
    void paintingAndItsClues() {
        SetSize(5, 6);
        Stroke(Qt::LeftButton, {{1, 1}, {1, 6}});          // the whole first row, in one jump
        Stroke(Qt::LeftButton, {{2, 1}, {3, 2}, {5, 4}});  // a slope down to the right
        Stroke(Qt::RightButton, {{1, 3}, {1, 4}});         // two cells cleared
        Stroke(Qt::LeftButton, {{5, 6}});                  // one click
        // Moves without a button paint nothing, also after a press whose
        // release went elsewhere.
        Mouse(QEvent::MouseMove, Centre(4, 6), Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, Centre(4, 5), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, Centre(4, 6), Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseMove, Centre(3, 6), Qt::NoButton, Qt::NoButton);
        Stroke(Qt::RightButton, {{4, 5}});
        QCOMPARE(QString::fromStdString(Picture()),
                 QStringLiteral("##..##\n#.....\n.#....\n..#...\n...#.#\n"));
        const PuzzleClues expected =
            Clues(5, 6, {{2, 2}, {1}, {1}, {1}, {1, 1}}, {{2}, {1, 1}, {1}, {1}, {1}, {1, 1}});
        const PuzzleClues got = SavedClues();
        QVERIFY2(got == expected, Describe(got).c_str());
        QVERIFY(!StageClues(got));     // a puzzle the file readers take
        QVERIFY(window->isVisible());  // saving leaves the window open
        QVERIFY(solved.empty());
    }

    // A stroke that leaves the grid paints nothing outside it and goes on
    // when it comes back; a press on the clues paints nothing.
    void strokesOutsideTheGrid() {
        SetSize(5, 5);
        const QPoint outside = board()->CellRect(1, 1).topLeft() - QPoint(5, 5);
        Mouse(QEvent::MouseButtonPress, outside, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, Centre(1, 1), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Centre(1, 1), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(QString::fromStdString(Picture()), QStringLiteral(".....\n.....\n.....\n.....\n.....\n"));
        Mouse(QEvent::MouseButtonPress, Centre(2, 2), Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, QPoint(board()->width() + 50, Centre(2, 2).y()), Qt::NoButton,
              Qt::LeftButton);
        Mouse(QEvent::MouseMove, Centre(2, 4), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Centre(2, 4), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(QString::fromStdString(Picture()), QStringLiteral(".....\n.###.\n.....\n.....\n.....\n"));
    }

    // A smaller size keeps the cells that fit; growing again brings back
    // empty cells.
    void resizingKeepsWhatFits() {
        SetSize(10, 10);
        Stroke(Qt::LeftButton, {{2, 2}});
        Stroke(Qt::LeftButton, {{9, 9}});
        SetSize(5, 6);
        QCOMPARE(QString::fromStdString(Picture()),
                 QStringLiteral("......\n.#....\n......\n......\n......\n"));
        SetSize(10, 10);
        QVERIFY(!board()->drawing().Filled(9, 9));
        const PuzzleClues got = SavedClues();
        QCOMPARE(got.rows, 10);
        QCOMPARE(int(got.colClues.size()), 10);
    }

    void theCheckOfADrawing_data() {
        QTest::addColumn<QStringList>("picture");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("marks");  // the picture with the marked cells as '*'
        const auto rows = [](const std::vector<std::string>& p) {
            QStringList list;
            for (const auto& line : p) list << QString::fromStdString(line);
            return list;
        };
        // One solution: the grade says how it is reached, and that it is the only one.
        QTest::newRow("unique") << rows(Unique)
                                << "Решается выводами по строкам и столбцам: 7 шагов. Решение единственное."
                                << "";
        QTest::newRow("empty picture")
            << rows({".....", ".....", ".....", ".....", "....."})
            << "Решается выводами по строкам и столбцам: 5 шагов. Решение единственное."
            << "";
        QTest::newRow("two solutions") << rows(TwoSolutions)
                                       << "У кроссворда больше одного решения: отмечены клетки, где другое "
                                          "решение отличается от рисунка."
                                       << "#####\n#....\n#.**.\n#.**.\n#....\n";
    }
    void theCheckOfADrawing() {
        QFETCH(QStringList, picture);
        QFETCH(QString, answer);
        QFETCH(QString, marks);
        std::vector<std::string> lines;
        for (const QString& line : picture) lines.push_back(line.toStdString());
        Draw(lines);
        QTest::mouseClick(button("CheckButton"), Qt::LeftButton);
        QCOMPARE(status(), answer);
        if (marks.isEmpty()) {
            QVERIFY(board()->Marks().empty());
        } else {
            std::string shown = Picture();
            for (const CellPlace& cell : board()->Marks())
                shown[std::size_t((cell.row - 1) * (board()->drawing().Cols() + 1) + cell.col - 1)] = '*';
            QCOMPARE(QString::fromStdString(shown), marks);
            // The next paint takes the marks and the answer away.
            Stroke(Qt::LeftButton, {{5, 5}});
            QVERIFY(board()->Marks().empty());
            QVERIFY(status() != answer);
        }
        QVERIFY(button("SolveButton")->isEnabled());
        QVERIFY(solved.empty() && saved.empty());
    }

    // On the screen: the cells, each line's clues in the places next to the
    // grid (row clues on the left, column clues on top), and the marks.
    void whatTheBoardShows() {
        Draw(TwoSolutions);
        QTest::mouseClick(button("CheckButton"), Qt::LeftButton);
        const QImage image = board()->grab().toImage();
        const int cell = board()->CellSize();
        // Counts the pixels of a cell-sized place that pass a test.
        const auto count = [&](const QRect& place, auto test) {
            int n = 0;
            for (int y = place.top() + 2; y < place.bottom() - 1; ++y) {
                for (int x = place.left() + 2; x < place.right() - 1; ++x)
                    n += test(image.pixelColor(x, y)) ? 1 : 0;
            }
            return n;
        };
        const auto ink = [](const QColor& c) { return c.lightness() < 110; };
        const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
        const auto left = [&](int row, int place) {
            return board()->CellRect(row, 1).translated(-place * cell, 0);
        };
        const auto above = [&](int col, int place) {
            return board()->CellRect(1, col).translated(0, -place * cell);
        };
        QVERIFY(count(board()->CellRect(1, 1), ink) > cell * cell / 2);  // filled
        QCOMPARE(count(board()->CellRect(2, 2), ink), 0);                // empty
        QVERIFY(count(left(1, 1), ink) > 0);                             // "5"
        QCOMPARE(count(left(1, 2), ink), 0);
        QVERIFY(count(left(3, 1), ink) > 0 && count(left(3, 2), ink) > 0);  // "1 1"
        QVERIFY(count(above(3, 1), ink) > 0 && count(above(3, 2), ink) > 0);
        QCOMPARE(count(above(2, 2), ink), 0);  // "1"
        for (const CellPlace& mark : board()->Marks())
            QVERIFY(count(board()->CellRect(mark.row, mark.col), red) > 0);
        QCOMPARE(count(board()->CellRect(1, 3), red), 0);
    }

    // Clues no picture has: a column wants two blocks where the rows allow
    // one (the totals agree).
    void theCheckOfCluesWithoutSolution() {
        window->CheckClues(Clues(5, 5, {{5}, {5}, {}, {}, {}}, {{2}, {2}, {2}, {2}, {1, 1}}));
        QCOMPARE(status(), QStringLiteral("Решения нет."));
        QVERIFY(board()->Marks().empty());
        // Totals that differ: refused by the checks of a file, no solution either.
        window->CheckClues(Clues(5, 5, {{5}, {}, {}, {}, {}}, {{1}, {}, {}, {}, {}}));
        QCOMPARE(status(), QStringLiteral("Решения нет."));
        // Clues with two solutions but not the drawing's: where the two differ.
        window->CheckClues(Clues(5, 5, {{1}, {1}, {}, {}, {}}, {{1}, {1}, {}, {}, {}}));
        QCOMPARE(int(board()->Marks().size()), 4);
    }

    // Esc or "Прервать" during the check stops it and leaves the window
    // open; "Отмена" during the check stops it and closes the window.
    void stoppingTheCheck_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Прервать") << "StopButton" << false;
        QTest::newRow("Отмена") << "CancelButton" << true;
    }
    void stoppingTheCheck() {
        QFETCH(QString, way);
        QFETCH(bool, closes);
        Draw(Unique);
        bool disabledDuringCheck = false;
        // Runs at the check's first look at the events.
        QTimer::singleShot(0, window.get(), [&] {
            disabledDuringCheck = !button("SolveButton")->isEnabled() &&
                                  !button("CheckButton")->isEnabled() && button("StopButton")->isEnabled() &&
                                  !field("RowCount")->isEnabled();
            if (way == QStringLiteral("Esc")) {
                QTest::keyClick(window.get(), Qt::Key_Escape);
            } else {
                QTest::mouseClick(button(qPrintable(way)), Qt::LeftButton);
            }
        });
        QTest::mouseClick(button("CheckButton"), Qt::LeftButton);
        QVERIFY(disabledDuringCheck);
        QCOMPARE(status(), QStringLiteral("Проверка прервана."));
        QCOMPARE(window->isVisible(), !closes);
        if (closes) QCOMPARE(window->result(), int(QDialog::Rejected));
        QCOMPARE(button("SolveButton")->isEnabled(), true);
        QCOMPARE(button("StopButton")->isEnabled(), false);
        QVERIFY(solved.empty() && saved.empty());
    }

    void solveHandsOverTheCluesAndCloses() {
        Draw(TwoSolutions);
        QTest::mouseClick(button("SolveButton"), Qt::LeftButton);
        QCOMPARE(int(solved.size()), 1);
        const PuzzleClues expected =
            Clues(5, 5, {{5}, {1}, {1, 1}, {1, 1}, {1}}, {{5}, {1}, {1, 1}, {1, 1}, {1}});
        QVERIFY2(solved.front() == expected, Describe(solved.front()).c_str());
        QVERIFY(saved.empty());
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Accepted));
    }

    void cancelAndEscCloseWithoutAWord_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscCloseWithoutAWord() {
        QFETCH(bool, byEsc);
        Draw(Unique);
        if (byEsc) {
            QTest::keyClick(window.get(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
        }
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY(solved.empty() && saved.empty());
    }

    // A line of more blocks than a puzzle file holds: said where, and
    // nothing to check, solve or save until it is wiped.
    void tooManyBlocksInALine() {
        SetSize(5, 60);
        for (int c = 1; c <= 2 * (MaxFileClues + 1); c += 2) Stroke(Qt::LeftButton, {{3, c}});
        QVERIFY2(status().startsWith(QStringLiteral("В строке 3 больше 28 цифр")), qPrintable(status()));
        for (const char* name : {"CheckButton", "SolveButton", "SaveButton"})
            QVERIFY2(!button(name)->isEnabled(), name);
        QVERIFY(StageClues(board()->drawing().Clues()));  // the file readers refuse it as well
        Stroke(Qt::RightButton, {{3, 1}});                // 28 blocks: a puzzle again
        for (const char* name : {"CheckButton", "SolveButton", "SaveButton"})
            QVERIFY2(button(name)->isEnabled(), name);
        QVERIFY(!StageClues(SavedClues()));
    }

    // The cells take the room there is, down to a readable size; beyond
    // that the grid scrolls.
    void cellsFitTheWindow() {
        SetSize(5, 5);
        const int small = board()->CellSize();
        auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("GridScroll"));
        QVERIFY(board()->width() <= scroll->viewport()->width());
        SetSize(100, 100);
        QVERIFY(board()->CellSize() < small);
        QVERIFY(board()->CellSize() >= 16);
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        window->resize(window->width() + 200, window->height());
        QTest::qWait(0);
        SetSize(5, 5);
        QVERIFY(board()->CellSize() >= small);
    }
};

QTEST_MAIN(DrawWindowTest)
#include "draw_window_test.moc"
