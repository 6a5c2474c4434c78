// The picture itself, without a window: the cell size computed from the
// client area, the whole picture, one cell, and the text of the hint label.
// It reads the model and the display options (check marks of the main
// window's menu items through Ui()).
#pragma once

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

// Redraws one cell from Cells with the cell size as it stands: the cell is
// erased to the background first.
void DrawCellOn(Canvas& canvas, int column, int row);

// The hint for the cell under the pointer: the row's clues, a line feed and
// the column's clues ("5) 3  1  2\n 7)  2  3").
std::string HintText(int row, int column);

}  // namespace plometa::picture
