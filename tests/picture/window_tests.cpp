// The picture window as a window: its properties, showing, hiding and
// closing with the sizes it keeps, its keys, the clear command, the hint's
// place, and the picture on the screen.
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "fixture.h"
#include "platform/colours.h"
#include "platform/twips.h"

using namespace plometa;
using namespace plometa::picture;
using namespace plometa::picture::test;

namespace {

QLabel* Hint() { return Form2()->findChild<QLabel*>("Label1"); }

QSize OuterSize() { return Form2()->frameGeometry().size(); }

QPoint ToPixels(double x, double y) { return platform::TwipsToPixels(x, y); }

// The paint events a widget gets.
class PaintLog : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        return false;
    }

    QRegion painted;
    int paints = 0;
};

// A repaint of the window's top left corner asked for by the test itself:
// painted alone, it shows that nothing else was waiting to be repainted.
const QRect Marker(0, 0, 2, 2);

// Asks for the marker's repaint and waits for the paint; true when nothing
// beyond the marker was painted.
bool MarkerPaintedAlone(QWidget* window, PaintLog& log) {
    log.painted = QRegion();
    log.paints = 0;
    window->update(Marker);
    if (!QTest::qWaitFor([&] { return log.paints > 0; }, 10000)) return false;
    return Marker.adjusted(-1, -1, 1, 1).contains(log.painted.boundingRect());
}

// Waits until the window has no repaint pending (those of showing and
// resizing it, and the redraws they bring about).
bool Settled(QWidget* window, PaintLog& log) {
    for (int round = 0; round < 100; ++round) {
        if (MarkerPaintedAlone(window, log)) return true;
    }
    return false;
}

}  // namespace

class WindowTests : public QObject {
    Q_OBJECT

    PictureUi* ui = nullptr;

    void Show() {
        ShowWindowOfPicture_Click();
        QVERIFY(QTest::qWaitForWindowExposed(Form2()));
    }

private slots:
    void init() { ui = StartPictureTest(); }
    void cleanup() { EndPictureTest(ui); }

    void properties() {
        QWidget* w = Form2();
        QCOMPARE(w->objectName(), QString("Form2"));
        QCOMPARE(w->windowTitle(), QString("Картинка"));
        QVERIFY(w->windowFlags().testFlag(Qt::Tool));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(BackColour(), platform::SysButtonFace);

        QLabel* hint = Hint();
        QVERIFY(hint);
        QVERIFY(hint->isHidden());
        QCOMPARE(hint->text(), QString("      ?      "));
        QCOMPARE(hint->geometry(), platform::TwipsRectToPixels(1560, 3720, 630, 195));
        QCOMPARE(hint->palette().color(QPalette::Window), platform::ToQColor(platform::SysWindow));
        QCOMPARE(hint->palette().color(QPalette::WindowText), platform::ToQColor(platform::SysWindowText));
        QVERIFY(hint->autoFillBackground());
    }

    void firstShowUsesInitialPlaceAndSize() {
        SetSmallPuzzle();
        Show();
        QVERIFY(Form2()->isVisible());
        QVERIFY(ui->Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(ui->draws >= 1);
        QCOMPARE(OuterSize(), platform::TwipsSizeToPixels(3390, 2610));
        QCOMPARE(Form2()->frameGeometry().topLeft(), ToPixels(6150, 300));
        QVERIFY(Model.CellWidth > 0);
    }

    void hideAndShowKeepSize() {
        Show();
        Form2()->resize(300, 200);
        const QSize outer = OuterSize();
        ShowLabel_Click();
        Hint()->move(50, 60);
        ShowWindowOfPicture_Click();
        QVERIFY(!Form2()->isVisible());
        QVERIFY(!ui->Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(!ui->Checked(MenuItem::ShowLabel));
        QVERIFY(Hint()->isHidden());
        QCOMPARE(Hint()->pos(), ToPixels(10, 10));

        ui->draws = 0;
        Show();
        QCOMPARE(OuterSize(), outer);
        QVERIFY(ui->draws >= 1);
    }

    // Closed with the close box and shown again: a new window with the size
    // of the moment of closing, default background, fresh hint.
    void closeAndShow() {
        Show();
        WhiteBack_Click();
        QCOMPARE(BackColour(), platform::SysWindow);
        ShowLabel_Click();
        Hint()->setText("x");
        Form2()->resize(250, 180);
        const QSize outer = OuterSize();
        QPointer<QWidget> old = Form2();
        QVERIFY(old->close());
        QVERIFY(!ui->Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(ui->Checked(MenuItem::ShowLabel));
        QVERIFY(ui->Checked(MenuItem::WhiteBack));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());

        ui->draws = 0;
        DrawPicture();  // closed: nothing to draw on
        Show();
        QCOMPARE(OuterSize(), outer);
        QCOMPARE(BackColour(), platform::SysButtonFace);
        QVERIFY(Hint()->isHidden());
        QCOMPARE(Hint()->text(), QString("      ?      "));
        QCOMPARE(Hint()->pos(), ToPixels(1560, 3720));
    }

    // Minimised through the window manager (the window has no minimise
    // box, but a window manager offers it all the same): the show command
    // brings it back, not minimised and with the check mark kept, both on a
    // window still shown and on one hidden while minimised.
    void minimisedComesBack() {
        SetSmallPuzzle();
        Show();
        QWidget* w = Form2();
        const QSize outer = OuterSize();
        const auto minimise = [w] {
            w->setWindowState(w->windowState() | Qt::WindowMinimized);
            QVERIFY(w->isMinimized());
        };
        minimise();
        ui->draws = 0;
        ShowWindowOfPicture_Click();
        QVERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
        QVERIFY(ui->Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(ui->draws >= 1);
        QCOMPARE(Form2(), w);

        minimise();
        Form_KeyDown(KeyF4);  // hidden as it is, minimised
        QVERIFY(!w->isVisible());
        QVERIFY(!ui->Checked(MenuItem::ShowWindowOfPicture));
        ShowWindowOfPicture_Click();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        QVERIFY(ui->Checked(MenuItem::ShowWindowOfPicture));
        QCOMPARE(OuterSize(), outer);

        // Not minimised: the command hides the window as always.
        ShowWindowOfPicture_Click();
        QVERIFY(!w->isVisible());
        QVERIFY(!ui->Checked(MenuItem::ShowWindowOfPicture));
    }

    void backgroundCommands() {
        UsuallBack_Click();  // already checked: nothing, not even the colour
        QCOMPARE(BackColour(), platform::SysButtonFace);
        QCOMPARE(ui->draws, 0);
        WhiteBack_Click();  // the window is hidden: the colour is set all the same
        QCOMPARE(BackColour(), platform::SysWindow);
        QVERIFY(ui->Checked(MenuItem::WhiteBack));
        QVERIFY(!ui->Checked(MenuItem::UsuallBack));
        WhiteBack_Click();
        QCOMPARE(ui->draws, 1);
        UsuallBack_Click();
        QCOMPARE(BackColour(), platform::SysScrollBar);
        QVERIFY(ui->Checked(MenuItem::UsuallBack));
        QVERIFY(!ui->Checked(MenuItem::WhiteBack));
        QCOMPARE(ui->draws, 2);
    }

    void openFileWindowHidesAndBringsBack() {
        Show();
        Form2()->resize(260, 190);
        const QSize outer = OuterSize();
        HideForOpenFile();
        QVERIFY(!Form2()->isVisible());
        QVERIFY(ui->Checked(MenuItem::ShowWindowOfPicture));
        ShowAfterOpenFile();
        QVERIFY(Form2()->isVisible());
        QCOMPARE(OuterSize(), outer);
    }

    void functionKeys() {
        Show();
        QWidget* w = Form2();
        ui->draws = 0;
        QTest::keyClick(w, Qt::Key_F5);
        QVERIFY(!ui->Checked(MenuItem::DrawKresty));
        QTest::keyClick(w, Qt::Key_F6);
        QVERIFY(!ui->Checked(MenuItem::DrawGrid));
        QCOMPARE(ui->draws, 2);
        QTest::keyClick(w, Qt::Key_F7);  // the usual colour is checked already
        QCOMPARE(ui->draws, 2);
        QTest::keyClick(w, Qt::Key_F8);
        QVERIFY(ui->Checked(MenuItem::BlackColor));
        QVERIFY(!ui->Checked(MenuItem::UsualColor));
        QTest::keyClick(w, Qt::Key_F8);
        QCOMPARE(ui->draws, 3);
        QTest::keyClick(w, Qt::Key_F7);
        QVERIFY(ui->Checked(MenuItem::UsualColor));
        QVERIFY(!ui->Checked(MenuItem::BlackColor));
        QCOMPARE(ui->draws, 4);

        // F11 and F12 only while a run is active.
        ui->SetCaption(Label::Label21, "1 из 5");
        QTest::keyClick(w, Qt::Key_F11);
        QTest::keyClick(w, Qt::Key_F12);
        QCOMPARE(Model.SkipRequested, False);
        QCOMPARE(Model.StopRequested, False);
        QCOMPARE(ui->Caption(Label::Label21), std::string("1 из 5"));
        ui->SetEnabled(MenuItem::BreakWork, true);
        QTest::keyClick(w, Qt::Key_F11);
        QCOMPARE(Model.SkipRequested, True);
        QCOMPARE(Model.StopRequested, False);
        QTest::keyClick(w, Qt::Key_F12);
        QCOMPARE(Model.StopRequested, True);
        QCOMPARE(ui->Caption(Label::Label21), std::string("?"));
        QCOMPARE(ui->Caption(Label::Label22), std::string("?"));

        // F9: the main window's command, when it has given one.
        QTest::keyClick(w, Qt::Key_F9);
        int searches = 0;
        SetSearchCommand([&searches] { ++searches; });
        QTest::keyClick(w, Qt::Key_F9);
        SetSearchCommand(nullptr);
        QCOMPARE(searches, 1);

        QTest::keyClick(w, Qt::Key_F4);
        QVERIFY(!w->isVisible());
        QVERIFY(!ui->Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(ui->messages.empty());
    }

    void enterDuringRun() {
        SetSmallPuzzle();
        Model.IdlePasses = 3;
        ui->SetEnabled(MenuItem::LoadFileCWD, false);
        Form_KeyDown(KeyEnter);
        QCOMPARE(ui->messages.size(), std::size_t{1});
        QCOMPARE(ui->messages[0].icon, MessageIcon::Information);
        QCOMPARE(ui->messages[0].title, std::string("Inf"));
        QCOMPARE(ui->messages[0].text,
                 std::string("Если хотите прервать работу программы воспользуйтесь соответствующим пунктом "
                             "меню: Парамерты решения - Прервать работу), либо нажмите F12."));
        QCOMPARE(Model.IdlePasses, 3);
        QCOMPARE(Model.Cells(1, 5), Unknown);
    }

    void enterWhileIdleStartsARun() {
        SetSmallPuzzle();
        Show();
        ShowLabel_Click();
        QTest::keyClick(Form2(), Qt::Key_Return);
        QVERIFY(ui->messages.empty() || ui->messages[0].title != "Inf");
        QVERIFY(Hint()->isHidden());
        QVERIFY(!ui->Checked(MenuItem::ShowLabel));
        for (int c = 1; c <= 5; ++c) QCOMPARE(Model.Cells(c, 5), Filled);  // the full row
    }

    // The user closes the window during a run started by its own Enter key:
    // the window goes once the key's handler has returned.
    void closeDuringRunStartedByEnter() {
        struct ClosingUi : PictureUi {
            void ProcessEvents() override {
                if (!closed) {
                    closed = true;
                    Form2()->close();
                }
            }
            bool closed = false;
        } closing;
        InstallWindowSystem(&closing);
        SetSmallPuzzle();
        Show();
        QPointer<QWidget> window = Form2();
        QTest::keyClick(window, Qt::Key_Return);
        InstallWindowSystem(ui);
        QVERIFY(closing.closed);
        QVERIFY(!closing.Checked(MenuItem::ShowWindowOfPicture));
        QVERIFY(!window.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(Form2() != nullptr);
    }

    void clearPicture() {
        SetSmallPuzzle();
        for (int c = 1; c <= 5; ++c) Model.Cells(c, 2) = c % 2 ? Filled : Crossed;
        Model.PassCount = 7;
        Model.StopRequested = False;
        for (const auto& d : LabelDesigns) ui->SetCaption(d.label, "x");
        ui->SetChecked(MenuItem::DrawGrid, false);
        ui->SetChecked(MenuItem::DrawKresty, false);
        ui->SetChecked(MenuItem::BlackColor, true);
        ui->SetChecked(MenuItem::UsualColor, false);
        ShowLabel_Click();
        Show();
        ui->draws = 0;

        ClearPicture_Click();
        QVERIFY(!ui->Checked(MenuItem::ShowLabel));
        QVERIFY(Hint()->isHidden());
        QVERIFY(ui->Checked(MenuItem::DrawGrid));
        QVERIFY(ui->Checked(MenuItem::DrawKresty));
        QVERIFY(ui->Checked(MenuItem::BlackColor));
        QCOMPARE(Model.StopRequested, True);
        QCOMPARE(Model.PassCount, 0);
        for (const auto& d : LabelDesigns) {
            const std::string expected = d.label == Label::Label2                                 ? "x"
                                         : d.label == Label::Label10 || d.label == Label::Label20 ? "Нет"
                                                                                                  : "?";
            QCOMPARE(ui->Caption(d.label), expected);
        }
        for (int c = 1; c <= 5; ++c) QCOMPARE(Model.Cells(c, 2), Unknown);
        QCOMPARE(ui->draws, 1);
    }

    // A real click on the window marks the cell under it.
    void mouseClickMarks() {
        SetSmallPuzzle();
        Model.StopRequested = True;
        Show();
        const QPoint centre = ToPixels(Model.CellWidth * 1.5, Model.CellHeight * 2.5);
        QTest::mouseClick(Form2(), Qt::LeftButton, {}, centre);
        QCOMPARE(Model.Cells(2, 3), Filled);
        QTest::mouseClick(Form2(), Qt::MiddleButton, {}, centre);
        QCOMPARE(Model.Cells(2, 3), Crossed);
        QTest::mouseClick(Form2(), Qt::RightButton, {}, centre);
        QCOMPARE(Model.Cells(2, 3), Crossed);
    }

    void hintPinning() {
        SetPuzzle(Lines(15, {1}), Lines(30, {2}));
        Show();
        ShowLabel_Click();
        QVERIFY(Hint()->isVisible());
        QVERIFY(ui->Checked(MenuItem::ShowLabel));
        QCOMPARE(Hint()->pos(), ToPixels(10, 10));
        Form_MouseMove(1, 1);
        QCOMPARE(Hint()->text(), QString("1) 1\n 1)  2"));
        QCOMPARE(Hint()->pos(), ToPixels(10, 10));

        Form_MouseDown(ButtonRight, 0, 0);  // unpinned: it follows the pointer
        Form_MouseMove(300, 200);
        QCOMPARE(Hint()->pos(), ToPixels(400, 230));
        Form_MouseDown(ButtonRight, 0, 0);  // pinned where it is
        Form_MouseMove(600, 400);
        QCOMPARE(Hint()->pos(), ToPixels(400, 230));

        // Switched off and on: back in the corner, pinned again.
        Form_MouseDown(ButtonRight, 0, 0);
        ShowLabel_Click();
        QVERIFY(Hint()->isHidden());
        QVERIFY(!ui->Checked(MenuItem::ShowLabel));
        ShowLabel_Click();
        Form_MouseMove(600, 400);
        QCOMPARE(Hint()->pos(), ToPixels(10, 10));
    }

    // Near the bottom the hint goes above the pointer, near the right edge to
    // its left; elsewhere below and to the right.
    void hintPlacement() {
        SetPuzzle(Lines(15, {1}), Lines(30, {2}));
        Show();
        const double outerW = platform::PixelsToTwipsX(OuterSize().width());
        const double outerH = platform::PixelsToTwipsY(OuterSize().height());

        Form_MouseMove(100, 100);
        QVERIFY(Hint()->geometry().top() > ToPixels(100, 100).y());
        QVERIFY(Hint()->geometry().left() > ToPixels(100, 100).x());

        const double x = outerW - 300;
        const double y = outerH - 930 - 15;  // 915 twips left below the pointer after the 30
        Form_MouseMove(static_cast<float>(x), static_cast<float>(y));
        QCOMPARE(Hint()->pos().y(), ToPixels(0, y + 30).y());
        QVERIFY(Hint()->geometry().right() < ToPixels(x, y).x());

        Form_MouseMove(static_cast<float>(x), static_cast<float>(y + 30));
        QVERIFY(Hint()->geometry().bottom() < ToPixels(x, y + 30).y());
    }

    // One-pixel grid lines are one device pixel wide.
    void crispLines() {
        SetSmallPuzzle();
        Show();
        Form2()->resize(200, 200);
        DrawPicture();
        const QImage image = Form2()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        QCOMPARE(image.size(), (QSizeF(200, 200) * ratio).toSize());
        const int second = platform::TwipsToPixelsX(Model.CellWidth * ratio);
        const int y = platform::TwipsToPixelsY(Model.CellHeight * ratio / 2);
        const QRgb black = qRgb(0, 0, 0);
        QCOMPARE(image.pixel(0, y), black);
        QVERIFY(image.pixel(1, y) != black);
        QCOMPARE(image.pixel(second, y), black);
        QVERIFY(image.pixel(second - 1, y) != black);
        QVERIFY(image.pixel(second + 1, y) != black);
    }

    // A redraw shows again only what it changed: the part of the window
    // around the changed cell, and nothing at all when nothing changed.
    void repaintsOnlyChanges() {
        SetPuzzle(Lines(20, {1}), Lines(20, {1}));
        Show();
        Form2()->resize(300, 300);
        DrawPicture();
        PaintLog log;
        Form2()->installEventFilter(&log);
        QVERIFY(Settled(Form2(), log));

        DrawPicture();  // nothing changed: nothing is repainted
        QVERIFY(MarkerPaintedAlone(Form2(), log));

        Model.Cells(5, 7) = Filled;
        DrawPicture();
        log.painted = QRegion();
        log.paints = 0;
        QTRY_VERIFY(log.paints > 0);
        const int cellWidth = platform::TwipsToPixelsX(Model.CellWidth);
        const int cellHeight = platform::TwipsToPixelsY(Model.CellHeight);
        const QRect painted = log.painted.boundingRect();
        QVERIFY(painted.contains(ToPixels(Model.CellWidth * 4.5, Model.CellHeight * 6.5)));
        QVERIFY2(painted.width() <= cellWidth + 4 && painted.height() <= cellHeight + 4,
                 qPrintable(QString("%1 x %2").arg(painted.width()).arg(painted.height())));
        Form2()->removeEventFilter(&log);
    }

    // The window shows its image without being drawn again.
    void persistentImage() {
        SetSmallPuzzle();
        Model.Cells(2, 2) = Filled;
        Show();
        Form2()->resize(200, 200);
        DrawPicture();
        const int draws = ui->draws;
        const QImage image = Form2()->grab().toImage();
        const double ratio = image.devicePixelRatio();
        const QPoint centre(platform::TwipsToPixelsX(Model.CellWidth * 1.5 * ratio),
                            platform::TwipsToPixelsY(Model.CellHeight * 1.5 * ratio));
        QCOMPARE(QColor(image.pixel(centre)), platform::ToQColor(platform::SysDesktop));
        Form2()->repaint();
        QCOMPARE(Form2()->grab().toImage(), image);
        QCOMPARE(ui->draws, draws);
    }
};

QTEST_MAIN(WindowTests)
#include "window_tests.moc"
