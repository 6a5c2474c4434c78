/*
 * Implements the image canvas. Fit sizes an RGB32 image to the client area times the device pixel
 * ratio and carries the old contents over onto a background-filled image. Line and Box turn twips
 * into device pixels and clip the shape's reach before handing it to the rasteriser. Every drawing
 * call and every Fit that makes an image goes through Touched, which counts the change and adds
 * the rectangle for TakeChanged. Colour lookups use a four-entry table that each Fit empties.
 */
#include "picture/image_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "picture/raster.h"
#include "platform/colours.h"
#include "platform/twips.h"

namespace plometa::picture {
namespace {

constexpr double TwipsPerInch = 1440.0;

// std::lround without the library call for what the picture needs, values
// from 0 to the largest int: the whole part and the fraction are exact there,
// and a half rounds up, so the result is lround's for every value.
int Round(double value) {
    // Example: 2.5 gives whole 2 and fraction 0.5, so 3; 2.49 gives 2. Negative or too large
    // values go to lround.
    if (value >= 0 && value < 2147483647.0) {
        const int whole = static_cast<int>(value);
        return whole + (value - whole >= 0.5 ? 1 : 0);
    }
    return static_cast<int>(std::lround(value));
}

}  // namespace

bool ImageCanvas::Fit(QSize size, double ratio) {
    dpiX_ = platform::LogicalDpiX();
    dpiY_ = platform::LogicalDpiY();
    // Emptied on every Fit, even one that keeps the image, so colours are converted afresh against
    // the current desktop.
    knownColours_ = 0;
    size_ = size;
    // Example: 101 pixels at ratio 1.5 gives 151.5, rounded up to 152 device pixels. An empty
    // client area still gets a 1×1 image.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * ratio))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * ratio))));
    // Same size and ratio: the image, clip and change record stay as they are.
    if (image_.size() == pixels && ratio == ratio_) return false;
    QImage fresh(pixels, QImage::Format_RGB32);
    fresh.fill(Rgb(back_));
    if (!image_.isNull()) {
        QPainter p(&fresh);
        // The scale ratio/ratio_ keeps the old picture at its logical size. At an unchanged ratio
        // it is copied 1:1 at the top left.
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(image_.size()) * (ratio / ratio_)), image_);
    }
    image_ = std::move(fresh);
    const bool ratioChanged = ratio != ratio_;
    ratio_ = ratio;
    ResetClip();
    Touched(image_.rect());
    return ratioChanged;
}

void ImageCanvas::SetClip(const QRect& clip) { clip_ = raster::Overlap(clip, image_.rect()); }

int ImageCanvas::DeviceX(float twips) const {
    // Example: 1440 twips at ratio 2 and 96 dpi gives 192 device pixels.
    return Round(static_cast<double>(twips) * ratio_ * dpiX_ / TwipsPerInch);
}

int ImageCanvas::DeviceY(float twips) const {
    return Round(static_cast<double>(twips) * ratio_ * dpiY_ / TwipsPerInch);
}

QRgb ImageCanvas::Rgb(std::uint32_t colour) {
    for (int i = 0; i < knownColours_; ++i) {
        if (colours_[i].first == colour) return colours_[i].second;
    }
    const QRgb rgb = platform::ToQColor(colour).rgb();
    // Beyond four colours, a new colour is converted on every call and not stored.
    if (knownColours_ < static_cast<int>(colours_.size())) colours_[knownColours_++] = {colour, rgb};
    return rgb;
}

// Uses the logical-pixel size, not the device image. Example: 200 pixels at 96 dpi gives 3000
// twips.
float ImageCanvas::ClientWidth() const { return static_cast<float>(size_.width() * TwipsPerInch / dpiX_); }

float ImageCanvas::ClientHeight() const { return static_cast<float>(size_.height() * TwipsPerInch / dpiY_); }

void ImageCanvas::Clear() {
    if (!clip_.isEmpty()) raster::FillBox(image_, clip_, clip_.topLeft(), clip_.bottomRight(), Rgb(back_));
    Touched(clip_);
}

void ImageCanvas::Line(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    Draw(raster::DrawLine, x1, y1, x2, y2, colour);
}

void ImageCanvas::Box(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    Draw(raster::FillBox, x1, y1, x2, y2, colour);
}

void ImageCanvas::Draw(Shape shape, float x1, float y1, float x2, float y2, std::uint32_t colour) {
    const QPoint a(DeviceX(x1), DeviceY(y1));
    const QPoint b(DeviceX(x2), DeviceY(y2));
    // The change is counted even when the shape lies wholly outside the clip.
    const QRect reach = raster::Overlap(raster::Reach(a, b), clip_);
    if (!reach.isEmpty()) shape(image_, clip_, a, b, Rgb(colour));
    Touched(reach);
}

void ImageCanvas::Touched(const QRect& pixels) {
    ++changes_;
    if (!pixels.isEmpty()) changed_ |= pixels;
}

}  // namespace plometa::picture
