/*
 * Builds the window icon by painting it at each size from one 48 x 48 design: a grey rounded
 * square, a white board of 5 by 6 cells filled black where Letter has '#', thin grid lines over
 * it, and red crosses in the empty first column. ProgramIcon gathers six such pixmaps into one
 * QIcon.
 */
#include "mainwindow/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace plometa::mainwindow {

namespace {

// The letter in a grid of 5 columns and 6 rows; the first column stays empty.
constexpr const char* Letter[] = {".###.", ".#..#", ".###.", ".#..#", ".#..#", ".###."};

QPixmap Paint(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Size 16 gives a factor of 1/3, so each 6-unit cell becomes 2 pixels.
    p.scale(size / 48.0, size / 48.0);  // drawn on a 48 x 48 design grid

    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 6, 6);

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 6, 30, 36));

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Cell (col 1, row 0) lands at (15, 6), inside the board at (9, 6) whose 30 x 36 holds
            // the 5 x 6 cells.
            if (Letter[row][col] == '#') p.drawRect(QRectF(9 + 6 * col, 6 + 6 * row, 6, 6));
        }
    }

    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0.5));
    for (int col = 1; col < 5; ++col) p.drawLine(QLineF(9 + 6 * col, 6, 9 + 6 * col, 42));
    for (int row = 1; row < 6; ++row) p.drawLine(QLineF(9, 6 + 6 * row, 39, 6 + 6 * row));

    p.setPen(QPen(QColor(0xc0, 0, 0), 1));
    // Crosses in column 0, which no Letter row fills, on every other row.
    for (const int row : {0, 2, 4}) {
        const double top = 6 + 6 * row;
        p.drawLine(QLineF(10.5, top + 1.5, 13.5, top + 4.5));
        p.drawLine(QLineF(13.5, top + 1.5, 10.5, top + 4.5));
    }
    return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is painted afresh rather than scaled from one pixmap.
    for (const int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Paint(size));
    return icon;
}

}  // namespace plometa::mainwindow
