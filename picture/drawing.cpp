#include "picture/drawing.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "model/window_system.h"
#include "platform/colours.h"

namespace plometa::picture {
namespace {

// The cell size along one direction.  Client areas wider than 16-bit twips
// (large screens) are computed in full; only the cell size itself has to fit
// the model.
i16 CellSpan(float client, int count) {
    if (count <= 0) return 0;
    const double span = std::floor((static_cast<double>(client) - 10.0) / count);
    return static_cast<i16>(std::clamp(span, -32768.0, 32767.0));
}

struct CellRect {
    int left, top, right, bottom;
};

CellRect RectOf(int column, int row) {
    return {(column - 1) * Model.CellWidth, (row - 1) * Model.CellHeight, column * Model.CellWidth,
            row * Model.CellHeight};
}

// The box of a filled cell: inset by 15 twips while the grid is drawn, so
// that the grid lines stay visible, the whole cell otherwise.
TwipsRect BoxOf(const CellRect& r, bool grid) {
    const int inset = grid ? 15 : 0;
    return {static_cast<float>(r.left + inset), static_cast<float>(r.top + inset),
            static_cast<float>(r.right - inset), static_cast<float>(r.bottom - inset)};
}

void CellBox(Canvas& canvas, const CellRect& r, bool grid, std::uint32_t colour) {
    const TwipsRect box = BoxOf(r, grid);
    canvas.Box(box.x1, box.y1, box.x2, box.y2, colour);
}

void Cross(Canvas& canvas, const CellRect& r) {
    const auto f = [](int v) { return static_cast<float>(v); };
    canvas.Line(f(r.left), f(r.top), f(r.right), f(r.bottom), platform::Black);
    canvas.Line(f(r.left), f(r.bottom), f(r.right), f(r.top), platform::Black);
}

void AppendNumber(std::string& s, int n) { s += std::to_string(n < 0 ? -n : n); }

// "r) 3  1  2" or, with leadingSpace, " c)  2  3": every number after the
// first clue, and with leadingSpace every number, has a space of its own
// before it.
std::string ClueLine(const ClueTable& clues, int line, bool leadingSpace) {
    std::string s = leadingSpace ? " " : "";
    AppendNumber(s, line);
    s += ") ";
    if (clues(line, 1) == 0) return s + "Ничего";
    if (leadingSpace) s += ' ';
    AppendNumber(s, clues(line, 1));
    const int last = std::min<int>(Model.MaxClues, MaxSlots);
    for (int k = 2; k <= last && clues(line, k) != 0; ++k) {
        s += "  ";
        AppendNumber(s, clues(line, k));
    }
    return s;
}

}  // namespace

void ComputeCellSize(float clientWidth, float clientHeight) {
    Model.CellHeight = CellSpan(clientHeight, Model.RowCount);
    Model.CellWidth = CellSpan(clientWidth, Model.ColCount);
}

std::uint32_t FillColour() {
    return Ui().Checked(MenuItem::BlackColor) ? platform::Black : platform::SysDesktop;
}

std::array<TwipsRect, 2> CellShapes(int column, int row) {
    const CellRect r = RectOf(column, row);
    const auto f = [](int v) { return static_cast<float>(v); };
    return {TwipsRect{f(r.left), f(r.top), f(r.right), f(r.bottom)}, BoxOf(r, true)};
}

void DrawPictureOn(Canvas& canvas) { DrawPictureOn(canvas, {1, Model.ColCount, 1, Model.RowCount}); }

void DrawPictureOn(Canvas& canvas, const CellBlock& cells) {
    canvas.Clear();
    ComputeCellSize(canvas.ClientWidth(), canvas.ClientHeight());
    const int cellHeight = Model.CellHeight;
    const int cellWidth = Model.CellWidth;
    const int pictureHeight = cellHeight * Model.RowCount;
    const int pictureWidth = cellWidth * Model.ColCount;
    if (pictureHeight < 100 || pictureWidth < 100) {
        canvas.Flush();
        return;
    }

    // Grid lines at x = 0, CellWidth, ... up to the picture width, of which
    // the block needs those along its cells (the same for y).
    const int firstColumn = std::max(cells.firstColumn, 1);
    const int lastColumn = std::min<int>(cells.lastColumn, Model.ColCount);
    const int firstRow = std::max(cells.firstRow, 1);
    const int lastRow = std::min<int>(cells.lastRow, Model.RowCount);
    const bool grid = Ui().Checked(MenuItem::DrawGrid);
    if (grid) {
        for (int k = firstColumn - 1; k <= lastColumn; ++k) {
            const auto x = static_cast<float>(k * cellWidth);
            canvas.Line(x, 0.0f, x, static_cast<float>(pictureHeight + 10), platform::Black);
        }
        for (int k = firstRow - 1; k <= lastRow; ++k) {
            const auto y = static_cast<float>(k * cellHeight);
            canvas.Line(0.0f, y, static_cast<float>(pictureWidth + 10), y, platform::Black);
        }
    }

    const bool crosses = Ui().Checked(MenuItem::DrawKresty);
    const std::uint32_t fill = FillColour();
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow; ++r) {
            const i16 cell = Model.Cells(c, r);
            if (cell == Filled) {
                CellBox(canvas, RectOf(c, r), grid, fill);
            } else if (cell == Crossed && crosses) {
                Cross(canvas, RectOf(c, r));
            }
        }
    }
    canvas.Flush();
}

void DrawCellOn(Canvas& canvas, int column, int row) {
    const bool grid = Ui().Checked(MenuItem::DrawGrid);
    const CellRect r = RectOf(column, row);
    CellBox(canvas, r, grid, canvas.BackColour());
    const i16 cell = Model.Cells(column, row);
    if (cell == Filled) CellBox(canvas, r, grid, FillColour());
    if (cell == Crossed && Ui().Checked(MenuItem::DrawKresty)) Cross(canvas, r);
    canvas.Flush();
}

std::string HintText(int row, int column) {
    return ClueLine(Model.RowClues, row, false) + "\n" + ClueLine(Model.ColClues, column, true);
}

}  // namespace plometa::picture
