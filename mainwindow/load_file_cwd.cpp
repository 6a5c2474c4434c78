// "Загрузить файл" (LoadFileCWD) of the main window: the open-file window is
// shown alone, and what it reports decides what is shown afterwards.
#include <QPointer>

#include "input/puzzle_files.h"
#include "mainwindow/about_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/puzzle_commands.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "openfile/open_file_window.h"
#include "picture/picture.h"

namespace plometa::mainwindow {

namespace {

// The open-file window: built on its first opening and again after it was
// closed from its title bar (it is deleted then); otherwise only hidden.
QPointer<openfile::OpenFileWindow> form4;

// Closed without loading: everything shown before comes back.
void Form4_Cancelled(MainWindow& form1) {
    WindowSystem& ui = form1.windowSystem();
    form1.show();
    if (ui.Checked(MenuItem::ShowWindowOfPicture)) picture::ShowAfterOpenFile();
    if (ui.Checked(MenuItem::ShowSmallHelp)) form1.Form3()->show();
}

}  // namespace

void LoadFileCWD_Click() {
    MainWindow* form1 = Form1();
    if (form1 == nullptr) return;
    if (form4 == nullptr) {
        form4 = new openfile::OpenFileWindow(form1);
        QObject::connect(form4, &openfile::OpenFileWindow::Loaded, form1,
                         [form1](const QString& name, const QString& path) {
                             LoadedPuzzleInfo = {};  // a CWD file carries no title nor marks
                             LoadedPuzzleMarks.clear();
                             PuzzleInstalled(*form1, name, path);
                         });
        QObject::connect(form4, &openfile::OpenFileWindow::Cancelled, form1,
                         [form1] { Form4_Cancelled(*form1); });
    }
    WindowSystem& ui = form1->windowSystem();
    form1->hide();
    if (ui.Checked(MenuItem::ShowWindowOfPicture)) picture::HideForOpenFile();
    if (ui.Checked(MenuItem::ShowSmallHelp)) form1->Form3()->hide();
    form4->Open();
}

openfile::OpenFileWindow* Form4() { return form4.data(); }

}  // namespace plometa::mainwindow
