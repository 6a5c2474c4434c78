// The windowed program: the main window, loaded from the command line.
#include <QApplication>

#include "mainwindow/main_window.h"
#include "mainwindow/saved_marks.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plometa"));
    QApplication::setDesktopFileName(QStringLiteral("plometa"));
    // The program ends only through its main window (closing it, or "Выход").
    QApplication::setQuitOnLastWindowClosed(false);

    plometa::mainwindow::MainWindow form1;
    // The hand's marks are kept between sessions in the user's data folder.
    plometa::mainwindow::SetMarksFolder(plometa::mainwindow::DefaultMarksFolder());
    // The arguments after the program's own name (and after the options Qt
    // took for itself), as bytes: a file name need not be valid text.
    if (!form1.Form_Load(argc - 1, argv + 1)) return 1;  // the message has been shown
    form1.show();
    return QApplication::exec();
}
