// The page's painting: the same strokes on the printer, the preview, PDF,
// PNG and SVG.  Coordinates are the painter's (points on every device the
// program makes); fonts are sized in them whatever the device's resolution.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "printing/page.h"

namespace plometa::printing {

namespace {

// Unpacks a 0xRRGGBB value: bits 16–23 are red, 8–15 green and 0–7 blue, and any higher bits are
// dropped. For example, 0x336699 gives (0x33, 0x66, 0x99).
QColor Rgb(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>(rgb & 0xff));
}

// Perceived lightness (ITU-R BT.601 weights), as the drawing window reads
// its swatches: dark text on light colours, white on dark.
int Lightness(std::uint32_t rgb) {
    // The weights add up to 1000, so the result runs from 0 to 255. Pure red 0xff0000 gives
    // 299*255/1000 = 76, which takes white text. White gives 255, which is light enough for the
    // swatch outline.
    return (299 * int((rgb >> 16) & 0xff) + 587 * int((rgb >> 8) & 0xff) + 114 * int(rgb & 0xff)) / 1000;
}

// A font of size points in the painter's coordinates: the device turns
// point sizes into its own dots, and the painter's transform (points to
// dots) would count them twice.
QFont PageFont(const QPainter& painter, double size, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // With no device the font is sized as if at 72 dpi, so the requested size passes through
    // unchanged.
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
    // On a 300 dpi printer, size 10 becomes 10*72/300 = 2.4 points. The floor of 0.5 keeps the
    // size positive for tiny requests, and max(dpi, 1) rules out a division by zero.
    font.setPointSizeF(std::max(0.5, size * 72.0 / std::max(dpi, 1)));
    font.setBold(bold);
    return font;
}

QColor CellColour(const PuzzleClues& puzzle, int value) {
    // Black-and-white puzzles fill every cell black.
    if (!puzzle.IsColour()) return Qt::black;
    // Values are 1-based into the palette. A value of 0 or less wraps to a huge index here and
    // falls to black like any value past the palette's end.
    const std::size_t k = static_cast<std::size_t>(value - 1);
    return k < puzzle.palette.size() ? Rgb(puzzle.palette[k].rgb) : QColor(Qt::black);
}

void PaintCells(QPainter& painter, double left, double top, const PuzzleClues& puzzle, double cell,
                const PageCells& cells) {
    // The cells are read row by row at r*cols + c. A count that does not match rows*cols paints no
    // cells at all.
    if (cells.cells.size() != static_cast<std::size_t>(puzzle.rows) * static_cast<std::size_t>(puzzle.cols))
        return;
    // The cross's stroke is 6% of a cell, but never thinner than 0.3.
    const QPen cross(QColor(0x40, 0x40, 0x40), std::max(0.3, cell * 0.06));
    for (int r = 0; r < puzzle.rows; ++r)
        for (int c = 0; c < puzzle.cols; ++c) {
            const int value =
                cells.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(puzzle.cols) +
                            static_cast<std::size_t>(c)];
            const QRectF box(left + c * cell, top + r * cell, cell, cell);
            // Values of 1 and up are filled cells. A value of 0 gets a cross only when
            // cells.crosses asks for it, and any other value draws nothing.
            if (value >= 1) {
                painter.fillRect(box, CellColour(puzzle, value));
            } else if (value == 0 && cells.crosses) {
                // Insetting 35% on each side leaves the middle 30% of the cell, so a cell of 10
                // gets a 3-by-3 cross.
                const QRectF mark = box.adjusted(cell * 0.35, cell * 0.35, -cell * 0.35, -cell * 0.35);
                painter.setPen(cross);
                painter.drawLine(mark.topLeft(), mark.bottomRight());
                painter.drawLine(mark.topRight(), mark.bottomLeft());
            }
        }
}

void PaintGrid(QPainter& painter, double left, double top, const PuzzleClues& puzzle,
               const PageLayout& layout) {
    const double cell = layout.cell;
    const double right = left + puzzle.cols * cell;
    const double bottom = top + puzzle.rows * cell;
    // At cell 10 the thin lines are 0.4 wide and the thick ones 1.0. The clamps keep both readable
    // on tiny or huge cells.
    const QPen thin(QColor(0x70, 0x70, 0x70), std::clamp(cell * 0.04, 0.25, 0.6));
    const QPen thick(Qt::black, std::clamp(cell * 0.1, 0.8, 1.6));
    // The thin lines first, so that the thick ones lie over them; the
    // lines across the clue bands guide the eye from a clue to its line.
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(pass == 0 ? thin : thick);
        for (int c = 0; c <= puzzle.cols; ++c) {
            const bool fifth = c % 5 == 0 || c == puzzle.cols;
            // Each line is drawn in exactly one of the two passes.
            if (fifth != (pass == 1)) continue;
            const double x = left + c * cell;
            // Vertical lines start clueHeight above the grid so they run through the column-clue
            // band; the horizontal ones likewise reach clueWidth to the left.
            painter.drawLine(QPointF(x, top - layout.clueHeight), QPointF(x, bottom));
        }
        for (int r = 0; r <= puzzle.rows; ++r) {
            const bool fifth = r % 5 == 0 || r == puzzle.rows;
            if (fifth != (pass == 1)) continue;
            const double y = top + r * cell;
            painter.drawLine(QPointF(left - layout.clueWidth, y), QPointF(right, y));
        }
    }
}

// One clue in its box: black on white, or on a swatch of its colour.
void PaintClue(QPainter& painter, const QRectF& box, int number, int colour, const PuzzleClues& puzzle) {
    QColor text = Qt::black;
    // The clue's colour is 1-based. Colour 0 or one past the palette leaves plain black text with
    // no swatch.
    if (puzzle.IsColour() && colour >= 1 && static_cast<std::size_t>(colour) <= puzzle.palette.size()) {
        const std::uint32_t rgb = puzzle.palette[static_cast<std::size_t>(colour - 1)].rgb;
        // The swatch is inset by 8% of the box width, so neighbouring swatches stay apart.
        const double inset = box.width() * 0.08;
        const QRectF swatch = box.adjusted(inset, inset, -inset, -inset);
        painter.fillRect(swatch, Rgb(rgb));
        // A swatch as light as the paper keeps an outline to be seen by.
        if (Lightness(rgb) >= 230) {
            painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0.3));
            painter.drawRect(swatch);
        }
        // The text colour switches at lightness 128, halfway up the 0–255 scale.
        text = Lightness(rgb) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
    }
    painter.setPen(text);
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
}

void PaintClues(QPainter& painter, double left, double top, const PuzzleClues& puzzle,
                const PageLayout& layout) {
    const double cell = layout.cell;
    QFont font = PageFont(painter, layout.fontSize);
    // The layout's font is an estimate: a font wider than it shrinks.
    int widest = 1;
    for (const auto* lists : {&puzzle.rowClues, &puzzle.colClues})
        for (const auto& list : *lists)
            for (int n : list) widest = std::max(widest, n);
    const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(QString::number(widest));
    // The font is scaled so the widest number spans 90% of a cell. At cell 10, a width of 11
    // scales the font by 9/11.
    if (advance > cell * 0.9) font = PageFont(painter, layout.fontSize * cell * 0.9 / advance);
    painter.setFont(font);

    // A missing colour entry reads as 0, which paints the clue plainly.
    const auto colourOf = [](const std::vector<std::vector<int>>& colours, std::size_t line, std::size_t k) {
        return line < colours.size() && k < colours[line].size() ? colours[line][k] : 0;
    };
    // Only rows present both in the clue list and in the puzzle are painted.
    for (std::size_t r = 0; r < puzzle.rowClues.size() && r < static_cast<std::size_t>(puzzle.rows); ++r) {
        const auto& list = puzzle.rowClues[r];
        const double y = top + static_cast<double>(r) * cell;
        // An empty clue list shows a single "0" in the cell next to the grid.
        if (list.empty()) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(left - cell, y, cell, cell), Qt::AlignCenter, QStringLiteral("0"));
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            // Clues are right-aligned against the grid. With 3 clues they sit at left − 3, −2 and
            // −1 cells, the last one touching the grid.
            const double x = left - static_cast<double>(list.size() - k) * cell;
            PaintClue(painter, QRectF(x, y, cell, cell), list[k], colourOf(puzzle.rowColours, r, k), puzzle);
        }
    }
    for (std::size_t c = 0; c < puzzle.colClues.size() && c < static_cast<std::size_t>(puzzle.cols); ++c) {
        const auto& list = puzzle.colClues[c];
        const double x = left + static_cast<double>(c) * cell;
        if (list.empty()) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x, top - cell, cell, cell), Qt::AlignCenter, QStringLiteral("0"));
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            // Column clues do the same upwards, with the last clue just above the grid.
            const double y = top - static_cast<double>(list.size() - k) * cell;
            PaintClue(painter, QRectF(x, y, cell, cell), list[k], colourOf(puzzle.colColours, c, k), puzzle);
        }
    }
}

void PaintText(QPainter& painter, const QRectF& area, const PuzzleClues& puzzle, const PageLayout& layout,
               const PageCells& cells) {
    const PuzzleInfo& info = puzzle.info;
    struct Line {
        QString text;
        bool bold;
    };
    // The title always comes first and in bold, even when it is empty. The other lines appear only
    // when they have text.
    std::vector<Line> lines{{QString::fromStdString(info.title), true}};
    if (!info.author.empty())
        lines.push_back({QStringLiteral("Автор: ") + QString::fromStdString(info.author), false});
    if (!info.copyright.empty()) lines.push_back({QString::fromStdString(info.copyright), false});
    if (!info.catalogue.empty())
        lines.push_back({QStringLiteral("Источник: ") + QString::fromStdString(info.catalogue), false});
    if (!info.license.empty())
        lines.push_back({QStringLiteral("Лицензия: ") + QString::fromStdString(info.license), false});
    if (!cells.note.empty()) lines.push_back({QString::fromStdString(cells.note), false});

    painter.setPen(Qt::black);
    // The text starts textTop below the area's top, and each line then steps down by lineHeight.
    double y = area.top() + layout.textTop;
    for (const Line& line : lines) {
        const QFont font = PageFont(painter, layout.textSize, line.bold);
        painter.setFont(font);
        const QString shown =
            QFontMetricsF(font, painter.device()).elidedText(line.text, Qt::ElideRight, layout.width);
        painter.drawText(QRectF(area.left() + layout.left, y, layout.width, layout.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
        y += layout.lineHeight;
    }
}

}  // namespace

void PaintPage(QPainter& painter, const QRectF& area, const PuzzleClues& puzzle, const PageLayout& layout,
               const PageCells& cells) {
    // Pen, font and render hints are changed freely below; restore() hands the caller's painter
    // back as it was.
    painter.save();
    // Fills and grid lines are drawn without antialiasing, while text keeps its own.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double left = area.left() + layout.gridLeft;
    const double top = area.top() + layout.gridTop;
    // Cells are painted first, so the grid lines lie over the fills.
    PaintCells(painter, left, top, puzzle, layout.cell, cells);
    PaintGrid(painter, left, top, puzzle, layout);
    // Clues are painted after the grid, so their swatches cover the guide lines in the clue bands.
    PaintClues(painter, left, top, puzzle, layout);
    PaintText(painter, area, puzzle, layout, cells);
    painter.restore();
}

}  // namespace plometa::printing
