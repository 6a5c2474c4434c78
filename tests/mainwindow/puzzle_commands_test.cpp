// The commands beside the open-file window: their places in the menus,
// opening a file of another format, saving the puzzle, and none of them
// offered during a run.
#include "mainwindow/puzzle_commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "drawwindow/draw_window.h"
#include "drawwindow/drawing_board.h"
#include "fixture.h"
#include "mainwindow/about_window.h"
#include "picture/picture.h"

using namespace plometa;
using namespace plometa::mainwindow;
using namespace plometa::mainwindow::test;

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList Items(QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->objectName() + ' ' + action->text());
    }
    return items;
}

const char* const NewItems[] = {"OpenOtherFormat", "SavePuzzleAs", "NewPuzzle", "EditClues", "DrawPuzzle"};

}  // namespace

class PuzzleCommandsTest : public QObject {
    Q_OBJECT

private:
    std::optional<Form1Fixture> f;
    QTemporaryDir dir;
    int dialogs = 0;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        WriteFile(dir.path() + "/letter.non",
                  "width 5\nheight 6\n\nrows\n3\n1,1\n3\n1,1\n1,1\n3\n\ncolumns\n0\n6\n1,1,1\n1,1,1\n1,2\n");
        // Row totals 15, column totals 14.
        WriteFile(dir.path() + "/sums.non",
                  "width 5\nheight 6\n\nrows\n3\n1,1\n3\n1,1\n1,1\n3\n\ncolumns\n0\n6\n1,1,1\n1,1,1\n2\n");
    }

    void init() {
        f.emplace();
        QVERIFY(f->window->Form_Load(QStringList()));
        dialogs = 0;
        openDialogHook = nullptr;
        saveDialogHook = nullptr;
        questionHook = [](QWidget*, const QString&) { return true; };  // replace the file
    }

    void cleanup() {
        f.reset();
        openDialogHook = nullptr;
        saveDialogHook = nullptr;
        questionHook = nullptr;
    }

    // The new items stand after the specified ones they belong with, which
    // keep their order, captions and keys.
    void places() {
        QCOMPARE(Items(f->window->findChild<QMenu*>("Proga")),
                 (QStringList{"LoadFileCWD Загрузить файл", "OpenOtherFormat Открыть файл другого формата...",
                              "CollectionAgain Сборник...", "SavePuzzleAs Сохранить кроссворд как...",
                              "PrintPuzzle Печать...", "ExportPuzzle Экспорт...", "ExitFromProgram Выход"}));
        // The help for solving by hand follows them (hint_commands_test).
        QCOMPARE(
            Items(f->window->findChild<QMenu*>("Edition")).mid(0, 5),
            (QStringList{"ShowLabel Показать подсказку", "-", "NewPuzzle Новый кроссворд...",
                         "EditClues Изменить цифры кроссворда...", "DrawPuzzle Нарисовать кроссворд..."}));
        QCOMPARE(f->item("NewPuzzle")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        for (const char* name : NewItems) QVERIFY(f->item(name)->isEnabled());
        // Nothing to go back to before a collection has been opened.
        QVERIFY(!f->item("CollectionAgain")->isEnabled());
    }

    // A file of another format replaces the puzzle as a load through the
    // open-file window does: the run state, the panel, the name, and the
    // picture and about windows hidden.
    void openOtherFormat() {
        Model.PassCount = 7;
        f->label("Label20")->setText("Да");
        f->label("Label6")->setText("7");
        f->item("DrawGrid")->setChecked(false);
        picture::ShowWindowOfPicture_Click();
        f->window->ShowSmallHelp_Click();
        const QString path = dir.path() + "/letter.non";
        openDialogHook = [&](QWidget* parent) {
            ++dialogs;
            [&] { QCOMPARE(parent, static_cast<QWidget*>(f->window.get())); }();
            return std::optional<QString>(path);
        };
        f->item("OpenOtherFormat")->trigger();
        QCOMPARE(dialogs, 1);
        QVERIFY(f->messages.empty());
        QCOMPARE(Model.RowCount, 6);
        QCOMPARE(Model.ColCount, 5);
        QCOMPARE(Model.PassCount, 0);
        QCOMPARE(f->caption("Label2"), "letter.non");
        QCOMPARE(f->label("Label2")->toolTip(), path);
        QCOMPARE(f->caption("Label20"), "Нет");
        QCOMPARE(f->caption("Label6"), "?");
        QVERIFY(f->item("DrawGrid")->isChecked());
        QVERIFY(!f->item("ShowWindowOfPicture")->isChecked());
        QVERIFY(!picture::Form2()->isVisible());
        QVERIFY(!f->item("ShowSmallHelp")->isChecked());
        QVERIFY(!f->window->Form3()->isVisible());
        QVERIFY(f->window->isVisible());
    }

    // A file named in CP1251 under the UTF-8 locale, which Qt's own list
    // leaves out, is listed below it by a readable name and opens by a
    // double-click; a file of another extension and one named in UTF-8 are
    // not in that list.
    void openOtherEncoding() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile puzzle(Puzzle("letter_ve.cwd"));
        QVERIFY(puzzle.open(QIODevice::ReadOnly));
        const QByteArray content = puzzle.readAll();
        const QByteArray bytes = QFile::encodeName(folder.path());
        for (const QByteArray& name : {QByteArray("\xC1\xF3\xEA\xE2\xE0.cwd"),
                                       QByteArray("\xC1\xF3\xEA\xE2\xE0.txt"), QByteArray("plain.cwd")}) {
            std::ofstream out((bytes + '/' + name).toStdString(), std::ios::binary);
            out.write(content.constData(), content.size());
            QVERIFY(out.good());
        }
        QStringList listed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            dialog->setDirectory(folder.path());
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("OtherEncodingFiles"));
            if (list == nullptr || list->count() == 0) {
                dialog->reject();
                return;
            }
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            const QPoint centre = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
            if (dialog->isVisible()) dialog->reject();
        });
        f->item("OpenOtherFormat")->trigger();
        QCOMPARE(listed, QStringList{"Буква.cwd"});
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "Буква.cwd");
        QCOMPARE(f->label("Label2")->toolTip(), folder.path() + "/Буква.cwd");
        QCOMPARE(Model.RowCount, 6);
    }

    // A file its reader refuses, or no file chosen: the puzzle, the panel
    // and the name as they were.
    void openRefusedOrCancelled() {
        Model.Cells(1, 1) = Filled;
        const auto before = std::make_unique<PuzzleModel>(Model);
        openDialogHook = [&](QWidget*) { return std::optional<QString>(dir.path() + "/sums.non"); };
        f->item("OpenOtherFormat")->trigger();
        QCOMPARE(f->messages.size(), 1u);
        QCOMPARE(f->messages[0].icon, MessageIcon::Error);
        QCOMPARE(f->messages[0].title, "Ошибка");
        openDialogHook = [&](QWidget*) { return std::optional<QString>(); };
        f->item("OpenOtherFormat")->trigger();
        QCOMPARE(f->messages.size(), 1u);
        QVERIFY(std::memcmp(&Model, before.get(), sizeof Model) == 0);
        QCOMPARE(f->caption("Label2"), "Встроенный");
    }

    // The puzzle saved from the menu reads back as the same clues, in every
    // format, and goes by the file's name from then on, as after opening it.
    void savePuzzleAs_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("CWD") << int(PuzzleFormat::Cwd) << "built-in.cwd";
        QTest::newRow(".non") << int(PuzzleFormat::Non) << "built-in.non";
        QTest::newRow("XML") << int(PuzzleFormat::Xml) << "built-in.xml";
    }
    void savePuzzleAs() {
        QFETCH(int, format);
        QFETCH(QString, file);
        const PuzzleClues before = ModelClues();
        const QString path = dir.path() + "/" + file;
        saveDialogHook = [&](QWidget*) {
            return std::optional<SaveChoice>({dir.path() + "/built-in", PuzzleFormat(format)});
        };
        f->item("SavePuzzleAs")->trigger();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), file);
        QCOMPARE(f->label("Label2")->toolTip(), path);
        openDialogHook = [&](QWidget*) { return std::optional<QString>(path); };
        f->item("OpenOtherFormat")->trigger();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), QFileInfo(path).fileName());
        QCOMPARE(ModelClues().rowClues, before.rowClues);
        QCOMPARE(ModelClues().colClues, before.colClues);
    }

    // Saved as XML, the marks of the picture go with the clues, as the
    // format's saved solution, and stay in the picture; the other formats
    // have no place for them.  A name that says its format wins over the
    // filter.
    void savePuzzleAsKeepsTheMarksInXml() {
        Model.Cells(1, 1) = Filled;
        Model.Cells(3, 2) = Crossed;
        const std::vector<std::string> marks = ModelMarks();
        QCOMPARE(marks.size(), std::size_t(Model.RowCount));
        QString chosen = dir.path() + "/marked.PBN";
        saveDialogHook = [&](QWidget*) { return std::optional<SaveChoice>({chosen, PuzzleFormat::Cwd}); };
        f->item("SavePuzzleAs")->trigger();
        QVERIFY(f->messages.empty());
        QCOMPARE(f->caption("Label2"), "marked.PBN");
        QCOMPARE(Model.Cells(1, 1), Filled);
        QCOMPARE(Model.Cells(3, 2), Crossed);
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ParsedPuzzle read = ParsePuzzleText(file.readAll().toStdString(), PuzzleFormat::Xml);
        QVERIFY(read.clues);
        QCOMPARE(read.clues->marks, marks);
        QCOMPARE(read.clues->rowClues, ModelClues().rowClues);

        chosen = dir.path() + "/marked.non";
        f->item("SavePuzzleAs")->trigger();
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(f->caption("Label2"), "marked.non");
    }

    // The question before replacing a file, in the real dialogs: its buttons
    // stay Russian after the file dialog's translation has gone, and "Нет"
    // goes back to the file dialog, on the name chosen, instead of ending
    // the save.
    void replaceQuestion() {
        questionHook = nullptr;
        const QString path = dir.path() + "/existing.cwd";
        WriteFile(path, "not replaced");
        QStringList seen;  // what came up, in order
        QPointer<QWidget> handled;
        int waited = 0;  // ticks since the keys went to handled
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            // Keys that came before the dialog was ready for them (a busy
            // machine) are given again.
            if (modal == handled && ++waited < 10) return;
            const bool again = modal == handled;
            handled = modal;
            waited = 0;
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name == nullptr) {
                    seen << "file dialog without a name field";
                    dialog->reject();
                    return;
                }
                if (!again) seen << "file dialog: " + name->text();
                if (seen.size() > 1) {
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    return;
                }
                // Its completer would take the Return when its list pops up
                // in time, which it does now and then.
                name->setCompleter(nullptr);
                name->setFocus();
                name->clear();
                QTest::keyClicks(name, path);
                QTest::keyClick(name, Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QStringList buttons;
                QAbstractButton* no = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    buttons << button->text();
                    if (button->text() == "Нет") no = button;
                }
                buttons.sort();
                if (!again) seen << box->text() + " " + buttons.join('/');
                if (no == nullptr) {
                    box->reject();
                    return;
                }
                QTest::mouseClick(no, Qt::LeftButton);
            }
        });
        poll.start(50);
        // Whatever goes wrong, the dialogs close and the test tells it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            seen << "still open: " + (QApplication::activeModalWidget() != nullptr
                                          ? QApplication::activeModalWidget()->metaObject()->className()
                                          : QString("nothing modal"));
            poll.stop();
            while (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
        });
        watchdog.start(20000);
        f->item("SavePuzzleAs")->trigger();
        poll.stop();
        watchdog.stop();
        QCOMPARE(seen.value(0), "file dialog: ");
        QCOMPARE(seen.value(1), "Файл \"existing.cwd\" уже есть. Заменить его? Да/Нет");
        QCOMPARE(seen.value(2), "file dialog: existing.cwd");
        QCOMPARE(seen.size(), 3);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not replaced"));
        QCOMPARE(f->caption("Label2"), "Встроенный");
    }

    // The drawing window opens modal over the main window; its "Решить"
    // installs through the same step as a load, its "Сохранить как..." saves
    // through the save dialog over it, and a puzzle solved as it was saved
    // keeps the file's name.
    void drawingWindowWired() {
        const PuzzleClues letter{
            6, 5, {{3}, {1, 1}, {3}, {1, 1}, {1, 1}, {3}}, {{}, {6}, {1, 1, 1}, {1, 1, 1}, {1, 2}}, {}};
        PuzzleClues other = letter;
        other.rowClues[0] = {2};
        other.colClues[4] = {1, 1};
        QWidget* parent = nullptr;
        saveDialogHook = [&](QWidget* p) {
            parent = p;
            return std::optional<SaveChoice>({dir.path() + "/drawn", PuzzleFormat::Cwd});
        };
        for (const bool saved : {false, true}) {
            f->item("DrawPuzzle")->trigger();
            auto* w = qobject_cast<drawwindow::DrawWindow*>(DrawingWindow());
            QVERIFY(w != nullptr);
            QCOMPARE(w->windowModality(), Qt::ApplicationModal);
            const PuzzleClues before = ModelClues();
            emit w->SaveRequested(letter);
            QCOMPARE(parent, static_cast<QWidget*>(w));
            QVERIFY(QFile::exists(dir.path() + "/drawn.cwd"));
            QCOMPARE(ModelClues(), before);  // saving installs nothing
            emit w->SolveRequested(saved ? letter : other);
            QVERIFY(f->messages.empty());
            QCOMPARE(Model.RowCount, 6);
            QCOMPARE(ModelClues().rowClues, saved ? letter.rowClues : other.rowClues);
            QCOMPARE(f->caption("Label2"), saved ? "drawn.cwd" : "Нарисованный");
            w->accept();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(DrawingWindow() == nullptr);
        }
    }

    // A drawing window gone with its drawing not saved, solved or discarded
    // (destroyed by another X client, say) comes back as it was, its undo
    // steps too; once the drawing was saved, solved or discarded on purpose
    // the command starts an empty one.
    void drawingWindowComesBack_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("saved") << "saved";
        QTest::newRow("solved") << "solved";
        QTest::newRow("discarded") << "discarded";
    }
    void drawingWindowComesBack() {
        QFETCH(QString, end);
        saveDialogHook = [&](QWidget*) {
            return std::optional<SaveChoice>({dir.path() + "/kept", PuzzleFormat::Cwd});
        };
        const auto board = [] { return DrawingWindow()->findChild<drawwindow::DrawingBoard*>("Board"); };
        f->item("DrawPuzzle")->trigger();
        QPointer<QDialog> w = DrawingWindow();
        QTest::mouseClick(board(), Qt::LeftButton, Qt::NoModifier, board()->CellRect(2, 3).center());
        QTest::mouseClick(board(), Qt::LeftButton, Qt::NoModifier, board()->CellRect(4, 5).center());
        // Destroyed by another X client (xdotool windowclose): hidden, no
        // longer blocking the main window.
        TellXEvent(XCB_DESTROY_NOTIFY, w->winId());
        QTRY_VERIFY(!w->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f->item("DrawPuzzle")->trigger();
        QCOMPARE(DrawingWindow(), w.data());
        QVERIFY(w->isVisible());
        QVERIFY(board()->drawing().Filled(2, 3) && board()->drawing().Filled(4, 5));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!board()->drawing().Filled(4, 5));

        if (end == QStringLiteral("saved")) {
            QTest::mouseClick(w->findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
            QVERIFY(QFile::exists(dir.path() + "/kept.cwd"));
            QTest::keyClick(w, Qt::Key_Escape);  // nothing to ask
        } else if (end == QStringLiteral("solved")) {
            QTest::mouseClick(w->findChild<QPushButton*>("SolveButton"), Qt::LeftButton);
            QCOMPARE(f->caption("Label2"), "Нарисованный");
        } else {
            QTimer::singleShot(0, [] {
                QWidget* box = QApplication::activeModalWidget();
                QTest::mouseClick(box->findChild<QPushButton*>("DiscardChanges"), Qt::LeftButton);
            });
            QTest::keyClick(w, Qt::Key_Escape);
        }
        QVERIFY(!w->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        f->item("DrawPuzzle")->trigger();
        QVERIFY(DrawingWindow() != nullptr);
        QVERIFY(!board()->drawing().AnyFilled());
        QTest::keyClick(DrawingWindow(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(DrawingWindow() == nullptr);
    }

    // During a run the items are not offered, and their handlers (a key may
    // still come) do nothing; afterwards they are offered again.
    void notDuringRun() {
        openDialogHook = [&](QWidget*) {
            ++dialogs;
            return std::optional<QString>();
        };
        saveDialogHook = [&](QWidget*) {
            ++dialogs;
            return std::optional<SaveChoice>();
        };
        bool checked = false;
        DuringRun during([&] {
            checked = true;
            for (const char* name : NewItems) QVERIFY2(!f->item(name)->isEnabled(), name);
            OpenOtherFormat_Click();
            SavePuzzleAs_Click();
            NewPuzzle_Click();
            EditClues_Click();
            DrawPuzzle_Click();
        });
        f->window->Command1_Click();
        QVERIFY(checked);
        QCOMPARE(dialogs, 0);
        QVERIFY(ClueEntryWindow() == nullptr);
        QVERIFY(DrawingWindow() == nullptr);
        for (const char* name : NewItems) QVERIFY2(f->item(name)->isEnabled(), name);
    }
};

QTEST_MAIN(PuzzleCommandsTest)
#include "puzzle_commands_test.moc"
