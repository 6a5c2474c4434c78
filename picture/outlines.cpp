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
    // Two pixels wide where cells are large enough to hold them beside the
    // cell's own drawing, one on a dense grid.
    const double width = cell >= 10 ? 2.0 : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const Outlines::Line& line : current.lines) {
        QPen pen(line.impossible ? ImpossibleColour : StepColour, width);
        pen.setJoinStyle(Qt::MiterJoin);
        if (line.impossible) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        const QRectF rect = line.row ? scale.Rect(1, Model.ColCount, line.line, line.line, width, 0)
                                     : scale.Rect(line.line, line.line, 1, Model.RowCount, width, 0);
        painter.drawRect(rect);
    }
    for (const Outlines::Cell& c : current.cells) {
        // Inside the step's line outline; a wrong mark has no line around it.
        const double extra = c.kind == Outlines::CellKind::Wrong ? 0 : width;
        const QRectF rect = scale.Rect(c.column, c.column, c.row, c.row, width, extra);
        switch (c.kind) {
            case Outlines::CellKind::Wrong:
                painter.setPen(QPen(WrongColour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawRect(rect);
                break;
            case Outlines::CellKind::Fill: {
                QColor fill = DecidedColour;
                fill.setAlpha(110);
                painter.fillRect(rect, fill);
                painter.setPen(QPen(DecidedColour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawRect(rect);
                break;
            }
            case Outlines::CellKind::Cross:
                painter.setPen(QPen(DecidedColour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawRect(rect);
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                painter.drawLine(rect.bottomLeft(), rect.topRight());
                break;
        }
    }
    painter.restore();
}

}  // namespace plometa::picture
