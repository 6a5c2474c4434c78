// The grid of the drawing window with the clues at its edges, as a printed
// puzzle shows them: row clues on the left, column clues on top.  The mouse
// paints: the left button fills, the right button clears, and a drag paints
// every cell it passes in one stroke.
#pragma once

#include <QWidget>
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
    // Painting is refused while the window checks the clues.
    void SetEditable(bool editable);

    // The cells a check found, outlined until the next change of the picture.
    void SetMarks(const std::vector<CellPlace>& cells);
    const std::vector<CellPlace>& Marks() const { return marks_; }

    // Chooses the cell size for a viewport of this size (the whole puzzle
    // visible when it fits at a readable size) and takes its own size.
    void FitTo(QSize viewport);
    int CellSize() const { return cell_; }
    // A cell's square in the widget's coordinates, (row, column) from 1.
    QRect CellRect(int row, int col) const;

signals:
    // Cells changed: by a stroke, a new size or Clear.
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Relayout();
    void EndStroke();
    void Changed();
    // The cell under a point, or (0, 0) outside the grid.
    CellPlace CellAt(QPoint point) const;
    // Paints the cells of a straight line between two cells, so that a fast
    // drag leaves no gaps.
    void PaintTo(CellPlace to);
    void DrawClues(class QPainter& painter, const QRect& exposed) const;

    Drawing drawing_;
    std::vector<LineClues> rowClues_;
    std::vector<LineClues> colClues_;
    std::vector<CellPlace> marks_;
    QSize viewport_{640, 480};
    int cell_ = 24;
    int rowSlots_ = 1;  // clue places left of each row
    int colSlots_ = 1;  // clue places above each column
    bool editable_ = true;
    bool stroking_ = false;
    bool strokeFills_ = true;
    bool strokeChanged_ = false;
    CellPlace last_{};
    CellPlace hover_{};  // the cell under the mouse: its row's and column's clues are lit
};

}  // namespace plometa::drawwindow
