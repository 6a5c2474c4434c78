// The redraw of the picture window's image: the result is always the whole
// picture as DrawPictureOn draws it, but when only cells changed since the
// last redraw, only the part of the image those cells can reach is drawn.
#pragma once

#include <QRgb>
#include <cstdint>

#include "model/model.h"
#include "picture/drawing.h"
#include "picture/image_canvas.h"

namespace plometa::picture {

// What the image of a canvas shows: everything the picture on it depends on,
// as it stood at the last redraw.
class PictureShadow {
public:
    // Brings the canvas's image to the picture of the model and the display
    // options as they stand.  A new shadow, a canvas drawn on or fitted since
    // the last redraw (a clear, a single cell, a new size), or a change of
    // anything but the cells gives the whole redraw; changed cells only the
    // part of the image they reach; no change no drawing at all.  Sets
    // CellWidth and CellHeight in every case, as DrawPictureOn does.
    void Redraw(ImageCanvas& canvas);

private:
    struct Look {
        float clientWidth, clientHeight;
        int imageWidth, imageHeight;
        double ratio, dpiX, dpiY;
        std::uint32_t back, fill;
        QRgb backRgb, fillRgb, blackRgb;
        bool grid, crosses;
        int columns, rows;

        bool operator==(const Look&) const = default;
    };

    static Look LookOf(ImageCanvas& canvas);

    bool valid_ = false;
    Look look_{};
    GridTable cells_{};
    std::uint64_t changes_ = 0;
};

}  // namespace plometa::picture
