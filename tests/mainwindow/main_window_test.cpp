// The main window: its controls and menus at start-up, the Start button, the
// stop, skip and sound commands, and ending the program, also during a run.
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "fixture.h"
#include "mainwindow/about_window.h"
#include "picture/picture.h"
#include "solver/solver.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

// The expected text of the "Inf" box that refuses Start during a run, decoded once from
// RunActiveText so that the tests compare it with the same UTF-8 decoding.
const QString InfText = QString::fromUtf8(RunActiveText);

}  // namespace

// Qt Test runs each private slot as a test case, with init before it and cleanup after it, so
// every case starts from its own new fixture.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Kept in an optional so that init can build the fixture and cleanup can destroy it for each
    // case; every case reaches the window, its menu items, the recorded message boxes and the quit
    // count through it.
    std::optional<Form1Fixture> f;

    // The idle state of the run-control menus.
    void VerifyIdleMenus() {
        // Loading and clearing are open while no run is going, and skipping and stopping are not;
        // a failing QVERIFY here returns only from this helper, and the calling test goes on.
        QVERIFY(f->item("LoadFileCWD")->isEnabled());
        QVERIFY(f->item("ClearPicture")->isEnabled());
        QVERIFY(!f->item("SkipThis")->isEnabled());
        QVERIFY(!f->item("BreakWork")->isEnabled());
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void menusAtStartUp_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        // An empty key sequence stands for "no shortcut": it compares equal only to an action that
        // has none.
        const QKeySequence none;
        // name, menu (object name), caption, shortcut, enabled, checked
        QTest::newRow("LoadFileCWD") << "Proga"
                                     << "Загрузить файл" << none << true << false;
        QTest::newRow("ExitFromProgram") << "Proga"
                                         << "Выход" << none << true << false;
        QTest::newRow("ShowWindowOfPicture")
            << "FormOfPicture"
            << "Показать окно картинки" << QKeySequence(Qt::Key_F4) << true << false;
        // DrawKresty starts checked, and so does GiveMeSound; giveMeSoundAndPictureOptionsInvert
        // relies on that starting state.
        QTest::newRow("DrawKresty") << "FormOfPicture"
                                    << "Рисовать крестики" << QKeySequence(Qt::Key_F5) << true << true;
        QTest::newRow("DrawGrid") << "FormOfPicture"
                                  << "Рисовать cетку" << QKeySequence(Qt::Key_F6) << true << true;
        // Of each colour pair, only the usual entry starts checked.
        QTest::newRow("UsualColor") << "ColorOfkvadratiki"
                                    << "Обычный" << QKeySequence(Qt::Key_F7) << true << true;
        QTest::newRow("BlackColor") << "ColorOfkvadratiki"
                                    << "Чёрный" << QKeySequence(Qt::Key_F8) << true << false;
        QTest::newRow("UsuallBack") << "ColorOfBackFon"
                                    << "Обычный" << none << true << true;
        QTest::newRow("WhiteBack") << "ColorOfBackFon"
                                   << "Белый" << none << true << false;
        QTest::newRow("ClearPicture") << "FormOfPicture"
                                      << "Очистить картинку" << none << true << false;
        // SkipThis and BreakWork start disabled but keep F11 and F12, matching VerifyIdleMenus.
        QTest::newRow("SkipThis") << "OptionsReshenija"
                                  << "Пропустить" << QKeySequence(Qt::Key_F11) << false << false;
        QTest::newRow("BreakWork") << "OptionsReshenija"
                                   << "Прервать работу" << QKeySequence(Qt::Key_F12) << false << false;
        QTest::newRow("GiveMeSound") << "OptionsReshenija"
                                     << "Подать звук по окончании" << none << true << true;
        QTest::newRow("ShowLabel") << "Edition"
                                   << "Показать подсказку" << none << true << false;
        QTest::newRow("ShowSmallHelp") << "HelpOfProgram"
                                       << "О программе (Help)" << none << true << false;
    }
    void menusAtStartUp() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        // The row tag from the data table doubles as the action's object name, so each row looks
        // up its own action.
        QAction* action = f->item(QTest::currentDataTag());
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(action->isChecked(), checked);
        // The action must be listed among the named menu's own actions, not merely exist somewhere
        // in the window.
        QVERIFY(f->window->findChild<QMenu*>(menu)->actions().contains(action));
    }

    void menuBarOrder() {
        QStringList titles;
        // Each entry's menu() is used directly, so every top-level entry of the bar must be a
        // submenu; it is recorded as "objectName=title".
        for (QAction* a : f->window->menuBar()->actions())
            titles << a->menu()->objectName() + '=' + a->text();
        QCOMPARE(titles, QStringList({"Proga=Программа", "FormOfPicture=Картинка",
                                      "OptionsReshenija=Параметры решения", "Edition=Редактирование",
                                      "HelpOfProgram=?"}));
        // All five fit in one row: none is pushed into the overflow button.
        f->window->show();
        // Action geometry is only meaningful once the window has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        QMenuBar* bar = f->window->menuBar();
        for (QAction* a : bar->actions()) {
            const QRect r = bar->actionGeometry(a);
            // An entry pushed into the overflow button has an empty or out-of-bar rectangle; the
            // failure names its title.
            QVERIFY2(!r.isEmpty() && bar->rect().contains(r), qPrintable(a->text()));
        }

        QMenu* picture = f->window->findChild<QMenu*>("FormOfPicture");
        QCOMPARE(f->window->findChild<QMenu*>("ColorOfkvadratiki")->title(), "Цвет квадратиков");
        QCOMPARE(f->window->findChild<QMenu*>("ColorOfBackFon")->title(), "Цвет фона картинки");
        QStringList order;
        // A submenu is recorded by its menu's object name and a plain action by its own, so the
        // two colour submenus show in their place among the actions.
        for (QAction* a : picture->actions())
            order << (a->menu() ? a->menu()->objectName() : a->objectName());
        QCOMPARE(order, QStringList({"ShowWindowOfPicture", "DrawKresty", "DrawGrid", "ColorOfkvadratiki",
                                     "ColorOfBackFon", "ClearPicture"}));
    }

    void panelAtStartUp() {
        QCOMPARE(f->window->windowTitle(), "Plometa");
        QCOMPARE(f->window->command1()->text(), "Запуск");
        QCOMPARE(f->window->command1()->objectName(), "Command1");
        const std::pair<const char*, const char*> captions[] = {
            {"Label23", "Статистика"},
            {"Label3", "Что разбираем сейчас"},
            {"Label5", "Сколько проходов сделали"},
            {"Label11", "Кнопка \"Запуск\" нажата в"},
            {"Label7", "Начали рассматривать эту линию в"},
            {"Label9", "Подана ли команда остановки"},
            {"Label13", "Всего ячеек"},
            {"Label15", "Выполение по закрашенным ячейкам"},
            {"Label17", "Выполнение по незакрашенным ячейкам"},
            {"Label19", "Решение кроссворда закончено"},
            {"Label1", "Кроссворд:"},
            {"Label2", "Встроенный"},
        };
        for (const auto& [name, text] : captions) QCOMPARE(f->caption(name), QString::fromUtf8(text));
        // Values not yet worked out read "?" at start-up.
        for (const char* name : {"Label4", "Label6", "Label8", "Label12", "Label14", "Label16", "Label18",
                                 "Label21", "Label22"}) {
            QCOMPARE(f->caption(name), "?");
        }
        // Label10 and Label20 are the texts that breakWorkEndsRun and skipThisLeavesLineOnly read
        // after a run to tell a stopped run from a finished one.
        QCOMPARE(f->caption("Label10"), "Нет");
        QCOMPARE(f->caption("Label20"), "Нет");

        // Every control is shown whole inside the window, below the menu bar.
        QWidget* panel = f->window->centralWidget();
        for (QWidget* control : panel->findChildren<QWidget*>()) {
            // The failure message names the control that sticks out.
            QVERIFY2(panel->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
        for (int i = 1; i <= 6; ++i) QVERIFY(panel->findChild<QWidget*>(QString("Line%1").arg(i)) != nullptr);
        // The panel's background is a mid grey, 128 in each channel.
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(128, 128, 128));
        // Label21 paints its own background, while Label20 shows the panel behind it.
        QVERIFY(f->label("Label21")->autoFillBackground());
        QVERIFY(!f->label("Label20")->autoFillBackground());
        // Equal minimum and maximum sizes leave the user no way to resize the window.
        QCOMPARE(f->window->minimumSize(), f->window->maximumSize());  // fixed border
    }

    void startRefusedDuringRun() {
        f->window->Form_Load({});
        // Disabling LoadFileCWD makes the window act as if a run were going, without starting one,
        // so Start takes its refusal path.
        f->ws().SetEnabled(MenuItem::LoadFileCWD, false);  // a run is in progress
        // The grid is copied whole, and memcmp compares its raw bytes, so any cell a started run
        // changed would show.
        const GridTable before = Model.Cells;
        f->window->Command1_Click();
        // The count is compared with 1u because size() is unsigned and QCOMPARE needs both sides
        // of one type.
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Information);
        QCOMPARE(f->messages[0].title, "Inf");
        QCOMPARE(QString::fromStdString(f->messages[0].text), InfText);
        QVERIFY(std::memcmp(&before, &Model.Cells, sizeof before) == 0);  // no run started
    }

    void startIgnoredWhenSolved() {
        f->window->Form_Load({});
        // With Label20 reading "Да" the puzzle counts as solved; Start then shows no box and
        // leaves the cells alone.
        f->ws().SetCaption(Label::Label20, "Да");
        const GridTable before = Model.Cells;
        // click() goes through the button's signal rather than calling Command1_Click directly.
        f->window->command1()->click();
        QVERIFY(f->messages.empty());
        QVERIFY(std::memcmp(&before, &Model.Cells, sizeof before) == 0);
    }

    // Message boxes: a plain OK button; a text too wide for the parent is
    // broken between words into lines that fit, and reads the same.
    void messageBoxFitsParent() {
        MessageBox box(QMessageBox::Information, "Inf", QString::fromUtf8(RunActiveText), f->window.get());
        QVERIFY(box.button(QMessageBox::Ok)->icon().isNull());
        QCOMPARE(box.standardButtons(), QMessageBox::Ok);

        const QFontMetrics metrics(box.font());
        const QString text = QString::fromUtf8(RunActiveText);
        // The widths range from 1 px, where every word needs its own line, to 100000 px, where the
        // whole text fits on one.
        for (const int width : {1, 150, 300, 100000}) {
            const QStringList lines = BrokenIntoLines(text, metrics, width).split(u'\n');
            // Joining the lines with spaces must give back the text, so breaking only turns spaces
            // into line breaks and drops nothing.
            QCOMPARE(lines.join(u' '), text);
            for (const QString& line : lines) {
                // A line may be wider than the limit only when it is a single word, which cannot
                // be broken.
                QVERIFY2(!line.contains(u' ') || metrics.horizontalAdvance(line) <= width, qPrintable(line));
            }
            if (width == 100000) QCOMPARE(lines.size(), 1);
        }
    }

    void enterPressesStart() {
        f->window->Form_Load({});
        f->ws().SetEnabled(MenuItem::LoadFileCWD, false);
        f->window->show();
        f->window->activateWindow();
        // Keys go to the active window, so the test waits until it is active before pressing
        // Return.
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        QTest::keyClick(f->window.get(), Qt::Key_Return);
        // With a run simulated, the refusal box proves that Return reached the Start button.
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].title, "Inf");
    }

    // F12 during a real run: Label21 and Label22 read "?" at once, the run
    // ends at its next test without examining another line, and the window
    // is idle again.  A second Start meanwhile is refused.
    void breakWorkEndsRun() {
        QVERIFY(f->window->Form_Load({Puzzle("thomasr_world.cwd")}));
        bool running = false;
        QString lineAtStop;
        DuringRun during([&] {
            // During a run, loading is off and BreakWork is on, the opposite of VerifyIdleMenus.
            running = !f->item("LoadFileCWD")->isEnabled() && f->item("BreakWork")->isEnabled();
            f->window->command1()->click();  // refused: a run is going
            // Known texts go in first, so the "?" read after F12 proves that the trigger reset the
            // labels at once.
            f->ws().SetCaption(Label::Label21, "3 из 7");
            f->ws().SetCaption(Label::Label22, "1 из 4");
            f->item("BreakWork")->trigger();
            QCOMPARE(f->caption("Label21"), "?");
            QCOMPARE(f->caption("Label22"), "?");
            QCOMPARE(Model.StopRequested, True);
            // Label4 is the line under examination when the stop comes; finding it unchanged after
            // the run shows that no further line was begun.
            lineAtStop = f->caption("Label4");
        });
        f->window->Command1_Click();
        QVERIFY(running);
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].title, "Inf");
        // Stopped ("Да") but not solved ("Нет"): the run was cut short.
        QCOMPARE(f->caption("Label10"), "Да");
        QCOMPARE(f->caption("Label4"), lineAtStop);
        QCOMPARE(f->caption("Label20"), "Нет");
        // StopRequested stays True after the run has ended.
        QCOMPARE(Model.StopRequested, True);
        VerifyIdleMenus();
    }

    // F11 during a run leaves the line; the run goes on to its end.
    void skipThisLeavesLineOnly() {
        QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
        bool requested = false;
        DuringRun during([&] {
            f->item("SkipThis")->trigger();
            requested = Model.SkipRequested == True;
        });
        f->window->Command1_Click();
        QVERIFY(requested);
        // The skip request is cleared by the time the run ends, unlike StopRequested in
        // breakWorkEndsRun.
        QCOMPARE(Model.SkipRequested, False);
        QCOMPARE(f->caption("Label10"), "Нет");  // not stopped
        QCOMPARE(f->caption("Label20"), "Да");   // solved
        VerifyIdleMenus();
    }

    void giveMeSoundAndPictureOptionsInvert() {
        // Both actions start checked, and each trigger flips the check; the failure message names
        // the action.
        for (const char* name : {"GiveMeSound", "DrawKresty"}) {
            QAction* action = f->item(name);
            QVERIFY(action->isChecked());
            action->trigger();
            QVERIFY2(!action->isChecked(), name);
            action->trigger();
            QVERIFY2(action->isChecked(), name);
        }
    }

    // Closing the main window with the picture and the about window shown, in
    // the middle of a run: all hidden, the run ended, the program told to end
    // once, and no message box.
    void closeDuringRun() {
        QVERIFY(f->window->Form_Load({Puzzle("thomasr_world.cwd")}));
        f->window->show();
        // The picture and about windows are opened first, so that the close has more than the main
        // window to hide.
        f->item("ShowWindowOfPicture")->trigger();
        f->item("ShowSmallHelp")->trigger();
        QVERIFY(picture::Form2()->isVisible());
        QVERIFY(f->window->Form3()->isVisible());
        bool running = false;
        DuringRun during([&] {
            running = !f->item("LoadFileCWD")->isEnabled();
            // The close comes from inside the run, while the run is still in progress.
            f->window->close();
        });
        f->window->Command1_Click();
        QVERIFY(running);
        QCOMPARE(f->quits, 1);
        QVERIFY(!f->window->isVisible());
        QVERIFY(!picture::Form2()->isVisible());
        QVERIFY(!f->window->Form3()->isVisible());
        QVERIFY(f->messages.empty());
        QVERIFY(f->item("LoadFileCWD")->isEnabled());  // the run has ended
        QCOMPARE(Model.StopRequested, True);
        // Start after the close must neither begin a run nor ask the program to end a second time.
        f->window->Command1_Click();  // nothing starts any more
        QVERIFY(f->item("LoadFileCWD")->isEnabled());
        QCOMPARE(f->quits, 1);
    }

    // Another X client destroys the main window's X window (as `xdotool
    // windowclose` does): the program ends as when the window is closed.
    // Word of another window, another event of this one, or an event that a
    // client sent (it destroys nothing) changes nothing.
    void destroyedFromOutside() {
        f->window->Form_Load({});
        f->window->show();
        f->item("ShowWindowOfPicture")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f->window.get()));
        // winId gives the native X window; own + 1 stands for some other window.
        const WId own = f->window->winId();
        TellXEvent(XCB_DESTROY_NOTIFY, own + 1);
        TellXEvent(XCB_UNMAP_NOTIFY, own);
        // In the X protocol, the 0x80 bit of an event's type marks an event sent by a client, so
        // this destroy notice must be ignored.
        TellXEvent(XCB_DESTROY_NOTIFY | 0x80, own);
        // Pending events are handled first, so that a wrong reaction to the three notices would
        // show before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(f->quits, 0);
        QVERIFY(f->window->isVisible());

        TellXEvent(XCB_DESTROY_NOTIFY, own);
        // QTRY_COMPARE waits until its timeout for the quit, since the event is handled through
        // the event loop.
        QTRY_COMPARE(f->quits, 1);
        QVERIFY(f->window->Ending());
        QVERIFY(!f->window->isVisible());
        QVERIFY(!picture::Form2()->isVisible());
        QVERIFY(f->messages.empty());
    }

    void exitEndsProgram() {
        f->window->Form_Load({});
        f->window->show();
        // Exit ends the program the same way closing does: one quit request and the window hidden.
        f->item("ExitFromProgram")->trigger();
        QCOMPARE(f->quits, 1);
        QVERIFY(!f->window->isVisible());
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot in turn; the
// moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
