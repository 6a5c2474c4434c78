// Shows the clue-entry window for four seconds with a puzzle being typed in,
// one row mistyped (its clues do not fit the row) and its reason shown as
// the tooltip: the documentation's screenshot, taken by screenshot.sh under
// a real X server and window manager.  With the argument "colour": a small
// colour puzzle typed in three colours, each clue shown in its colour.
#include <QApplication>
#include <QFile>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

#include "cluewindow/clue_window.h"

using namespace plometa::cluewindow;

namespace {

// A 5x5 picture in black (a), red (b) and blue (c), typed as from paper, the
// bare numbers black, one row's field being typed.
int ShowColourPuzzle(QApplication& app) {
    ClueWindow window;
    window.move(40, 40);
    ClueTexts texts;
    texts.rows = 5;
    texts.cols = 5;
    texts.palette = {FirstColour(), {"красный", 'b', 0xdc1414}, {"синий", 'c', 0x1e3cc8}};
    const QStringList rows = {"2 2b 1c", "1a 1b 1c", "5c", "3b", "1 1a"};
    const QStringList cols = {"2a 1c 1a", "1 1c 1b", "2b 1c 1b", "1b 1c 1b", "3c 1a"};
    for (int i = 0; i < 5; ++i) {
        texts.lines[0][i] = rows[i];
        texts.lines[1][i] = cols[i];
    }
    window.SetTexts(texts);
    window.resize(720, 460);
    window.show();
    QTimer::singleShot(700, &window, [&] {
        window.activateWindow();
        window.field(false, 5)->setFocus();
        window.field(false, 5)->end(false);
    });
    QTimer::singleShot(4000, &app, &QApplication::quit);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("colour")) return ShowColourPuzzle(app);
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
