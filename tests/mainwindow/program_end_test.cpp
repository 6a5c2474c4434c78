// Ending the program in the middle of a run, with the real event loop: the
// run started from the Start button unwinds, exec() returns 0, and nothing is
// left going.
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "fixture.h"
#include "mainwindow/complete_command.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

class ProgramEndTest : public QObject {
    Q_OBJECT

private slots:
    void endDuringRun_data() {
        QTest::addColumn<QString>("how");  // the close box, the menu item "Выход", or X destroys the window
        QTest::addColumn<bool>("search");  // "Досчитать перебором" instead of a run
        for (const bool search : {false, true}) {
            for (const char* how : {"close box", "Выход", "destroyed"}) {
                QTest::addRow("%s%s", how, search ? ", search" : "") << QString::fromUtf8(how) << search;
            }
        }
    }
    void endDuringRun() {
        QFETCH(QString, how);
        QFETCH(bool, search);
        ResetModel();
        MainWindow window;  // its own ending: the event loop is left
        int messages = 0;
        window.windowSystem().messageHook = [&](MessageIcon, std::string_view, std::string_view) {
            ++messages;
        };
        QVERIFY(window.Form_Load({search ? Corpus("webpbn06574_forever.cwd") : Puzzle("thomasr_world.cwd")}));
        window.show();

        bool startReturned = false;
        bool running = false;
        QTimer start;
        start.setSingleShot(true);
        QTimer end;  // fires at the run's first pass through the event loop
        end.setSingleShot(true);
        connect(&start, &QTimer::timeout, [&] {
            end.start(0);
            // The run or the search, inside the event loop as in the program.
            if (search) {
                CompleteBySearch_Click();
            } else {
                window.command1()->click();
            }
            startReturned = true;
        });
        connect(&end, &QTimer::timeout, [&] {
            running = !window.menuItem(MenuItem::LoadFileCWD)->isEnabled();
            if (how == "close box") {
                window.close();
            } else if (how == "Выход") {
                window.menuItem(MenuItem::ExitFromProgram)->trigger();
            } else {
                TellXEvent(XCB_DESTROY_NOTIFY, window.winId());
            }
        });
        start.start(0);

        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(running);
        QVERIFY(startReturned);
        QVERIFY(!window.isVisible());
        QVERIFY(window.menuItem(MenuItem::LoadFileCWD)->isEnabled());  // the run has ended
        QCOMPARE(messages, 0);
    }
};

QTEST_MAIN(ProgramEndTest)
#include "program_end_test.moc"
