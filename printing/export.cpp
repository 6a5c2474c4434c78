// The page as a file: PDF on an A4 sheet, PNG and SVG of the page's own
// size.  The page is made in memory and written in one step, so that a file
// that cannot be written leaves nothing behind.
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <string_view>

#include "input/puzzle_files.h"
#include "printing/page.h"

namespace plometa::printing {

namespace {

// In points: 15 mm × 72 / 25.4 ≈ 42.52, the same margin the PDF page layout is given in
// millimetres.
constexpr double Margin = SheetMargin;
// Round a page of its own size: a white border.
constexpr double Border = 18.0;

// Paints the sheet layout on A4, so the PDF keeps the orientation SheetLayout chose.
bool Pdf(const PuzzleClues& puzzle, const PageCells& cells, QBuffer& out) {
    const PageLayout layout = SheetLayout(puzzle);
    QPdfWriter writer(&out);
    writer.setCreator(QStringLiteral("Plometa"));
    writer.setTitle(QString::fromStdString(puzzle.info.title));
    // At 72 dots per inch one painter unit is one point, the unit PageLayout is computed in.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(SheetMarginMm, SheetMarginMm, SheetMarginMm, SheetMarginMm), QPageLayout::Millimeter));
    QPainter painter;
    // A painter that cannot start gives false, which ExportPage reports as a page not drawn.
    if (!painter.begin(&writer)) return false;
    // A landscape layout was computed in the turned sheet, so the painted area must be turned too.
    const double width = layout.landscape ? SheetHeight : SheetWidth;
    const double height = layout.landscape ? SheetWidth : SheetHeight;
    // The painter's origin is the corner inside the page layout's margins, so the area is the
    // sheet less a margin on each side.
    PaintPage(painter, QRectF(0, 0, width - 2 * Margin, height - 2 * Margin), puzzle, layout, cells);
    return painter.end();
}

bool Png(const PuzzleClues& puzzle, const PageCells& cells, int dpi, QBuffer& out) {
    const PageLayout layout = SheetLayout(puzzle);
    const OwnPage page = OwnPageOf(layout);
    // For example, at 150 dpi a 300 × 200 point page becomes 625 × 417 pixels, because 416.67 is
    // rounded up by ceil.
    const double scale = dpi / 72.0;
    QImage image(static_cast<int>(std::ceil(page.size.width() * scale)),
                 static_cast<int>(std::ceil(page.size.height() * scale)), QImage::Format_RGB32);
    // A very large page can fail to allocate, and that gives a null image.
    if (image.isNull()) return false;
    // Stores the resolution in the PNG: 150 dpi is 150 / 0.0254 ≈ 5906 dots per metre.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    // Format_RGB32 starts uninitialised, and the white also fills the border round the page.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The scale lets PaintPage keep working in points.
    painter.scale(scale, scale);
    PaintPage(painter, page.area, puzzle, layout, cells);
    painter.end();
    return image.save(&out, "PNG");
}

// Draws the page at its own size, with one SVG unit per point.
bool Svg(const PuzzleClues& puzzle, const PageCells& cells, QBuffer& out) {
    const PageLayout layout = SheetLayout(puzzle);
    const OwnPage page = OwnPageOf(layout);
    // Whole points, so that the picture's size and its view box agree.
    const QSize size(static_cast<int>(std::ceil(page.size.width())),
                     static_cast<int>(std::ceil(page.size.height())));
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    generator.setResolution(72);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromStdString(puzzle.info.title));
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    // Without this fill the SVG background, border included, would be transparent.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PaintPage(painter, page.area, puzzle, layout, cells);
    return painter.end();
}

}  // namespace

// The printable area is the sheet less both margins; LayOutPage may also lay it out turned.
PageLayout SheetLayout(const PuzzleClues& puzzle) {
    return LayOutPage(puzzle, SheetWidth - 2 * Margin, SheetHeight - 2 * Margin, true);
}

// For example, a layout 400 wide centred with left 55 in a 510-wide area gives a 436-wide page and
// an area starting at 18 − 55 = −37, so the used block starts at x = 18.
OwnPage OwnPageOf(const PageLayout& layout) {
    // The layout's left edge at the border: the area is as wide as the
    // page's with its centring margins either side.
    return {QSizeF(layout.width + 2 * Border, layout.height + 2 * Border),
            QRectF(Border - layout.left, Border, layout.width + 2 * layout.left, layout.height)};
}

// The suffix is checked before the dpi range. The dpi range is checked for every format, though
// only PNG uses it.
std::optional<QString> ExportPage(const PuzzleClues& puzzle, const PageCells& cells, const QString& path,
                                  int dpi) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QStringLiteral(
                   "Не удалось сохранить файл %1: страницу можно сохранить только в PDF, PNG или SVG.")
            .arg(path);
    if (dpi < MinDpi || dpi > MaxDpi)
        return QStringLiteral("Разрешение %1 точек на дюйм не годится: нужно от %2 до %3.")
            .arg(dpi)
            .arg(MinDpi)
            .arg(MaxDpi);

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // Any suffix other than pdf or png reaching here is svg, because of the check above.
    const bool made = suffix == QLatin1String("pdf")   ? Pdf(puzzle, cells, out)
                      : suffix == QLatin1String("png") ? Png(puzzle, cells, dpi, out)
                                                       : Svg(puzzle, cells, out);
    out.close();
    // An empty buffer also counts as failure, so no empty file is written for a page that reported
    // success.
    if (!made || bytes.isEmpty())
        return QStringLiteral("Не удалось сохранить файл %1: страница не нарисована.").arg(path);
    // The bytes go to SaveTextFile as raw data; any message it returns is passed on unchanged.
    if (auto failure =
            SaveTextFile(path.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        return QString::fromStdString(*failure);
    return std::nullopt;
}

}  // namespace plometa::printing
