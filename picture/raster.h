// Drawing straight into the pixels of an RGB32 image, in device pixels, with
// the look the picture has always had from QPainter: aliased one-pixel lines
// with both ends drawn, and boxes that cover both of their corners.  Every
// operation touches only the pixels inside a clip rectangle, and which pixels
// a line or a box covers does not depend on the clip: drawing a part of the
// image gives there exactly what drawing the whole image gives.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <algorithm>

namespace plometa::picture::raster {

// Fills the box of QRect(a, b).normalized(), as QPainter::fillRect does: the
// pixels from a to b with both corners included when a is the top-left
// corner; with corners the other way round, the pixels strictly between them.
void FillBox(QImage& image, const QRect& clip, QPoint a, QPoint b, QRgb colour);

// A line from a to b as QPainter::drawLine draws it with an aliased cosmetic
// pen (width 0, square caps): one pixel per column of a line that is wider
// than high (per row otherwise), the pixel under the line at the middle of the
// column, both ends included; a line of no length is the pixel a.
void DrawLine(QImage& image, const QRect& clip, QPoint a, QPoint b, QRgb colour);

// The pixels a line or a box between a and b can touch: the rectangle that
// has the two points as corners, both included.
QRect Reach(QPoint a, QPoint b);

// The pixels two rectangles have in common; empty (isEmpty()) when none.
// (QRect's own operator& is far slower, for it also takes rectangles of
// negative size.)
inline QRect Overlap(const QRect& a, const QRect& b) {
    return QRect(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                 QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
}

}  // namespace plometa::picture::raster
