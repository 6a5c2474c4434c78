// The grid of the drawing window with the clues at its edges, as a printed
// puzzle shows them: row clues on the left, column clues on top, each number
// in its colour when the picture has more than one.  The mouse paints: the
// left button with the chosen colour, the right button clears, and a drag
// paints every cell it passes in one stroke.  Strokes, new sizes, Clear and
// changes of the palette are steps that Undo and Redo walk through.
//
// The cells stay where they are while a person draws: the places for the
// clues are chosen when the layout is (a new size, a zoom, a new window
// size), with room to spare, and a line that outgrows its places meanwhile
// shows its numbers narrower in them.  Moving the grid when a stroke ends
// would put the next click on another cell.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "drawwindow/drawing.h"

namespace plometa::drawwindow {

class DrawingBoard : public QWidget {
    Q_OBJECT

public:
    explicit DrawingBoard(QWidget* parent = nullptr);

    const Drawing& drawing() const { return drawing_; }
    void SetGridSize(int rows, int cols);
    void Clear();
    // The colour the left button paints with, from 1 in the palette's order.
    void SetInk(int colour);
    int Ink() const { return ink_; }
    // The palette's changes, each a step: a colour added at the end,
    // changed, or removed with its cells going to the background.
    void AddColour(const PaletteColour& colour);
    void ChangeColour(int colour, const PaletteColour& value);
    void RemoveColour(int colour);
    // Painting is refused while the window checks the clues.
    void SetEditable(bool editable);

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    void Undo();
    void Redo();
    // Whether the drawing is as it was last saved or handed on (at first:
    // the empty grid it started with).
    void MarkSaved() { history_.MarkSaved(); }
    bool Saved() const { return history_.Saved(); }

    // The cells a check found, outlined until the next change of the picture.
    void SetMarks(const std::vector<CellPlace>& cells);
    const std::vector<CellPlace>& Marks() const { return marks_; }

    // The viewport the board is shown in: the cell size follows it unless
    // a zoom chose one.  The board takes its own size.
    void FitTo(QSize viewport);
    int CellSize() const { return cell_; }
    // A cell's square in the widget's coordinates, (row, column) from 1.
    QRect CellRect(int row, int col) const;
    // Clue places reserved left of each row and above each column.
    int RowSlots() const { return rowSlots_; }
    int ColSlots() const { return colSlots_; }

    // Larger (steps > 0) or smaller cells, one size of a fixed scale a step.
    void Zoom(int steps);
    // The whole drawing in the viewport, and so on when the window changes.
    void ZoomWhole();
    // A point in cells from the grid's top left corner (fractions within a
    // cell), and back: what stays under the mouse when the zoom changes.
    QPointF InCells(QPoint point) const;
    QPoint FromCells(QPointF cells) const;

signals:
    // Cells or colours changed: by a stroke, a new size, Clear, the palette,
    // Undo or Redo.
    void PictureChanged();
    // A step was recorded (a stroke ended, a new size, Clear), undone or redone.
    void HistoryChanged();
    // Ctrl and the wheel over the board: steps as for Zoom, at this point.
    void WheelZoom(int steps, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // How the cell size is chosen: as large as fits, but not below a
    // readable size (at first); as large as fits, however small (the whole
    // drawing); or as the zoom chose.
    enum class Fit { Readable, Whole, Fixed };

    // The clue places and the cell size chosen afresh, and the board's size.
    void Relayout();
    // The clues of every line read again, the layout kept.
    void ReadClues();
    // Undo or redo: one step of the history, when there is one.
    void Walk(bool (History::*can)() const, void (History::*walk)(Drawing&));
    // Records the stroke in progress as a step and ends it.
    void EndStroke();
    // A change of the whole drawing as one step.
    void Step(const std::function<void(Drawing&)>& change);
    void Changed();
    // The cell under a point, or (0, 0) outside the grid.
    CellPlace CellAt(QPoint point) const;
    // Paints the cells of a straight line between two cells, so that a fast
    // drag leaves no gaps.
    void PaintTo(CellPlace to);
    void DrawClues(class QPainter& painter, const QRect& exposed) const;

    Drawing drawing_;
    History history_;
    Drawing strokeBefore_;  // the drawing when the stroke in progress began
    std::vector<LineClues> rowClues_;
    std::vector<LineClues> colClues_;
    std::vector<LineColours> rowColours_;
    std::vector<LineColours> colColours_;
    std::vector<CellPlace> marks_;
    QSize viewport_{640, 480};
    int cell_ = 24;
    Fit fit_ = Fit::Readable;
    int rowSlots_ = 1;  // clue places left of each row
    int colSlots_ = 1;  // clue places above each column
    bool editable_ = true;
    bool stroking_ = false;
    Qt::MouseButton strokeButton_ = Qt::LeftButton;
    int strokeColour_ = 1;  // what the stroke in progress paints: 0 clears
    int ink_ = 1;
    int fixedCell_ = 24;  // the zoom's choice
    int wheel_ = 0;       // wheel turns not yet a whole step
    CellPlace last_{};
    CellPlace hover_{};  // the cell under the mouse: its row's and column's clues are lit
};

}  // namespace plometa::drawwindow
