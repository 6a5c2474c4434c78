// The window's image without the window: the rasteriser against QPainter,
// and the redraw of only the changed part against the whole redraw.
#include <QPainter>
#include <QTest>
#include <optional>
#include <random>

#include "fixture.h"
#include "picture/drawing.h"
#include "picture/image_canvas.h"
#include "picture/raster.h"
#include "picture/redraw.h"
#include "platform/colours.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::picture;
using namespace plometa::picture::test;

namespace {

const QRgb White = qRgb(255, 255, 255);

// The first pixel where two images of one size differ, if any.
std::optional<QPoint> FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x]) return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The rectangle around every pixel where two images of one size differ.
QRect Differences(const QImage& a, const QImage& b) {
    QRect all;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x]) all |= QRect(x, y, 1, 1);
        }
    }
    return all;
}

QString Describe(const QPoint& p) { return QString("(%1, %2)").arg(p.x()).arg(p.y()); }

}  // namespace

class ImageTests : public QObject {
    Q_OBJECT

    PictureUi* ui = nullptr;

private slots:
    void init() {
        ResetModel();
        ui = new PictureUi;
        InstallWindowSystem(ui);
    }
    void cleanup() {
        InstallWindowSystem(nullptr);
        delete ui;
    }

    // Random lines and boxes, with every awkward kind among them, drawn by the
    // rasteriser and by QPainter as the window used to draw them (an aliased
    // cosmetic pen, fillRect of the normalized QRect): the same pixels, all
    // of them within the reach of the operation; with a clip, the same pixels
    // inside the clip and nothing outside.  The points lie on the image or
    // one pixel beyond, as the picture's do.
    void rasterMatchesQPainter() {
        std::mt19937 random(20240611);
        const auto within = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const int width = 233;
        const int height = 157;
        const QRgb colours[] = {platform::ToQColor(platform::Black).rgb(),
                                platform::ToQColor(platform::SysDesktop).rgb(), qRgb(200, 30, 90)};
        QImage blank(width, height, QImage::Format_RGB32);
        blank.fill(White);
        for (int i = 0; i < 1200; ++i) {
            const bool line = i % 2 == 0;
            QPoint a(within(-1, width), within(-1, height));
            QPoint b(within(-1, width), within(-1, height));
            const int k = within(0, height);
            switch (i / 2 % 8) {
                case 1:  // horizontal
                    b.setY(a.y());
                    break;
                case 2:  // vertical
                    b.setX(a.x());
                    break;
                case 3:  // falling diagonal
                    a = QPoint(within(-1, width - k), within(-1, height - k));
                    b = a + QPoint(k, k);
                    break;
                case 4:  // rising diagonal
                    a = QPoint(within(-1, width - k), within(k - 1, height));
                    b = a + QPoint(k, -k);
                    break;
                case 5:  // short
                    b = a + QPoint(within(-2, 2), within(-2, 2));
                    break;
                case 6:  // a point
                    b = a;
                    break;
                default:
                    break;
            }
            const QRgb colour = colours[i % 3];
            const QRect clip(within(-1, width), within(-1, height), within(1, width), within(1, height));

            QImage painted = blank.copy();
            {
                QPainter p(&painted);
                if (line) {
                    p.setPen(QPen(QColor(colour), 0));
                    p.drawLine(a, b);
                } else {
                    p.fillRect(QRect(a, b).normalized(), QColor(colour));
                }
            }
            const auto draw = line ? raster::DrawLine : raster::FillBox;
            QImage drawn = blank.copy();
            draw(drawn, drawn.rect(), a, b, colour);
            QImage clipped = blank.copy();
            draw(clipped, clip, a, b, colour);

            const QString what =
                QString("%1 from %2 to %3").arg(line ? "line" : "box", Describe(a), Describe(b));
            auto difference = FirstDifference(painted, drawn);
            QVERIFY2(!difference,
                     qPrintable(what + " differs at " + Describe(difference.value_or(QPoint()))));
            const QRect touched = Differences(blank, drawn);
            QVERIFY2(touched.isNull() || raster::Reach(a, b).contains(touched),
                     qPrintable(what + " leaves its reach"));
            QImage expected = blank.copy();
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (clip.contains(x, y)) expected.setPixel(x, y, drawn.pixel(x, y));
                }
            }
            difference = FirstDifference(expected, clipped);
            QVERIFY2(!difference, qPrintable(what + " clipped to " + Describe(clip.topLeft()) + "-" +
                                             Describe(clip.bottomRight()) + " differs at " +
                                             Describe(difference.value_or(QPoint()))));
        }
    }

    // Twips become device pixels as the window has always rounded them, on
    // screens of every density, halves included.
    void deviceCoordinates() {
        ImageCanvas canvas;
        for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            canvas.Fit(QSize(10, 10), ratio);
            for (float twips = -30; twips <= 40000; twips += 0.5f) {
                QCOMPARE(canvas.DeviceX(twips), platform::TwipsToPixelsX(static_cast<double>(twips) * ratio));
                QCOMPARE(canvas.DeviceY(twips), platform::TwipsToPixelsY(static_cast<double>(twips) * ratio));
            }
        }
    }

    // A few hundred random steps, mostly changes of a few cells or of a run
    // of a line, sometimes none, now and then a change of something else (an
    // option, the background, the size, a single cell drawn by itself): after
    // every redraw the image equals the whole redraw's on a second canvas,
    // pixel for pixel; what changed lies within what the canvas reports as
    // drawn; and a redraw with nothing changed draws nothing.
    void redrawOfChangesEqualsWholeRedraw_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("client");  // pixels
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<bool>("black");
        QTest::newRow("30 x 25, grid, crosses")
            << 30 << 25 << QSize(317, 263) << 1.0 << true << true << false;
        QTest::newRow("30 x 25, bare, black, ratio 2")
            << 30 << 25 << QSize(317, 263) << 2.0 << false << false << true;
        QTest::newRow("30 x 25, crosses without grid, ratio 1.5")
            << 30 << 25 << QSize(290, 301) << 1.5 << false << true << false;
        QTest::newRow("100 x 100, grid, black")
            << 100 << 100 << QSize(403, 391) << 1.0 << true << false << true;
        QTest::newRow("100 x 100, grid, crosses, ratio 2")
            << 100 << 100 << QSize(403, 391) << 2.0 << true << true << false;
        QTest::newRow("100 x 100, cells of one pixel")
            << 100 << 100 << QSize(120, 112) << 1.0 << true << true << false;
        QTest::newRow("100 x 100, cells of one pixel, bare")
            << 100 << 100 << QSize(120, 112) << 1.0 << false << true << true;
        QTest::newRow("100 x 100, cells under a pixel")
            << 100 << 100 << QSize(75, 80) << 1.0 << true << true << false;
    }
    void redrawOfChangesEqualsWholeRedraw() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QSize, client);
        QFETCH(double, ratio);
        QFETCH(bool, grid);
        QFETCH(bool, crosses);
        QFETCH(bool, black);
        std::mt19937 random(static_cast<unsigned>(columns * 1000 + client.width()));
        const auto within = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        SetPuzzle(Lines(static_cast<std::size_t>(rows), {1}), Lines(static_cast<std::size_t>(columns), {1}));
        for (int c = 1; c <= columns; ++c) {
            for (int r = 1; r <= rows; ++r) Model.Cells(c, r) = static_cast<i16>(within(0, 2));
        }
        ui->SetChecked(MenuItem::DrawGrid, grid);
        ui->SetChecked(MenuItem::DrawKresty, crosses);
        ui->SetChecked(MenuItem::BlackColor, black);
        ui->SetChecked(MenuItem::UsualColor, !black);
        std::uint32_t back = platform::SysButtonFace;

        ImageCanvas canvas;
        canvas.SetBackColour(back);
        canvas.Fit(client, ratio);
        PictureShadow shadow;
        ImageCanvas whole;
        for (int step = 0; step < 300; ++step) {
            const int kind = within(0, 99);
            bool changes = true;
            if (kind < 10) {
                changes = false;
            } else if (kind < 60) {
                for (int n = within(1, 3); n > 0; --n) {
                    Model.Cells(within(1, columns), within(1, rows)) = static_cast<i16>(within(0, 2));
                }
            } else if (kind < 90) {  // a run of a row or of a column, as a line solved
                const bool row = within(0, 1) == 1;
                const int line = within(1, row ? rows : columns);
                const int length = row ? columns : rows;
                const int first = within(1, length);
                const int last = within(first, length);
                for (int i = first; i <= last; ++i) {
                    (row ? Model.Cells(i, line) : Model.Cells(line, i)) = static_cast<i16>(within(0, 2));
                }
            } else if (kind < 93) {
                ui->SetChecked(MenuItem::DrawGrid, !ui->Checked(MenuItem::DrawGrid));
            } else if (kind < 95) {
                ui->SetChecked(MenuItem::DrawKresty, !ui->Checked(MenuItem::DrawKresty));
            } else if (kind < 96) {
                black = !black;
                ui->SetChecked(MenuItem::BlackColor, black);
                ui->SetChecked(MenuItem::UsualColor, !black);
            } else if (kind < 97) {  // a clear, with a new background or not
                if (within(0, 1) == 1)
                    back = back == platform::SysButtonFace ? platform::SysWindow : platform::SysButtonFace;
                canvas.SetBackColour(back);
                canvas.Clear();
            } else if (kind < 98) {  // a cell marked by hand and drawn by itself
                const int c = within(1, columns);
                const int r = within(1, rows);
                Model.Cells(c, r) = static_cast<i16>((Model.Cells(c, r) + 1) % 3);
                DrawCellOn(canvas, c, r);
            } else {  // a new size
                client += QSize(within(-5, 5), within(-5, 5));
            }
            canvas.Fit(client, ratio);
            canvas.TakeChanged();
            const QImage before = canvas.Image().copy();
            Model.CellWidth = Model.CellHeight = -7;
            shadow.Redraw(canvas);
            const QRect drawn = canvas.TakeChanged();
            const i16 cellWidth = Model.CellWidth;
            const i16 cellHeight = Model.CellHeight;

            whole.SetBackColour(back);
            whole.Fit(client, ratio);
            DrawPictureOn(whole);
            QCOMPARE(Model.CellWidth, cellWidth);
            QCOMPARE(Model.CellHeight, cellHeight);

            const QString where = QString("step %1 (kind %2)").arg(step).arg(kind);
            QCOMPARE(canvas.Image().size(), whole.Image().size());
            const auto difference = FirstDifference(canvas.Image(), whole.Image());
            QVERIFY2(!difference, qPrintable(where + ": differs from the whole redraw at " +
                                             Describe(difference.value_or(QPoint()))));
            if (before.size() == canvas.Image().size()) {
                const QRect changed = Differences(before, canvas.Image());
                QVERIFY2(changed.isNull() || drawn.contains(changed),
                         qPrintable(where + ": changed beyond the drawn part"));
            }
            if (!changes) QVERIFY2(drawn.isNull(), qPrintable(where + ": drew with nothing changed"));
        }
    }
};

QTEST_MAIN(ImageTests)
#include "image_tests.moc"
