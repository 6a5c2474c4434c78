#include "picture/drawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include "model/model.h"
#include "model/window_system.h"
#include "picture/colour_picture.h"
#include "picture/picture_window.h"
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

const ColourPicture* colourPicture = nullptr;

// A cell of a colour picture.  A cell of one colour is a box of it, the
// background a cross as a crossed cell is; a cell narrowed to some of the
// colours shows them as thin stripes in a small box at its centre, so that it
// stands apart both from a decided cell and from one nothing is known of yet,
// which stays empty.
void ColourCell(Canvas& canvas, const ColourPicture& picture, const CellRect& r, bool grid, bool crosses,
                std::uint64_t set) {
    if (set == 0 || set == picture.AllColours()) return;
    if ((set & (set - 1)) == 0) {
        const int colour = std::countr_zero(set);
        if (colour == 0) {
            if (crosses) Cross(canvas, r);
        } else {
            CellBox(canvas, r, grid, CanvasColour(picture.colours[std::size_t(colour)]));
        }
        return;
    }
    std::vector<int> open;
    for (std::size_t k = 1; k < picture.colours.size(); ++k) {
        if ((set >> k) & 1) open.push_back(static_cast<int>(k));
    }
    if (open.empty()) return;
    const float width = static_cast<float>(r.right - r.left);
    const float height = static_cast<float>(r.bottom - r.top);
    const float left = static_cast<float>(r.left) + width / 4;
    const float top = static_cast<float>(r.top) + height / 4;
    const float stripe = width / 2 / static_cast<float>(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
        const float x = left + stripe * static_cast<float>(i);
        canvas.Box(x, top, x + stripe, top + height / 2, CanvasColour(picture.colours[std::size_t(open[i])]));
    }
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
            if (colourPicture != nullptr) {
                ColourCell(canvas, *colourPicture, RectOf(c, r), grid, crosses,
                           (*colourPicture->cells)[std::size_t((r - 1) * colourPicture->cols + c - 1)]);
                continue;
            }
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

void ShowColourPicture(const ColourPicture* picture) {
    colourPicture = picture;
    PaletteFollowsPicture();
}
const ColourPicture* ShownColourPicture() { return colourPicture; }

std::uint32_t CanvasColour(std::uint32_t rgb) {
    return platform::Rgb(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                         static_cast<int>(rgb & 0xff));
}

namespace {

// "5) " and the line's clues, each on its colour's swatch; an empty line
// reads "Ничего" as in black and white.
std::string ColourClueLine(const ColourPicture& picture, const std::vector<std::pair<int, int>>& clues,
                           int line, bool leadingSpace) {
    std::string s = leadingSpace ? "&nbsp;" : "";
    AppendNumber(s, line);
    s += ")&nbsp;";
    if (clues.empty()) return s + "Ничего";
    for (std::size_t k = 0; k < clues.size(); ++k) {
        const std::uint32_t rgb = picture.colours[std::size_t(clues[k].second)];
        // Perceived lightness (ITU-R BT.601 weights): dark text on light swatches.
        const int light =
            (299 * int((rgb >> 16) & 0xff) + 587 * int((rgb >> 8) & 0xff) + 114 * int(rgb & 0xff)) / 1000;
        char swatch[96];
        std::snprintf(
            swatch, sizeof swatch, "<span style=\"background-color:#%06x; color:%s\">&nbsp;%d&nbsp;</span>",
            static_cast<unsigned>(rgb & 0xffffff), light >= 128 ? "#000000" : "#ffffff", clues[k].first);
        if (k > 0) s += "&nbsp;";
        s += swatch;
    }
    return s;
}

}  // namespace

std::string ColourHintHtml(const ColourPicture& picture, int row, int column) {
    return ColourClueLine(picture, picture.rowClues[std::size_t(row - 1)], row, false) + "<br>" +
           ColourClueLine(picture, picture.colClues[std::size_t(column - 1)], column, true);
}

std::string HintText(int row, int column) {
    return ClueLine(Model.RowClues, row, false) + "\n" + ClueLine(Model.ColClues, column, true);
}

}  // namespace plometa::picture
