// The clue-entry window, opened from "Редактирование": typing and pasting
// clues, the lines it marks and why, the totals, "Решить" offered only when
// everything checks and installing the puzzle as a file load does (or
// nothing, with the puzzle's own clues), closing only after a question when
// something was changed, the last clues brought back, and saving.  In
// colour: the palette edited through its dialogs, clues typed with their
// colours' letters and shown in those colours, the checks per colour, a typed
// colour puzzle solved, and a loaded one's clues and palette brought in.
#include "cluewindow/clue_window.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "input/puzzle_files.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/fixture.h"
#include "mainwindow/puzzle_commands.h"
#include "picture/picture.h"
#include "picture/picture_window.h"
#include "platform/answer_dialog.h"
#include "platform/palette_bar.h"

using namespace plometa;
using namespace plometa::cluewindow;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;
using plometa::platform::test::AnswerDialog;
using plometa::platform::test::AnswerColourAndName;

namespace {

const QColor Marked(255, 205, 205);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A CWD file's size and clue lines (rows, then columns, without the
// separator line).
struct CwdLines {
    int rows = 0;
    int cols = 0;
    QStringList clues;
};

CwdLines ReadCwdLines(const QString& path) {
    QStringList lines = QString::fromUtf8(ReadAll(path)).remove(u'\r').split(u'\n');
    CwdLines cwd;
    cwd.rows = lines[0].trimmed().toInt();
    cwd.cols = lines[1].trimmed().toInt();
    cwd.clues = lines.mid(2, cwd.rows) + lines.mid(3 + cwd.rows, cwd.cols);
    return cwd;
}

// What a run leaves.
struct RunResult {
    GridTable cells;
    int passes;
    QString solved;   // Label20
    QString stopped;  // Label10
};

const QColor Red(220, 20, 20);
const QColor Blue(30, 60, 200);

// Answers the colour dialog with colour, then the name dialog with name.
void PickColour(const QColor& colour, const QString& name) { AnswerColourAndName(colour, name); }

QToolButton* Button(QWidget* w, const char* name) {
    return w->findChild<QToolButton*>(QString::fromLatin1(name));
}

// The pixels of a widget's image in a colour.
int PixelsOf(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    }
    return count;
}

ClueTexts ThreeColours(int rows, int cols) {
    ClueTexts texts;
    texts.rows = rows;
    texts.cols = cols;
    texts.palette = {FirstColour(), {"красный", 'b', 0xdc1414}, {"синий", 'c', 0x1e3cc8}};
    return texts;
}

// A 5x5 picture in black (a), red (b) and blue (c), which line logic solves:
//   a a b b c
//   a . b . c
//   c c c c c
//   . b b b .
//   a . . . a
const QString RowsTyped = "2 2b 1c\n1a 1b 1c\n5c\n3b\n1 1a";
const QString ColsTyped = "2a 1c 1a\n1 1c 1b\n2b 1c 1b\n1b 1c 1b\n3c 1a";

}  // namespace

class ClueWindowTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;
    std::vector<QString> questions;

    ClueWindow* Open(bool edit) {
        if (edit) {
            EditClues_Click();
        } else {
            f->item("NewPuzzle")->trigger();
        }
        ClueWindow* window = ClueEntryWindow();
        if (window == nullptr) return nullptr;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) return nullptr;
        return window;
    }

    static void SetSize(ClueWindow* w, int rows, int cols) {
        w->rowCount()->setValue(rows);
        w->colCount()->setValue(cols);
    }

    static void Paste(ClueField* field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    static QString Text(ClueWindow* w, const char* name) {
        return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // The question before closing, while it is shown.
    static QMessageBox* Question(ClueWindow* w) {
        auto* box = w->findChild<QMessageBox*>("SaveChangesQuestion");
        return box != nullptr && box->isVisible() ? box : nullptr;
    }

    // Clicks a button of the question; false when there is none or it is
    // not offered.
    static bool Answer(ClueWindow* w, const char* button) {
        QMessageBox* box = Question(w);
        auto* b = box != nullptr ? box->findChild<QPushButton*>(button) : nullptr;
        if (b == nullptr || !b->isEnabled()) return false;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    // The window has gone (closed and deleted).
    static bool Gone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ClueEntryWindow() == nullptr;
    }

    RunResult Run() {
        f->window->Command1_Click();
        return {Model.Cells, Model.PassCount, f->caption("Label20"), f->caption("Label10")};
    }

    // A puzzle typed (pasted) from a CWD file's lines.
    ClueWindow* Typed(const QString& path) {
        ClueWindow* w = Open(false);
        if (w == nullptr) return nullptr;
        const CwdLines cwd = ReadCwdLines(path);
        SetSize(w, cwd.rows, cwd.cols);
        Paste(w->field(true, 1), cwd.clues.mid(0, cwd.rows).join(u'\n'));
        Paste(w->field(false, 1), cwd.clues.mid(cwd.rows).join(u'\n'));
        return w;
    }

    // Red and blue added to a new window through "+" and the dialogs.
    static void AddRedAndBlue(ClueWindow* w) {
        PickColour(Red, "красный");
        QTest::mouseClick(Button(w, "AddColour"), Qt::LeftButton);
        PickColour(Blue, "синий");
        QTest::mouseClick(Button(w, "AddColour"), Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init() {
        f.emplace();
        QVERIFY(f->window->Form_Load(QStringList()));  // the built-in puzzle
        questions.clear();
        questionHook = [this](QWidget*, const QString& text) {
            questions.push_back(text);
            return false;
        };
        saveDialogHook = nullptr;
        openDialogHook = nullptr;
    }

    void cleanup() {
        f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        picture::ResetForTesting();
        questionHook = nullptr;
        saveDialogHook = nullptr;
        openDialogHook = nullptr;
    }

    // The clues typed in the window give the same puzzle, and the same run,
    // as the file they came from.
    void typedSolvesAsTheFile_data() {
        QTest::addColumn<QString>("file");
        for (const char* name :
             {"letter_ve.cwd", "webpbn00006_cat.cwd", "webpbn00021_skid.cwd", "gnono_kde.cwd"}) {
            QTest::newRow(name) << Puzzle(name);
        }
    }
    void typedSolvesAsTheFile() {
        QFETCH(QString, file);
        ClueWindow* w = Typed(file);
        QVERIFY(w != nullptr);
        QVERIFY2(w->Valid(), qPrintable(Text(w, "CheckResult")));
        QCOMPARE(Text(w, "CheckResult"), "Всё сходится: можно решать.");
        QVERIFY(w->solveButton()->isEnabled());
        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "Введённый");
        QCOMPARE(f->label("Label2")->toolTip(), "");
        const auto typedModel = std::make_unique<PuzzleModel>(Model);
        const RunResult typed = Run();

        openDialogHook = [file](QWidget*) { return std::optional<QString>(file); };
        f->item("OpenOtherFormat")->trigger();
        QCOMPARE(f->caption("Label2"), QFileInfo(file).fileName());
        QCOMPARE(Model.RowCount, typedModel->RowCount);
        QCOMPARE(Model.ColCount, typedModel->ColCount);
        QCOMPARE(Model.MaxClues, typedModel->MaxClues);
        QVERIFY(std::memcmp(&Model.RowClues, &typedModel->RowClues, sizeof Model.RowClues) == 0);
        QVERIFY(std::memcmp(&Model.ColClues, &typedModel->ColClues, sizeof Model.ColClues) == 0);
        const RunResult fromFile = Run();
        QVERIFY(std::memcmp(&typed.cells, &fromFile.cells, sizeof typed.cells) == 0);
        QCOMPARE(typed.passes, fromFile.passes);
        QCOMPARE(typed.solved, fromFile.solved);
        QCOMPARE(typed.stopped, fromFile.stopped);
    }

    // Enter and Tab go from a row to the next and from the last row shown to
    // the first column; commas separate as well as spaces.
    void enterAndTabMoveOn() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), "Новый кроссворд");
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        SetSize(w, 5, 6);
        w->field(true, 1)->setFocus();
        QTest::keyClicks(w->field(true, 1), "1,2");
        QTest::keyClick(w->field(true, 1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->field(true, 2));
        QTest::keyClick(w->field(true, 2), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->field(true, 3));
        w->field(true, 5)->setFocus();
        QTest::keyClick(w->field(true, 5), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), w->field(false, 1));
        w->field(false, 6)->setFocus();
        QTest::keyClick(w->field(false, 6), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cancelButton());  // "Решить" is not offered yet
        QCOMPARE(w->Clues().rowClues[0], (std::vector<int>{1, 2}));
        QVERIFY(ClueEntryWindow() != nullptr);  // Enter never closed the window
    }

    // Several lines pasted fill the field and those after it in their own
    // list, adding rows (or columns) where they need more, and never run on
    // into the other list; up to 100 lines, and what does not fit is told.
    // One Ctrl+Z takes the whole paste back (after what was typed since),
    // Ctrl+Y brings it again.  One line pastes as usual.
    void pasteFillsItsOwnList() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        SetSize(w, 5, 5);
        w->field(true, 4)->setText("9");
        w->field(false, 1)->setText("4");
        Paste(w->field(true, 4), "1\r\n2 2\r\n3\r\n");
        QCOMPARE(w->rowCount()->value(), 6);
        QCOMPARE(w->field(true, 4)->text(), "1");
        QCOMPARE(w->field(true, 5)->text(), "2 2");
        QCOMPARE(w->field(true, 6)->text(), "3");
        QVERIFY(w->field(true, 6)->isVisible());
        QCOMPARE(w->field(false, 1)->text(), "4");
        QCOMPARE(QApplication::focusWidget(), w->field(true, 6));

        QTest::keyClick(w->field(true, 6), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->rowCount()->value(), 5);
        QCOMPARE(w->field(true, 4)->text(), "9");
        QCOMPARE(w->field(true, 5)->text(), "");
        QCOMPARE(w->field(true, 6)->text(), "");
        QCOMPARE(QApplication::focusWidget(), w->field(true, 4));
        QTest::keyClick(w->field(true, 4), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->rowCount()->value(), 6);
        QCOMPARE(w->field(true, 4)->text(), "1");
        QCOMPARE(w->field(true, 6)->text(), "3");
        // Typed after the paste: Ctrl+Z takes the typing back first.
        QTest::keyClick(w->field(true, 4), Qt::Key_End);
        QTest::keyClick(w->field(true, 4), Qt::Key_2);
        QCOMPARE(w->field(true, 4)->text(), "12");
        QTest::keyClick(w->field(true, 4), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->field(true, 4)->text(), "1");
        QCOMPARE(w->rowCount()->value(), 6);
        QTest::keyClick(w->field(true, 4), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->field(true, 4)->text(), "9");
        QCOMPARE(w->rowCount()->value(), 5);
        QVERIFY(f->messages.empty());

        // Past the hundredth column.
        w->colCount()->setValue(98);
        Paste(w->field(false, 98), "1\n2\n3\n4\n5");
        QCOMPARE(w->colCount()->value(), 100);
        QCOMPARE(w->field(false, 100)->text(), "3");
        QCOMPARE(w->rowCount()->value(), 5);
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Information);
        QCOMPARE(f->messages[0].text, "Не поместилось столбцов: 2 (в кроссворде не больше 100 столбцов).");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->colCount()->value(), 98);
        QCOMPARE(w->field(false, 98)->text(), "");

        w->field(true, 1)->setText("1 ");
        w->field(true, 1)->end(false);
        Paste(w->field(true, 1), "2");
        QCOMPARE(w->field(true, 1)->text(), "1 2");

        // "Paste" and "Undo" of the field's context menu go the same way.
        QGuiApplication::clipboard()->setText("7\n8");
        const auto menuItem = [](ClueField* field, const char* name, const char* text) {
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                        field->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(field, &menuEvent);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* m = qobject_cast<QMenu*>(window); m != nullptr && m->isVisible()) {
                    m->close();
                    return StandardAction(*m, name, text);
                }
            }
            return static_cast<QAction*>(nullptr);
        };
        QAction* paste = menuItem(w->field(true, 2), "edit-paste", "&Paste");
        QVERIFY(paste != nullptr);
        paste->trigger();
        QCOMPARE(w->field(true, 2)->text(), "7");
        QCOMPARE(w->field(true, 3)->text(), "8");
        QAction* undo = menuItem(w->field(true, 3), "edit-undo", "&Undo");
        QVERIFY(undo != nullptr && undo->isEnabled());
        undo->trigger();
        QCOMPARE(w->field(true, 2)->text(), "");
        QCOMPARE(w->field(true, 3)->text(), "");
    }

    // A line that cannot stand is marked, with the reason in its tooltip and
    // in the window's account; it is checked against the size as it changes.
    void markedLines_data() {
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("length");  // of the line typed
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");  // empty: the line stands

        const QString fits = "Цифры не помещаются в строку: им нужно %1, а в строке %2.";
        QTest::newRow("fits exactly") << true << 5 << "1 1 1"
                                      << "";
        QTest::newRow("commas and spaces") << true << 5 << " 1,  1 ,1 "
                                           << "";
        QTest::newRow("empty line") << true << 5 << "0"
                                    << "";
        QTest::newRow("empty line, zeros") << true << 5 << "00"
                                           << "";
        QTest::newRow("leading zeros") << true << 5 << "05"
                                       << "";
        QTest::newRow("one cell too many") << true << 5 << "3 2" << fits.arg("6 клеток", "5");
        QTest::newRow("21 cells") << true << 20 << "10 10" << fits.arg("21 клетка", "20");
        QTest::newRow("22 cells") << true << 20 << "10 11" << fits.arg("22 клетки", "20");
        QTest::newRow("huge number") << true << 5 << "12345678901" << fits.arg("1000000 клеток", "5");
        QTest::newRow("column") << false << 5 << "6"
                                << "Цифры не помещаются в столбец: им нужно 6 клеток, а в столбце 5.";
        QTest::newRow("letter") << true << 5 << "1 a"
                                << "Здесь можно писать только цифры, разделяя их пробелами или запятыми.";
        QTest::newRow("minus") << true << 5 << "-1"
                               << "Здесь можно писать только цифры, разделяя их пробелами или запятыми.";
        QTest::newRow("zero among numbers") << true << 5 << "1 0 1"
                                            << "0 пишется только один, у пустой линии.";
        QTest::newRow("29 numbers") << true << 100 << QString("1 ").repeated(29)
                                    << "Больше 28 цифр к одной линии программа не понимает.";
    }
    void markedLines() {
        QFETCH(bool, row);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        SetSize(w, row ? 5 : length, row ? length : 5);
        ClueField* field = w->field(row, 1);
        field->setFocus();
        QTest::keyClicks(field, text);
        QCOMPARE(field->toolTip(), reason);
        QCOMPARE(field->palette().color(QPalette::Base) == Marked, !reason.isEmpty());
        QCOMPARE(w->field(row, 2)->palette().color(QPalette::Base) == Marked, false);
        if (!reason.isEmpty()) {
            QVERIFY(!w->solveButton()->isEnabled());
            QVERIFY(!w->saveButton()->isEnabled());
            QCOMPARE(Text(w, "CheckResult").section(u'\n', 0, 0),
                     QString(row ? "Строка 1: " : "Столбец 1: ") + reason.left(1).toLower() + reason.mid(1));
        }
    }

    // The marks follow the sizes; every marked line is counted.
    void marksFollowTheSize() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        SetSize(w, 5, 5);
        w->field(true, 1)->setText("3 3");
        w->field(true, 2)->setText("6");
        w->field(false, 3)->setText("x");
        QCOMPARE(Text(w, "CheckResult").section(u'\n', 1, 1),
                 "Отмечено линий с ошибками: 3 (строка 1, строка 2, столбец 3).");
        w->colCount()->setValue(7);
        QCOMPARE(w->field(true, 1)->toolTip(), "");
        QCOMPARE(w->field(true, 1)->palette().color(QPalette::Base) == Marked, false);
        QVERIFY(!w->field(false, 3)->toolTip().isEmpty());
        w->colCount()->setValue(5);
        QVERIFY(!w->field(true, 1)->toolTip().isEmpty());
    }

    // The totals side by side, which one is larger, and lines not yet typed.
    void totals() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        SetSize(w, 5, 5);
        Paste(w->field(true, 1), "1\n1\n1\n2\n1");
        Paste(w->field(false, 1), "1\n1\n1\n1");
        QCOMPARE(Text(w, "RowTotal"), "Сумма цифр строк: 6");
        QCOMPARE(Text(w, "ColTotal"), "Сумма цифр столбцов: 4");
        QCOMPARE(Text(w, "TotalsCompared"), "Сумма строк больше на 2, а суммы должны быть равны.");
        QCOMPARE(Text(w, "CheckResult"),
                 "Не заполнено линий: 1 (у пустой линии пишите 0).\nСуммы строк и столбцов не равны.");
        QVERIFY(!w->solveButton()->isEnabled());
        w->field(false, 5)->setText("3");
        QCOMPARE(Text(w, "TotalsCompared"), "Сумма столбцов больше на 1, а суммы должны быть равны.");
        w->field(false, 5)->setText("2");
        QCOMPARE(Text(w, "TotalsCompared"), "Суммы равны.");
        QCOMPARE(Text(w, "CheckResult"), "Всё сходится: можно решать.");
        QVERIFY(w->solveButton()->isEnabled());
        QVERIFY(w->saveButton()->isEnabled());
        w->field(true, 3)->clear();  // a line not typed is not a line left empty
        QVERIFY(!w->solveButton()->isEnabled());
    }

    // "Изменить цифры кроссворда..." shows the puzzle's clues; solved
    // unchanged, they install the same clue lists.
    void editShowsThePuzzle() {
        const PuzzleClues before = ModelClues();
        ClueWindow* w = Open(true);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), "Изменить цифры кроссворда");
        QCOMPARE(w->rowCount()->value(), 32);
        QCOMPARE(w->colCount()->value(), 27);
        QCOMPARE(w->field(true, 9)->text(), "0");
        QCOMPARE(w->field(false, 27)->text(), "18");
        QCOMPARE(w->Clues(), before);
        QVERIFY(w->Valid());
        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QCOMPARE(ModelClues().rowClues, before.rowClues);
        QCOMPARE(ModelClues().colClues, before.colClues);
    }

    // Closing ("Отмена", Esc, the close box) asks first when something was
    // changed, and only then: "Отмена" of the question goes back to the
    // window as it was, "Не сохранять" closes it, and nothing changes until
    // "Решить": not the puzzle, not its cells, not the main window.
    void closingAsksFirst_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Отмена") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void closingAsksFirst() {
        QFETCH(int, how);
        Model.Cells(1, 1) = Filled;
        const auto before = std::make_unique<PuzzleModel>(Model);
        const auto close = [how](ClueWindow* w) {
            if (how == 0) QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
            if (how == 1) QTest::keyClick(w->field(true, 1), Qt::Key_Escape);
            if (how == 2) w->close();
        };
        ClueWindow* w = Open(true);
        QVERIFY(w != nullptr);
        close(w);
        QVERIFY(Question(w) == nullptr);  // nothing changed
        QVERIFY(Gone());

        w = Open(true);
        QVERIFY(w != nullptr);
        SetSize(w, 6, 5);
        w->field(true, 1)->setFocus();
        w->field(true, 1)->selectAll();
        QTest::keyClicks(w->field(true, 1), "1 1");
        close(w);
        QMessageBox* question = Question(w);
        QVERIFY(question != nullptr);
        QCOMPARE(question->text(), "Сохранить изменения?");
        QVERIFY(!Answer(w, "SaveChanges"));  // the clues do not check: no saving yet
        QCOMPARE(question->informativeText(),
                 "Сохранить пока нельзя: не всё сходится.\n" + Text(w, "CheckResult").section(u'\n', 0, 0));
        QVERIFY(Answer(w, "CancelClosing"));
        QVERIFY(!Gone());
        QCOMPARE(w->rowCount()->value(), 6);
        QCOMPARE(w->field(true, 1)->text(), "1 1");
        close(w);
        QVERIFY(Answer(w, "DiscardChanges"));
        QVERIFY(Gone());
        QVERIFY(std::memcmp(&Model, before.get(), sizeof Model) == 0);
        QCOMPARE(f->caption("Label2"), "Встроенный");
        QVERIFY(f->messages.empty());
    }

    // "Сохранить" of the question saves as "Сохранить как..." does, then
    // closes; a save dialog cancelled goes back to the window.  Changes
    // taken back, another way of writing the same clues, or a save since,
    // ask nothing.
    void questionSavesOnlyChanges() {
        ClueWindow* w = Open(true);
        QVERIFY(w != nullptr);
        ClueField* last = w->field(false, 27);
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Home);
        QTest::keyClicks(last, ",0");  // ",018" reads as "18"
        QTest::keyClick(last, Qt::Key_End);
        QTest::keyClicks(last, " 1");
        QTest::keyClick(last, Qt::Key_Backspace);
        QTest::keyClick(last, Qt::Key_Backspace);
        QTest::keyClick(last, Qt::Key_Escape);
        QVERIFY(Question(w) == nullptr);
        QVERIFY(Gone());

        QTemporaryDir folder;
        std::optional<SaveChoice> choice;
        saveDialogHook = [&](QWidget*) { return choice; };
        w = Typed(Puzzle("letter_ve.cwd"));
        QVERIFY(w != nullptr);
        QTest::keyClick(w->field(true, 1), Qt::Key_Escape);
        QVERIFY(Question(w) != nullptr);
        QCOMPARE(Question(w)->defaultButton()->objectName(), "SaveChanges");
        QVERIFY(Answer(w, "SaveChanges"));  // and the save dialog is cancelled
        QVERIFY(!Gone());
        choice = SaveChoice{folder.path() + "/typed", PuzzleFormat::Cwd};
        QTest::keyClick(w->field(true, 1), Qt::Key_Escape);
        QVERIFY(Answer(w, "SaveChanges"));
        QVERIFY(Gone());
        QVERIFY(ReadAll(folder.path() + "/typed.cwd").startsWith("6\r\n5\r\n3\r\n"));

        w = Typed(Puzzle("letter_ve.cwd"));
        QVERIFY(w != nullptr);
        choice = SaveChoice{folder.path() + "/again", PuzzleFormat::Cwd};
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QVERIFY(QFile::exists(folder.path() + "/again.cwd"));
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        QVERIFY(Question(w) == nullptr);
        QVERIFY(Gone());
        QCOMPARE(f->caption("Label2"), "Встроенный");
    }

    // "Решить" with the clues as the puzzle has them closes the window and
    // leaves the puzzle as it is: its name, its marks and their undo, and
    // the picture window.
    void solveUnchangedKeepsThePuzzle() {
        f->item("ShowWindowOfPicture")->trigger();
        f->item("MakeStep")->trigger();
        QVERIFY(f->item("UndoMark")->isEnabled());
        const auto before = std::make_unique<PuzzleModel>(Model);
        ClueWindow* w = Open(true);
        QVERIFY(w != nullptr);
        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QVERIFY(std::memcmp(&Model, before.get(), sizeof Model) == 0);
        QCOMPARE(f->caption("Label2"), "Встроенный");
        QVERIFY(f->ws().Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(picture::Form2() != nullptr && picture::Form2()->isVisible());
        QVERIFY(f->item("UndoMark")->isEnabled());
    }

    // Tab goes through what can be seen and typed in, and nothing else: the
    // sizes, the rows shown, the columns shown, the buttons offered.
    void tabStopsAreAllSeen() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        SetSize(w, 5, 6);
        w->rowCount()->setFocus();
        std::vector<QWidget*> stops = {w->colCount()};
        for (int i = 1; i <= 5; ++i) stops.push_back(w->field(true, i));
        for (int i = 1; i <= 6; ++i) stops.push_back(w->field(false, i));
        stops.push_back(w->cancelButton());  // "Сохранить как..." and "Решить" are not offered yet
        for (QWidget* stop : stops) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), stop);
        }
        for (std::size_t i = stops.size() - 1; i > 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), stops[i - 1]);
        }
    }

    // The account below the lists keeps its height as one types, so that
    // the lists stay where they are; a line too long for it ends in "...",
    // with the whole account in the tooltip.
    void accountKeepsItsHeight() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        SetSize(w, 5, 5);
        auto* account = w->findChild<QLabel*>("CheckResult");
        auto* rows = w->findChild<QGroupBox*>();
        const auto layout = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return std::pair(account->geometry(), rows->geometry());
        };
        const auto start = layout();
        Paste(w->field(true, 1), "x\ny");
        QCOMPARE(Text(w, "CheckResult").count(u'\n'), 2);
        QCOMPARE(layout(), start);
        w->field(true, 3)->setText(QString("1 ").repeated(29));
        QCOMPARE(layout(), start);

        w->resize(w->minimumSizeHint().width(), w->height());
        w->colCount()->setValue(100);
        Paste(w->field(false, 93), QString("x\n").repeated(8));
        layout();
        const QString marked = Text(w, "CheckResult").section(u'\n', 1, 1);
        QVERIFY(marked.startsWith("Отмечено линий с ошибками: 11 ("));
        QVERIFY(account->fontMetrics().horizontalAdvance(marked) > account->contentsRect().width());
        QCOMPARE(account->toolTip(), Text(w, "CheckResult"));
        QCOMPARE(account->height(), start.first.height());
    }

    // A window that went without its clues solved, saved or discarded on
    // purpose comes back with them at "Новый кроссворд..." (closed again
    // unchanged, it keeps them); after any of those three it starts empty.
    void newBringsBackTheLastClues_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("discarded") << 0;
        QTest::newRow("saved") << 1;
        QTest::newRow("solved") << 2;
    }
    void newBringsBackTheLastClues() {
        QFETCH(int, how);
        QTemporaryDir folder;
        saveDialogHook = [&](QWidget*) {
            return std::optional<SaveChoice>({folder.path() + "/typed", PuzzleFormat::Cwd});
        };
        ClueWindow* w = Typed(Puzzle("letter_ve.cwd"));
        QVERIFY(w != nullptr);
        w->done(QDialog::Rejected);  // gone without a choice
        QVERIFY(Gone());
        for (int again = 0; again < 2; ++again) {
            w = Open(false);
            QVERIFY(w != nullptr);
            QCOMPARE(w->rowCount()->value(), 6);
            QCOMPARE(w->field(true, 2)->text(), "1 1");
            QCOMPARE(w->field(false, 5)->text(), "1 2");
            QVERIFY(w->Valid());
            if (again == 0) {
                QTest::keyClick(w->field(true, 1), Qt::Key_Escape);
                QVERIFY(Question(w) == nullptr);
                QVERIFY(Gone());
            }
        }
        if (how == 0) {
            w->field(true, 1)->setFocus();
            QTest::keyClick(w->field(true, 1), Qt::Key_Backspace);
            QTest::keyClick(w->field(true, 1), Qt::Key_Escape);
            QVERIFY(Answer(w, "DiscardChanges"));
        }
        if (how == 1) {
            QTest::mouseClick(w->saveButton(), Qt::LeftButton);
            QTest::keyClick(w->field(true, 1), Qt::Key_Escape);
        }
        if (how == 2) QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        w = Open(false);
        QVERIFY(w != nullptr);
        QCOMPARE(w->rowCount()->value(), 10);
        QCOMPARE(w->field(true, 2)->text(), "");
        QCOMPARE(w->field(false, 5)->text(), "");
    }

    // "Сохранить как...": the format of the dialog's filter (or of the
    // extension typed), the extension added when the name has none; what is
    // saved reads back as the clues typed, and a puzzle solved as saved
    // keeps the file's name.
    void saveAndReadBack_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");  // PuzzleFormat
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("CWD") << "typed" << int(PuzzleFormat::Cwd) << "typed.cwd"
                             << QByteArray("6\r\n5\r\n3\r\n");
        QTest::newRow(".non") << "typed" << int(PuzzleFormat::Non) << "typed.non" << QByteArray();
        QTest::newRow("extension typed")
            << "Typed.CWD" << int(PuzzleFormat::Non) << "Typed.CWD" << QByteArray("6\r\n5\r\n");
        QTest::newRow("other extension")
            << "typed.txt" << int(PuzzleFormat::Non) << "typed.txt.non" << QByteArray();
    }
    void saveAndReadBack() {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        QFETCH(QByteArray, start);
        QTemporaryDir folder;
        saveDialogHook = [&](QWidget* parent) {
            [&] { QCOMPARE(parent, static_cast<QWidget*>(ClueEntryWindow())); }();
            return std::optional<SaveChoice>({folder.path() + '/' + name, PuzzleFormat(filter)});
        };
        ClueWindow* w = Typed(Puzzle("letter_ve.cwd"));
        QVERIFY(w != nullptr);
        const PuzzleClues typed = w->Clues();
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QVERIFY(f->messages.empty());
        QVERIFY(ClueEntryWindow() != nullptr);  // saving does not close the window
        const QString path = folder.path() + '/' + saved;
        QVERIFY(QFile::exists(path));
        QVERIFY(ReadAll(path).startsWith(start));
        const std::string bytes = QFile::encodeName(path).toStdString();
        if (FormatForPath(bytes) == PuzzleFormat::Cwd) {
            QVERIFY(ReadCwdFile(bytes, ReaderWording::OpenFile));
            QCOMPARE(ModelClues().rowClues, typed.rowClues);
            QCOMPARE(ModelClues().colClues, typed.colClues);
        } else {
            const ParsedPuzzle parsed = ParsePuzzleFile(bytes, FormatForPath(bytes));
            QVERIFY2(parsed.clues.has_value(), parsed.failure.c_str());
            QCOMPARE(parsed.clues->rowClues, typed.rowClues);
            QCOMPARE(parsed.clues->colClues, typed.colClues);
        }

        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QCOMPARE(f->caption("Label2"), saved);
        QCOMPARE(f->label("Label2")->toolTip(), path);
    }

    // An existing file is replaced only when the user agrees; a failed
    // write is told.
    void overwriteAndFailure() {
        const QString path = dir.path() + "/exists.cwd";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // "Нет" goes back to the dialog, cancelled the second time.
        int dialogs = 0;
        saveDialogHook = [&](QWidget*) {
            return ++dialogs == 1 ? std::optional<SaveChoice>({path, PuzzleFormat::Cwd}) : std::nullopt;
        };
        ClueWindow* w = Typed(Puzzle("letter_ve.cwd"));
        QVERIFY(w != nullptr);
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(questions, std::vector<QString>{"Файл \"exists.cwd\" уже есть. Заменить его?"});
        QCOMPARE(dialogs, 2);
        QCOMPARE(ReadAll(path), QByteArray("old"));
        saveDialogHook = [&](QWidget*) { return std::optional<SaveChoice>({path, PuzzleFormat::Cwd}); };
        questionHook = [](QWidget*, const QString&) { return true; };
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QVERIFY(ReadAll(path).startsWith("6\r\n5\r\n"));

        saveDialogHook = [&](QWidget*) {
            return std::optional<SaveChoice>({dir.path() + "/no such folder/x", PuzzleFormat::Non});
        };
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Error);
        QCOMPARE(f->messages[0].title, "Ошибка");
        QVERIFY(!QFile::exists(dir.path() + "/no such folder/x.non"));
        QVERIFY(ClueEntryWindow() != nullptr);
    }

    // A new puzzle starts black and white; colours added through the
    // dialogs get the next letters, and the clues typed take their colours
    // from them, each shown on its colour.  A colour removed leaves its
    // letter unknown; with one colour left, the window is black and white.
    void paletteAndLetters() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        platform::PaletteBar* bar = w->paletteBar();
        QCOMPARE(bar->Swatches().size(), std::size_t{1});
        QCOMPARE(bar->Swatches()[0].label, "a");
        QVERIFY(w->findChild<QLabel*>("ColourHint")->isHidden());

        AddRedAndBlue(w);
        QCOMPARE(bar->Swatches().size(), std::size_t{3});
        QCOMPARE(bar->Swatches()[1].label, "b");
        QCOMPARE(bar->Swatches()[1].name, "красный");
        QCOMPARE(bar->Swatches()[2].label, "c");
        QCOMPARE(bar->Swatches()[2].colour, Blue);
        QVERIFY(!w->findChild<QLabel*>("ColourHint")->isHidden());

        w->colCount()->setValue(6);
        ClueField* field = w->field(true, 1);
        field->setFocus();
        QTest::keyClicks(field, "3a 1b 2");
        QCOMPARE(field->toolTip(), "");  // blocks of different colours touch: 6 cells
        PuzzleClues clues = w->Clues();
        QCOMPARE(clues.rowClues[0], (std::vector<int>{3, 1, 2}));
        QCOMPARE(clues.rowColours[0], (std::vector<int>{1, 2, 1}));
        QCOMPARE(clues.palette.size(), std::size_t{3});
        QCOMPARE(clues.palette[1].character, 'b');
        QCOMPARE(clues.palette[1].rgb, std::uint32_t{0xdc1414});
        QVERIFY(PixelsOf(field, Red) > 20);
        QVERIFY(PixelsOf(field, Qt::black) > 20);
        QCOMPARE(PixelsOf(field, Blue), 0);
        QTest::keyClicks(field, "c");
        QVERIFY(PixelsOf(field, Blue) > 20);
        QCOMPARE(w->Clues().rowColours[0], (std::vector<int>{1, 2, 3}));

        // Red removed: its letter is no colour's now.
        QTest::mouseClick(bar->SwatchButton(1), Qt::LeftButton);
        QTest::mouseClick(Button(w, "RemoveColour"), Qt::LeftButton);
        QCOMPARE(bar->Swatches().size(), std::size_t{2});
        QCOMPARE(bar->Swatches()[1].label, "c");
        QCOMPARE(field->toolTip(), "Цвета с буквой «b» нет: добавьте его или исправьте букву.");
        QCOMPARE(Text(w, "CheckResult").section(u'\n', 0, 0),
                 "Строка 1: цвета с буквой «b» нет: добавьте его или исправьте букву.");
        QCOMPARE(PixelsOf(field, Red), 0);
        QVERIFY(PixelsOf(field, Blue) > 20);

        // Blue removed too: black and white again, the letters and the
        // colours gone from the field.
        QTest::mouseClick(bar->SwatchButton(1), Qt::LeftButton);
        QTest::mouseClick(Button(w, "RemoveColour"), Qt::LeftButton);
        QVERIFY(w->findChild<QLabel*>("ColourHint")->isHidden());
        QCOMPARE(field->toolTip(), "Здесь можно писать только цифры, разделяя их пробелами или запятыми.");
        QCOMPARE(PixelsOf(field, Blue), 0);
        field->setText("3 1 1");
        w->field(true, 2)->setText("3 1 1");
        w->cancelButton()->setFocus();
        QCOMPARE(field->grab().toImage(), w->field(true, 2)->grab().toImage());  // as a field never coloured
        QVERIFY(!w->Clues().IsColour());
        QCOMPARE(Text(w, "RowTotal"), "Сумма цифр строк: 10");
    }

    // A colour line's checks: same-coloured neighbours need a cell between
    // them, others do not; letters and their form; the zero; no limit of 28.
    void colourLines_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");  // empty: the line stands

        const QString fits = "Цифры не помещаются в строку: им нужно %1, а в строке %2.";
        const QString form =
            "Пишите число и сразу за ним букву его цвета (3a), разделяя их пробелами или запятыми.";
        QTest::newRow("different colours touch") << 6 << "3a 1b 2"
                                                 << "";
        QTest::newRow("bare number is the first") << 5 << "3 2a" << fits.arg("6 клеток", "5");
        QTest::newRow("same colour, a gap") << 7 << "1b,1c 1c 1a 1a"
                                            << "";
        QTest::newRow("same colour, no room") << 5 << "1b 1c 1c 1a 1a" << fits.arg("7 клеток", "5");
        QTest::newRow("unknown letter") << 5 << "1a 1d"
                                        << "Цвета с буквой «d» нет: добавьте его или исправьте букву.";
        QTest::newRow("letter first") << 5 << "b1" << form;
        QTest::newRow("two letters") << 5 << "1bc" << form;
        QTest::newRow("empty line") << 5 << "0"
                                    << "";
        QTest::newRow("zero among numbers") << 5 << "1a 0b"
                                            << "0 пишется только один, у пустой линии.";
        QTest::newRow("more than 28") << 40 << QString("1a 1b ").repeated(20) << "";
    }
    void colourLines() {
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        w->SetTexts(ThreeColours(5, length));
        ClueField* field = w->field(true, 1);
        field->setFocus();
        QTest::keyClicks(field, text);
        QCOMPARE(field->toolTip(), reason);
        if (!reason.isEmpty()) {
            QCOMPARE(Text(w, "CheckResult").section(u'\n', 0, 0),
                     "Строка 1: " + reason.left(1).toLower() + reason.mid(1));
        }
    }

    // The totals per colour: the same grand totals do not do when a colour's
    // differ; "Решить" waits until each colour's agree.
    void totalsPerColour() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        w->SetTexts(ThreeColours(5, 5));
        Paste(w->field(true, 1), "2a\n1b\n0\n0\n0");
        Paste(w->field(false, 1), "1a\n1b\n1b\n0\n0");
        QCOMPARE(Text(w, "RowTotal"), "Сумма цифр строк: 3 (a: 2, b: 1, c: 0)");
        QCOMPARE(Text(w, "ColTotal"), "Сумма цифр столбцов: 3 (a: 1, b: 2, c: 0)");
        QCOMPARE(Text(w, "TotalsCompared"),
                 "Сумма строк больше на 1 у цвета a, сумма столбцов больше на 1 у "
                 "цвета b, а суммы каждого цвета должны быть равны.");
        QCOMPARE(Text(w, "CheckResult"), "Суммы строк и столбцов не равны у цветов a, b.");
        QVERIFY(!w->solveButton()->isEnabled());
        w->field(false, 3)->setText("1a");
        QCOMPARE(Text(w, "TotalsCompared"), "Суммы равны.");
        QCOMPARE(Text(w, "CheckResult"), "Всё сходится: можно решать.");
        QVERIFY(w->solveButton()->isEnabled());
        w->field(false, 3)->setText("1c");
        QCOMPARE(Text(w, "CheckResult"), "Суммы строк и столбцов не равны у цветов a, c.");

        // Two colours of one name cannot be told apart in a file.
        w->field(false, 3)->setText("1a");
        QVERIFY(w->Valid());
        ClueTexts texts = w->Texts();
        texts.palette[2].name = "красный";
        w->SetTexts(texts);
        QVERIFY(!w->Valid());
        QVERIFY(Text(w, "CheckResult").startsWith("Два цвета называются одинаково: «красный»."));
    }

    // A three-colour puzzle typed from paper, solved: it is installed as a
    // colour puzzle and the run solves it.
    void typedPuzzleSolves_data() {
        QTest::addColumn<bool>("savedFirst");
        QTest::newRow("solved") << false;
        QTest::newRow("saved as .non, then solved") << true;
    }
    void typedPuzzleSolves() {
        QFETCH(bool, savedFirst);
        const QString path = dir.filePath("typed.non");
        saveDialogHook = [path](QWidget*) { return std::optional<SaveChoice>({path, PuzzleFormat::Non}); };
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        AddRedAndBlue(w);
        w->rowCount()->setValue(5);
        w->colCount()->setValue(5);
        Paste(w->field(true, 1), RowsTyped);
        Paste(w->field(false, 1), ColsTyped);
        QVERIFY2(w->Valid(), qPrintable(Text(w, "CheckResult")));
        if (savedFirst) {
            QTest::mouseClick(w->saveButton(), Qt::LeftButton);
            const ParsedPuzzle saved =
                ParsePuzzleFile(QFile::encodeName(path).toStdString(), PuzzleFormat::Non);
            QVERIFY2(saved.clues.has_value(), saved.failure.c_str());
            QCOMPARE(saved.clues->palette, w->Clues().palette);
            QCOMPARE(saved.clues->rowClues, w->Clues().rowClues);
            QCOMPARE(saved.clues->rowColours, w->Clues().rowColours);
            QCOMPARE(saved.clues->colColours, w->Clues().colColours);
        }
        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QVERIFY(f->messages.empty());
        ColourSession* colour = ColourPuzzle();
        QVERIFY(colour != nullptr);
        QCOMPARE(colour->Clues().palette.size(), std::size_t{3});
        QCOMPARE(colour->Clues().palette[2].name, "синий");
        QCOMPARE(colour->Clues().colColours[4], (std::vector<int>{3, 1}));
        QCOMPARE(f->caption("Label2"), savedFirst ? "typed.non" : "Введённый");
        f->window->Command1_Click();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label20"), "Да");
    }

    // "Изменить цифры кроссворда..." on a colour puzzle shows its clues
    // and palette; solved unchanged it keeps the puzzle, with a colour
    // changed it installs the new one.
    void editsTheColourPuzzle() {
        openDialogHook = [](QWidget*) { return std::optional<QString>(PLOMETA_COLOUR_DIR "/mushroom.non"); };
        f->item("OpenOtherFormat")->trigger();
        const ColourSession* loaded = ColourPuzzle();
        QVERIFY(loaded != nullptr);
        QVERIFY(f->item("EditClues")->isEnabled());
        ClueWindow* w = Open(true);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), "Изменить цифры кроссворда");
        QCOMPARE(w->rowCount()->value(), 6);
        QCOMPARE(w->colCount()->value(), 7);
        QCOMPARE(w->field(true, 2)->text(), "2r 1s 2r 1s 1r");
        QCOMPARE(w->field(false, 3)->text(), "1r 1s 1r 3t");
        const std::vector<platform::PaletteBar::Swatch>& swatches = w->paletteBar()->Swatches();
        QCOMPARE(swatches.size(), std::size_t{3});
        QCOMPARE(swatches[0].name, "red");
        QCOMPARE(swatches[0].colour, QColor(0xd0, 0x10, 0x10));
        QCOMPARE(swatches[2].label, "t");
        QVERIFY(w->Valid());
        QVERIFY(!w->Changed());
        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QCOMPARE(ColourPuzzle(), loaded);  // the same puzzle, as it was

        w = Open(true);
        QVERIFY(w != nullptr);
        PickColour(QColor(0, 160, 0), "green");
        QTest::mouseDClick(w->paletteBar()->SwatchButton(0), Qt::LeftButton);
        QVERIFY(w->Changed());
        QTest::mouseClick(w->solveButton(), Qt::LeftButton);
        QVERIFY(Gone());
        QVERIFY(ColourPuzzle() != nullptr);
        QCOMPARE(ColourPuzzle()->Clues().palette[0].name, "green");
        QCOMPARE(ColourPuzzle()->Clues().palette[0].rgb, std::uint32_t{0x00a000});
        QCOMPARE(ColourPuzzle()->Clues().rowClues[1], (std::vector<int>{2, 1, 2, 1, 1}));
    }

    // The clues of a window gone without a choice come back with their
    // colours; a paste undone keeps them.
    void draftKeepsThePalette() {
        ClueWindow* w = Open(false);
        QVERIFY(w != nullptr);
        AddRedAndBlue(w);
        w->colCount()->setValue(5);
        Paste(w->field(true, 1), "1a 1b 1c\n2c");
        QTest::keyClick(w->field(true, 2), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->field(true, 1)->text(), "");
        QCOMPARE(w->paletteBar()->Swatches().size(), std::size_t{3});
        QTest::keyClick(w->field(true, 1), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->field(true, 2)->text(), "2c");
        w->done(QDialog::Rejected);  // gone without a choice
        QVERIFY(Gone());
        w = Open(false);
        QVERIFY(w != nullptr);
        QCOMPARE(w->paletteBar()->Swatches().size(), std::size_t{3});
        QCOMPARE(w->paletteBar()->Swatches()[2].name, "синий");
        QCOMPARE(w->Clues().rowColours[0], (std::vector<int>{1, 2, 3}));
    }
};

QTEST_MAIN(ClueWindowTest)
#include "clue_window_test.moc"
