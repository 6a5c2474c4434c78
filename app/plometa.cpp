// The windowed program: the main window, loaded from the command line; or,
// with --export, a puzzle's page written to a file without a window.
#include <QApplication>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/saved_marks.h"
#include "printing/export_command.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// plometa --export: no window, no display; the page's fonts are the
// offscreen platform's.
int Export(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::string error;
    const auto options = plometa::printing::ParseExportArguments(Arguments(argc, argv), error);
    if (!options) {
        std::fprintf(stderr, "plometa: %s\n%s", error.c_str(), plometa::printing::ExportUsage);
        return 2;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::vector<std::string> errors;
    const int status = plometa::printing::RunExport(
        *options, [] { return interrupted != 0; }, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "plometa: %s\n", e.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (plometa::printing::WantsExport(Arguments(argc, argv))) return Export(argc, argv);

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
