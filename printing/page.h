// A puzzle's printed page: the grid with a thick line every five cells, the
// column clues above it and the row clues to its left, each colour clue in
// its colour, the title, author and source under it; the cells blank, with
// the marks of the picture, or with the solution.  The same page goes to the
// printer, the preview, PDF, PNG and SVG: only the paint device differs.
//
// In: a puzzle as its file describes it, and the cells to show.
// Out: the page's layout as data (LayOutPage, plain numbers a test can
// check), and its painting on any QPaintDevice (PaintPage), or a file
// (ExportPage).
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "model/puzzle_clues.h"

class QPainter;

namespace plometa::printing {

// What the cells show.
struct PageCells {
    // Row by row, rows * cols values, or empty for a blank grid: -1 a cell
    // left blank (not known), 0 the background (a cross on a page of marks,
    // blank on the solution), k >= 1 the puzzle's colour k (1 is black for a
    // black-and-white puzzle).
    std::vector<int> cells;
    bool crosses = false;  // background cells drawn with a small cross (marks)
    // A line printed under the grid, after the title and source: e.g. that
    // the solution shown is one of several.  Empty for none.
    std::string note;
};

// The layout in the page's own units (points, 1/72 inch) for a printable
// area of the given size: everything a painter needs, computed once.
struct PageLayout {
    double cell = 0;        // side of a cell
    double clueWidth = 0;   // the row clues' column, left of the grid
    double clueHeight = 0;  // the column clues' band, above the grid
    double gridLeft = 0;    // the grid's top-left corner in the area
    double gridTop = 0;
    double textTop = 0;      // where the lines under the grid begin
    double fontSize = 0;     // of the clues, points
    bool landscape = false;  // the page reads better turned
    // The page is too small for cells no smaller than readable: the grid
    // still fits, at this cell size, but a larger page would be better.
    bool cramped = false;
    // Total size used, for an exported page of its own size: from left
    // across, from the area's top down.
    double width = 0;
    double height = 0;
    double left = 0;
    // The lines under the grid (title, author, source, note): their font
    // size and the distance between them; the blank page keeps a line for
    // the note, so that it has the size of the solution's.
    double textSize = 0;
    double lineHeight = 0;
};

// The smallest cell a printed page uses (points): about 3 mm.
constexpr double MinCell = 8.5;

// Lays the page out in an area of width × height points; with
// chooseOrientation, also says whether the area turned would hold larger
// cells (then width and height are taken turned).
PageLayout LayOutPage(const PuzzleClues& puzzle, double width, double height, bool chooseOrientation);

// Paints the page in area (the painter's coordinates) with layout.
void PaintPage(QPainter& painter, const QRectF& area, const PuzzleClues& puzzle, const PageLayout& layout,
               const PageCells& cells);

// The sheet a PDF page is made on: A4 in points, with margins of 15 mm.
constexpr double SheetWidth = 595.28;
constexpr double SheetHeight = 841.89;
constexpr double SheetMarginMm = 15.0;
constexpr double SheetMargin = SheetMarginMm * 72.0 / 25.4;

// The page laid out within the sheet's margins, turned when that holds
// larger cells (then the area is the turned sheet's).  PNG and SVG pages
// take its cells, at a size of their own.
PageLayout SheetLayout(const PuzzleClues& puzzle);

// A page of its own size (PNG, SVG), in points: the layout with a white
// border round it, and the area to paint it in.
struct OwnPage {
    QSizeF size;
    QRectF area;
};
OwnPage OwnPageOf(const PageLayout& layout);

// The resolutions a PNG may be made at (dots per inch).
constexpr int MinDpi = 36;
constexpr int MaxDpi = 600;

// Writes the page to path by its suffix: .pdf (A4, the orientation chosen),
// .png (at dpi dots per inch, of the page's own size), .svg.  nullopt on
// success, else why not (in Russian, for a person).
std::optional<QString> ExportPage(const PuzzleClues& puzzle, const PageCells& cells, const QString& path,
                                  int dpi = 150);

}  // namespace plometa::printing
