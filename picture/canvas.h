// The drawing surface of the picture window as the drawing code sees it:
// every position and size in twips from the top-left corner of the client
// area, every colour a 32-bit colour value (platform/colours.h).  The window
// implements it over its persistent image; tests record the calls.
#pragma once

#include <cstdint>

namespace plometa::picture {

class Canvas {
public:
    virtual ~Canvas() = default;

    // Size of the client area in twips.
    virtual float ClientWidth() const = 0;
    virtual float ClientHeight() const = 0;

    // The current background colour; Clear fills the surface with it.
    virtual std::uint32_t BackColour() const = 0;
    virtual void Clear() = 0;

    // A one-pixel line from (x1, y1) to (x2, y2).
    virtual void Line(float x1, float y1, float x2, float y2, std::uint32_t colour) = 0;
    // A box between two opposite corners, outline and inside in one colour.
    virtual void Box(float x1, float y1, float x2, float y2, std::uint32_t colour) = 0;

    // Ends a batch of drawing; the window shows what was drawn.
    virtual void Flush() {}
};

}  // namespace plometa::picture
