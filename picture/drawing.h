// The picture itself, without a window: the cell size computed from the
// client area, the whole picture, one cell, and the text of the hint label.
// It reads the model and the display options (check marks of the main
// window's menu items through Ui()).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "picture/canvas.h"

namespace plometa::picture {

// Sets Model.CellHeight and Model.CellWidth from a client area of the given
// size (twips): the largest whole number of twips per row and per column that
// leaves at least 10 twips to the right of and below the grid.  With no rows
// or no columns both become 0.
void ComputeCellSize(float clientWidth, float clientHeight);

// Clears the canvas and draws the grid and every cell with the display
// options as they stand (no test of ShowWindowOfPicture here).
void DrawPictureOn(Canvas& canvas);

// The cells of columns firstColumn..lastColumn in rows firstRow..lastRow.
struct CellBlock {
    int firstColumn, lastColumn, firstRow, lastRow;
};

// DrawPictureOn with only the cells of the block: the clear, the grid lines
// along the block's cells (the lines at both edges of each of its columns and
// rows), then the cells of the block, all in the same order and with the same
// geometry as in the whole picture.  On a canvas that draws only into a part
// of itself, that part comes out as DrawPictureOn draws it as long as every
// cell that can draw there is in the block: a grid line that shows there runs
// along such a cell.
void DrawPictureOn(Canvas& canvas, const CellBlock& cells);

// The colour of filled cells with the options as they stand.
std::uint32_t FillColour();

// A rectangle in twips by two opposite corners.
struct TwipsRect {
    float x1, y1, x2, y2;
};

// Everything a cell can draw with the cell size as it stands, whatever its
// state and the options, lies on the lines and boxes between the corners of
// these two rectangles: the cell's own (its cross, its box without the grid)
// and its box with the grid.  Their x depend on the column only and their y
// on the row only.
std::array<TwipsRect, 2> CellShapes(int column, int row);

// Redraws one cell from Cells with the cell size as it stands: the cell is
// erased to the background first.
void DrawCellOn(Canvas& canvas, int column, int row);

// The hint for the cell under the pointer: the row's clues, a line feed and
// the column's clues ("5) 3  1  2\n 7)  2  3").
std::string HintText(int row, int column);

}  // namespace plometa::picture
