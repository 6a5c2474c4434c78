#include "drawwindow/drawing_board.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace plometa::drawwindow {
namespace {

constexpr int Margin = 6;
// At first a cell never gets smaller than two digits can be read in, nor
// larger than a comfortable square for a small grid in a large window.  The
// zoom goes down to cells where a 100 x 100 drawing is seen whole, and up to
// cells large enough to draw single cells with a shaky hand.
constexpr int ReadableCell = 16;
constexpr int MaxFitCell = 40;
constexpr int ZoomScale[] = {4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64};
// Below this size clue numbers cannot be read and are not drawn.
constexpr int SmallestDigits = 6;

const QColor PaperColour(0xf4, 0xf1, 0xe8);       // behind the clues
const QColor HoverPaperColour(0xe6, 0xe0, 0xcc);  // behind the clues of the line under the mouse
const QColor EmptyLineColour(0xa8, 0xa4, 0x9a);   // the 0 of a line without blocks
const QColor CellColour(Qt::white);
const QColor InkColour(0x26, 0x2b, 0x33);  // filled cells and clue numbers
const QColor ThinLineColour(0xc9, 0xc6, 0xbe);
const QColor FifthLineColour(0x7d, 0x7a, 0x72);
const QColor MarkColour(0xd6, 0x28, 0x28);
const QColor OverlongColour(0xc0, 0x1c, 0x1c);

// How a colour of the palette is painted: black in the window's ink, as a
// drawing of one colour has always been.
QColor Shown(const PaletteColour& colour) { return colour.rgb == 0 ? InkColour : QColor(QRgb(colour.rgb)); }

// Black or white, whichever reads better on this colour.
QColor TextOn(const QColor& colour) {
    const double light = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
    return light > 0.55 ? Qt::black : Qt::white;
}

// The clue places reserved along a line of this length: at least what its
// lines need now, and one place per four cells, which most drawings stay
// within: the layout is chosen again only with a new size or zoom.
int Slots(const std::vector<LineClues>& lines, int length) {
    std::size_t most = 0;
    for (const LineClues& line : lines) most = std::max(most, line.size());
    return std::max({int(most), (length + 3) / 4, 1});
}

}  // namespace

DrawingBoard::DrawingBoard(QWidget* parent) : QWidget(parent), drawing_(15, 15), strokeBefore_(drawing_) {
    setObjectName(QStringLiteral("Board"));
    setContextMenuPolicy(Qt::PreventContextMenu);  // the right button clears cells
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // for the lit clues of the line under the mouse
    Relayout();
}

void DrawingBoard::SetGridSize(int rows, int cols) {
    if (rows == drawing_.Rows() && cols == drawing_.Cols()) return;
    EndStroke();
    const Drawing before = drawing_;
    drawing_.Resize(rows, cols);
    history_.Record(before, drawing_);
    marks_.clear();
    Relayout();
    emit PictureChanged();
    emit HistoryChanged();
}

void DrawingBoard::Clear() {
    Step([](Drawing& drawing) { drawing.Clear(); });
}

void DrawingBoard::SetInk(int colour) { ink_ = std::clamp(colour, 1, int(drawing_.Palette().size())); }

void DrawingBoard::AddColour(const PaletteColour& colour) {
    Step([&](Drawing& drawing) { drawing.AddColour(colour); });
}

void DrawingBoard::ChangeColour(int colour, const PaletteColour& value) {
    Step([&](Drawing& drawing) { drawing.ChangeColour(colour, value); });
}

void DrawingBoard::RemoveColour(int colour) {
    Step([&](Drawing& drawing) { drawing.RemoveColour(colour); });
}

void DrawingBoard::Step(const std::function<void(Drawing&)>& change) {
    EndStroke();
    const Drawing before = drawing_;
    change(drawing_);
    history_.Record(before, drawing_);
    ink_ = std::min(ink_, int(drawing_.Palette().size()));
    ReadClues();
    Changed();
    emit HistoryChanged();
}

void DrawingBoard::Undo() { Walk(&History::CanUndo, &History::Undo); }

void DrawingBoard::Redo() { Walk(&History::CanRedo, &History::Redo); }

void DrawingBoard::Walk(bool (History::*can)() const, void (History::*walk)(Drawing&)) {
    EndStroke();
    if (!(history_.*can)()) return;
    const Drawing before = drawing_;
    (history_.*walk)(drawing_);
    ink_ = std::min(ink_, int(drawing_.Palette().size()));
    // A size undone or redone is laid out as a size chosen; cells alone
    // keep the layout, as strokes do.
    if (drawing_.Rows() != before.Rows() || drawing_.Cols() != before.Cols()) {
        Relayout();
    } else {
        ReadClues();
    }
    Changed();
    emit HistoryChanged();
}

void DrawingBoard::SetEditable(bool editable) {
    EndStroke();
    editable_ = editable;
}

void DrawingBoard::SetMarks(const std::vector<CellPlace>& cells) {
    marks_ = cells;
    update();
}

void DrawingBoard::FitTo(QSize viewport) {
    viewport_ = viewport;
    Relayout();
}

void DrawingBoard::Zoom(int steps) {
    int cell = cell_;
    for (; steps > 0; --steps) {
        const int* larger = std::upper_bound(std::begin(ZoomScale), std::end(ZoomScale), cell);
        if (larger != std::end(ZoomScale)) cell = *larger;
    }
    for (; steps < 0; ++steps) {
        const int* smaller = std::lower_bound(std::begin(ZoomScale), std::end(ZoomScale), cell);
        if (smaller != std::begin(ZoomScale)) cell = *(smaller - 1);
    }
    fit_ = Fit::Fixed;
    fixedCell_ = cell;
    Relayout();
}

void DrawingBoard::ZoomWhole() {
    fit_ = Fit::Whole;
    Relayout();
}

QPointF DrawingBoard::InCells(QPoint point) const {
    const QPoint corner = CellRect(1, 1).topLeft();
    return QPointF(double(point.x() - corner.x()) / cell_, double(point.y() - corner.y()) / cell_);
}

QPoint DrawingBoard::FromCells(QPointF cells) const {
    return CellRect(1, 1).topLeft() + (cells * cell_).toPoint();
}

void DrawingBoard::ReadClues() {
    rowClues_.clear();
    colClues_.clear();
    rowColours_.clear();
    colColours_.clear();
    for (int r = 1; r <= drawing_.Rows(); ++r) {
        rowClues_.push_back(drawing_.RowClues(r));
        rowColours_.push_back(drawing_.RowColours(r));
    }
    for (int c = 1; c <= drawing_.Cols(); ++c) {
        colClues_.push_back(drawing_.ColClues(c));
        colColours_.push_back(drawing_.ColColours(c));
    }
}

void DrawingBoard::Relayout() {
    ReadClues();
    rowSlots_ = Slots(rowClues_, drawing_.Cols());
    colSlots_ = Slots(colClues_, drawing_.Rows());
    const int across = (viewport_.width() - 2 * Margin - 1) / (drawing_.Cols() + rowSlots_);
    const int down = (viewport_.height() - 2 * Margin - 1) / (drawing_.Rows() + colSlots_);
    switch (fit_) {
        case Fit::Readable:
            cell_ = std::clamp(std::min(across, down), ReadableCell, MaxFitCell);
            break;
        case Fit::Whole:
            cell_ = std::clamp(std::min(across, down), ZoomScale[0], MaxFitCell);
            break;
        case Fit::Fixed:
            cell_ = fixedCell_;
            break;
    }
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
        if (drawing_.Set(r, c, strokeColour_)) {
            changed = true;
            rowClues_[std::size_t(r - 1)] = drawing_.RowClues(r);
            colClues_[std::size_t(c - 1)] = drawing_.ColClues(c);
            rowColours_[std::size_t(r - 1)] = drawing_.RowColours(r);
            colColours_[std::size_t(c - 1)] = drawing_.ColColours(c);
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
    if (changed) Changed();
}

void DrawingBoard::mousePressEvent(QMouseEvent* event) {
    if (!editable_ || stroking_) return;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const CellPlace cell = CellAt(event->position().toPoint());
    if (cell.row == 0) return;
    stroking_ = true;
    strokeButton_ = event->button();
    strokeColour_ = strokeButton_ == Qt::LeftButton ? ink_ : 0;
    strokeBefore_ = drawing_;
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
    if (!(event->buttons() & strokeButton_)) {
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
    if (event->button() != strokeButton_) return;
    EndStroke();
}

void DrawingBoard::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();  // the scroll area scrolls
        return;
    }
    // A wheel of fine steps (a touchpad) zooms once per notch's worth.
    wheel_ += event->angleDelta().y();
    const int steps = wheel_ / QWheelEvent::DefaultDeltasPerStep;
    wheel_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0) emit WheelZoom(steps, event->position().toPoint());
    event->accept();
}

void DrawingBoard::EndStroke() {
    if (!stroking_) return;
    stroking_ = false;
    history_.Record(strokeBefore_, drawing_);
    emit HistoryChanged();
}

void DrawingBoard::DrawClues(QPainter& painter, const QRect& exposed) const {
    const int digits = cell_ * 11 / 20;
    if (digits < SmallestDigits) return;  // the picture seen whole: the clues would be specks
    QFont font = this->font();
    // Numbers in places of this size (a cell, or less in a line that has
    // outgrown its places), three digits narrower.
    // In colour each number stands on a swatch of its colour, in black or
    // white as reads better there.
    std::vector<QColor> swatches;
    if (drawing_.InColour()) {
        for (const PaletteColour& colour : drawing_.Palette()) swatches.push_back(Shown(colour));
    }
    const auto drawNumber = [&](const QRectF& place, int number, const QColor& colour, int swatch) {
        if (!place.toAlignedRect().intersects(exposed)) return;
        const double room = std::min(place.width(), place.height()) / cell_;
        const int size = int(digits * room * (number >= 100 ? 0.75 : 1.0));
        font.setPixelSize(std::max(SmallestDigits - 1, size));
        painter.setFont(font);
        QColor text = colour;
        if (swatch > 0 && swatch <= int(swatches.size())) {
            const QColor& fill = swatches[std::size_t(swatch - 1)];
            painter.fillRect(place.adjusted(1, 1, -1, -1), fill);
            text = TextOn(fill);
        }
        painter.setPen(text);
        painter.drawText(place, Qt::AlignCenter, QString::number(number));
    };
    // A line's numbers end next to the grid; a line without blocks shows a
    // faint 0, as its clue list is written in a file.  A line with more
    // numbers than places shares its places out among them.
    // An overlong line shows its numbers in red, without swatches.
    const auto drawLine = [&](const LineClues& clues, const LineColours& colours, const QRect& firstCell,
                              bool row) {
        const int places = row ? rowSlots_ : colSlots_;
        const QPointF step = row ? QPointF(cell_, 0) : QPointF(0, cell_);
        if (clues.empty()) {
            drawNumber(QRectF(firstCell).translated(-step), 0, EmptyLineColour, 0);
            return;
        }
        const double pitch = std::min(1.0, double(places) / double(clues.size()));
        const QSizeF size = row ? QSizeF(cell_ * pitch, cell_) : QSizeF(cell_, cell_ * pitch);
        const bool overlong = clues.size() > std::size_t(MaxFileClues);
        const QColor& colour = overlong ? OverlongColour : InkColour;
        for (std::size_t k = 0; k < clues.size(); ++k) {
            const double place = double(clues.size() - k) * pitch;  // from the grid outwards
            drawNumber(QRectF(QPointF(firstCell.topLeft()) - place * step, size), clues[k], colour,
                       overlong || k >= colours.size() ? 0 : colours[k]);
        }
    };
    for (int r = 1; r <= drawing_.Rows(); ++r) {
        drawLine(rowClues_[std::size_t(r - 1)], rowColours_[std::size_t(r - 1)], CellRect(r, 1), true);
    }
    for (int c = 1; c <= drawing_.Cols(); ++c) {
        drawLine(colClues_[std::size_t(c - 1)], colColours_[std::size_t(c - 1)], CellRect(1, c), false);
    }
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
    std::vector<QColor> inks;
    for (const PaletteColour& colour : drawing_.Palette()) inks.push_back(Shown(colour));
    for (int r = r1; r <= r2 && !cellsExposed.isEmpty(); ++r) {
        for (int c = c1; c <= c2; ++c) {
            const int colour = drawing_.ColourAt(r, c);
            if (colour != 0) painter.fillRect(CellRect(r, c), inks[std::size_t(colour - 1)]);
        }
    }

    // Lines: thin between cells, darker every five, running on through the
    // clue bands as on a printed puzzle.  On cells too small for them the
    // thin lines would hide the picture.
    const bool thinLines = cell_ >= 6;
    for (int r = 0; r <= rows; ++r) {
        if (r % 5 != 0 && !thinLines) continue;
        const int y = grid.top() + r * cell_;
        painter.setPen(r % 5 == 0 ? FifthLineColour : ThinLineColour);
        painter.drawLine(left, y, grid.left() + cols * cell_, y);
    }
    for (int c = 0; c <= cols; ++c) {
        if (c % 5 != 0 && !thinLines) continue;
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
