#include "drawwindow/drawing_board.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace plometa::drawwindow {
namespace {

constexpr int Margin = 6;
// A cell never gets smaller than two digits can be read in, nor larger than
// a comfortable square for a small grid in a large window.
constexpr int MinCell = 16;
constexpr int MaxCell = 40;

const QColor PaperColour(0xf4, 0xf1, 0xe8);       // behind the clues
const QColor HoverPaperColour(0xe6, 0xe0, 0xcc);  // behind the clues of the line under the mouse
const QColor EmptyLineColour(0xa8, 0xa4, 0x9a);   // the 0 of a line without blocks
const QColor CellColour(Qt::white);
const QColor InkColour(0x26, 0x2b, 0x33);  // filled cells and clue numbers
const QColor ThinLineColour(0xc9, 0xc6, 0xbe);
const QColor FifthLineColour(0x7d, 0x7a, 0x72);
const QColor MarkColour(0xd6, 0x28, 0x28);
const QColor OverlongColour(0xc0, 0x1c, 0x1c);

// The clue places reserved along a line of this length: at least what its
// lines need now, and one place per five cells, so that the grid does not
// shift with every block drawn.
int Slots(const std::vector<LineClues>& lines, int length) {
    std::size_t most = 0;
    for (const LineClues& line : lines) most = std::max(most, line.size());
    return std::max({int(most), (length + 4) / 5, 1});
}

}  // namespace

DrawingBoard::DrawingBoard(QWidget* parent) : QWidget(parent), drawing_(15, 15) {
    setObjectName(QStringLiteral("Board"));
    setContextMenuPolicy(Qt::PreventContextMenu);  // the right button clears cells
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // for the lit clues of the line under the mouse
    Relayout();
}

void DrawingBoard::SetGridSize(int rows, int cols) {
    if (rows == drawing_.Rows() && cols == drawing_.Cols()) return;
    drawing_.Resize(rows, cols);
    stroking_ = false;
    marks_.clear();
    Relayout();
    emit PictureChanged();
}

void DrawingBoard::Clear() {
    drawing_.Clear();
    marks_.clear();
    Relayout();
    emit PictureChanged();
}

void DrawingBoard::SetEditable(bool editable) {
    editable_ = editable;
    stroking_ = false;
}

void DrawingBoard::SetMarks(const std::vector<CellPlace>& cells) {
    marks_ = cells;
    update();
}

void DrawingBoard::FitTo(QSize viewport) {
    viewport_ = viewport;
    Relayout();
}

void DrawingBoard::Relayout() {
    rowClues_.clear();
    colClues_.clear();
    for (int r = 1; r <= drawing_.Rows(); ++r) rowClues_.push_back(drawing_.RowClues(r));
    for (int c = 1; c <= drawing_.Cols(); ++c) colClues_.push_back(drawing_.ColClues(c));
    rowSlots_ = Slots(rowClues_, drawing_.Cols());
    colSlots_ = Slots(colClues_, drawing_.Rows());
    const int across = (viewport_.width() - 2 * Margin - 1) / (drawing_.Cols() + rowSlots_);
    const int down = (viewport_.height() - 2 * Margin - 1) / (drawing_.Rows() + colSlots_);
    cell_ = std::clamp(std::min(across, down), MinCell, MaxCell);
    setFixedSize(2 * Margin + 1 + (rowSlots_ + drawing_.Cols()) * cell_,
                 2 * Margin + 1 + (colSlots_ + drawing_.Rows()) * cell_);
    update();
}

QRect DrawingBoard::CellRect(int row, int col) const {
    return QRect(Margin + (rowSlots_ + col - 1) * cell_, Margin + (colSlots_ + row - 1) * cell_, cell_,
                 cell_);
}

CellPlace DrawingBoard::CellAt(QPoint point) const {
    const int x = point.x() - (Margin + rowSlots_ * cell_);
    const int y = point.y() - (Margin + colSlots_ * cell_);
    if (x < 0 || y < 0) return {};
    const int col = x / cell_ + 1;
    const int row = y / cell_ + 1;
    if (row > drawing_.Rows() || col > drawing_.Cols()) return {};
    return {row, col};
}

void DrawingBoard::Changed() {
    marks_.clear();
    update();
    emit PictureChanged();
}

void DrawingBoard::PaintTo(CellPlace to) {
    // Bresenham's line from the last cell painted to this one.
    int r = last_.row;
    int c = last_.col;
    const int dr = std::abs(to.row - r);
    const int dc = std::abs(to.col - c);
    const int sr = to.row > r ? 1 : -1;
    const int sc = to.col > c ? 1 : -1;
    int error = dc - dr;
    bool changed = false;
    for (;;) {
        if (drawing_.Set(r, c, strokeFills_)) {
            changed = true;
            rowClues_[std::size_t(r - 1)] = drawing_.RowClues(r);
            colClues_[std::size_t(c - 1)] = drawing_.ColClues(c);
        }
        if (r == to.row && c == to.col) break;
        const int twice = 2 * error;
        if (twice > -dr) {
            error -= dr;
            c += sc;
        }
        if (twice < dc) {
            error += dc;
            r += sr;
        }
    }
    last_ = to;
    if (changed) {
        strokeChanged_ = true;
        Changed();
    }
}

void DrawingBoard::mousePressEvent(QMouseEvent* event) {
    if (!editable_ || stroking_) return;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const CellPlace cell = CellAt(event->position().toPoint());
    if (cell.row == 0) return;
    stroking_ = true;
    strokeFills_ = event->button() == Qt::LeftButton;
    strokeChanged_ = false;
    last_ = cell;
    PaintTo(cell);
}

void DrawingBoard::mouseMoveEvent(QMouseEvent* event) {
    const CellPlace cell = CellAt(event->position().toPoint());
    if (!(cell == hover_)) {
        hover_ = cell;
        update();
    }
    if (!stroking_) return;
    if (!(event->buttons() & (strokeFills_ ? Qt::LeftButton : Qt::RightButton))) {
        // The release went elsewhere (a window that took the mouse): the
        // stroke ended there, and a move without the button paints nothing.
        EndStroke();
        return;
    }
    if (cell.row != 0 && !(cell == last_)) PaintTo(cell);
}

void DrawingBoard::leaveEvent(QEvent* event) {
    hover_ = {};
    update();
    QWidget::leaveEvent(event);
}

void DrawingBoard::mouseReleaseEvent(QMouseEvent* event) {
    if (!stroking_) return;
    if (event->button() != (strokeFills_ ? Qt::LeftButton : Qt::RightButton)) return;
    EndStroke();
}

void DrawingBoard::EndStroke() {
    stroking_ = false;
    // The clue places are kept during a stroke, so that the cells do not move
    // under the mouse; now they may grow (or shrink) to the clues.
    if (strokeChanged_) Relayout();
}

void DrawingBoard::DrawClues(QPainter& painter, const QRect& exposed) const {
    QFont normal = font();
    normal.setPixelSize(std::max(8, cell_ * 11 / 20));
    QFont narrow = normal;  // three digits in one place
    narrow.setPixelSize(std::max(7, cell_ * 2 / 5));
    const auto drawNumber = [&](const QRect& place, int number, const QColor& colour) {
        if (!place.intersects(exposed)) return;
        painter.setFont(number >= 100 ? narrow : normal);
        painter.setPen(colour);
        painter.drawText(place, Qt::AlignCenter, QString::number(number));
    };
    // A line's numbers end next to the grid; a line without blocks shows a
    // faint 0, as its clue list is written in a file.
    const auto drawLine = [&](const LineClues& clues, const QRect& firstCell, QPoint step) {
        if (clues.empty()) {
            drawNumber(firstCell.translated(-step), 0, EmptyLineColour);
            return;
        }
        const QColor& colour = clues.size() > std::size_t(MaxFileClues) ? OverlongColour : InkColour;
        for (std::size_t k = 0; k < clues.size(); ++k) {
            const int place = int(clues.size() - k);  // places from the grid outwards
            drawNumber(firstCell.translated(-place * step), clues[k], colour);
        }
    };
    for (int r = 1; r <= drawing_.Rows(); ++r)
        drawLine(rowClues_[std::size_t(r - 1)], CellRect(r, 1), {cell_, 0});
    for (int c = 1; c <= drawing_.Cols(); ++c)
        drawLine(colClues_[std::size_t(c - 1)], CellRect(1, c), {0, cell_});
}

void DrawingBoard::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().window());

    const int rows = drawing_.Rows();
    const int cols = drawing_.Cols();
    const QRect grid = CellRect(1, 1).united(CellRect(rows, cols));
    const int left = Margin;
    const int top = Margin;
    // The clue bands, on paper a shade darker than the grid.
    painter.fillRect(QRect(QPoint(left, grid.top()), QPoint(grid.left() - 1, grid.bottom())), PaperColour);
    painter.fillRect(QRect(QPoint(grid.left(), top), QPoint(grid.right(), grid.top() - 1)), PaperColour);
    if (hover_.row != 0 && hover_.row <= rows && hover_.col <= cols) {
        const QRect cell = CellRect(hover_.row, hover_.col);
        painter.fillRect(QRect(QPoint(left, cell.top()), QPoint(grid.left() - 1, cell.bottom())),
                         HoverPaperColour);
        painter.fillRect(QRect(QPoint(cell.left(), top), QPoint(cell.right(), grid.top() - 1)),
                         HoverPaperColour);
    }
    painter.fillRect(grid, CellColour);

    // Only the cells in the exposed part are painted.
    const QRect cellsExposed = exposed.intersected(grid);
    const CellPlace first = CellAt(cellsExposed.topLeft());
    const CellPlace lastCell = CellAt(cellsExposed.bottomRight());
    const int r1 = first.row == 0 ? 1 : first.row;
    const int c1 = first.col == 0 ? 1 : first.col;
    const int r2 = lastCell.row == 0 ? rows : lastCell.row;
    const int c2 = lastCell.col == 0 ? cols : lastCell.col;
    for (int r = r1; r <= r2 && !cellsExposed.isEmpty(); ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (drawing_.Filled(r, c)) painter.fillRect(CellRect(r, c), InkColour);
        }
    }

    // Lines: thin between cells, darker every five, running on through the
    // clue bands as on a printed puzzle.
    for (int r = 0; r <= rows; ++r) {
        const int y = grid.top() + r * cell_;
        painter.setPen(r % 5 == 0 ? FifthLineColour : ThinLineColour);
        painter.drawLine(left, y, grid.left() + cols * cell_, y);
    }
    for (int c = 0; c <= cols; ++c) {
        const int x = grid.left() + c * cell_;
        painter.setPen(c % 5 == 0 ? FifthLineColour : ThinLineColour);
        painter.drawLine(x, top, x, grid.top() + rows * cell_);
    }
    painter.setPen(InkColour);
    painter.drawRect(QRect(grid.topLeft(), QSize(cols * cell_, rows * cell_)));

    DrawClues(painter, exposed);

    // The marks: a red frame, and in an empty cell a red square where the
    // other solution fills it.
    if (!marks_.empty()) {
        QPen pen(MarkColour, std::max(2, cell_ / 10));
        pen.setJoinStyle(Qt::MiterJoin);
        for (const CellPlace& mark : marks_) {
            if (mark.row > rows || mark.col > cols) continue;
            const QRect cell = CellRect(mark.row, mark.col);
            const int inset = std::max(2, cell_ / 8);
            if (!drawing_.Filled(mark.row, mark.col)) {
                const int dot = cell_ / 3;
                painter.fillRect(QRect(cell.center() - QPoint(dot / 2, dot / 2), QSize(dot, dot)),
                                 MarkColour);
            }
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(inset, inset, -inset + 1, -inset + 1));
        }
    }
}

}  // namespace plometa::drawwindow
