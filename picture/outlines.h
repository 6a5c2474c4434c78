// Outlines over the picture: the marks a check found wrong, and the line and
// cells of a suggested step.  They are drawn over the window's picture when
// it is painted, never into it, so the picture itself stays exactly what
// its drawing makes of the cells; they last until the next click in the
// window or the next command, which clear them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace plometa::picture {

struct Outlines {
    enum class CellKind {
        Wrong,  // a mark that contradicts the solution
        Fill,   // a cell the step fills
        Cross,  // a cell the step crosses
        // Colour puzzles: a cell the step gives a colour (shown by a swatch
        // of rgb in the cell, the cell's own drawing around it in sight),
        // and one it narrows to fewer colours without deciding it.
        Colour,
        Narrowed,
    };
    struct Cell {
        int column, row;
        CellKind kind;
        std::uint32_t rgb = 0;  // Colour: 0xRRGGBB
    };
    struct Line {
        bool row;
        int line;
        bool impossible;  // the line a probe makes impossible (else the step's own)
    };
    std::vector<Line> lines;
    std::vector<Cell> cells;

    bool Empty() const { return lines.empty() && cells.empty(); }
};

// Replaces the outlines and has the window painted again.
void ShowOutlines(Outlines outlines);
// No outlines any more; the hook is told in every case (what was shown with
// them goes too).
void ClearOutlines();
const Outlines& CurrentOutlines();
void SetOutlinesClearedHook(std::function<void()> hook);

// For the window's paint: draws the outlines with the cell size as it stands
// (Model.CellWidth, Model.CellHeight, twips) at dpiX, dpiY logical pixels to
// the inch.
void PaintOutlines(QPainter& painter, double dpiX, double dpiY);

// The window, when it exists, paints itself again (picture_window.cpp).
void RepaintPictureWindow();

}  // namespace plometa::picture
