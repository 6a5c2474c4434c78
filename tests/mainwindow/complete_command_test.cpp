// "Досчитать перебором" (F9): its place in the menus, when it is offered,
// and its four endings (one solution, several, none, stopped), each from the
// picture as the user left it.
#include "mainwindow/complete_command.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>
#include <optional>

#include "fixture.h"
#include "picture/picture.h"
#include "picture/picture_window.h"
#include "solver/grid_counts.h"
#include "solver/solver.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

const char* const MultipleText = "У кроссворда больше одного решения. Показано одно из них.";
const char* const NoneText = "Решения нет: клетки на картинке противоречат цифрам кроссворда.";

// Label16 as the panel writes it for the picture as it stands.
QString FilledCaption() { return QStringLiteral("%1 из %2").arg(CountCells().filled).arg(ClueTotal()); }

bool SameCells(const GridTable& a, const GridTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The search's cells as a listener reads them: all unknown.
class BlankCells final : public exact::CellView {
public:
    i16 Cell(int, int) const override { return Unknown; }
};

// Every cell of the puzzle decided, and every line holding exactly its clues.
bool SolvedPicture() {
    for (int r = 1; r <= Model.RowCount; ++r) {
        for (int c = 1; c <= Model.ColCount; ++c) {
            if (Model.Cells(c, r) == Unknown) return false;
        }
    }
    return !FirstLineAgainstClues().has_value();
}

}  // namespace

class CompleteCommandTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;

    QAction* command() const { return f->item("CompleteBySearch"); }

    // The menus as after any ending of a run, the command offered again
    // exactly when the puzzle is not solved, and no line left in the line
    // caption from the search.
    void VerifyIdle() {
        QCOMPARE(f->caption("Label4"), "?");
        QVERIFY(f->item("LoadFileCWD")->isEnabled());
        QVERIFY(f->item("ClearPicture")->isEnabled());
        QVERIFY(!f->item("SkipThis")->isEnabled());
        QVERIFY(!f->item("BreakWork")->isEnabled());
        QCOMPARE(command()->isEnabled(), f->caption("Label20") != "Да");
    }

    // The window shown and active, so that its keys reach it.
    void ShowActive() {
        f->window->show();
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
    }

    QString WriteCwd(const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text);
        return path;
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    // The new item stands after "Прервать работу"; the specified items of
    // the menu keep their order, captions and keys.
    void menuItem() {
        QAction* item = command();
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), "Досчитать перебором");
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F9));
        QVERIFY(!item->isCheckable());
        QStringList order;
        for (QAction* a : f->window->findChild<QMenu*>("OptionsReshenija")->actions())
            order << a->objectName();
        QCOMPARE(order, QStringList({"SkipThis", "BreakWork", "CompleteBySearch", "GiveMeSound"}));
    }

    // Offered exactly while no run is going on and the puzzle is not solved,
    // and refused by the command itself otherwise (a key or a trigger).
    void offeredWhenIdleAndUnsolved() {
        QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
        QVERIFY(command()->isEnabled());

        bool offeredDuringRun = true;
        DuringRun during([&] { offeredDuringRun = command()->isEnabled(); });
        f->window->Command1_Click();  // the run solves the letter
        QVERIFY(!offeredDuringRun);
        QCOMPARE(f->caption("Label20"), "Да");
        QVERIFY(!command()->isEnabled());

        picture::ClearPicture_Click();  // not solved any more
        QVERIFY(command()->isEnabled());

        const GridTable before = Model.Cells;
        for (const bool running : {true, false}) {
            f->ws().SetEnabled(MenuItem::LoadFileCWD, !running);
            f->ws().SetCaption(Label::Label20, running ? "Нет" : "Да");
            QVERIFY(!command()->isEnabled());
            CompleteBySearch_Click();
            QVERIFY(SameCells(before, Model.Cells));
            QVERIFY(f->messages.empty());
        }
        f->ws().SetEnabled(MenuItem::LoadFileCWD, true);
        f->ws().SetCaption(Label::Label20, "Нет");
        QVERIFY(command()->isEnabled());
    }

    // After a run that ends without moves, F9 finishes the picture: the
    // source's solution, the solved ending, no further message.
    void uniqueFromPartlySolved() {
        QVERIFY(f->window->Form_Load({Corpus("picmi_marker.cwd")}));
        f->window->Command1_Click();
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].text, "Отсутствие ходов...");
        int decided = 0;
        for (int r = 1; r <= Model.RowCount; ++r) {
            for (int c = 1; c <= Model.ColCount; ++c) decided += Model.Cells(c, r) != Unknown;
        }
        QVERIFY(decided > 0 && decided < Model.RowCount * Model.ColCount);

        const QString runLine = f->caption("Label4");  // the run leaves its last line
        QVERIFY2(runLine.startsWith("Строка ") || runLine.startsWith("Столбец "), qPrintable(runLine));

        ShowActive();
        QTest::keyClick(f->window.get(), Qt::Key_F9);

        QFile sol(Corpus("picmi_marker.sol"));
        QVERIFY(sol.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList rows = QString::fromLatin1(sol.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), int(Model.RowCount));
        for (int r = 1; r <= Model.RowCount; ++r) {
            for (int c = 1; c <= Model.ColCount; ++c) {
                QCOMPARE(Model.Cells(c, r), rows[r - 1][c - 1] == '#' ? Filled : Crossed);
            }
        }
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->caption("Label20"), "Да");
        QVERIFY(!f->item("DrawKresty")->isChecked());  // the finished picture, without crosses
        QCOMPARE(Model.StopRequested, False);          // locked against marking
        QCOMPARE(f->caption("Label16"), FilledCaption());
        QCOMPARE(CountCells().filled, ClueTotal());
        VerifyIdle();
    }

    // F9 in the picture window, while it is the active window, does what F9
    // does in the main window: refused while the puzzle is solved, and
    // otherwise the picture finished by search.
    void f9InPictureWindow() {
        QVERIFY(f->window->Form_Load({Corpus("picmi_marker.cwd")}));
        f->window->Command1_Click();  // ends without moves
        QCOMPARE(f->caption("Label20"), "Нет");
        ShowActive();
        picture::ShowWindowOfPicture_Click();
        QWidget* form2 = picture::Form2();
        QVERIFY(QTest::qWaitForWindowActive(form2));

        QTest::keyClick(form2, Qt::Key_F9);
        QVERIFY(SolvedPicture());
        QCOMPARE(f->caption("Label20"), "Да");
        QCOMPARE(f->messages.size(), 1u);  // the run's "Отсутствие ходов..." only
        VerifyIdle();

        const GridTable solved = Model.Cells;
        QTest::keyClick(form2, Qt::Key_F9);  // solved: refused without a word
        QVERIFY(SameCells(solved, Model.Cells));
        QCOMPARE(f->messages.size(), 1u);
        picture::ShowWindowOfPicture_Click();
    }

    // The line caption while the search learns from its conflicts, the word
    // in agreement with the number.
    void learningCaption_data() {
        QTest::addColumn<qint64>("conflicts");
        QTest::addColumn<QString>("caption");
        const QString start = "Поиск с запоминанием: ";
        QTest::newRow("0") << qint64(0) << start + "0 конфликтов";
        QTest::newRow("1") << qint64(1) << start + "1 конфликт";
        QTest::newRow("2") << qint64(2) << start + "2 конфликта";
        QTest::newRow("4") << qint64(4) << start + "4 конфликта";
        QTest::newRow("5") << qint64(5) << start + "5 конфликтов";
        QTest::newRow("11") << qint64(11) << start + "11 конфликтов";
        QTest::newRow("12") << qint64(12) << start + "12 конфликтов";
        QTest::newRow("14") << qint64(14) << start + "14 конфликтов";
        QTest::newRow("20") << qint64(20) << start + "20 конфликтов";
        QTest::newRow("21") << qint64(21) << start + "21 конфликт";
        QTest::newRow("23") << qint64(23) << start + "23 конфликта";
        QTest::newRow("101") << qint64(101) << start + "101 конфликт";
        QTest::newRow("111") << qint64(111) << start + "111 конфликтов";
        QTest::newRow("112") << qint64(112) << start + "112 конфликтов";
        QTest::newRow("1002") << qint64(1002) << start + "1002 конфликта";
        QTest::newRow("5000000000") << qint64(5000000000) << start + "5000000000 конфликтов";
    }
    void learningCaption() {
        QFETCH(qint64, conflicts);
        QFETCH(QString, caption);
        QCOMPARE(QString::fromStdString(LearningCaption(conflicts)), caption);
    }

    // The same agreement while cells are guessed by their likelihood.
    void guessingCaption() {
        const QString start = "Поиск по вероятностям: ";
        const std::pair<qint64, QString> cases[] = {
            {1, "1 клетка"},   {3, "3 клетки"},     {11, "11 клеток"},  {22, "22 клетки"},
            {25, "25 клеток"}, {101, "101 клетка"}, {112, "112 клеток"}};
        for (const auto& [cells, words] : cases)
            QCOMPARE(QString::fromStdString(GuessingCaption(cells)), start + words);
    }

    // What the search reports reaches the panel: the line it examines, and
    // while it learns from conflicts their count in the line caption, which
    // moves on with the count as the search keeps asking.
    void panelWhileSearching() {
        QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
        Model.StopRequested = False;  // as while the command works
        std::unique_ptr<exact::Listener> watch = NewSearchWatch();
        const BlankCells cells;
        // Asks as the search does, until the line caption reads caption; a
        // second is far more than the panel may lag behind.
        const auto askUntil = [&](const exact::Progress& progress, const QString& caption) {
            QElapsedTimer asking;
            asking.start();
            while (f->caption("Label4") != caption && asking.elapsed() < 1000) {
                QVERIFY(!watch->Poll(progress, cells));
            }
            QCOMPARE(f->caption("Label4"), caption);
        };
        exact::Progress progress;
        progress.row = false;
        progress.line = 4;
        progress.filled = 3;
        progress.crossed = 2;
        askUntil(progress, "Столбец 4");
        QCOMPARE(f->caption("Label16"), "3 из 15");
        QCOMPARE(f->caption("Label18"), "2 из 15");

        QLabel* label4 = f->label("Label4");
        const QRect place = label4->geometry();
        const Qt::Alignment alignment = label4->alignment();
        progress.learning = true;
        progress.conflicts = 1;
        progress.filled = 7;
        askUntil(progress, "Поиск с запоминанием: 1 конфликт");
        QCOMPARE(f->caption("Label16"), "7 из 15");
        progress.conflicts = 12345;
        askUntil(progress, "Поиск с запоминанием: 12345 конфликтов");
        // Guessing cells, the conflicts stand still: the count of the cells moves.
        progress.guessedCells = 25;
        askUntil(progress, "Поиск по вероятностям: 25 клеток");
        progress.guessedCells = 1234;
        askUntil(progress, "Поиск по вероятностям: 1234 клетки");
        progress.guessedCells = 0;
        askUntil(progress, "Поиск с запоминанием: 12345 конфликтов");
        // The label has the room for its text (counts up to hundreds of
        // thousands), right of its title's text, with its own right edge.
        QLabel* label3 = f->label("Label3");
        QVERIFY(label4->width() >= label4->fontMetrics().horizontalAdvance(label4->text()));
        QVERIFY(label4->x() > label3->x() + label3->fontMetrics().horizontalAdvance(label3->text()));
        QCOMPARE(label4->geometry().right(), place.right());
        QCOMPARE(label4->y(), place.y());

        progress.learning = false;  // back to lines: the label in its place
        askUntil(progress, "Столбец 4");
        QCOMPARE(label4->geometry(), place);
        QCOMPARE(label4->alignment(), alignment);
        progress.learning = true;
        askUntil(progress, "Поиск с запоминанием: 12345 конфликтов");

        Model.StopRequested = True;  // F12
        QVERIFY(watch->Poll(progress, cells));
        watch.reset();  // the search is over
        QCOMPARE(label4->geometry(), place);
        QCOMPARE(label4->alignment(), alignment);
    }

    // Two filled cells on either diagonal of a corner square: one of the two
    // pictures, solved, and the message that there are more.
    void multipleShowsOne() {
        const QString path = WriteCwd("two.cwd", "5\n5\n1\n1\n0\n0\n0\n\n1\n1\n0\n0\n0\n");
        QVERIFY(f->window->Form_Load({path}));
        CompleteBySearch_Click();
        QVERIFY(SolvedPicture());
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Information);
        QCOMPARE(f->messages[0].title, "Информация");
        QCOMPARE(f->messages[0].text, MultipleText);
        QCOMPARE(f->caption("Label20"), "Да");
        VerifyIdle();
    }

    // A wrong mark by hand (a filled cell in the empty first column of the
    // letter): the picture exactly as the user left it, the message, and the
    // picture open to correction.
    void noneKeepsWrongMark() {
        QVERIFY(f->window->Form_Load({Puzzle("letter_ve.cwd")}));
        Model.Cells(1, 1) = Filled;
        Model.Cells(2, 1) = Crossed;
        Model.Cells(3, 2) = Filled;
        const GridTable before = Model.Cells;
        CompleteBySearch_Click();
        QVERIFY(SameCells(before, Model.Cells));
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Information);
        QCOMPARE(f->messages[0].title, "Информация");
        QCOMPARE(f->messages[0].text, NoneText);
        QCOMPARE(f->caption("Label20"), "Нет");
        QCOMPARE(Model.StopRequested, True);         // marking allowed again
        QCOMPARE(f->caption("Label16"), "2 из 15");  // the picture's own count
        VerifyIdle();
    }

    // While it works the command is a run: loading, Start and marking are
    // refused, the panel shows a line and the counts, and F12, "Прервать
    // работу" or closing the program stop it; the picture is then exactly
    // as before.
    void stopped_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("F12") << "F12";
        QTest::newRow("F11 and F12 in the picture window") << "picture";
        QTest::newRow("Прервать работу") << "menu";
        QTest::newRow("close") << "close";
    }
    void stopped() {
        QFETCH(QString, how);
        QVERIFY(f->window->Form_Load({Corpus("webpbn06574_forever.cwd")}));
        Model.Cells(1, 1) = Crossed;  // a mark of the user's
        const GridTable before = Model.Cells;
        ShowActive();
        bool running = false;
        QString line;
        DuringRun during([&] {
            running = !f->item("LoadFileCWD")->isEnabled() && f->item("BreakWork")->isEnabled() &&
                      !f->item("ClearPicture")->isEnabled() && !f->item("SkipThis")->isEnabled() &&
                      !command()->isEnabled() && !MarkingAllowed();
            line = f->caption("Label4");
            f->window->Command1_Click();  // refused: a run is going on
            if (how == "F12") {
                QTest::keyClick(f->window.get(), Qt::Key_F12);
            } else if (how == "picture") {
                picture::Form_KeyDown(picture::KeyF11);  // nothing to skip: not left behind
                picture::Form_KeyDown(picture::KeyF12);
            } else if (how == "menu") {
                f->item("BreakWork")->trigger();
            } else {
                f->window->close();
            }
        });
        QTest::keyClick(f->window.get(), Qt::Key_F9);
        QVERIFY(running);
        QVERIFY2(line.startsWith("Строка ") || line.startsWith("Столбец "), qPrintable(line));
        QVERIFY(SameCells(before, Model.Cells));
        QCOMPARE(Model.StopRequested, True);
        QCOMPARE(Model.SkipRequested, False);
        QCOMPARE(f->caption("Label20"), "Нет");
        QCOMPARE(f->messages.size(), 1u);  // the refused Start only
        QCOMPARE(f->messages[0].title, "Inf");
        QCOMPARE(f->quits, how == "close" ? 1 : 0);
        if (how != "close") {
            QCOMPARE(f->caption("Label10"), "Да");
            QCOMPARE(f->caption("Label16"), FilledCaption());
        }
        VerifyIdle();
    }
};

QTEST_MAIN(CompleteCommandTest)
#include "complete_command_test.moc"
