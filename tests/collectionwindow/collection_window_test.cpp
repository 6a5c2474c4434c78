// The list of a collection's puzzles: opened through "Открыть файл другого
// формата..." and at start-up, chosen with real keys and clicks.
#include "collectionwindow/collection_window.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/fixture.h"
#include "mainwindow/puzzle_commands.h"
#include "model/model.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

QString Collection(const char* file) {
    return QString::fromUtf8(PLOMETA_COLLECTIONS_DIR) + QLatin1Char('/') + QString::fromLatin1(file);
}

QTreeWidget* List(QWidget* window) { return window->findChild<QTreeWidget*>("CollectionList"); }

// The titles of the lines shown.
QStringList Shown(QWidget* window) {
    QStringList titles;
    QTreeWidget* list = List(window);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (!list->topLevelItem(i)->isHidden()) titles << list->topLevelItem(i)->text(1);
    }
    return titles;
}

// Types text as keys into widget, Cyrillic letters too (QTest::keyClicks
// takes Latin-1 only).
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(c), Qt::NoModifier);
}

// Runs act on the list window once it is open: it runs its own event loop.
// seen counts the windows met.
void OnList(int& seen, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, &seen] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || window->objectName() != "CollectionWindow") return;
        timer->stop();
        timer->deleteLater();
        ++seen;
        act(window);
        // A check that failed inside act leaves the window open: closed
        // here, so that the test goes on to report it.
        if (window->isVisible()) static_cast<QDialog*>(window)->reject();
    });
    timer->start();
}

}  // namespace

class CollectionWindowTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    int lists = 0;

    void Open(const QString& path) {
        openDialogHook = [path](QWidget*) { return std::optional<QString>(path); };
        f->item("OpenOtherFormat")->trigger();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "plometa", "plometa").clear();
        f.emplace();
        QVERIFY(f->window->Form_Load(QStringList()));
        lists = 0;
    }

    void cleanup() {
        f.reset();
        openDialogHook = nullptr;
    }

    // Three puzzles listed, the bad one greyed with its message; the bad one
    // chosen tells why and leaves the puzzle; the third, chosen with the
    // keys, comes in named after the file and its number.
    void chooseFromMenu() {
        const QString path = Collection("win_three.xml");
        QString badTip;
        OnList(lists, [&](QWidget* window) {
            QTreeWidget* list = List(window);
            QCOMPARE(window->windowTitle(), "Сборник кроссвордов");
            QCOMPARE(list->topLevelItemCount(), 3);
            const QTreeWidgetItem* third = list->topLevelItem(2);
            QCOMPARE(
                (QStringList{third->text(0), third->text(1), third->text(2), third->text(3), third->text(4)}),
                (QStringList{"3", "Рамка & угол", "Сидоров", "5 × 5", "чёрно-белый"}));
            QVERIFY(list->topLevelItem(0)->toolTip(1).isEmpty());
            badTip = list->topLevelItem(1)->toolTip(1);
            QCOMPARE(list->currentItem(), list->topLevelItem(0));
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        });
        Open(path);
        QCOMPARE(lists, 1);
        QVERIFY(!badTip.isEmpty());
        QCOMPARE(f->messages.size(), std::size_t{1});
        QCOMPARE(f->messages[0].text, badTip.toStdString());
        QCOMPARE(f->caption("Label2"), "Встроенный");
        QVERIFY(f->item("CollectionAgain")->isEnabled());

        f->messages.clear();
        OnList(lists, [](QWidget* window) {
            QTreeWidget* list = List(window);
            QCOMPARE(list->currentItem(), list->topLevelItem(1));  // where the user was
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Enter);
        });
        f->item("CollectionAgain")->trigger();
        QCOMPARE(lists, 2);
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "win_three.xml #3");
        QCOMPARE(f->label("Label2")->toolTip(), path);
        QCOMPARE(Model.RowCount, 5);
        QCOMPARE(ModelClues().rowClues[1], (std::vector<int>{1, 1}));  // the frame's second row

        // Remembered across the program's windows: a fresh list opens on it.
        collectionwindow::CollectionWindow again(ReadPuzzleCollection(path.toStdString()),
                                                 QFileInfo(path).absoluteFilePath());
        QCOMPARE(List(&again)->currentItem(), List(&again)->topLevelItem(2));
    }

    // The filter keeps the lines whose title, author or number hold what was
    // typed; a double click opens one; Esc closes the list with nothing done.
    void typeToFind() {
        OnList(lists, [](QWidget* window) {
            auto* filter = window->findChild<QLineEdit*>("CollectionFilter");
            Type(filter, "иван");  // an author, any letter case
            QCOMPARE(Shown(window), QStringList{"Крест"});
            filter->clear();
            Type(filter, "3");
            QCOMPARE(Shown(window), QStringList{"Рамка & угол"});
            filter->clear();
            Type(filter, "ра");
            QCOMPARE(Shown(window), (QStringList{"Рамка & угол"}));
            filter->clear();
            Type(filter, "нет такого");
            QVERIFY(Shown(window).isEmpty());
            QVERIFY(!window->findChild<QPushButton*>("OpenChosen")->isEnabled());
            QTest::keyClick(window, Qt::Key_Escape);
        });
        Open(Collection("win_three.xml"));
        QCOMPARE(lists, 1);
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "Встроенный");

        OnList(lists, [](QWidget* window) {
            Type(window->findChild<QLineEdit*>("CollectionFilter"), "Крест");
            QTreeWidget* list = List(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QRect line = list->visualItemRect(list->topLevelItem(0));
            // A double click: the first click, then the second one as Qt
            // sees it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
        });
        Open(Collection("win_three.xml"));
        QCOMPARE(lists, 2);
        QCOMPARE(f->caption("Label2"), "win_three.xml #1");
        QCOMPARE(ModelClues().rowClues[2], std::vector<int>{5});  // the cross's middle row
    }

    // A file of one puzzle opens as it always has: no list, its own name.
    void onePuzzle() {
        Open(Collection("win_one.xml"));
        QCOMPARE(lists, 0);
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "win_one.xml");
    }

    // Named at start-up: the list; the puzzle chosen, or the built-in one
    // when it is cancelled.
    void startUp() {
        f.emplace();
        OnList(lists, [](QWidget* window) {
            QTest::keyClick(List(window), Qt::Key_End);
            QTest::keyClick(List(window), Qt::Key_Return);
        });
        QVERIFY(f->window->Form_Load(QStringList{Collection("win_three.xml")}));
        QCOMPARE(lists, 1);
        QCOMPARE(f->caption("Label2"), "win_three.xml #3");
        QCOMPARE(Model.RowCount, 5);

        f.emplace();
        OnList(lists, [](QWidget* window) {
            QTest::mouseClick(window->findChild<QPushButton*>("CancelCollection"), Qt::LeftButton);
        });
        QVERIFY(f->window->Form_Load(QStringList{Collection("win_three.xml")}));
        QCOMPARE(lists, 2);
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "Встроенный");
    }
};

QTEST_MAIN(CollectionWindowTest)
#include "collection_window_test.moc"
