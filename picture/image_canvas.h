// The picture window's persistent image as a canvas: an RGB32 image with one
// pixel per device pixel of the screen (a line one pixel wide stays one pixel
// wide on a high-density screen), drawn into directly by the rasteriser of
// raster.h.  Drawing can be limited to a clip rectangle, and the canvas keeps
// account of what it changed, so that a window shows only that again.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <utility>

#include "picture/canvas.h"

namespace plometa::picture {

class ImageCanvas final : public Canvas {
public:
    // Fits the image to a client area of `size` pixels on a screen with
    // `ratio` device pixels to the pixel, keeping what it shows (the part that
    // is new is background), and takes the screen's logical DPI and the
    // colours of the desktop afresh.  Returns true when the ratio changed.
    bool Fit(QSize size, double ratio);

    const QImage& Image() const { return image_; }
    double Ratio() const { return ratio_; }
    double DpiX() const { return dpiX_; }
    double DpiY() const { return dpiY_; }

    // The background for the next Clear.
    void SetBackColour(std::uint32_t colour) { back_ = colour; }

    // Twips to device pixels.
    int DeviceX(float twips) const;
    int DeviceY(float twips) const;

    // The pixel value of a colour value, looked up once after each Fit.
    QRgb Rgb(std::uint32_t colour);

    // Drawing is limited to this rectangle of device pixels, the whole image
    // after a Fit or a ResetClip.
    void SetClip(const QRect& clip);
    void ResetClip() { clip_ = image_.rect(); }

    // A count of the changes to the image: it grows with every drawing call
    // and with every Fit that made a new image.
    std::uint64_t Changes() const { return changes_; }
    // The device pixels drawn on since the last call.
    QRect TakeChanged() { return std::exchange(changed_, QRect()); }

    // Canvas
    float ClientWidth() const override;
    float ClientHeight() const override;
    std::uint32_t BackColour() const override { return back_; }
    void Clear() override;
    void Line(float x1, float y1, float x2, float y2, std::uint32_t colour) override;
    void Box(float x1, float y1, float x2, float y2, std::uint32_t colour) override;

private:
    // Draws a line or a box between two points given in twips with one of
    // the rasteriser's shapes, and notes the pixels it may have changed.
    using Shape = void (*)(QImage&, const QRect&, QPoint, QPoint, QRgb);
    void Draw(Shape shape, float x1, float y1, float x2, float y2, std::uint32_t colour);
    void Touched(const QRect& pixels);

    QImage image_;
    QSize size_;  // the client area, pixels
    double ratio_ = 1.0;
    double dpiX_ = 96.0;
    double dpiY_ = 96.0;
    std::uint32_t back_ = 0;
    QRect clip_;
    std::uint64_t changes_ = 0;
    QRect changed_;
    std::array<std::pair<std::uint32_t, QRgb>, 4> colours_{};
    int knownColours_ = 0;
};

}  // namespace plometa::picture
