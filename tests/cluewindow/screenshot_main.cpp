// Shows the clue-entry window with a puzzle being typed in, one row mistyped
// (its clues do not fit the row) and its reason shown as the tooltip, and
// saves a picture of the screen around the window (frame included) to the
// file named on the command line: the documentation's screenshot, taken
// under a real X server and window manager (run by
// tests/drawwindow/screenshot.sh).
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

#include "cluewindow/clue_window.h"

using namespace plometa::cluewindow;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    // A real puzzle's clues, as a user would type them from a magazine.
    QFile file(QStringLiteral(PLOMETA_PUZZLES_DIR "/webpbn00006_cat.cwd"));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n');
    const QString output = QString::fromLocal8Bit(argv[1]);

    ClueWindow window;
    window.move(40, 40);
    window.resize(640, 560);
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
    });
    QTimer::singleShot(2000, &window, [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap shot =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        std::printf("%s\n", mistyped->toolTip().toUtf8().constData());
        app.exit(shot.save(output) ? 0 : 1);
    });
    return app.exec();
}
