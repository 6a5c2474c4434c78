// Marks kept between sessions: the folder's files, the offer on a load, the
// restore as one step to undo, what is not kept and what is forgotten, and
// the picture and about windows destroyed by another X client.  The folder
// is the test location of QStandardPaths, never the user's own.
#include "mainwindow/saved_marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "mainwindow/about_window.h"
#include "mainwindow/puzzle_commands.h"
#include "picture/marks_offer.h"
#include "picture/picture.h"
#include "picture/picture_window.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

MarkRows CellRows() { return PictureRows(); }

bool Clean(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        if (row.find_first_not_of('.') != std::string::npos) return false;
    }
    return true;
}

// The solution of a .sol file: '#' filled, every other cell crossed.
std::vector<std::string> Solution(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        std::string row = line.trimmed().toStdString();
        for (char& c : row) c = c == '#' ? '#' : 'x';
        rows.push_back(row);
    }
    return rows;
}

QString FormatFile(const char* name) {
    return QString::fromUtf8(PLOMETA_PUZZLES_DIR) + QStringLiteral("/../formats/") +
           QString::fromLatin1(name);
}

QPoint CellCentre(int column, int row) {
    return platform::TwipsToPixels((column - 0.5) * Model.CellWidth, (row - 0.5) * Model.CellHeight);
}

}  // namespace

class SavedMarksTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QString folder;

    QWidget* Bar() const { return picture::Form2()->findChild<QWidget*>(QStringLiteral("MarksOffer")); }
    QString OfferText() const {
        return picture::Form2()->findChild<QLabel*>(QStringLiteral("MarksOfferText"))->text();
    }
    void ClickButton(const char* name) {
        auto* button = picture::Form2()->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY(button != nullptr && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A fresh main window, as after the program was started again.
    void Restart() {
        f.reset();
        picture::ResetForTesting();
        f.emplace();
    }

    QWidget* ShowPicture() {
        if (!f->ws().Checked(MenuItem::ShowWindowOfPicture)) f->item("ShowWindowOfPicture")->trigger();
        QWidget* form2 = picture::Form2();
        if (!QTest::qWaitForWindowExposed(form2)) return nullptr;
        return form2;
    }

    // Marking clicks, as the mouse makes them, on the cells whose mark in
    // rows is '#' (once) or 'x' (twice).
    void Mark(const std::vector<std::string>& rows) {
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        picture::Form_MouseMove(0, 0);  // the cell size for the window's client area
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const int clicks = rows[r][c] == '#' ? 1 : rows[r][c] == 'x' ? 2 : 0;
                for (int i = 0; i < clicks; ++i) {
                    QTest::mouseClick(form2, Qt::LeftButton, Qt::NoModifier,
                                      CellCentre(static_cast<int>(c) + 1, static_cast<int>(r) + 1));
                }
            }
        }
    }

    QString KeptFile(const QString& key) const { return QDir(folder).filePath(key + ".marks"); }
    QString CurrentKeptFile() const { return KeptFile(MarksKey(ModelClues())); }

    void Load(const QString& path) { QVERIFY(f->window->Form_Load({path})); }

    // A mark made on letter_ve, the program ended and started again, and
    // the puzzle loaded: its mark is offered.
    void OneMarkKeptAndLoadedAgain() {
        Load(Puzzle("letter_ve.cwd"));
        Mark({"#"});
        f->item("ExitFromProgram")->trigger();
        Restart();
        Load(Puzzle("letter_ve.cwd"));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        folder = DefaultMarksFolder();
        QVERIFY(folder.contains(QStringLiteral(".qttest")));
    }
    void init() {
        QDir(folder).removeRecursively();
        SetMarksFolder(folder);
        picture::ResetForTesting();
        f.emplace();
    }
    void cleanup() {
        f.reset();
        picture::ResetForTesting();
        SetMarksFolder(QString());
        openDialogHook = nullptr;
        QDir(folder).removeRecursively();
    }

    // Marked by hand, written a moment later; the program started again
    // shows a clean picture with the offer; "Восстановить" puts the marks
    // back as one step that Ctrl+Z undoes and Ctrl+Y makes again.
    void keptOfferedRestoredAndUndone() {
        Load(Puzzle("letter_ve.cwd"));
        const std::vector<std::string> marks = {"x##..", ".#...", "", "", "", "....x"};
        Mark(marks);
        const std::vector<std::string> marked = CellRows();
        QTRY_VERIFY(QFileInfo::exists(CurrentKeptFile()));  // without quitting

        Restart();
        Load(Puzzle("letter_ve.cwd"));
        QVERIFY(Clean(CellRows()));
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        QVERIFY(Bar()->isVisible());
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QVERIFY2(OfferText().startsWith(QStringLiteral("Сохранённые отметки от ") + today),
                 qPrintable(OfferText()));
        QCOMPARE(OfferText().size(), QStringLiteral("Сохранённые отметки от 12.12.2026 14:30").size());

        // A click on the bar is not a click on the cell under it.
        QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(Clean(CellRows()));

        ClickButton("RestoreMarks");
        QCOMPARE(CellRows(), marked);
        QVERIFY(!Bar()->isVisible());
        form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form2));
        QTest::keyClick(form2, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Clean(CellRows()));
        QTest::keyClick(form2, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(CellRows(), marked);
        QVERIFY(f->messages.empty());
    }

    // The issue's case: half of a 45 x 45 puzzle marked, the program ended
    // at once ("Выход": the marks are written on quitting), then the same
    // puzzle opened from a .non copy through "Открыть файл другого
    // формата...": its marks are offered and come back.
    void swingFromAnotherFormat() {
        Load(Puzzle("webpbn00529_swing.cwd"));
        std::vector<std::string> half = Solution(Puzzle("webpbn00529_swing.sol"));
        QCOMPARE(half.size(), std::size_t{45});
        for (std::size_t r = half.size() / 2; r < half.size(); ++r) half[r] = std::string(45, '.');
        for (std::string& row : half) {
            for (char& c : row) c = c == 'x' ? '.' : c;  // the filled cells only: one click each
        }
        Mark(half);
        QCOMPARE(CellRows(), half);
        f->item("ExitFromProgram")->trigger();
        QCOMPARE(f->quits, 1);

        Restart();
        Load(QString());  // the built-in puzzle first
        openDialogHook = [](QWidget*) { return std::optional<QString>(FormatFile("webpbn_529.non")); };
        f->item("OpenOtherFormat")->trigger();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->label("Label2")->text(), QStringLiteral("webpbn_529.non"));
        QVERIFY(Clean(CellRows()));
        QVERIFY(ShowPicture() != nullptr);
        QVERIFY(Bar()->isVisible());
        ClickButton("RestoreMarks");
        QCOMPARE(CellRows(), half);
        f->item("UndoMark")->trigger();
        QVERIFY(Clean(CellRows()));
    }

    // "Забыть": the marks go from the folder and are not offered again.
    void forgotten() {
        OneMarkKeptAndLoadedAgain();
        QVERIFY(ShowPicture() != nullptr);
        ClickButton("ForgetSavedMarks");
        QVERIFY(!Bar()->isVisible());
        QVERIFY(Clean(CellRows()));
        QVERIFY(!QFileInfo::exists(CurrentKeptFile()));
        Restart();
        Load(Puzzle("letter_ve.cwd"));
        QVERIFY(!picture::MarksOffered());
    }

    // Solved, by the hand's last click, by a run or by the search, the
    // puzzle's marks are forgotten (a run that only decides cells keeps the
    // marks before it and saves none of its own).
    void solvedForgotten_data() {
        QTest::addColumn<QString>("by");
        QTest::newRow("by hand") << "hand";
        QTest::newRow("by a run") << "run";
        QTest::newRow("by the search") << "search";
    }
    void solvedForgotten() {
        QFETCH(QString, by);
        Load(Puzzle("letter_ve.cwd"));
        Mark({"x"});
        SaveMarksNow();
        QVERIFY(QFileInfo::exists(CurrentKeptFile()));
        if (by == "run") {
            f->window->Command1_Click();
        } else if (by == "search") {
            f->item("CompleteBySearch")->trigger();
        } else {
            Mark({".###x", "x#xx#", "x###x", "x#xx#", "x#xx#", "x###x"});  // the rest of the solution
        }
        QCOMPARE(f->caption("Label20"), QStringLiteral("Да"));
        QVERIFY(!QFileInfo::exists(CurrentKeptFile()));
        f->item("ExitFromProgram")->trigger();
        QVERIFY(!QFileInfo::exists(CurrentKeptFile()));
    }

    // What is not kept: a picture with nothing decided (three clicks bring a
    // cell back), and the cells a run decides without the hand.
    void notKept() {
        Load(Puzzle("letter_ve.cwd"));
        Mark({"#"});
        Mark({"x"});  // twice more: unknown again
        QVERIFY(Clean(CellRows()));
        f->item("ExitFromProgram")->trigger();
        QVERIFY(!QFileInfo::exists(CurrentKeptFile()));

        Restart();
        Load(Puzzle("thomasr_octopus.cwd"));
        f->window->Command1_Click();  // ends without moves, cells decided
        QVERIFY(!Clean(CellRows()));
        QCOMPARE(f->caption("Label20"), QStringLiteral("Нет"));
        f->item("ExitFromProgram")->trigger();
        QVERIFY(!QFileInfo::exists(CurrentKeptFile()));
    }

    // Damaged and foreign files under the puzzle's name are not offered,
    // say nothing and stay as they are; a good file is read back as written.
    void damagedFilesIgnored_data() {
        QTest::addColumn<QByteArray>("text");
        const QByteArray head = "Plometa marks 1\npuzzle KEY\nsaved 2026-12-12T14:30:00Z\nsize 5 6\n";
        const QByteArray rows = "#....\n.....\n.....\n.....\n.....\n.....\n";
        QTest::newRow("good") << head + rows;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another magic") << "Plometa marks 2" + head.mid(15) + rows;
        QTest::newRow("another puzzle") << QByteArray(head).replace("KEY", QByteArray(64, 'a')) + rows;
        QTest::newRow("another size") << QByteArray(head).replace("size 5 6", "size 6 5") + rows;
        QTest::newRow("a row short") << head + rows.mid(6);
        QTest::newRow("a row too long") << head + "#.....\n" + rows.mid(6);
        QTest::newRow("cut short") << head + rows.chopped(1);
        QTest::newRow("a strange mark") << head + "#..?.\n" + rows.mid(6);
        QTest::newRow("no time") << QByteArray(head).replace("2026-12-12T14:30:00Z", "yesterday") + rows;
        QTest::newRow("nothing decided") << head + QByteArray(rows).replace('#', '.');
        QTest::newRow("binary") << QByteArray(5000, '\xff');
        QTest::newRow("huge") << head + rows + QByteArray(100000, '.');
    }
    void damagedFilesIgnored() {
        QFETCH(QByteArray, text);
        Load(Puzzle("letter_ve.cwd"));
        const QString key = MarksKey(ModelClues());
        text.replace("KEY", key.toLatin1());
        QVERIFY(QDir().mkpath(folder));
        QFile file(KeptFile(key));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        const bool good = QByteArray(QTest::currentDataTag()) == "good";
        const std::optional<KeptMarks> kept = ReadKeptMarks(folder, key, 6, 5);
        QCOMPARE(kept.has_value(), good);
        if (good) {
            QCOMPARE(kept->rows[0], std::string("#...."));
            QCOMPARE(kept->saved, QDateTime(QDate(2026, 12, 12), QTime(14, 30), Qt::UTC));
        }
        Load(Puzzle("letter_ve.cwd"));
        QCOMPARE(picture::MarksOffered(), good);
        QVERIFY(f->messages.empty());
        QCOMPARE(QFileInfo(KeptFile(key)).size(), text.size());
    }

    // The folder keeps the 200 puzzles saved last; files of other names in
    // it are not touched.
    void twoHundredKept() {
        QVERIFY(QDir().mkpath(folder));
        QFile foreign(QDir(folder).filePath(QStringLiteral("notes.marks")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        const MarkRows rows = {"#...."};
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        std::vector<QString> keys;
        for (int i = 0; i < MaxKeptPuzzles; ++i) {
            keys.push_back(MarksKey(PuzzleClues{5, 5 + i, {}, {}, {}}));
            QVERIFY(WriteKeptMarks(folder, keys.back(), rows, start));
            // Saved one minute after the other.
            QFile file(KeptFile(keys.back()));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(start.addSecs(60 * i), QFileDevice::FileModificationTime));
        }
        QFile first(KeptFile(keys[0]));
        QVERIFY(first.open(QIODevice::ReadWrite));  // the first saved again, last but one
        QVERIFY(first.setFileTime(start.addSecs(60 * MaxKeptPuzzles), QFileDevice::FileModificationTime));
        first.close();

        const QString last = MarksKey(PuzzleClues{7, 7, {}, {}, {}});
        QVERIFY(WriteKeptMarks(folder, last, rows, QDateTime::currentDateTimeUtc()));
        QVERIFY(QFileInfo::exists(KeptFile(last)));
        QVERIFY(QFileInfo::exists(KeptFile(keys[0])));
        QVERIFY(!QFileInfo::exists(KeptFile(keys[1])));  // the oldest
        QVERIFY(QFileInfo::exists(KeptFile(keys[2])));
        QVERIFY(foreign.exists());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), MaxKeptPuzzles + 1);
    }

    // A file that holds marks of its own (webpbn XML's saved solution) has
    // them offered: those of the file, unless marks kept here differ and
    // were saved after the file was last written.  Marks of another size
    // are not offered.
    void marksInTheFile_data() {
        QTest::addColumn<int>("keptAgo");  // seconds before the file's time; 0: none kept
        QTest::addColumn<bool>("fitting");
        QTest::addColumn<QString>("offered");
        QTest::newRow("the file's alone") << 0 << true << "file";
        QTest::newRow("kept before the file") << 60 << true << "file";
        QTest::newRow("kept after the file") << -60 << true << "kept";
        QTest::newRow("of another size") << 0 << false << "none";
        QTest::newRow("of another size, kept too") << 60 << false << "kept";
    }
    void marksInTheFile() {
        QFETCH(int, keptAgo);
        QFETCH(bool, fitting);
        QFETCH(QString, offered);
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("letter.xml"));
        const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-3600);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        Load(Puzzle("letter_ve.cwd"));
        const QString key = MarksKey(ModelClues());
        if (keptAgo != 0)
            QVERIFY(WriteKeptMarks(folder, key, {"....#", ".....", ".....", ".....", ".....", "....."},
                                   written.addSecs(-keptAgo)));

        // Installed as the reader of such a file installs it.
        PuzzleClues clues = ModelClues();
        clues.marks = {"x#...", "", "", "", "", ""};
        for (std::string& row : clues.marks) row.resize(fitting ? 5 : 6, row.empty() ? '.' : 'x');
        QVERIFY(!InstallClues(clues));
        PuzzleInstalled(*f->window, QStringLiteral("letter.xml"), path);
        QCOMPARE(picture::MarksOffered(), offered != "none");
        if (offered == "none") return;
        QVERIFY(ShowPicture() != nullptr);
        QCOMPARE(OfferText(), offered == "file"
                                  ? QStringLiteral("В файле сохранены отметки")
                                  : "Сохранённые отметки от " +
                                        written.addSecs(-keptAgo).toLocalTime().toString("dd.MM.yyyy HH:mm"));
        ClickButton("RestoreMarks");
        QCOMPARE(CellRows()[0], offered == "file" ? "x#..." : "....#");
        f->item("UndoMark")->trigger();
        QVERIFY(Clean(CellRows()));
    }

    // The same puzzle however it comes: the key is of the sizes and the
    // clue lists, not of the file, its format or its title.
    void sameKeyForTheSamePuzzle() {
        Load(Puzzle("webpbn00529_swing.cwd"));
        const QString fromCwd = MarksKey(ModelClues());
        Load(FormatFile("webpbn_529.non"));
        QCOMPARE(MarksKey(ModelClues()), fromCwd);
        PuzzleClues clues = ModelClues();
        clues.info.title = "another title";
        QCOMPARE(MarksKey(clues), fromCwd);
        clues.rowClues[0].back() += 1;
        QVERIFY(MarksKey(clues) != fromCwd);
        std::swap(clues.rows, clues.cols);
        QVERIFY(MarksKey(clues) != fromCwd);
    }

    // Another X client destroys the picture window: it is taken as closed
    // by its close box (check mark off, cells kept) and F4 makes it anew,
    // with the offer still there; the about window likewise, its check mark
    // following.
    void pictureAndAboutDestroyedFromOutside() {
        OneMarkKeptAndLoadedAgain();
        f->window->show();
        QWidget* form2 = ShowPicture();
        QVERIFY(form2 != nullptr);
        QPointer<QWidget> old = form2;
        TellXEvent(XCB_DESTROY_NOTIFY, form2->winId());
        QTRY_VERIFY(old.isNull());
        QVERIFY(!f->ws().Checked(MenuItem::ShowWindowOfPicture));
        QCOMPARE(f->quits, 0);
        QVERIFY(f->window->isVisible());
        QWidget* again = ShowPicture();
        QVERIFY(again != nullptr);
        QVERIFY(f->ws().Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(Bar()->isVisible());
        ClickButton("RestoreMarks");
        QCOMPARE(CellRows()[0], std::string("#...."));

        AboutWindow* form3 = f->window->Form3();
        f->item("ShowSmallHelp")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(form3));
        const WId aboutId = form3->winId();
        TellXEvent(XCB_DESTROY_NOTIFY, aboutId);
        QTRY_VERIFY(!f->ws().Checked(MenuItem::ShowSmallHelp));
        QVERIFY(!form3->isVisible());
        f->item("ShowSmallHelp")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(form3));
        QVERIFY(f->ws().Checked(MenuItem::ShowSmallHelp));
        QVERIFY(form3->winId() != aboutId);
        QCOMPARE(f->quits, 0);
        QVERIFY(f->messages.empty());
    }
};

QTEST_MAIN(SavedMarksTest)
#include "saved_marks_test.moc"
