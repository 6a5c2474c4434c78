// The windowed program: the main window, loaded from the command line.
#include <QApplication>
#include <QStringList>

#include "mainwindow/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plometa"));
    QApplication::setDesktopFileName(QStringLiteral("plometa"));
    // The program ends only through its main window (closing it, or "Выход").
    QApplication::setQuitOnLastWindowClosed(false);

    plometa::mainwindow::MainWindow form1;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();                    // the program's own name
    if (!form1.Form_Load(arguments)) return 1;  // the message has been shown
    form1.show();
    return QApplication::exec();
}
