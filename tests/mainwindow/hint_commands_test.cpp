// Help while solving by hand: the check of the marks, the hint and the step,
// undo and redo, what clears their history, and their state during a run.
#include "mainwindow/hint_commands.h"

#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "exact/explain.h"
#include "fixture.h"
#include "mainwindow/puzzle_commands.h"
#include "picture/outlines.h"
#include "picture/picture.h"
#include "picture/picture_window.h"
#include "picture/undo_history.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;
using Kind = picture::Outlines::CellKind;

namespace {

// letter_ve.cwd, solved:
const std::vector<std::string> Letter = {"x###x", "x#xx#", "x###x", "x#xx#", "x#xx#", "x###x"};

void SetCells(const std::vector<std::string>& rows) {
    Model.Cells = {};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            Model.Cells(int(c) + 1, int(r) + 1) = ch == '#' ? Filled : ch == 'x' ? Crossed : Unknown;
        }
    }
}

std::vector<std::string> CellRows() {
    std::vector<std::string> rows;
    for (int r = 1; r <= Model.RowCount; ++r) {
        std::string row;
        for (int c = 1; c <= Model.ColCount; ++c) {
            const i16 v = Model.Cells(c, r);
            row += v == Filled ? '#' : v == Crossed ? 'x' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

using Places = std::vector<std::pair<int, int>>;

Places OutlinedCells(Kind kind) {
    Places cells;
    for (const auto& c : picture::CurrentOutlines().cells) {
        if (c.kind == kind) cells.emplace_back(c.column, c.row);
    }
    return cells;
}

// The centre of a cell in the picture window's pixels, with the cell size as
// it stands.
QPoint CellCentre(int column, int row) {
    return platform::TwipsToPixels((column - 0.5) * Model.CellWidth, (row - 0.5) * Model.CellHeight);
}

// The pixel just inside the left edge of a cell, halfway down.
QPoint InsideLeftEdge(int column, int row) {
    const QPoint left =
        platform::TwipsToPixels((column - 1) * Model.CellWidth, (row - 0.5) * Model.CellHeight);
    return left + QPoint(1, 0);
}

bool Reddish(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }

}  // namespace

class HintCommandsTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;

    QAction* item(const char* name) const { return f->item(name); }

    // The last message's text ("" without any).
    std::string LastText() const { return f->messages.empty() ? std::string() : f->messages.back().text; }

    // A marking click on a cell of the picture window, as the mouse makes it.
    void Click(int column, int row) {
        QWidget* form2 = picture::Form2();
        picture::Form_MouseMove(0, 0);  // the cell size for the window's client area
        QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier, CellCentre(column, row));
    }

    QString WriteFile(const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text);
        return path;
    }

    void LoadLetter() { QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")})); }

private slots:
    void init() {
        f.emplace();
        picture::ResetForTesting();
    }
    void cleanup() {
        f.reset();
        picture::ResetForTesting();
        openDialogHook = nullptr;
    }

    // After the puzzle commands, behind a separator, in this order, with
    // their keys; the step is offered from the start, undo and redo once
    // there is something to undo or redo.
    void menuItems() {
        LoadLetter();
        QStringList items;
        for (QAction* a : f->window->findChild<QMenu*>("Edition")->actions()) {
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + ' ' + a->text());
        }
        QCOMPARE(items.mid(5),
                 (QStringList{"-", "CheckMarks Проверить отметки", "HintStep Подсказать ход",
                              "MakeStep Сделать ход", "UndoMark Отменить", "RedoMark Повторить"}));
        QCOMPARE(item("CheckMarks")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        QCOMPARE(item("HintStep")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QCOMPARE(item("MakeStep")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
        QCOMPARE(item("UndoMark")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(item("RedoMark")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        for (const char* name : {"CheckMarks", "HintStep", "MakeStep"})
            QVERIFY2(item(name)->isEnabled(), name);
        QVERIFY(!item("UndoMark")->isEnabled());
        QVERIFY(!item("RedoMark")->isEnabled());
        // No key of another command of the window is taken.
        QList<QKeySequence> taken;
        for (QAction* a : f->window->findChildren<QAction*>()) {
            for (const QKeySequence& key : a->shortcuts()) {
                QVERIFY2(!taken.contains(key), qPrintable(key.toString()));
                taken << key;
            }
        }
    }

    // Wrong marks are counted, outlined in red over the picture (the picture
    // itself as before), and nothing is changed; the outlines go at the next
    // click in the picture, and at the next command.
    void wrongMarksOutlinedAndCounted() {
        LoadLetter();
        SetCells({"#", "..#", "", "", "....x"});  // three wrong marks
        const GridTable marks = Model.Cells;
        item("CheckMarks")->trigger();
        QCOMPARE(LastText(), "Неверных отметок: 3.");
        QCOMPARE(f->messages.back().title, "Проверка отметок");
        QCOMPARE(OutlinedCells(Kind::Wrong), (Places{{1, 1}, {3, 2}, {5, 5}}));
        QVERIFY(std::memcmp(&marks, &Model.Cells, sizeof marks) == 0);
        QVERIFY(item("LoadFileCWD")->isEnabled());

        // Shown in red over the picture, in the window shown for it.
        QWidget* form2 = picture::Form2();
        QVERIFY(f->ws().Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        QImage shot = form2->grab().toImage();
        QVERIFY(Reddish(shot.pixel(InsideLeftEdge(1, 1))));
        QVERIFY(Reddish(shot.pixel(InsideLeftEdge(5, 5))));
        QVERIFY(!Reddish(shot.pixel(InsideLeftEdge(2, 1))));

        // The right button pins the hint and marks nothing, but is a click.
        QTest::mouseClick(form2, Qt::RightButton, Qt::NoModifier, CellCentre(2, 2));
        QVERIFY(picture::CurrentOutlines().Empty());
        QVERIFY(std::memcmp(&marks, &Model.Cells, sizeof marks) == 0);
        shot = form2->grab().toImage();
        QVERIFY(!Reddish(shot.pixel(InsideLeftEdge(1, 1))));

        item("CheckMarks")->trigger();
        QVERIFY(!picture::CurrentOutlines().Empty());
        item("DrawGrid")->trigger();  // another command
        QVERIFY(picture::CurrentOutlines().Empty());
    }

    // Right marks, and marks that fit one of several solutions.
    void noErrors() {
        LoadLetter();
        SetCells({"x##", "", "..##", "", "x#xx"});
        item("CheckMarks")->trigger();
        QCOMPARE(LastText(), "Ошибок нет.");
        QVERIFY(picture::CurrentOutlines().Empty());

        const QString twoWays = WriteFile("two.cwd", "5\n5\n1\n1\n0\n0\n0\n\n1\n1\n0\n0\n0\n");
        QVERIFY(f->window->Form_Load({twoWays}));
        SetCells({".#", "", "", "", "xxxxx"});
        item("CheckMarks")->trigger();
        QCOMPARE(LastText(), "У кроссворда несколько решений; ваши отметки подходят к одному из них.");
        SetCells({"##"});
        item("CheckMarks")->trigger();
        QCOMPARE(LastText(),
                 "У кроссворда несколько решений, но ни одно не подходит ко всем вашим отметкам. Неверных "
                 "отметок: "
                 "1 (по решению, ближайшему к ним).");
        QCOMPARE(picture::CurrentOutlines().cells.size(), std::size_t{1});
    }

    // The hint outlines the line and the cells of the next step and says
    // why; with wrong marks it says so first and reasons from nothing.
    void hint() {
        LoadLetter();
        item("HintStep")->trigger();
        QCOMPARE(LastText(), "Столбец 1 (цифра 0): закрашенных клеток нет, клетки 1–6 пустые.");
        QCOMPARE(f->messages.back().title, "Подсказка");
        const picture::Outlines& shown = picture::CurrentOutlines();
        QCOMPARE(shown.lines.size(), std::size_t{1});
        QVERIFY(!shown.lines[0].row);
        QCOMPARE(shown.lines[0].line, 1);
        QCOMPARE(OutlinedCells(Kind::Cross), (Places{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}));
        QCOMPARE(CellRows()[0], ".....");  // nothing marked

        // In the window: the line in blue over the picture.
        QWidget* form2 = picture::Form2();
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        const QRgb edge = form2->grab().toImage().pixel(InsideLeftEdge(1, 3) - QPoint(1, 0));
        QVERIFY(qBlue(edge) > 150 && qRed(edge) < 100);

        SetCells({"x##", "", "#", "..#"});  // two wrong
        item("HintStep")->trigger();
        QCOMPARE(LastText(), "Сначала исправьте отметки: неверных 2.");
        QCOMPARE(OutlinedCells(Kind::Wrong), (Places{{1, 3}, {3, 4}}));
        QVERIFY(picture::CurrentOutlines().lines.empty());
    }

    // The step marks the cells of the next step, one entry to undo; steps
    // taken one after another finish the picture as marking by hand does.
    void makeStep() {
        LoadLetter();
        f->ws().SetChecked(MenuItem::GiveMeSound, false);
        item("MakeStep")->trigger();
        QVERIFY(f->messages.empty());
        QCOMPARE(CellRows(),
                 (std::vector<std::string>{"x....", "x....", "x....", "x....", "x....", "x...."}));
        QCOMPARE(OutlinedCells(Kind::Cross).size(), std::size_t{6});
        QVERIFY(item("UndoMark")->isEnabled());

        item("UndoMark")->trigger();
        QCOMPARE(CellRows()[0], ".....");
        QVERIFY(item("RedoMark")->isEnabled());
        item("RedoMark")->trigger();
        QCOMPARE(CellRows()[5], "x....");

        SetCells({"#"});  // a wrong mark: no step from it
        const GridTable marks = Model.Cells;
        item("MakeStep")->trigger();
        QCOMPARE(LastText(), "Сначала исправьте отметки: неверных 1.");
        QVERIFY(std::memcmp(&marks, &Model.Cells, sizeof marks) == 0);

        Model.Cells = {};
        for (int steps = 0; steps < 20 && f->caption("Label20") != "Да"; ++steps) item("MakeStep")->trigger();
        QCOMPARE(f->caption("Label20"), "Да");
        QCOMPARE(CellRows(), Letter);
        QVERIFY(!MarkingAllowed());
        QVERIFY(!f->ws().Checked(MenuItem::DrawKresty));  // the finished picture, as by hand
        for (const char* name : {"MakeStep", "UndoMark", "RedoMark"})
            QVERIFY2(!item(name)->isEnabled(), name);
        QVERIFY(item("CheckMarks")->isEnabled());
    }

    // Undo and redo go back and forth over clicks and steps alike; a new
    // click forgets what was undone.  Marking itself is as it always was.
    void undoRedo() {
        LoadLetter();
        ShowWindowOfPictureAndWait();
        Click(2, 1);  // filled
        QCOMPARE(CellRows()[0], ".#...");
        Click(2, 1);  // crossed
        QCOMPARE(CellRows()[0], ".x...");
        Click(3, 1);
        Click(3, 1);
        Click(3, 1);  // filled, crossed, unknown again: three entries
        QCOMPARE(CellRows()[0], ".x...");
        Click(2, 1);                  // unknown again
        item("MakeStep")->trigger();  // column 1 crossed
        const std::vector<std::string> last = CellRows();
        QCOMPARE(last[0], "x....");

        int undos = 0;
        while (item("UndoMark")->isEnabled()) {
            item("UndoMark")->trigger();
            ++undos;
        }
        QCOMPARE(undos, 7);
        QCOMPARE(CellRows(), (std::vector<std::string>(6, ".....")));
        item("RedoMark")->trigger();
        QCOMPARE(CellRows()[0], ".#...");
        item("RedoMark")->trigger();
        QCOMPARE(CellRows()[0], ".x...");
        Click(4, 1);  // a new click: what was undone is gone
        QCOMPARE(CellRows()[0], ".x.#.");
        QVERIFY(!item("RedoMark")->isEnabled());
        item("UndoMark")->trigger();
        QCOMPARE(CellRows()[0], ".x...");

        // Clicks and the keys of the picture window.
        QWidget* form2 = picture::Form2();
        form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form2));
        QTest::keyClick(form2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(CellRows()[0], ".#...");
        QTest::keyClick(form2, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(CellRows()[0], ".x...");
    }

    // A run, a load, "Очистить картинку" and the search clear the history.
    void historyCleared() {
        const QString open =
            WriteFile("open.cwd", "5\n5\n1\n1\n1\n1\n1\n\n1\n1\n1\n1\n1\n");  // several solutions
        QVERIFY(f->window->Form_Load({open}));
        ShowWindowOfPictureAndWait();
        const auto marked = [&] {
            Click(1, 1);
            Click(1, 1);  // crossed
            return item("UndoMark")->isEnabled();
        };

        QVERIFY(marked());
        f->window->Command1_Click();  // no moves
        QVERIFY(!picture::MarkHistory().CanUndo());
        QVERIFY(!item("UndoMark")->isEnabled());
        f->messages.clear();

        QVERIFY(marked());
        item("ClearPicture")->trigger();
        QVERIFY(!picture::MarkHistory().CanUndo());
        QVERIFY(!item("UndoMark")->isEnabled());

        QVERIFY(marked());
        item("CompleteBySearch")->trigger();
        QVERIFY(!picture::MarkHistory().CanUndo());
        item("ClearPicture")->trigger();

        ShowWindowOfPictureAndWait();
        QVERIFY(marked());
        openDialogHook = [&](QWidget*) { return std::optional<QString>(Puzzle("letter_ve.cwd")); };
        item("OpenOtherFormat")->trigger();
        QCOMPARE(Model.RowCount, 6);
        QVERIFY(!picture::MarkHistory().CanUndo());
        QVERIFY(!item("UndoMark")->isEnabled());
        QVERIFY(picture::CurrentOutlines().Empty());
    }

    // During a run every one of them is refused, like marking.
    void disabledDuringRun() {
        LoadLetter();
        item("MakeStep")->trigger();
        QStringList offered;
        DuringRun during([&] {
            for (const char* name : {"CheckMarks", "HintStep", "MakeStep", "UndoMark", "RedoMark"}) {
                if (item(name)->isEnabled()) offered << name;
            }
            HintStep_Click();
            UndoMark_Click();
        });
        const std::size_t before = f->messages.size();
        f->window->Command1_Click();
        QVERIFY2(offered.isEmpty(), qPrintable(offered.join(' ')));
        QCOMPARE(f->messages.size(), before);
    }

    // A long search is a run until it ends: the panel's line caption shows
    // what it does, F12 and Esc stop it, the box says so, and the window is
    // idle again with the marks and the caption as they were.
    void longSearchStops_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("check, F12") << false << "CheckMarks"
                                    << "Проверка отметок"
                                    << "Проверка прервана.";
        QTest::newRow("check, Esc") << true << "CheckMarks"
                                    << "Проверка отметок"
                                    << "Проверка прервана.";
        QTest::newRow("hint, Esc") << true << "HintStep"
                                   << "Подсказка"
                                   << "Подсказка прервана.";
    }
    void longSearchStops() {
        QFETCH(bool, escape);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QVERIFY(f->window->Form_Load({Corpus("wolter_faase.cwd")}));
        f->window->show();
        Model.Cells(1, 1) = Crossed;
        const QString captionBefore = f->caption("Label4");
        bool running = false;
        QString caption;
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [&] {
            running = RunInProgress() && item("BreakWork")->isEnabled() && !MarkingAllowed() &&
                      !item("HintStep")->isEnabled();
            caption = f->caption("Label4");
            if (escape) {
                QTest::keyClick(f->window.get(), Qt::Key_Escape);
            } else {
                item("BreakWork")->trigger();
            }
        });
        stop.start(300);
        item(command.toLatin1().constData())->trigger();
        QVERIFY(running);
        QVERIFY2(caption.startsWith("Строка") || caption.startsWith("Столбец") || caption.startsWith("Поиск"),
                 qPrintable(caption));
        QCOMPARE(f->caption("Label4"), captionBefore);
        QCOMPARE(f->messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(f->messages.back().title), title);
        QCOMPARE(QString::fromStdString(LastText()), text);
        QVERIFY(!RunInProgress());
        QVERIFY(MarkingAllowed());
        QVERIFY(!item("BreakWork")->isEnabled());
        QVERIFY(item("ClearPicture")->isEnabled());
        QVERIFY(item("HintStep")->isEnabled());
        QCOMPARE(Model.Cells(1, 1), Crossed);
    }

    // A puzzle whose solution the solver does not find: after a while the
    // hint reasons from the marks as they stand, and the next hint at once.
    void hintWithoutSolution() {
        QVERIFY(f->window->Form_Load({Corpus("wolter_faase.cwd")}));
        item("HintStep")->trigger();
        QVERIFY2(LastText().rfind("Строка", 0) == 0 || LastText().rfind("Столбец", 0) == 0,
                 LastText().c_str());
        QVERIFY(!picture::CurrentOutlines().lines.empty());
        QVERIFY(item("LoadFileCWD")->isEnabled());
        bool waited = false;  // the search made a run again, letting events in
        DuringRun during([&] { waited = RunInProgress(); });
        item("MakeStep")->trigger();
        item("HintStep")->trigger();
        QVERIFY(!waited);
        QCOMPARE(f->messages.size(), std::size_t{2});
    }

    // The answer box takes no focus, so Enter and Esc meant for it reach the
    // window below: there they close the box and start no run; with no box,
    // Enter starts the run as always.
    void boxKeysCloseTheBox_data() {
        QTest::addColumn<bool>("inPicture");
        QTest::addColumn<int>("key");
        QTest::newRow("main window, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("main window, keypad Enter") << false << int(Qt::Key_Enter);
        QTest::newRow("main window, Esc") << false << int(Qt::Key_Escape);
        QTest::newRow("picture window, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("picture window, Esc") << true << int(Qt::Key_Escape);
    }
    void boxKeysCloseTheBox() {
        QFETCH(bool, inPicture);
        QFETCH(int, key);
        LoadLetter();
        f->window->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        SetCells({"x##", "", "#", "..#"});  // two wrong
        const GridTable marks = Model.Cells;
        auto record = std::move(f->window->windowSystem().messageHook);  // the box itself, as a user sees it
        QTest::keyClick(f->window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        f->window->windowSystem().messageHook = std::move(record);
        QPointer<QMessageBox> box = f->window->findChild<QMessageBox*>("HintBox");
        QVERIFY(box != nullptr && box->isVisible());
        QCOMPARE(box->text(), "Неверных отметок: 2.");

        QWidget* target = inPicture ? picture::Form2() : f->window.get();
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(box == nullptr || !box->isVisible());
        QVERIFY2(f->messages.empty(), f->messages.empty() ? "" : LastText().c_str());
        QVERIFY(std::memcmp(&marks, &Model.Cells, sizeof marks) == 0);
        QVERIFY(MarkingAllowed());

        QTest::keyClick(target, Qt::Key_Return);  // no box: "Запуск"
        QVERIFY(std::memcmp(&marks, &Model.Cells, sizeof marks) != 0 || !f->messages.empty());
    }

    // Where reasoning ends short of the picture, the hint names the command
    // that finishes it, and says when the clues allow several solutions.
    void lastHint() {
        const std::string none =
            "Ни одна строка или столбец сами по себе и ни одна проба клетки больше ничего не решают: дальше "
            "решает только перебор.";
        QVERIFY(f->window->Form_Load({Corpus("webpbn06574_forever.cwd")}));  // one solution, search needed
        f->window->show();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        const exact::Walk walk = exact::WalkFromEmpty(Model, nullptr);
        QVERIFY(!walk.last.complete);
        Model.Cells = walk.cells;
        QTest::keyClick(f->window.get(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(LastText(),
                 none + " Дорешать его можно командой \"Параметры решения - Досчитать перебором\" (F9).");

        const QString twoWays = WriteFile("two.cwd", "5\n5\n1\n1\n0\n0\n0\n\n1\n1\n0\n0\n0\n");
        QVERIFY(f->window->Form_Load({twoWays}));
        SetCells({"..xxx", "..xxx", "xxxxx", "xxxxx", "xxxxx"});
        QTest::keyClick(f->window.get(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(LastText(),
                 none +
                     " У кроссворда несколько решений, и по цифрам не узнать, какое из них задумано; "
                     "команда \"Параметры решения - Досчитать перебором\" (F9) покажет одно из них.");
        QTest::keyClick(f->window.get(), Qt::Key_J, Qt::ControlModifier);  // the step says the same
        QCOMPARE(f->messages.size(), std::size_t{3});
        QCOMPARE(f->messages[2].text, f->messages[1].text);
    }

private:
    void ShowWindowOfPictureAndWait() {
        if (!f->ws().Checked(MenuItem::ShowWindowOfPicture)) picture::ShowWindowOfPicture_Click();
        QVERIFY(QTest::qWaitForWindowExposed(picture::Form2()));
    }
};

QTEST_MAIN(HintCommandsTest)
#include "hint_commands_test.moc"
