// The documentation's screenshots of the help while solving by hand, taken
// under a real X server and window manager by tests/drawwindow/screenshot.sh:
// the built-in puzzle half solved by hand in the picture window beside the
// main window, and either the check of the marks with three of them wrong
// or the hint of the next step (an output file whose name begins with
// "hint").
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "exact/explain.h"
#include "mainwindow/main_window.h"
#include "model/model.h"
#include "model/window_system.h"
#include "picture/picture.h"

using namespace plometa;

namespace {

// Steps of the explanation taken before the screenshot, as if by hand.
constexpr int StepsTaken = 70;

// Cells of the half-solved picture whose marks are turned wrong for the
// check: (column, row).
constexpr int Wrong[][2] = {{6, 16}, {24, 15}, {14, 26}};

void TakeSteps(int count) {
    exact::Explainer explainer;
    for (int i = 0; i < count; ++i) {
        const exact::Step step = explainer.Next(Model, Model.Cells);
        if (step.kind != exact::Step::Kind::Line && step.kind != exact::Step::Kind::Probe) break;
        exact::ApplyStep(step, Model.Cells);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const bool hint = QFileInfo(output).fileName().startsWith(QStringLiteral("hint"));
    mainwindow::MainWindow window;
    if (!window.Form_Load(QStringList())) return 1;
    window.show();
    QTimer::singleShot(500, &window, [&] {
        picture::ShowWindowOfPicture_Click();
        QWidget* form2 = picture::Form2();
        form2->resize(470, 530);
        TakeSteps(StepsTaken);
        if (!hint) {
            for (const auto& cell : Wrong) {
                i16& value = Model.Cells(cell[0], cell[1]);
                value = value == Filled ? Crossed : Filled;
            }
        }
        Ui().DrawPicture();
    });
    QTimer::singleShot(1000, &window, [&] {
        const char* command = hint ? "HintStep" : "CheckMarks";
        window.findChild<QAction*>(QString::fromLatin1(command))->trigger();
    });
    QTimer::singleShot(2500, &window, [&] {
        // The main window, the picture window and the box, frames included.
        QRect area = window.frameGeometry();
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible()) area |= shown->frameGeometry();
        }
        area = area.adjusted(-8, -8, 8, 8).intersected(window.screen()->geometry());
        const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        app.exit(shot.save(output) ? 0 : 1);
    });
    return app.exec();
}
