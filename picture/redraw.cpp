#include "picture/redraw.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "model/window_system.h"
#include "picture/colour_picture.h"
#include "picture/raster.h"
#include "platform/colours.h"

namespace plometa::picture {
namespace {

// The device columns a cell of the column can draw on, first and last (the
// device rows of a row of cells with vertical set).  With a cell size above
// 0 both grow with the column, so the columns that reach into a range of
// device columns follow one another.
std::pair<int, int> Span(const ImageCanvas& canvas, int line, bool vertical) {
    const auto shapes = vertical ? CellShapes(1, line) : CellShapes(line, 1);
    const auto device = [&](float x, float y) { return vertical ? canvas.DeviceY(y) : canvas.DeviceX(x); };
    const int ends[] = {device(shapes[0].x1, shapes[0].y1), device(shapes[0].x2, shapes[0].y2),
                        device(shapes[1].x1, shapes[1].y1), device(shapes[1].x2, shapes[1].y2)};
    const auto [low, high] = std::minmax_element(std::begin(ends), std::end(ends));
    return {*low, *high};
}

}  // namespace

PictureShadow::Look PictureShadow::LookOf(ImageCanvas& canvas) {
    Look look{};
    look.clientWidth = canvas.ClientWidth();
    look.clientHeight = canvas.ClientHeight();
    look.imageWidth = canvas.Image().width();
    look.imageHeight = canvas.Image().height();
    look.ratio = canvas.Ratio();
    look.dpiX = canvas.DpiX();
    look.dpiY = canvas.DpiY();
    look.back = canvas.BackColour();
    look.fill = FillColour();
    look.backRgb = canvas.Rgb(look.back);
    look.fillRgb = canvas.Rgb(look.fill);
    look.blackRgb = canvas.Rgb(platform::Black);
    look.grid = Ui().Checked(MenuItem::DrawGrid);
    look.crosses = Ui().Checked(MenuItem::DrawKresty);
    look.columns = Model.ColCount;
    look.rows = Model.RowCount;
    return look;
}

void PictureShadow::Redraw(ImageCanvas& canvas) {
    // A colour picture's cells are not the model's: it is drawn whole, and
    // the picture after it too.
    if (ShownColourPicture() != nullptr) {
        canvas.ResetClip();
        DrawPictureOn(canvas);
        valid_ = false;
        return;
    }
    const Look look = LookOf(canvas);
    if (!valid_ || !(look == look_) || canvas.Changes() != changes_) {
        canvas.ResetClip();
        DrawPictureOn(canvas);
        valid_ = true;
        look_ = look;
        cells_ = Model.Cells;
        changes_ = canvas.Changes();
        return;
    }

    // The changed cells, the block around them, and the device pixels they
    // can have drawn on before and can draw on now.
    ComputeCellSize(look.clientWidth, look.clientHeight);
    CellBlock block{look.columns + 1, 0, look.rows + 1, 0};
    QRect reach;
    for (int c = 1; c <= look.columns; ++c) {
        const std::size_t bytes = sizeof(i16) * static_cast<std::size_t>(look.rows);
        if (std::memcmp(&Model.Cells.v[c][1], &cells_.v[c][1], bytes) == 0) continue;
        const auto columnSpan = Span(canvas, c, false);
        for (int r = 1; r <= look.rows; ++r) {
            if (Model.Cells(c, r) == cells_(c, r)) continue;
            cells_(c, r) = Model.Cells(c, r);
            const auto rowSpan = Span(canvas, r, true);
            reach |=
                QRect(QPoint(columnSpan.first, rowSpan.first), QPoint(columnSpan.second, rowSpan.second));
            block = {std::min(block.firstColumn, c), std::max(block.lastColumn, c),
                     std::min(block.firstRow, r), std::max(block.lastRow, r)};
        }
    }
    const QRect area = raster::Overlap(reach, canvas.Image().rect());
    if (area.isEmpty()) return;

    // Every cell that can draw into the area: the columns that reach into it
    // follow one another (see Span), and so do the rows.
    while (block.firstColumn > 1 && Span(canvas, block.firstColumn - 1, false).second >= area.left())
        --block.firstColumn;
    while (block.lastColumn < look.columns && Span(canvas, block.lastColumn + 1, false).first <= area.right())
        ++block.lastColumn;
    while (block.firstRow > 1 && Span(canvas, block.firstRow - 1, true).second >= area.top())
        --block.firstRow;
    while (block.lastRow < look.rows && Span(canvas, block.lastRow + 1, true).first <= area.bottom())
        ++block.lastRow;

    canvas.SetClip(area);
    DrawPictureOn(canvas, block);
    canvas.ResetClip();
    changes_ = canvas.Changes();
}

}  // namespace plometa::picture
