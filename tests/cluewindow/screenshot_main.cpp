// Shows the clue-entry window for four seconds with a puzzle being typed in,
// one row mistyped (its clues do not fit the row) and its reason shown as
// the tooltip: the documentation's screenshot, taken by screenshot.sh under
// a real X server and window manager.
#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

#include "cluewindow/clue_window.h"

using namespace plometa::cluewindow;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A real puzzle's clues, as a user would type them from a magazine.
    QFile file(QStringLiteral(PLOMETA_PUZZLES_DIR "/webpbn00006_cat.cwd"));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n');

    ClueWindow window;
    window.move(40, 40);
    const int rows = lines[0].toInt();
    const int cols = lines[1].toInt();
    window.rowCount()->setValue(rows);
    window.colCount()->setValue(cols);
    for (int i = 1; i <= rows; ++i) window.field(true, i)->setText(lines[1 + i]);
    for (int j = 1; j <= cols; ++j) window.field(false, j)->setText(lines[2 + rows + j]);
    // Row 9 typed "1 9 5" as "1 9 15".
    ClueField* mistyped = window.field(true, 9);
    mistyped->setText(mistyped->text().replace(QStringLiteral("9 5"), QStringLiteral("9 15")));
    window.show();

    QTimer::singleShot(700, &window, [&] {
        window.activateWindow();
        mistyped->setFocus();
        mistyped->end(false);
        QToolTip::showText(mistyped->mapToGlobal(QPoint(mistyped->width() / 3, mistyped->height())),
                           mistyped->toolTip(), mistyped);
        std::printf("%s\n", mistyped->toolTip().toUtf8().constData());
        std::fflush(stdout);
    });
    // The screen is taken meanwhile (screenshot.sh).
    QTimer::singleShot(4000, &app, &QApplication::quit);
    return app.exec();
}
