// The open-file window Form4: a drive list, a folder list and the list of the
// folder's ".cwd" files; "Загрузка" reads the chosen file into the model and
// returns to the main window, "Отмена" returns without loading.  While it is
// shown it is the only window of the program on screen.
//
// Every control carries its design name as its objectName ("Drive1", "Dir1",
// "File1", "Command1", ...).
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QLabel;
class QPushButton;

namespace plometa::input {

class DriveList;
class FolderList;
class FileList;

class OpenFileWindow : public QDialog {
    Q_OBJECT

public:
    // Builds the window with the program's current folder shown; not shown.
    explicit OpenFileWindow(QWidget* parent = nullptr);

    // Handlers.
    void Drive1_Change();   // another drive chosen
    void Dir1_Change();     // another folder opened
    void Command1_Click();  // "Загрузка", Enter
    void Command2_Click();  // "Отмена", Esc
    void Form_Unload();     // closed from the title bar

    DriveList* drive1() const { return drive1_; }
    FolderList* dir1() const { return dir1_; }
    FileList* file1() const { return file1_; }
    QPushButton* command1() const { return command1_; }
    QPushButton* command2() const { return command2_; }

public slots:
    // Esc presses "Отмена".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    DriveList* drive1_;
    FolderList* dir1_;
    FileList* file1_;
    QPushButton* command1_;
    QPushButton* command2_;
    // The folder last shown on each drive (by root path): choosing a drive
    // goes back there, or to its root the first time.
    QHash<QString, QString> lastFolder_;
};

// "Загрузить файл" of the main window: refreshes the lists, hides the main
// window and the picture and about windows that are shown, and shows Form4,
// creating it on its first opening and after it was closed.
void LoadFileCWD_Click();

// The open-file window in existence, or nullptr before its first opening and
// after it was closed.
OpenFileWindow* Form4();

}  // namespace plometa::input
