// The drawing window: painting with the mouse and the clues it makes, the
// size, the check and its three answers (and its stop), what each button
// hands to the main window, undo and redo, the question before a drawing
// not saved is closed, a grid that stays still, and the zoom; drawing in
// colours of the palette, their clues, check and undo.
#include "drawwindow/draw_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawwindow/drawing_board.h"
#include "platform/answer_dialog.h"
#include "platform/palette_bar.h"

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

// Colour pictures: '.' the background, 'a', 'b', 'c' the palette's colours.
// The switch of TwoSolutions with a red frame: the two black cells may
// still sit on either diagonal.
const std::vector<std::string> ColourSwitch = {"bbbbb", "b....", "b.a..", "b..a.", "b...."};
// The same with the two cells in different colours: a column of black and
// one of green tell them apart.
const std::vector<std::string> ColourSwitchFixed = {"bbbbb", "b....", "b.a..", "b..c.", "b...."};

}  // namespace

class DrawWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DrawWindow> window;
    std::vector<PuzzleClues> solved;
    std::vector<PuzzleClues> saved;
    bool saveWrites = true;  // what the save behind "Сохранить как..." does
    QStringList questions;   // the texts of the questions asked

    DrawingBoard* board() const { return window->findChild<DrawingBoard*>(QStringLiteral("Board")); }
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QSpinBox* field(const char* name) const {
        return window->findChild<QSpinBox*>(QString::fromLatin1(name));
    }
    QString status() const { return window->findChild<QLabel*>(QStringLiteral("Status"))->text(); }
    QScrollArea* scroll() const { return window->findChild<QScrollArea*>(QStringLiteral("GridScroll")); }
    // Where a cell's centre is on the screen (in the scroll area's viewport).
    QPoint OnScreen(int row, int col) const { return board()->mapTo(scroll()->viewport(), Centre(row, col)); }

    // The question before closing, answered when it comes by a click on
    // the button of this name (or Esc); its text is kept.
    void Answer(const QString& answer) {
        QTimer::singleShot(0, window.get(), [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            questions << box->text() + ' ' + box->informativeText();
            if (answer == QStringLiteral("Esc")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
            }
        });
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = window->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), Qt::Key(key), modifiers);
    }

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
    // The picture with each cell's colour as its letter.
    std::string ColourPicture() const {
        std::string s;
        const Drawing& d = board()->drawing();
        for (int r = 1; r <= d.Rows(); ++r) {
            for (int c = 1; c <= d.Cols(); ++c)
                s += d.ColourAt(r, c) == 0 ? '.' : char('a' + d.ColourAt(r, c) - 1);
            s += '\n';
        }
        return s;
    }
    platform::PaletteBar* palette() const { return window->findChild<platform::PaletteBar*>("PaletteBar"); }
    // "+" of the palette, the colour and the name given in Qt's dialogs.
    void AddColour(const QColor& colour, const QString& name) {
        platform::test::AddColour(palette(), colour, name);
        // The dialogs gone, the window is active again, as a window manager makes it.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Red and green beside black.
    void ThreeColours() {
        AddColour(QColor(0xd0, 0x20, 0x20), QStringLiteral("красный"));
        AddColour(QColor(0x20, 0xa0, 0x40), QStringLiteral("зелёный"));
    }
    // Each colour by its key (1 for 'a'), then one click per cell.
    void DrawInColours(const std::vector<std::string>& picture) {
        SetSize(int(picture.size()), int(picture.front().size()));
        for (char colour = 'a'; colour <= 'c'; ++colour) {
            QTest::keyClick(board(), Qt::Key(Qt::Key_1 + (colour - 'a')));
            for (int r = 1; r <= int(picture.size()); ++r) {
                for (int c = 1; c <= int(picture[std::size_t(r - 1)].size()); ++c) {
                    if (picture[std::size_t(r - 1)][std::size_t(c - 1)] == colour)
                        Stroke(Qt::LeftButton, {{r, c}});
                }
            }
        }
    }
    std::string Joined(const std::vector<std::string>& picture) const {
        std::string s;
        for (const std::string& line : picture) s += line + '\n';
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
        connect(window.get(), &DrawWindow::SaveRequested, this, [this](const PuzzleClues& c) {
            saved.push_back(c);
            if (saveWrites) window->MarkSaved();
        });
        saveWrites = true;
        questions.clear();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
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

    // A smaller size hides the cells beyond it, which make no clues, and
    // keeps them: growing again brings them back, also when the size is
    // typed in the field.
    void resizingHidesAndKeeps() {
        SetSize(10, 10);
        Stroke(Qt::LeftButton, {{2, 2}});
        Stroke(Qt::LeftButton, {{9, 6}, {9, 9}});
        SetSize(5, 6);
        QCOMPARE(QString::fromStdString(Picture()),
                 QStringLiteral("......\n.#....\n......\n......\n......\n"));
        const PuzzleClues small = SavedClues();
        QVERIFY2(small == Clues(5, 6, {{}, {1}, {}, {}, {}}, {{}, {1}, {}, {}, {}, {}}),
                 Describe(small).c_str());
        QSpinBox* cols = field("ColCount");
        cols->setFocus();
        cols->selectAll();
        QTest::keyClicks(cols, QStringLiteral("10"));
        QTest::keyClick(cols, Qt::Key_Enter);
        SetSize(10, 10);
        QCOMPARE(QString::fromStdString(Picture()).split('\n')[8], QStringLiteral(".....####."));
        const PuzzleClues got = SavedClues();
        QCOMPARE(got.rows, 10);
        QCOMPARE(got.rowClues[8], std::vector<int>{4});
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
        QTest::newRow("F12") << "F12" << false;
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
                Key(Qt::Key_Escape);
            } else if (way == QStringLiteral("F12")) {
                Key(Qt::Key_F12);
            } else {
                // The drawing is not saved: the question comes once the
                // check has stopped.
                Answer(QStringLiteral("DiscardChanges"));
                QTest::mouseClick(button(qPrintable(way)), Qt::LeftButton);
            }
        });
        QTest::mouseClick(button("CheckButton"), Qt::LeftButton);
        QVERIFY(disabledDuringCheck);
        QCOMPARE(questions.size(), closes ? 1 : 0);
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

    // Esc, "Отмена" and the close box close a drawing not saved only
    // after a question: "Сохранить" saves and closes (and stays when the
    // save did not write its file), "Не сохранять" closes, "Отмена" and Esc
    // on the question stay with the drawing as it was.
    void closingAsksFirst_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");  // the file of "Сохранить"
        QTest::addColumn<bool>("closes");
        for (const char* way : {"Esc", "Отмена", "close box"}) {
            QTest::addRow("%s, save", way) << way << "SaveChanges" << true << true;
            QTest::addRow("%s, discard", way) << way << "DiscardChanges" << true << true;
            QTest::addRow("%s, cancel", way) << way << "CancelClosing" << true << false;
        }
        QTest::newRow("Esc, save not written") << "Esc"
                                               << "SaveChanges" << false << false;
        QTest::newRow("Esc, Esc") << "Esc"
                                  << "Esc" << true << false;
    }
    void closingAsksFirst() {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QFETCH(bool, closes);
        saveWrites = written;
        Draw(Unique);
        const std::string picture = Picture();
        Answer(answer);
        if (way == QStringLiteral("Esc")) {
            Key(Qt::Key_Escape);
        } else if (way == QStringLiteral("Отмена")) {
            QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
        } else {
            window->close();
        }
        QCOMPARE(questions,
                 QStringList{"Сохранить изменения? В рисунке есть изменения, которые не сохранены."});
        QCOMPARE(window->isVisible(), !closes);
        QCOMPARE(int(saved.size()), answer == QStringLiteral("SaveChanges") ? 1 : 0);
        if (!saved.empty()) QVERIFY(saved.front() == board()->drawing().Clues());
        QCOMPARE(Picture(), picture);
        if (closes) QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY(solved.empty());
    }

    // Nothing to lose, nothing asked: the window as it opened, a drawing
    // saved, and one brought back to its saved state by undo.
    void closingWithoutChangesAsksNothing_data() {
        QTest::addColumn<int>("strokesAfterSave");
        QTest::addColumn<int>("undos");
        QTest::newRow("untouched") << -1 << 0;
        QTest::newRow("saved") << 0 << 0;
        QTest::newRow("undone to the saved drawing") << 2 << 2;
    }
    void closingWithoutChangesAsksNothing() {
        QFETCH(int, strokesAfterSave);
        QFETCH(int, undos);
        if (strokesAfterSave >= 0) {
            Stroke(Qt::LeftButton, {{1, 1}, {1, 3}});
            SavedClues();
            for (int i = 0; i < strokesAfterSave; ++i) Stroke(Qt::LeftButton, {{4, i + 1}});
            for (int i = 0; i < undos; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
        }
        Answer(QStringLiteral("CancelClosing"));  // would keep the window open
        Key(Qt::Key_Escape);
        QVERIFY(questions.isEmpty());
        QVERIFY(!window->isVisible());
        QVERIFY(!window->HoldsUnsavedWork());
    }

    // Undo and redo walk through strokes (a whole stroke is one step), new
    // sizes and "Очистить", by keys and by buttons; a new step forgets the
    // steps undone.
    void undoAndRedo() {
        QVERIFY(!button("UndoButton")->isEnabled() && !button("RedoButton")->isEnabled());
        SetSize(5, 6);
        const QString empty = QStringLiteral("......\n......\n......\n......\n......\n");
        Stroke(Qt::LeftButton, {{1, 1}, {1, 6}});  // the first row
        Stroke(Qt::LeftButton, {{5, 1}, {5, 3}});
        Stroke(Qt::RightButton, {{1, 2}, {1, 5}});
        const QString drawn = QStringLiteral("#....#\n......\n......\n......\n###...\n");
        QCOMPARE(QString::fromStdString(Picture()), drawn);
        QTest::mouseClick(button("ClearButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Picture()), empty);
        Key(Qt::Key_Z, Qt::ControlModifier);  // "Очистить" undone
        QCOMPARE(QString::fromStdString(Picture()), drawn);
        Key(Qt::Key_Z, Qt::ControlModifier);  // the stroke of the right button
        QCOMPARE(QString::fromStdString(Picture()),
                 QStringLiteral("######\n......\n......\n......\n###...\n"));
        QTest::mouseClick(button("UndoButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Picture()),
                 QStringLiteral("######\n......\n......\n......\n......\n"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QString::fromStdString(Picture()), drawn);
        QTest::mouseClick(button("RedoButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Picture()), empty);
        QVERIFY(!button("RedoButton")->isEnabled());

        // A new size is a step, undone also from the size field itself
        // (whose own undo would take the key), and the field follows.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QSpinBox* rows = field("RowCount");
        rows->setFocus();
        QTest::keyClick(rows, Qt::Key_Up);
        QCOMPARE(board()->drawing().Rows(), 6);
        QTest::keyClick(rows, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(board()->drawing().Rows(), 5);
        QCOMPARE(rows->value(), 5);
        QCOMPARE(QString::fromStdString(Picture()), drawn);
        QTest::keyClick(rows, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rows->value(), 6);
        // A stroke after undo: what was undone cannot come back.
        Key(Qt::Key_Z, Qt::ControlModifier);  // the size
        Key(Qt::Key_Z, Qt::ControlModifier);  // the stroke of the right button
        Stroke(Qt::LeftButton, {{3, 3}});
        QVERIFY(!button("RedoButton")->isEnabled());
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(Picture()),
                 QStringLiteral("######\n......\n..#...\n......\n###...\n"));
    }

    // The cells stay where they are while a person draws, also when a line
    // needs more clue places than it had: clicks where the cells were seen
    // paint those cells, and every clue of the line is shown.
    void theGridStaysStill() {
        const QPoint corner = board()->mapTo(scroll()->viewport(), board()->CellRect(1, 1).topLeft());
        const int places = board()->RowSlots();
        std::vector<QPoint> row3;  // the centres of the cells of row 3 on the screen, as first seen
        for (int c = 1; c <= 15; ++c) row3.push_back(OnScreen(3, c));
        // Every second cell of row 3, and of column 3: eight blocks each.
        for (int c = 1; c <= 15; c += 2) {
            const QPoint at = board()->mapFrom(scroll()->viewport(), row3[std::size_t(c - 1)]);
            QTest::mouseClick(board(), Qt::LeftButton, Qt::NoModifier, at);
            const QPoint down =
                board()->mapFrom(scroll()->viewport(), row3[2] + QPoint(0, (c - 3) * board()->CellSize()));
            if (c != 3) QTest::mouseClick(board(), Qt::LeftButton, Qt::NoModifier, down);
        }
        QCOMPARE(board()->mapTo(scroll()->viewport(), board()->CellRect(1, 1).topLeft()), corner);
        const PuzzleClues got = board()->drawing().Clues();
        QCOMPARE(got.rowClues[2], std::vector<int>(8, 1));
        QCOMPARE(got.colClues[2], std::vector<int>(8, 1));
        std::string expected;  // nothing painted astray
        for (int r = 1; r <= 15; ++r) {
            for (int c = 1; c <= 15; ++c)
                expected += (r == 3 || c == 3) && (r % 2 == 1 && c % 2 == 1) ? '#' : '.';
            expected += '\n';
        }
        QCOMPARE(Picture(), expected);
        QVERIFY(places < 8);
        // The eight numbers of row 3 in its places: ink in each eighth.
        const QImage image = board()->grab().toImage();
        const QRect band = board()->CellRect(3, 1).translated(-places * board()->CellSize(), 0);
        const double pitch = double(places * board()->CellSize()) / 8;
        for (int k = 0; k < 8; ++k) {
            int ink = 0;
            for (int x = band.left() + int(k * pitch) + 1; x < band.left() + int((k + 1) * pitch) - 1; ++x) {
                for (int y = band.top() + 2; y < band.bottom() - 1; ++y)
                    ink += image.pixelColor(x, y).lightness() < 110;
            }
            QVERIFY2(ink > 0, qPrintable(QString::number(k)));
        }
        // A new size chooses the places afresh: eight now.
        SetSize(15, 16);
        QCOMPARE(board()->RowSlots(), 8);
    }

    // The zoom: larger and smaller cells by keys, buttons and Ctrl with the
    // wheel (the spot under the mouse stays there), and the whole drawing
    // in the window, where painting goes on as before.
    void zoom() {
        SetSize(100, 100);
        const int first = board()->CellSize();
        Key(Qt::Key_0, Qt::ControlModifier);
        QVERIFY(board()->width() <= scroll()->viewport()->width());
        QVERIFY(board()->height() <= scroll()->viewport()->height());
        const int whole = board()->CellSize();
        QVERIFY(whole < first);
        Key(Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(board()->CellSize() > whole);
        Key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(board()->CellSize(), whole);
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("ZoomInButton")), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("ZoomInButton")), Qt::LeftButton);
        QVERIFY(board()->CellSize() > whole);
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("ZoomOutButton")), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("WholeButton")), Qt::LeftButton);
        QCOMPARE(board()->CellSize(), whole);

        // Seen whole, a click paints the cell under it.
        Stroke(Qt::LeftButton, {{50, 50}});
        QVERIFY(board()->drawing().Filled(50, 50));
        // Ctrl and the wheel over that cell (once the drawing is larger than
        // the window, so that it can stay): larger cells, the cell still
        // under the mouse; the wheel alone zooms nothing.
        for (int i = 0; i < 3; ++i) Key(Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(board()->width() > scroll()->viewport()->width());
        const QPoint screen = OnScreen(50, 50);
        for (int i = 0; i < 4; ++i) {
            const QPoint at = board()->mapFrom(scroll()->viewport(), screen);  // the mouse stays
            QWheelEvent wheel(QPointF(at), QPointF(board()->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(board(), &wheel);
        }
        const int zoomed = board()->CellSize();
        QVERIFY(zoomed >= 2 * whole);
        QVERIFY(scroll()->horizontalScrollBar()->maximum() > 0);
        QVERIFY(board()->CellRect(50, 50).contains(board()->mapFrom(scroll()->viewport(), screen)));
        const QPoint at = board()->mapFrom(scroll()->viewport(), screen);
        QWheelEvent plain(QPointF(at), QPointF(board()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(board(), &plain);
        QCOMPARE(board()->CellSize(), zoomed);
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

    // A drawing starts with black alone; "+" adds a colour through the
    // colour and name dialogs and chooses it, the left button paints with
    // the chosen colour (keys 1-9 choose), the right button clears.  The
    // clues handed on carry the palette and every clue's colour, a run
    // ending where another colour touches it.
    void paintingInColours() {
        QCOMPARE(int(palette()->Swatches().size()), 1);
        SetSize(5, 6);
        AddColour(QColor(0xd0, 0x20, 0x20), QStringLiteral("красный"));
        QCOMPARE(palette()->Chosen(), 1);
        Stroke(Qt::LeftButton, {{1, 1}, {1, 3}});  // red
        QTest::keyClick(board(), Qt::Key_1);
        QCOMPARE(palette()->Chosen(), 0);
        Stroke(Qt::LeftButton, {{1, 4}, {1, 5}});  // black, touching the red
        Stroke(Qt::LeftButton, {{2, 3}, {5, 3}});  // black under the red
        QTest::keyClick(board(), Qt::Key_2);
        Stroke(Qt::LeftButton, {{4, 3}, {4, 6}});  // red across the black column
        Stroke(Qt::RightButton, {{5, 3}});
        QTest::keyClick(board(), Qt::Key_3);  // no third colour: red stays
        QCOMPARE(palette()->Chosen(), 1);
        QCOMPARE(QString::fromStdString(ColourPicture()),
                 QStringLiteral("bbbaa.\n..a...\n..a...\n..bbbb\n......\n"));

        const PuzzleClues got = SavedClues();
        QCOMPARE(got.rowClues, (Lines{{3, 2}, {1}, {1}, {4}, {}}));
        QCOMPARE(got.rowColours, (Lines{{2, 1}, {1}, {1}, {2}, {}}));
        QCOMPARE(got.colClues, (Lines{{1}, {1}, {1, 2, 1}, {1, 1}, {1, 1}, {1}}));
        QCOMPARE(got.colColours, (Lines{{2}, {2}, {2, 1, 2}, {1, 2}, {1, 2}, {2}}));
        QCOMPARE(got.palette.size(), std::size_t{2});
        QCOMPARE(got.palette[0], (PaletteColour{"чёрный", 'a', 0x000000}));
        QCOMPARE(got.palette[1], (PaletteColour{"красный", 'b', 0xd02020}));
        QCOMPARE(got.background.character, '.');
        QCOMPARE(got.background.rgb, 0xffffffu);
        // A colour puzzle the files hold: read back from each as it was drawn.
        for (const PuzzleFormat format : {PuzzleFormat::Non, PuzzleFormat::Xml}) {
            const ParsedPuzzle read =
                ParsePuzzleText(format == PuzzleFormat::Non ? WriteNon(got) : WriteXml(got), format);
            QVERIFY(read.clues.has_value());
            QCOMPARE(read.clues->rowColours, got.rowColours);
            QCOMPARE(read.clues->colClues, got.colClues);
            QCOMPARE(read.clues->palette, got.palette);
        }

        // On the screen: the cells in their colours, and each clue on a
        // swatch of its colour (the red 3 left of the first row).
        const QImage image = board()->grab().toImage();
        const auto colourAt = [&](QPoint p) { return image.pixelColor(p * image.devicePixelRatio()); };
        QCOMPARE(colourAt(Centre(1, 1) + QPoint(3, 3)), QColor(0xd0, 0x20, 0x20));
        const QRect clue = board()->CellRect(1, 1).translated(-2 * board()->CellSize(), 0);
        QCOMPARE(colourAt(clue.topLeft() + QPoint(2, 2)), QColor(0xd0, 0x20, 0x20));
        QVERIFY(colourAt(Centre(1, 4) + QPoint(3, 3)).lightness() < 60);
    }

    // Colour strokes are undone to the colours they painted over, not to
    // the background; a colour removed takes its cells with it in one step,
    // which brings both back when undone.
    void undoInColours() {
        SetSize(5, 5);
        Stroke(Qt::LeftButton, {{1, 1}, {1, 5}});  // black
        AddColour(Qt::blue, QStringLiteral("синий"));
        Stroke(Qt::LeftButton, {{1, 2}, {2, 2}});  // blue, over black and on the background
        const QString painted = QStringLiteral("abaaa\n.b...\n.....\n.....\n.....\n");
        QCOMPARE(QString::fromStdString(ColourPicture()), painted);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(ColourPicture()),
                 QStringLiteral("aaaaa\n.....\n.....\n.....\n.....\n"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(ColourPicture()), painted);

        // Blue chosen: "−" removes it, its cells become the background.
        QTest::mouseClick(palette()->findChild<QToolButton*>("RemoveColour"), Qt::LeftButton);
        QCOMPARE(int(palette()->Swatches().size()), 1);
        QCOMPARE(QString::fromStdString(ColourPicture()),
                 QStringLiteral("a.aaa\n.....\n.....\n.....\n.....\n"));
        QVERIFY(status().contains(QStringLiteral("синий")));
        QVERIFY(!SavedClues().IsColour());  // one colour again: black and white
        QTest::mouseClick(button("UndoButton"), Qt::LeftButton);
        QCOMPARE(int(palette()->Swatches().size()), 2);
        QCOMPARE(palette()->Swatches()[1].name, QStringLiteral("синий"));
        QCOMPARE(QString::fromStdString(ColourPicture()), painted);
        // The colour added is a step too.
        Key(Qt::Key_Z, Qt::ControlModifier);  // the blue stroke
        Key(Qt::Key_Z, Qt::ControlModifier);  // blue added
        QCOMPARE(int(palette()->Swatches().size()), 1);
        QCOMPARE(board()->Ink(), 1);
        Stroke(Qt::LeftButton, {{3, 3}});
        QCOMPARE(board()->drawing().ColourAt(3, 3), 1);
    }

    // The check on the colour puzzle: one solution (also where colour
    // tells apart what black and white could not), or several with the
    // cells where the other one differs outlined.
    void theCheckInColours_data() {
        QTest::addColumn<QStringList>("picture");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("marks");
        const auto rows = [](const std::vector<std::string>& p) {
            QStringList list;
            for (const auto& line : p) list << QString::fromStdString(line);
            return list;
        };
        QTest::newRow("unique") << rows({"aaaaa", "a....", "bbbb.", "a....", "ccccc"}) << "" << 0;
        QTest::newRow("unique by colour") << rows(ColourSwitchFixed) << "" << 0;
        QTest::newRow("two solutions") << rows(ColourSwitch)
                                       << "У кроссворда больше одного решения: отмечены клетки, где другое "
                                          "решение отличается от рисунка."
                                       << 4;
    }
    void theCheckInColours() {
        QFETCH(QStringList, picture);
        QFETCH(QString, answer);
        QFETCH(int, marks);
        ThreeColours();
        std::vector<std::string> lines;
        for (const QString& line : picture) lines.push_back(line.toStdString());
        DrawInColours(lines);
        QCOMPARE(ColourPicture(), Joined(lines));
        QTest::mouseClick(button("CheckButton"), Qt::LeftButton);
        if (answer.isEmpty()) {
            QVERIFY2(status().endsWith(QStringLiteral("Решение единственное.")), qPrintable(status()));
        } else {
            QCOMPARE(status(), answer);
        }
        QCOMPARE(int(board()->Marks().size()), marks);
        if (marks > 0) {
            std::string shown = ColourPicture();
            for (const CellPlace& cell : board()->Marks())
                shown[std::size_t((cell.row - 1) * (board()->drawing().Cols() + 1) + cell.col - 1)] = '*';
            QCOMPARE(QString::fromStdString(shown), QStringLiteral("bbbbb\nb....\nb.**.\nb.**.\nb....\n"));
        }
    }

    // Colour clues from elsewhere with no picture: a red row of five where
    // the columns want black.
    void theCheckOfColourCluesWithoutSolution() {
        PuzzleClues clues = Clues(5, 5, {{5}, {}, {}, {}, {}}, {{1}, {1}, {1}, {1}, {1}});
        clues.palette = {{"black", 'a', 0}, {"red", 'b', 0xff0000}};
        clues.rowColours = {{2}, {}, {}, {}, {}};
        clues.colColours = {{1}, {1}, {1}, {1}, {1}};
        window->CheckClues(clues);
        QCOMPARE(status(), QStringLiteral("Решения нет."));
        // Touching blocks of one colour need a cell between them: 3 and 3 red do not fit in five.
        clues = Clues(5, 5, {{3, 3}, {}, {}, {}, {}}, {{1}, {1}, {1}, {1}, {1}});
        clues.palette = {{"black", 'a', 0}, {"red", 'b', 0xff0000}};
        clues.rowColours = {{2, 2}, {}, {}, {}, {}};
        clues.colColours = {{2}, {2}, {2}, {2}, {2}};
        window->CheckClues(clues);
        QCOMPARE(status(), QStringLiteral("Решения нет."));
    }
};

QTEST_MAIN(DrawWindowTest)
#include "draw_window_test.moc"
