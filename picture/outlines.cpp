#include "picture/outlines.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/model.h"

namespace plometa::picture {
namespace {

Outlines current;
std::function<void()> clearedHook;

const QColor WrongColour(220, 20, 20);
const QColor StepColour(30, 100, 220);
const QColor DecidedColour(20, 160, 60);
const QColor ImpossibleColour(240, 140, 0);

// Edges of cells in logical pixels, on the grid lines of the picture.
struct Scale {
    double dpiX, dpiY;

    double X(int column) const { return std::round(double(column) * Model.CellWidth * dpiX / 1440.0); }
    double Y(int row) const { return std::round(double(row) * Model.CellHeight * dpiY / 1440.0); }
    // Columns first..last, rows first..last (from 1): the path of a pen of
    // this width whose stroke begins a pixel inside the grid lines, so that
    // they stay visible beside it; inset further by extra pixels.
    QRectF Rect(int firstColumn, int lastColumn, int firstRow, int lastRow, double width,
                double extra) const {
        const double inset = 1 + width / 2 + extra;
        return QRectF(QPointF(X(firstColumn - 1) + inset, Y(firstRow - 1) + inset),
                      QPointF(X(lastColumn) - inset, Y(lastRow) - inset));
    }
};

}  // namespace

void ShowOutlines(Outlines outlines) {
    current = std::move(outlines);
    RepaintPictureWindow();
}

void ClearOutlines() {
    if (!current.Empty()) {
        current = {};
        RepaintPictureWindow();
    }
    if (clearedHook) clearedHook();
}

void SetOutlinesClearedHook(std::function<void()> hook) { clearedHook = std::move(hook); }

const Outlines& CurrentOutlines() { return current; }

void PaintOutlines(QPainter& painter, double dpiX, double dpiY) {
    if (current.Empty() || Model.CellWidth <= 0 || Model.CellHeight <= 0) return;
    const Scale scale{dpiX, dpiY};
    const double cell = std::min(scale.X(1), scale.Y(1));
    // As wide as the cells leave room for beside their own drawing: one
    // pixel on a dense grid, up to three on large cells.
    const double width = cell >= 14 ? 3.0 : cell >= 8 ? 2.0 : 1.0;
    const auto pen = [width](const QColor& colour) {
        return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    };
    const auto tint = [](QColor colour, int alpha) {
        colour.setAlpha(alpha);
        return colour;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The cells first, tinted inside the grid lines; then the lines.
    for (const Outlines::Cell& c : current.cells) {
        const QRectF inside = scale.Rect(c.column, c.column, c.row, c.row, 0, 0);
        switch (c.kind) {
            case Outlines::CellKind::Wrong:
                painter.fillRect(inside, tint(WrongColour, 60));
                painter.setPen(pen(WrongColour));
                painter.drawRect(scale.Rect(c.column, c.column, c.row, c.row, width, 0));
                break;
            case Outlines::CellKind::Fill:
                painter.fillRect(inside, tint(DecidedColour, 150));
                break;
            case Outlines::CellKind::Colour: {
                // No tint: it would change the colours the cell shows.
                painter.setPen(pen(DecidedColour));
                painter.drawRect(scale.Rect(c.column, c.column, c.row, c.row, width, 0));
                const double inset = std::min(inside.width(), inside.height()) / 4;
                const QRectF swatch = inside.adjusted(inset, inset, -inset, -inset);
                painter.fillRect(swatch, QColor((c.rgb >> 16) & 0xff, (c.rgb >> 8) & 0xff, c.rgb & 0xff));
                painter.setPen(QPen(Qt::darkGray, 1));
                painter.drawRect(swatch);
                break;
            }
            case Outlines::CellKind::Narrowed:
                painter.setPen(pen(DecidedColour));
                painter.drawRect(scale.Rect(c.column, c.column, c.row, c.row, width, 0));
                break;
            case Outlines::CellKind::Cross: {
                painter.fillRect(inside, tint(DecidedColour, 60));
                painter.setPen(pen(DecidedColour));
                const QRectF cross = scale.Rect(c.column, c.column, c.row, c.row, width, width);
                painter.drawLine(cross.topLeft(), cross.bottomRight());
                painter.drawLine(cross.bottomLeft(), cross.topRight());
                break;
            }
        }
    }
    for (const Outlines::Line& line : current.lines) {
        QPen linePen = pen(line.impossible ? ImpossibleColour : StepColour);
        if (line.impossible) linePen.setStyle(Qt::DashLine);
        painter.setPen(linePen);
        // On the grid lines around the line, leaving its cells in sight.
        const double onGrid = -(1 + width / 2);
        painter.drawRect(line.row ? scale.Rect(1, Model.ColCount, line.line, line.line, width, onGrid)
                                  : scale.Rect(line.line, line.line, 1, Model.RowCount, width, onGrid));
    }
    painter.restore();
}

}  // namespace plometa::picture
