#include "picture/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace plometa::picture::raster {
namespace {

// The pixels of an RGB32 image as rows of 32-bit values.
class Pixels {
public:
    explicit Pixels(QImage& image)
        : bits_(reinterpret_cast<QRgb*>(image.bits())), stride_(image.bytesPerLine() / 4) {}

    QRgb* Row(int y) const { return bits_ + static_cast<qsizetype>(y) * stride_; }

private:
    QRgb* bits_;
    qsizetype stride_;
};

// The minor coordinate of a line at each step along its major axis, in 16.16
// fixed point and rounded as QPainter's raster engine rounds it: the slope
// truncated towards zero; the first pixel's coordinate taken half a step on
// when the coordinate grows, at the start point when it falls; the pixel
// the integer part.
struct MinorWalk {
    MinorWalk(int from, int to, int majorLength)
        : step((std::int64_t{to} - from) * 65536 / majorLength),
          start(std::int64_t{from} * 65536 - (step >> 1) + (((step > 0 ? 64 : 32) * step) >> 6)) {}

    int At(std::int64_t k) const { return static_cast<int>((start + k * step) >> 16); }

    std::int64_t step;
    std::int64_t start;
};

}  // namespace

void FillBox(QImage& image, const QRect& clip, QPoint a, QPoint b, QRgb colour) {
    // QRect(a, b).normalized(): corners the wrong way round keep only what
    // lies strictly between them.
    int left = a.x(), right = b.x(), top = a.y(), bottom = b.y();
    if (right < left) std::tie(left, right) = std::pair(right + 1, left - 1);
    if (bottom < top) std::tie(top, bottom) = std::pair(bottom + 1, top - 1);
    const QRect area = Overlap(clip, image.rect());
    left = std::max(left, area.left());
    right = std::min(right, area.right());
    top = std::max(top, area.top());
    bottom = std::min(bottom, area.bottom());
    if (left > right || top > bottom) return;
    const Pixels pixels(image);
    for (int y = top; y <= bottom; ++y) std::fill(pixels.Row(y) + left, pixels.Row(y) + right + 1, colour);
}

void DrawLine(QImage& image, const QRect& clip, QPoint a, QPoint b, QRgb colour) {
    const QRect area = Overlap(clip, image.rect());
    if (area.isEmpty()) return;
    const Pixels pixels(image);
    const int dx = std::abs(b.x() - a.x());
    const int dy = std::abs(b.y() - a.y());
    if (dx < dy) {
        // One pixel a row, from the top.
        if (a.y() > b.y()) std::swap(a, b);
        const int first = std::max(a.y(), area.top());
        const int last = std::min(b.y(), area.bottom());
        if (dx == 0) {
            if (a.x() < area.left() || a.x() > area.right()) return;
            for (int y = first; y <= last; ++y) pixels.Row(y)[a.x()] = colour;
            return;
        }
        const MinorWalk walk(a.x(), b.x(), dy);
        for (int y = first; y <= last; ++y) {
            const int x = walk.At(y - a.y());
            if (x >= area.left() && x <= area.right()) pixels.Row(y)[x] = colour;
        }
        return;
    }
    // One pixel a column, from the left; a line of no length is its point.
    if (a.x() > b.x()) std::swap(a, b);
    const int first = std::max(a.x(), area.left());
    const int last = std::min(b.x(), area.right());
    if (dy == 0) {
        if (a.y() < area.top() || a.y() > area.bottom() || first > last) return;
        std::fill(pixels.Row(a.y()) + first, pixels.Row(a.y()) + last + 1, colour);
        return;
    }
    const MinorWalk walk(a.y(), b.y(), dx);
    for (int x = first; x <= last; ++x) {
        const int y = walk.At(x - a.x());
        if (y >= area.top() && y <= area.bottom()) pixels.Row(y)[x] = colour;
    }
}

QRect Reach(QPoint a, QPoint b) {
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

}  // namespace plometa::picture::raster
