// The open-file window: its controls, loading a file (by button and by
// Enter), a refused file, no choice, cancelling (button, Esc, close box),
// folder and drive changes, and folders and drives that cannot be read.
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/cwd_reader.h"
#include "mainwindow/about_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "openfile/open_file_lists.h"
#include "openfile/open_file_window.h"
#include "picture/picture.h"
#include "platform/file_names.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::openfile;
using plometa::mainwindow::Form4;
using plometa::mainwindow::LoadFileCWD_Click;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A double-click as the mouse makes it: press and release, then the second
// press arrives as the double-click.
void DoubleClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

const QByteArray LetterVe = ReadAll(QStringLiteral(PLOMETA_PUZZLES_DIR "/letter_ve.cwd"));

// The labels that a load resets, and their captions afterwards.
const std::vector<std::pair<const char*, const char*>> ResetLabels = {
    {"Label4", "?"},  {"Label6", "?"},  {"Label12", "?"}, {"Label8", "?"},    {"Label10", "Нет"},
    {"Label14", "?"}, {"Label16", "?"}, {"Label18", "?"}, {"Label20", "Нет"},
};

}  // namespace

class OpenFileTest : public QObject {
    Q_OBJECT

private:
    // A folder tree, made the program's current folder:
    //   letter_ve.cwd  bad.cwd  UPPER.CWD  notes.txt  folder.cwd/  sub/inner.cwd
    std::optional<QTemporaryDir> tmp;
    QString root;  // its canonical path
    QString savedCurrent;
    std::unique_ptr<mainwindow::MainWindow> form1;
    std::vector<RecordedMessage> messages;

    QLabel* Label(const char* name) const { return form1->findChild<QLabel*>(QString::fromLatin1(name)); }
    QAction* Item(MenuItem item) const { return form1->menuItem(item); }
    QWidget* Form3() const { return form1->Form3(); }

    OpenFileWindow* Open() {
        LoadFileCWD_Click();
        return Form4();
    }

    QStringList Files() const {
        QStringList names;
        for (int i = 0; i < Form4()->file1()->count(); ++i) names << Form4()->file1()->item(i)->text();
        return names;
    }

    void Select(const QString& name) {
        const QList<QListWidgetItem*> found = Form4()->file1()->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        Form4()->file1()->setCurrentItem(found.first());
    }

    // Some state a load must reset (or keep).
    void DirtyRunState() {
        Model.PassCount = 7;
        Model.IdlePasses = 3;
        Model.StopRequested = False;
        Model.Cells(1, 1) = Filled;
        Model.Cells(2, 3) = Crossed;
        for (const auto& [name, caption] : ResetLabels) Label(name)->setText(QStringLiteral("x"));
        Label("Label21")->setText(QStringLiteral("21"));
        Label("Label22")->setText(QStringLiteral("22"));
        Item(MenuItem::DrawKresty)->setChecked(false);
        Item(MenuItem::DrawGrid)->setChecked(false);
    }

    void ShowPictureAndAbout() {
        Item(MenuItem::ShowWindowOfPicture)->trigger();
        Item(MenuItem::ShowSmallHelp)->trigger();
        QVERIFY(picture::Form2()->isVisible());
        QVERIFY(Form3()->isVisible());
    }

    // After a load that worked: the letter "В" of the help text is the puzzle.
    void VerifyLetterVeLoaded(const QString& name) {
        QCOMPARE(Model.RowCount, 6);
        QCOMPARE(Model.ColCount, 5);
        QCOMPARE(Model.MaxClues, 5);
        const std::vector<std::vector<int>> rows = {{3}, {1, 1}, {3}, {1, 1}, {1, 1}, {3}};
        const std::vector<std::vector<int>> columns = {{0}, {6}, {1, 1, 1}, {1, 1, 1}, {1, 2}};
        for (int i = 0; i < 6; ++i) {
            for (int k = 0; k < 30; ++k) {
                const int want = k < static_cast<int>(rows[i].size()) ? rows[i][k] : 0;
                QCOMPARE(Model.RowClues(i + 1, k + 1), want);
            }
        }
        for (int j = 0; j < 5; ++j) {
            for (int k = 0; k < 30; ++k) {
                const int want = k < static_cast<int>(columns[j].size()) ? columns[j][k] : 0;
                QCOMPARE(Model.ColClues(j + 1, k + 1), want);
            }
        }
        QCOMPARE(Model.Cells(1, 1), Unknown);
        QCOMPARE(Model.Cells(2, 3), Unknown);
        QCOMPARE(Model.StopRequested, True);
        QCOMPARE(Model.PassCount, 0);
        QCOMPARE(Model.IdlePasses, 0);
        for (const auto& [label, caption] : ResetLabels)
            QCOMPARE(Label(label)->text(), QString::fromUtf8(caption));
        QCOMPARE(Label("Label21")->text(), "21");
        QCOMPARE(Label("Label22")->text(), "22");
        const QString path = root + QLatin1Char('/') + name;
        QCOMPARE(platform::DisplayFileName(QByteArray::fromStdString(Staging.PuzzleFilePath)), path);
        QCOMPARE(Label("Label2")->text(), name);
        QCOMPARE(Label("Label2")->toolTip(), path);
        QVERIFY(Item(MenuItem::DrawKresty)->isChecked());
        QVERIFY(Item(MenuItem::DrawGrid)->isChecked());
        QVERIFY(!Item(MenuItem::ShowLabel)->isChecked());
        QVERIFY(!Item(MenuItem::ShowWindowOfPicture)->isChecked());
        QVERIFY(!Item(MenuItem::ShowSmallHelp)->isChecked());
        QVERIFY(form1->isVisible());
        QVERIFY(!Form4()->isVisible());
        QVERIFY(!picture::Form2()->isVisible());
        QVERIFY(!Form3()->isVisible());
    }

private slots:
    void init() {
        tmp.emplace();
        QVERIFY(tmp->isValid());
        root = QFileInfo(tmp->path()).canonicalFilePath();
        QDir dir(root);
        QVERIFY(WriteFile(dir.filePath("letter_ve.cwd"), LetterVe));
        QVERIFY(WriteFile(dir.filePath("UPPER.CWD"), LetterVe));
        QVERIFY(WriteFile(dir.filePath("bad.cwd"), "6\r\n5\r\n3\r\n1 x\r\n"));
        QVERIFY(WriteFile(dir.filePath("notes.txt"), LetterVe));
        QVERIFY(dir.mkdir("folder.cwd"));
        QVERIFY(dir.mkdir("sub"));
        QVERIFY(WriteFile(dir.filePath("sub/inner.cwd"), LetterVe));
        savedCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root));

        ResetModel();
        form1 = std::make_unique<mainwindow::MainWindow>();
        form1->windowSystem().messageHook = [this](MessageIcon icon, std::string_view title,
                                                   std::string_view text) {
            messages.push_back({icon, std::string(title), std::string(text)});
        };
        form1->quitHook = [] {};
        QVERIFY(form1->Form_Load({}));  // the built-in puzzle
        form1->show();
    }

    void cleanup() {
        picture::Form2()->hide();
        form1.reset();  // Form4 with it
        QCOMPARE(Form4(), nullptr);
        messages.clear();
        QDir::setCurrent(savedCurrent);
        // QTemporaryDir cannot remove a file whose name is not text for Qt;
        // the file system removes it by its bytes.
        std::filesystem::remove_all(QFile::encodeName(root).toStdString());
        tmp.reset();
    }

    // The window on its first opening: alone on screen, its controls in place,
    // the current folder shown with its ".cwd" files in any letter case.
    void opening() {
        OpenFileWindow* form4 = Open();
        QVERIFY(form4 != nullptr);
        QVERIFY(form4->isVisible());
        QVERIFY(!form1->isVisible());
        QCOMPARE(form4->windowTitle(), "Открытие файла");
        QVERIFY(!(form4->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form4->minimumSize(), form4->maximumSize());
        QCOMPARE(form4->size(), platform::TwipsSizeToPixels(6255, 4860));

        struct Control {
            const char* name;
            int left, top, width, height;
            const char* text;
        };
        const Control controls[] = {
            {"Label2", 120, 120, 2895, 255, "Диск"},
            {"Drive1", 120, 360, 2895, 315, nullptr},
            {"Label3", 120, 870, 2895, 255, "Папка"},
            {"Dir1", 120, 1110, 2895, 3015, nullptr},
            {"Label1", 3240, 135, 2895, 255, "Список файлов cwd"},
            {"File1", 3240, 345, 2895, 3795, nullptr},
            {"Command2", 360, 4320, 2415, 375, "Отмена"},
            {"Command1", 3480, 4320, 2400, 390, "Загрузка"},
        };
        for (const Control& c : controls) {
            auto* widget = form4->findChild<QWidget*>(QString::fromLatin1(c.name));
            QVERIFY2(widget != nullptr, c.name);
            QCOMPARE(widget->geometry(), platform::TwipsRectToPixels(c.left, c.top, c.width, c.height));
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                QCOMPARE(label->text(), QString::fromUtf8(c.text));
                QVERIFY(label->alignment() & Qt::AlignHCenter);
            }
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                QCOMPARE(button->text(), QString::fromUtf8(c.text));
            }
        }
        QVERIFY(form4->command1()->isDefault());

        QCOMPARE(form4->dir1()->Path(), root);
        QCOMPARE(form4->file1()->Path(), root);
        QCOMPARE(Files(), QStringList({"bad.cwd", "letter_ve.cwd", "UPPER.CWD"}));
        QVERIFY(form4->file1()->FileName().isEmpty());
        QVERIFY(form4->drive1()->findData("/") >= 0);
        QCOMPARE(form4->drive1()->Drive(), form4->drive1()->DriveOf(root));
    }

    // A load by Enter in the file list: the puzzle replaced, the run state and
    // the statistics reset, the picture and about windows that were shown
    // before stay hidden.
    void loadWithEnter() {
        DirtyRunState();
        Item(MenuItem::ShowLabel)->setChecked(true);
        ShowPictureAndAbout();
        OpenFileWindow* form4 = Open();
        QVERIFY(!picture::Form2()->isVisible());
        QVERIFY(!Form3()->isVisible());
        QVERIFY(Item(MenuItem::ShowWindowOfPicture)->isChecked());  // hidden only for the time being
        Select("letter_ve.cwd");
        form4->file1()->setFocus();
        QTest::keyClick(form4->file1(), Qt::Key_Return);
        QVERIFY(messages.empty());
        VerifyLetterVeLoaded("letter_ve.cwd");

        // The next opening shows the same folder; the file list has no
        // double-click action.
        Open();
        QCOMPARE(Form4(), form4);
        QVERIFY(form4->isVisible());
        Select("UPPER.CWD");
        auto* item = form4->file1()->currentItem();
        DoubleClick(form4->file1()->viewport(), form4->file1()->visualItemRect(item).center());
        QVERIFY(form4->isVisible());
        QVERIFY(messages.empty());
        form4->command1()->click();
        VerifyLetterVeLoaded("UPPER.CWD");
    }

    // A file the reader refuses: its message, the window stays, nothing else
    // changes; then another file of the same window loads as usual.
    void refusedThenLoaded() {
        DirtyRunState();
        ShowPictureAndAbout();
        const auto before = std::make_unique<PuzzleModel>(Model);
        OpenFileWindow* form4 = Open();
        Select("bad.cwd");
        form4->command1()->click();
        QCOMPARE(messages.size(), 1u);
        QCOMPARE(messages[0].icon, MessageIcon::Error);
        QCOMPARE(messages[0].title, "Ошибка");
        QCOMPARE(messages[0].text, "Ошибка в файле. Встречаются не только цифры.");
        QVERIFY(std::memcmp(&Model, before.get(), sizeof(PuzzleModel)) == 0);
        for (const auto& [name, caption] : ResetLabels) QCOMPARE(Label(name)->text(), "x");
        QCOMPARE(Label("Label2")->text(), "Встроенный");
        QVERIFY(!Item(MenuItem::DrawKresty)->isChecked());
        QVERIFY(Item(MenuItem::ShowWindowOfPicture)->isChecked());
        QVERIFY(Item(MenuItem::ShowSmallHelp)->isChecked());
        QVERIFY(form4->isVisible());
        QVERIFY(!form1->isVisible());

        messages.clear();
        Select("letter_ve.cwd");
        form4->command1()->click();
        QVERIFY(messages.empty());
        VerifyLetterVeLoaded("letter_ve.cwd");
    }

    // A file whose name is not valid UTF-8 (Windows-1251 bytes of "Буква"),
    // in a UTF-8 locale: listed as read in the Cyrillic encoding it most
    // likely is, and loaded by its own bytes.
    void nameNotValidText() {
        const QByteArray name = "\xC1\xF3\xEA\xE2\xE0.cwd";
        const QByteArray path = QFile::encodeName(root) + '/' + name;
        {
            std::FILE* file = std::fopen(path.constData(), "wb");
            QVERIFY(file != nullptr);
            std::fwrite(LetterVe.constData(), 1, std::size_t(LetterVe.size()), file);
            std::fclose(file);
        }
        const QString shown = QStringLiteral("Буква.cwd");

        DirtyRunState();
        OpenFileWindow* form4 = Open();
        QVERIFY(Files().contains(shown));
        Select(shown);
        form4->command1()->click();
        QVERIFY(messages.empty());
        VerifyLetterVeLoaded(shown);
        QCOMPARE(QByteArray::fromStdString(Staging.PuzzleFilePath), path);
    }

    // "Загрузка" with no file chosen, also after the chosen file's folder was
    // left.
    void noFileChosen() {
        OpenFileWindow* form4 = Open();
        const auto press = [&] {
            messages.clear();
            form4->command1()->click();
            QCOMPARE(messages.size(), 1u);
            QCOMPARE(messages[0].icon, MessageIcon::Error);
            QCOMPARE(messages[0].title, "Ошибка открытия");
            QCOMPARE(messages[0].text, "Выберите файл из списка!");
            QVERIFY(form4->isVisible());
            QVERIFY(!form1->isVisible());
        };
        press();
        Select("letter_ve.cwd");
        QVERIFY(form4->dir1()->SetPath(root + "/sub"));
        press();
        QCOMPARE(Label("Label2")->text(), "Встроенный");
    }

    // Returning without a load brings back what was shown, in three ways;
    // closing from the title bar also ends the window, and the next opening
    // builds it anew in the program's current folder.
    void cancel_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "close";
    }
    void cancel() {
        QFETCH(QString, how);
        ShowPictureAndAbout();
        const auto before = std::make_unique<PuzzleModel>(Model);
        OpenFileWindow* form4 = Open();
        QVERIFY(form4->dir1()->SetPath(root + "/sub"));
        Select("inner.cwd");
        if (how == "button") form4->command2()->click();
        if (how == "Esc") QTest::keyClick(form4->file1(), Qt::Key_Escape);
        if (how == "close") QVERIFY(form4->close());
        QVERIFY(form1->isVisible());
        QVERIFY(picture::Form2()->isVisible());
        QVERIFY(Form3()->isVisible());
        QVERIFY(Item(MenuItem::ShowWindowOfPicture)->isChecked());
        QVERIFY(Item(MenuItem::ShowSmallHelp)->isChecked());
        QVERIFY(messages.empty());
        QVERIFY(std::memcmp(&Model, before.get(), sizeof(PuzzleModel)) == 0);
        QCOMPARE(Label("Label2")->text(), "Встроенный");

        if (how == "close") {
            QTRY_COMPARE(Form4(), nullptr);
            QCOMPARE(Open()->dir1()->Path(), root);
        } else {
            QCOMPARE(Form4(), form4);
            QVERIFY(!form4->isVisible());
            QCOMPARE(Open()->dir1()->Path(), root + "/sub");  // kept for the next opening
        }
    }

    // Opening folders in the folder list by double-click; the file list
    // follows.  Enter there presses the default button "Загрузка", as
    // anywhere in the window, and opens no folder.
    void folderList() {
        OpenFileWindow* form4 = Open();
        FolderList* dir1 = form4->dir1();
        QTreeWidgetItem* sub = dir1->SubfolderItem("sub");
        QVERIFY(sub != nullptr);
        QVERIFY(dir1->SubfolderItem("folder.cwd") != nullptr);
        dir1->setCurrentItem(sub);
        DoubleClick(dir1->viewport(), dir1->visualItemRect(sub).center());
        QCOMPARE(dir1->Path(), root + "/sub");
        QCOMPARE(Files(), QStringList({"inner.cwd"}));
        QVERIFY(form4->isVisible());
        QVERIFY(messages.empty());

        dir1->setFocus();
        QTest::keyClick(dir1, Qt::Key_Return);  // no file chosen yet
        QCOMPARE(messages.size(), 1u);
        QCOMPARE(messages[0].title, "Ошибка открытия");
        QCOMPARE(messages[0].text, "Выберите файл из списка!");
        QCOMPARE(dir1->Path(), root + "/sub");
        messages.clear();

        // Up again: the parent stands just above the current folder.
        QTreeWidgetItem* parent = dir1->currentItem()->parent();
        QCOMPARE(FolderList::ItemPath(parent), root);
        DoubleClick(dir1->viewport(), dir1->visualItemRect(parent).center());
        QCOMPARE(dir1->Path(), root);
        QCOMPARE(Files().size(), 3);

        // The root folder: a file there is joined with a single "/".
        QVERIFY(dir1->SetPath("/"));
        QCOMPARE(form4->file1()->Path(), "/");
        QCOMPARE(dir1->topLevelItemCount(), 1);
        QCOMPARE(dir1->currentItem(), dir1->topLevelItem(0));
    }

    void joinFolderAndFile_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("root") << "/"
                              << "a.cwd"
                              << "/a.cwd";
        QTest::newRow("folder") << "/home/user"
                                << "a.cwd"
                                << "/home/user/a.cwd";
        QTest::newRow("drive root ending in /") << "/media/stick/"
                                                << "Кот.CWD"
                                                << "/media/stick/Кот.CWD";
    }
    void joinFolderAndFile() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(JoinFolderAndFile(folder, name), path);
    }

    // A folder that vanished after it was listed is not opened, without a
    // word; a current folder that vanished while the window was hidden gives
    // way to its parent at the next opening.
    void vanishedFolder() {
        QDir dir(root);
        QVERIFY(dir.mkdir("gone"));
        OpenFileWindow* form4 = Open();
        QTreeWidgetItem* gone = form4->dir1()->SubfolderItem("gone");
        QVERIFY(gone != nullptr);
        QVERIFY(dir.rmdir("gone"));
        form4->dir1()->Open(gone);
        QCOMPARE(form4->dir1()->Path(), root);
        QCOMPARE(form4->dir1()->SubfolderItem("gone"), nullptr);
        QCOMPARE(Files().size(), 3);

        QVERIFY(form4->dir1()->SetPath(root + "/sub"));
        form4->command2()->click();
        QVERIFY(QDir(root + "/sub").removeRecursively());
        Open();
        QCOMPARE(form4->dir1()->Path(), root);
        QCOMPARE(form4->file1()->Path(), root);
        QCOMPARE(Files().size(), 3);
        QVERIFY(messages.empty());
    }

    void unreadableFolder() {
        if (::geteuid() == 0) QSKIP("the superuser reads any folder");
        QDir dir(root);
        QVERIFY(dir.mkdir("locked"));
        QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFileDevice::WriteOwner));
        OpenFileWindow* form4 = Open();
        form4->dir1()->Open(form4->dir1()->SubfolderItem("locked"));
        QCOMPARE(form4->dir1()->Path(), root);
        QVERIFY(messages.empty());
        QVERIFY(QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner));
    }

    // A drive that cannot be read is refused, and the drive list goes back to
    // the drive of the folder still shown.
    void unreadyDrive() {
        OpenFileWindow* form4 = Open();
        DriveList* drive1 = form4->drive1();
        const QString home = drive1->Drive();
        drive1->SetDrive("/media/plometa-no-such-medium");
        QCOMPARE(messages.size(), 1u);
        QCOMPARE(messages[0].icon, MessageIcon::Error);
        QCOMPARE(messages[0].title, "Ошибка");
        QCOMPARE(messages[0].text, "Устройство не готово.");
        QCOMPARE(drive1->Drive(), home);
        QCOMPARE(form4->dir1()->Path(), root);
        QCOMPARE(Files().size(), 3);
    }

    // A readable drive shows its root the first time and its last folder
    // afterwards.
    void driveKeepsLastFolder() {
        OpenFileWindow* form4 = Open();
        DriveList* drive1 = form4->drive1();
        const QString home = drive1->Drive();
        if (home == "/") QSKIP("the temporary folder lies on the root file system: no other drive to choose");
        drive1->SetDrive("/");
        QCOMPARE(form4->dir1()->Path(), "/");
        drive1->SetDrive(home);
        QCOMPARE(form4->dir1()->Path(), root);
        QVERIFY(messages.empty());
    }

    // The puzzle's name in the main window: left-aligned beyond 32
    // characters, centred up to 32; the tooltip holds the path either way.
    void nameAlignment_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("left");
        QTest::newRow("32") << QString("Японский_кроссворд_номер_12.cwd").rightJustified(32, 'x') << false;
        QTest::newRow("33") << QString("Японский_кроссворд_номер_12.cwd").rightJustified(33, 'x') << true;
    }
    void nameAlignment() {
        QFETCH(QString, name);
        QFETCH(bool, left);
        QVERIFY(WriteFile(QDir(root).filePath(name), LetterVe));
        OpenFileWindow* form4 = Open();
        Select(name);
        form4->command1()->click();
        QVERIFY(messages.empty());
        QLabel* label2 = Label("Label2");
        QCOMPARE(label2->text(), name);
        QCOMPARE(label2->toolTip(), root + QLatin1Char('/') + name);
        QCOMPARE(bool(label2->alignment() & Qt::AlignLeft), left);
        QCOMPARE(bool(label2->alignment() & Qt::AlignHCenter), !left);
    }
};

QTEST_MAIN(OpenFileTest)
#include "open_file_test.moc"
