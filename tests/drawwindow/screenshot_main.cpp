// Shows the drawing window with a picture drawn in it and checked, and saves
// a picture of the screen around the window (frame included) to the file
// named on the command line: the documentation's screenshot, taken under a
// real X server and window manager (see screenshot.sh).  With --colour the
// picture is drawn in five colours of the palette.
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
#include "platform/palette_bar.h"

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

// The same boat in colours: black birds, a yellow sun, red sails, a brown
// mast and hull on a blue sea.
const std::vector<std::string> ColourPicture = {
    "...............",  //
    ".a.........eee.",  //
    "..a.....b..eee.",  //
    "........bb.....",  //
    "........bbb....",  //
    "........bbbb...",  //
    "....b...bbbbb..",  //
    "...bb...bbbbbb.",  //
    "..bbb...c......",  //
    ".bbbb...c......",  //
    "bbbbb...c......",  //
    "........c......",  //
    "ccccccccccccccc",  //
    ".ccccccccccccc.",  //
    "ddddddddddddddd",  //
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
    const bool colour = argc == 3 && std::string(argv[1]) == "--colour";
    if (argc != 2 && !colour) {
        std::fprintf(stderr, "usage: %s [--colour] OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[argc - 1]);
    const std::vector<std::string>& picture = colour ? ColourPicture : Picture;
    DrawWindow window;
    window.move(40, 40);
    window.show();
    auto* board = window.findChild<DrawingBoard*>(QStringLiteral("Board"));
    QTimer::singleShot(500, &window, [&] {
        window.findChild<QSpinBox*>(QStringLiteral("RowCount"))->setValue(int(picture.size()));
        window.findChild<QSpinBox*>(QStringLiteral("ColCount"))->setValue(int(picture.front().size()));
        if (colour) {
            board->AddColour({"красный", 'b', 0xd83a2e});
            board->AddColour({"коричневый", 'c', 0x8a5a2b});
            board->AddColour({"синий", 'd', 0x2f6fd0});
            board->AddColour({"жёлтый", 'e', 0xf2c81e});
        }
        for (int ink = 1; ink <= int(board->drawing().Palette().size()); ++ink) {
            window.findChild<plometa::platform::PaletteBar*>()->Choose(ink - 1);
            for (int r = 1; r <= int(picture.size()); ++r) {
                for (int c = 1; c <= int(picture.front().size()); ++c) {
                    const char cell = picture[std::size_t(r - 1)][std::size_t(c - 1)];
                    if (cell == '#' || cell == 'a' + ink - 1) Click(board, r, c);
                }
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
