// The cost of watching: a run of the windowed program with the picture
// window shown, against the same run with it hidden.  Needs a display (the
// scripts/bench-windowed.sh wrapper starts Xvfb).
//
//   windowed_run_bench [RUNS] [PUZZLE.cwd ...]   (no puzzle: the built-in one)
//
// Prints one line per puzzle: median milliseconds hidden, shown, and their
// ratio.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "picture/picture.h"
#include "picture/picture_window.h"

namespace {

using namespace plometa;

// One whole run in a fresh main window; returns its milliseconds.
double TimedRun(const QString& puzzle, bool shown) {
    ResetModel();
    picture::ResetForTesting();
    mainwindow::MainWindow form1;
    form1.windowSystem().messageHook = [](MessageIcon, std::string_view, std::string_view) {};
    form1.quitHook = [] {};
    if (!form1.Form_Load(puzzle.isEmpty() ? QStringList() : QStringList{puzzle})) return -1;
    Ui().SetChecked(MenuItem::GiveMeSound, false);
    form1.show();
    if (shown) picture::ShowWindowOfPicture_Click();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form1.Command1_Click();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (shown) picture::ShowWindowOfPicture_Click();
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QStringList puzzles;
    for (int i = 2; i < argc; ++i) puzzles << QString::fromLocal8Bit(argv[i]);
    if (puzzles.isEmpty()) puzzles << QString();

    std::printf("| puzzle | hidden ms | shown ms | shown / hidden |\n|---|---:|---:|---:|\n");
    for (const QString& puzzle : puzzles) {
        std::vector<double> hidden, shown;
        for (int i = 0; i < runs; ++i) {
            hidden.push_back(TimedRun(puzzle, false));
            shown.push_back(TimedRun(puzzle, true));
        }
        const double h = Median(hidden);
        const double s = Median(shown);
        const QString name = puzzle.isEmpty() ? QStringLiteral("(built-in)") : puzzle.section('/', -1);
        std::printf("| %s | %.1f | %.1f | %.2f |\n", name.toUtf8().constData(), h, s, h > 0 ? s / h : 0.0);
    }
    return 0;
}
