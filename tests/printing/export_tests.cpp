// The pages `plometa --export` writes, read back: a PNG as it is, a PDF
// through pdftoppm and pdftotext, an SVG through rsvg-convert.  The solved
// page has the solution's cells painted exactly where the solution has them
// (in their colours), the blank page none, and both have the same size; a
// puzzle that does not read, has no solution or cannot be written leaves no
// file.  The program runs without a display.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "exact/puzzle.h"
#include "input/puzzle_files.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "printing/page.h"

using namespace plometa;
using namespace plometa::printing;

namespace {

// Puzzle files are found under this directory, joined with a relative path such as
// "puzzles/webpbn00006_cat.cwd".
const QString Data = QStringLiteral(PLOMETA_DATA_DIR);

// Result of one plometa run. The status stays -1 when the run times out or does not end normally,
// and the errors are its standard error as UTF-8.
struct Run {
    int status = -1;
    QString errors;
};

// plometa with the arguments, without a display: no DISPLAY, no platform.
Run Plometa(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables means no platform is forced and there is no display to connect to,
    // so the export path must work headless.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PLOMETA_PROGRAM), args);
    // Waits up to 120000 ms, two minutes; on timeout the default Run comes back with status -1 and
    // no errors.
    if (!process.waitForFinished(120000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// A tool counts as present only if it is found on PATH.
bool HasTool(const QString& tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

// The puzzle as plometa reads it, with the page's title.
PuzzleClues ReadPuzzle(const QString& path) {
    // An in-memory window system is installed around the reader and removed again before either
    // return.
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    std::optional<PuzzleClues> colour;
    // A colour puzzle comes back through the optional; otherwise the clues are taken from the
    // model.
    const bool read = ReadPuzzleFile(path.toStdString(), ReaderWording::StartUp, &colour);
    InstallWindowSystem(nullptr);
    // A puzzle that does not read yields empty clues, which the caller catches by checking rows >
    // 0.
    if (!read) return {};
    PuzzleClues clues = colour ? *colour : ModelClues();
    // The title falls back to the file's name, as the page prints it.
    if (clues.info.title.empty()) clues.info.title = QFileInfo(path).fileName().toStdString();
    return clues;
}

// A page rendered to pixels, with where its layout's area begins (pixels)
// and how many pixels a point is.
struct Rendered {
    // The page in pixels. Origin is where the layout's area starts in the image; scale is pixels
    // per point.
    QImage image;
    QPointF origin;
    double scale = 1;
};

// Each format is turned into pixels by its own route, and the scale and origin are set to match.
Rendered Render(const QString& page, const PuzzleClues& puzzle, const QString& work) {
    const PageLayout layout = SheetLayout(puzzle);
    const OwnPage own = OwnPageOf(layout);
    const QString suffix = QFileInfo(page).suffix();
    Rendered r;
    if (suffix == QLatin1String("png")) {
        r.image = QImage(page);
        // A point is 1/72 inch, so a PNG at 150 pixels per inch has 150/72 ≈ 2.08 pixels per
        // point.
        r.scale = 150.0 / 72;
        r.origin = own.area.topLeft() * r.scale;
    } else if (suffix == QLatin1String("pdf")) {
        const QString base = work + QStringLiteral("/rendered");
        // pdftoppm at 144 dpi gives 144/72 = 2 pixels per point. "-singlefile" writes base +
        // ".png" with no page number.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), page, base});
        r.image = QImage(base + QStringLiteral(".png"));
        QFile::remove(base + QStringLiteral(".png"));
        r.scale = 2;
        // In the PDF, the layout's area starts at the sheet margin on both axes, not at the own
        // page's area.
        r.origin = QPointF(SheetMargin, SheetMargin) * r.scale;
    } else {
        const QString png = work + QStringLiteral("/rendered.png");
        QProcess::execute(QStringLiteral("rsvg-convert"), {page, QStringLiteral("-o"), png});
        r.image = QImage(png);
        QFile::remove(png);
        // The scale comes from the rendered width over the page width rounded up: 300 pixels over
        // ceil(149.6) = 150 points gives 2.
        r.scale = r.image.width() / std::ceil(own.size.width());
        r.origin = own.area.topLeft() * r.scale;
    }
    return r;
}

// Sum of the channel differences between a pixel and a 0xRRGGBB colour. Pixel (250,250,250)
// against 0xffffff gives 5+5+5 = 15.
int Distance(QRgb a, std::uint32_t b) {
    return std::abs(qRed(a) - int((b >> 16) & 0xff)) + std::abs(qGreen(a) - int((b >> 8) & 0xff)) +
           std::abs(qBlue(a) - int(b & 0xff));
}

// Each cell's centre read as the nearest of the background (white) and the
// puzzle's colours (black for black and white); -1 where the pixel is near
// none of them.
std::vector<int> ReadCells(const Rendered& r, const PuzzleClues& puzzle) {
    const PageLayout layout = SheetLayout(puzzle);
    // Index 0 is always the white background. Palette colours follow in order from index 1, or
    // black is index 1 for a black and white puzzle.
    std::vector<std::uint32_t> colours{0xffffff};
    if (puzzle.IsColour())
        for (const auto& c : puzzle.palette) colours.push_back(c.rgb);
    else
        colours.push_back(0x000000);
    std::vector<int> cells;
    for (int row = 0; row < puzzle.rows; ++row)
        for (int col = 0; col < puzzle.cols; ++col) {
            // Layout values are points from the area's origin. With gridLeft 40, cell 10 and scale
            // 2, column 0's centre is at 45 points, 90 pixels past the origin.
            const QPointF centre = r.origin + QPointF(layout.gridLeft + (col + 0.5) * layout.cell,
                                                      layout.gridTop + (row + 0.5) * layout.cell) *
                                                  r.scale;
            const QRgb pixel = r.image.pixel(centre.toPoint());
            int best = -1;
            for (std::size_t k = 0; k < colours.size(); ++k)
                if (Distance(pixel, colours[k]) <= 24 &&
                    (best < 0 || Distance(pixel, colours[k]) < Distance(pixel, colours[std::size_t(best)])))
                    best = int(k);
            cells.push_back(best);
        }
    return cells;
}

// Reads cells row by row, with '#' as 1 and any other non-space character as 0, matching
// ReadCells' black and white indices. An unreadable file gives an empty vector.
std::vector<int> SolutionFile(const QString& path) {
    std::vector<int> cells;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return cells;
    for (const QByteArray& line : file.readAll().split('\n'))
        for (char c : line.trimmed()) cells.push_back(c == '#' ? 1 : 0);
    return cells;
}

QString PdfText(const QString& pdf) {
    QProcess process;
    // "-" makes pdftotext write the text to standard output, which is read once the process ends.
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void WriteFile(const QString& path, const char* text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are written as given; the file is closed when the QFile goes out of scope.
    file.write(text);
}

// 5 x 5: a row of three ones the columns cannot hold.
constexpr const char* NoSolution = "width 5\nheight 5\nrows\n1,1,1\n0\n0\n0\n0\ncolumns\n1\n1\n1\n0\n0\n";
// 5 x 5: two cells on a diagonal, either one.
constexpr const char* TwoSolutions =
    "title \"Диагональ\"\nwidth 5\nheight 5\nrows\n1\n1\n0\n0\n0\ncolumns\n1\n1\n0\n0\n0\n";

}  // namespace

// Each case runs plometa as a separate process and checks the files it writes, or does not write.
class ExportTests : public QObject {
    Q_OBJECT

private slots:
    void solvedCellsWhereTheSolutionHasThem_data() {
        QTest::addColumn<QString>("puzzle");
        QTest::addColumn<QString>("suffix");
        // The cat and the colour mushroom are exported in every format; the other puzzles are
        // exported as PNG only.
        for (const char* suffix : {"png", "pdf", "svg"}) {
            QTest::addRow("cat %s", suffix) << QStringLiteral("puzzles/webpbn00006_cat.cwd") << suffix;
            QTest::addRow("mushroom in colour %s", suffix) << QStringLiteral("colour/mushroom.non") << suffix;
        }
        QTest::addRow("dancer, taller than wide")
            << QStringLiteral("puzzles/webpbn00001_dancer.cwd") << "png";
        QTest::addRow("knot, 34 x 34") << QStringLiteral("puzzles/webpbn00016_knot.cwd") << "png";
        QTest::addRow("an XML file") << QStringLiteral("formats/webpbn_26167.xml") << "png";
    }
    void solvedCellsWhereTheSolutionHasThem() {
        QFETCH(QString, puzzle);
        QFETCH(QString, suffix);
        // A format whose converter is missing is skipped, not failed.
        if (suffix == QLatin1String("pdf") && !HasTool(QStringLiteral("pdftoppm")))
            QSKIP("pdftoppm (poppler-utils) is not installed");
        if (suffix == QLatin1String("svg") && !HasTool(QStringLiteral("rsvg-convert")))
            QSKIP("rsvg-convert (librsvg2-bin) is not installed");
        QTemporaryDir work;
        const QString path = Data + QLatin1Char('/') + puzzle;
        const QString blank = work.filePath(QStringLiteral("blank.") + suffix);
        const QString solved = work.filePath(QStringLiteral("solved.") + suffix);
        QCOMPARE(Plometa({QStringLiteral("--export"), blank, path}).status, 0);
        // The blank and solved pages come from separate runs of the same puzzle.
        QCOMPARE(Plometa({QStringLiteral("--export"), solved, QStringLiteral("--solution"), path}).status, 0);

        const PuzzleClues clues = ReadPuzzle(path);
        QVERIFY(clues.rows > 0);
        const Rendered blankPage = Render(blank, clues, work.path());
        const Rendered solvedPage = Render(solved, clues, work.path());
        QVERIFY(!blankPage.image.isNull() && !solvedPage.image.isNull());
        // Blank and solved pages must have the same pixel size, so one layout serves both when
        // cells are read.
        QCOMPARE(solvedPage.image.size(), blankPage.image.size());

        const std::vector<int> none = ReadCells(blankPage, clues);
        // On the blank page, every cell centre reads as background (0).
        QCOMPARE(std::count(none.begin(), none.end(), 0), std::ptrdiff_t(none.size()));
        const std::vector<int> cells = ReadCells(solvedPage, clues);
        // On the solved page, no cell may fall outside the tolerance of every colour.
        QCOMPARE(std::count(cells.begin(), cells.end(), -1), std::ptrdiff_t(0));
        // Black and white grids of the solver hold filled and crossed cells.
        exact::Grid grid(cells.begin(), cells.end());
        if (!clues.IsColour())
            for (auto& cell : grid) cell = cell == 1 ? exact::CellFilled : exact::CellCrossed;
        // Checking against the clues, not a stored answer, lets a puzzle with more than one
        // solution pass.
        QVERIFY(exact::SatisfiesClues(exact::PuzzleFromClues(clues), grid));
        const QString sol =
            QString(path).replace(QRegularExpression(QStringLiteral("\\.cwd$")), QStringLiteral(".sol"));
        // Only paths ending in ".cwd" change under the replace, so sol != path limits the
        // stored-solution check to those puzzles.
        if (sol != path && QFileInfo::exists(sol)) QVERIFY(cells == SolutionFile(sol));
    }

    // The colour clues sit on swatches of their colours.
    void colourCluesOnTheirColours() {
        QTemporaryDir work;
        const QString path = Data + QStringLiteral("/colour/mushroom.non");
        const QString page = work.filePath(QStringLiteral("blank.png"));
        QCOMPARE(Plometa({QStringLiteral("--export"), page, path}).status, 0);
        const PuzzleClues clues = ReadPuzzle(path);
        const PageLayout layout = SheetLayout(clues);
        const Rendered r = Render(page, clues, work.path());
        // The first row's clue "5" in red, right beside the grid.
        const QPointF rowClue =
            r.origin +
            QPointF(layout.gridLeft - 0.5 * layout.cell, layout.gridTop + 0.15 * layout.cell) * r.scale;
        QVERIFY(Distance(r.image.pixel(rowClue.toPoint()), 0xD01010) <= 24);
        // The third column's clues from the bottom: stem, red, spot, red.
        const double x = layout.gridLeft + 2.5 * layout.cell;
        // Expected colours from the grid upward: k = 0 is the clue nearest the grid.
        const std::uint32_t expected[] = {0xC08040, 0xD01010, 0xF0F0F0, 0xD01010};
        for (int k = 0; k < 4; ++k) {
            const QPointF at =
                r.origin +
                QPointF(x - 0.35 * layout.cell, layout.gridTop - (k + 0.5) * layout.cell) * r.scale;
            QVERIFY2(Distance(r.image.pixel(at.toPoint()), expected[k]) <= 24,
                     qPrintable(QString::number(k)));
        }
    }

    // The lines under the grid: the title (the file's name where the puzzle
    // has none), the attribution, and the note of several solutions on the
    // solution's page only.
    void linesUnderTheGrid() {
        if (!HasTool(QStringLiteral("pdftotext"))) QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir work;
        const QString two = work.filePath(QStringLiteral("two.non"));
        WriteFile(two, TwoSolutions);
        const QString blank = work.filePath(QStringLiteral("blank.pdf"));
        const QString solved = work.filePath(QStringLiteral("solved.pdf"));
        QCOMPARE(Plometa({QStringLiteral("--export"), blank, two}).status, 0);
        QCOMPARE(Plometa({QStringLiteral("--export"), solved, QStringLiteral("--solution"), two}).status, 0);
        QVERIFY(PdfText(blank).contains(QStringLiteral("Диагональ")));
        // The note of several solutions must appear only on the solution's page.
        QVERIFY(!PdfText(blank).contains(QStringLiteral("Решений несколько")));
        QVERIFY(PdfText(solved).contains(QStringLiteral("Решений несколько: показано одно.")));

        const QString swing = work.filePath(QStringLiteral("swing.pdf"));
        QCOMPARE(
            Plometa({QStringLiteral("--export"), swing, Data + QStringLiteral("/formats/webpbn_529.non")})
                .status,
            0);
        const QString text = PdfText(swing);
        // The attribution lines are read back from the PDF text of a puzzle that carries them.
        for (const char* line : {"Swing", "Jan Wolter", "© 2006 Jan Wolter", "webpbn.com #529", "CC-BY-3.0"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);

        const QString cat = work.filePath(QStringLiteral("cat.pdf"));
        QCOMPARE(
            Plometa({QStringLiteral("--export"), cat, Data + QStringLiteral("/puzzles/webpbn00006_cat.cwd")})
                .status,
            0);
        // The cat file has no title, so the file's name is printed in its place.
        QVERIFY(PdfText(cat).contains(QStringLiteral("webpbn00006_cat.cwd")));
    }

    void noFileWhenItFails_data() {
        // Status 1 marks a puzzle that does not read, has no solution or cannot be saved; status 2
        // marks wrong usage. OUT and WORK are replaced by the test itself.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString cat = Data + QStringLiteral("/puzzles/webpbn00006_cat.cwd");
        QTest::addRow("a puzzle that does not read")
            << QStringList{"--export", "OUT.png", "WORK/broken.non"} << 1 << "";
        QTest::addRow("no puzzle file there")
            << QStringList{"--export", "OUT.pdf", "WORK/none.cwd"} << 1 << "";
        QTest::addRow("no solution") << QStringList{"--export", "OUT.png", "--solution",
                                                    "WORK/nosolution.non"}
                                     << 1 << "нет решения";
        QTest::addRow("a folder that is not there")
            << QStringList{"--export", "WORK/none/page.png", cat} << 1 << "Не удалось сохранить файл";
        QTest::addRow("an unknown suffix") << QStringList{"--export", "WORK/page.txt", cat} << 2 << "usage:";
        QTest::addRow("no puzzle") << QStringList{"--export", "OUT.png"} << 2 << "usage:";
        QTest::addRow("two puzzles") << QStringList{"--export", "OUT.png", cat, cat} << 2 << "usage:";
        QTest::addRow("no page's file") << QStringList{cat, "--export"} << 2 << "usage:";
        QTest::addRow("dpi too small")
            << QStringList{"--export", "OUT.png", "--dpi", "5", cat} << 2 << "usage:";
        QTest::addRow("dpi not a number")
            << QStringList{"--export", "OUT.png", "--dpi=150x", cat} << 2 << "usage:";
        QTest::addRow("dpi of a PDF")
            << QStringList{"--export", "OUT.pdf", "--dpi", "300", cat} << 2 << "usage:";
        QTest::addRow("an unknown option")
            << QStringList{"--export", "OUT.png", "--colour", cat} << 2 << "usage:";
    }
    void noFileWhenItFails() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir work;
        // The input files are written before the directory is listed, so the listing holds only
        // them.
        WriteFile(work.filePath(QStringLiteral("broken.non")), "width 5\nheight x\nrows\n");
        WriteFile(work.filePath(QStringLiteral("nosolution.non")), NoSolution);
        const QStringList before = QDir(work.path()).entryList(QDir::Files);
        // "OUT.png" becomes "<work>/page.png", so any page written by mistake would land in the
        // watched directory.
        for (QString& arg : args)
            arg.replace(QStringLiteral("OUT"), work.filePath(QStringLiteral("page")))
                .replace(QStringLiteral("WORK"), work.path());
        const Run run = Plometa(args);
        QCOMPARE(run.status, status);
        // Every failure message starts with "plometa: ", whatever the status.
        QVERIFY2(run.errors.contains(QStringLiteral("plometa: ")), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // The listing must be unchanged: no page file is left, even partly written.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), before);
    }
};

// QTEST_GUILESS_MAIN provides the test with no GUI application; it only starts processes and reads
// images.
QTEST_GUILESS_MAIN(ExportTests)
#include "export_tests.moc"
