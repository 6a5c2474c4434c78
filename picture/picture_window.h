// The picture window's own events in the window's terms (client coordinates
// in twips, mouse buttons 1 left / 2 right / 4 middle, virtual key codes),
// the two public procedures of the window, and hooks for tests.  The Qt
// window translates its events into these calls.
#pragma once

#include <cstdint>

namespace plometa::picture {

class Canvas;

// Virtual key codes the window answers.
constexpr int KeyEnter = 13;
constexpr int KeyF4 = 115;
constexpr int KeyF5 = 116;
constexpr int KeyF6 = 117;
constexpr int KeyF7 = 118;
constexpr int KeyF8 = 119;
constexpr int KeyF9 = 120;
constexpr int KeyF11 = 122;
constexpr int KeyF12 = 123;

// Mouse buttons.
constexpr int ButtonLeft = 1;
constexpr int ButtonRight = 2;
constexpr int ButtonMiddle = 4;

void Form_Activate();
void Form_Resize();
void Form_KeyDown(int keyCode);
void Form_MouseDown(int button, float x, float y);
void Form_MouseMove(float x, float y);

// Redraws the cell of the last marking click.
void Dorisovka();

// The picture shown became a colour one or a black-and-white one: the
// window's palette follows at once (drawing.cpp tells it).
void PaletteFollowsPicture();

// The background colour of the window as it stands (a colour value of
// platform/colours.h), creating the window if needed.
std::uint32_t BackColour();

// Tests: draw on this canvas instead of the window's image (nullptr: the
// window's image again).  The canvas's client size then stands for the
// window's in every computation of the cell size.
void SetCanvasForTesting(Canvas* canvas);

// Tests: destroys the window at once and puts the window's module state (saved
// size, hint pinning, last click, test canvas) back to program start.
void ResetForTesting();

}  // namespace plometa::picture
