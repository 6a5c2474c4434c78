// Shows the drawing window with a picture drawn in it and checked, and saves
// a picture of the screen around the window (frame included) to the file
// named on the command line: the documentation's screenshot, taken under a
// real X server and window manager (see screenshot.sh).
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "drawwindow/draw_window.h"
#include "drawwindow/drawing_board.h"

using namespace plometa::drawwindow;

namespace {

// A sailing boat; the two birds above it may swap places with the sky
// beside them, which the check shows.
const std::vector<std::string> Picture = {
    "...............",  //
    ".#.............",  //
    "..#.....#......",  //
    "........##.....",  //
    "........###....",  //
    "........####...",  //
    "....#...#####..",  //
    "...##...######.",  //
    "..###...#......",  //
    ".####...#......",  //
    "#####...#......",  //
    "........#......",  //
    "###############",  //
    ".#############.",  //
    "..###########..",  //
};

void Click(DrawingBoard* board, int row, int col) {
    const QPointF at = board->CellRect(row, col).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, board->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(board, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, board->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(board, &release);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    DrawWindow window;
    window.move(40, 40);
    window.show();
    auto* board = window.findChild<DrawingBoard*>(QStringLiteral("Board"));
    QTimer::singleShot(500, &window, [&] {
        window.findChild<QSpinBox*>(QStringLiteral("RowCount"))->setValue(int(Picture.size()));
        window.findChild<QSpinBox*>(QStringLiteral("ColCount"))->setValue(int(Picture.front().size()));
        for (int r = 1; r <= int(Picture.size()); ++r) {
            for (int c = 1; c <= int(Picture.front().size()); ++c) {
                if (Picture[std::size_t(r - 1)][std::size_t(c - 1)] == '#') Click(board, r, c);
            }
        }
        window.findChild<QPushButton*>(QStringLiteral("CheckButton"))->click();
    });
    QTimer::singleShot(2000, &window, [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap shot =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        std::printf("%s\n", window.findChild<QWidget*>(QStringLiteral("Status"))
                                ->property("text")
                                .toString()
                                .toUtf8()
                                .constData());
        app.exit(shot.save(output) ? 0 : 1);
    });
    return app.exec();
}
