// The picture window: a tool window whose client area is a persistent image
// (the picture survives being covered without a redraw by the program), the
// hint label on it, and the handlers of its events and of the main-window
// commands that act on it.

#include "picture/picture_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "model/window_system.h"
#include "picture/canvas.h"
#include "picture/colour_picture.h"
#include "picture/completion.h"
#include "picture/drawing.h"
#include "picture/image_canvas.h"
#include "picture/marks_offer.h"
#include "picture/outlines.h"
#include "picture/picture.h"
#include "picture/redraw.h"
#include "picture/undo_history.h"
#include "platform/colours.h"
#include "platform/palette_bar.h"
#include "platform/show_window.h"
#include "platform/twips.h"
#include "solver/solver.h"

namespace plometa::picture {
namespace {

constexpr const char* InitialHintCaption = "      ?      ";

// Place and outer size of a new window, twips.
constexpr int InitialLeft = 6150;
constexpr int InitialTop = 300;
constexpr int InitialWidth = 3390;
constexpr int InitialHeight = 2610;

// The window's own mouse pointer: a thin cross with a small open square at
// its centre, black with a white rim so that it shows on any background.
QCursor PictureCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const auto draw = [&p](const QColor& colour, int width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(16, 3, 16, 12);
        p.drawLine(16, 20, 16, 29);
        p.drawLine(3, 16, 12, 16);
        p.drawLine(20, 16, 29, 16);
        p.drawRect(13, 13, 6, 6);
    };
    draw(Qt::white, 3);
    draw(Qt::black, 1);
    p.end();
    return QCursor(pixmap, 16, 16);
}

// The hint label.  Mouse events over it stay with it: they do not reach the
// window's mouse handlers.
class HintLabel final : public QLabel {
public:
    explicit HintLabel(QWidget* parent) : QLabel(parent) {
        setObjectName("Label1");
        setAttribute(Qt::WA_NoMousePropagation);
        setTextFormat(Qt::PlainText);
        setAutoFillBackground(true);  // opaque
        QPalette pal = palette();
        pal.setColor(QPalette::Window, platform::ToQColor(platform::SysWindow));
        pal.setColor(QPalette::WindowText, platform::ToQColor(platform::SysWindowText));
        setPalette(pal);
        setText(QString::fromUtf8(InitialHintCaption));
        setGeometry(platform::TwipsRectToPixels(1560, 3720, 630, 195));
        hide();
    }

    // Sets the caption; the label takes the size of its text.
    void SetCaption(const std::string& text) {
        setTextFormat(Qt::PlainText);
        setText(QString::fromStdString(text));
        adjustSize();
    }

    // The same with a caption of rich text (the clues of a colour puzzle).
    void SetRichCaption(const std::string& html) {
        setTextFormat(Qt::RichText);
        setText(QString::fromStdString(html));
        adjustSize();
    }

    void MoveTo(double left, double top) { move(platform::TwipsToPixels(left, top)); }
    double WidthTwips() const { return platform::PixelsToTwipsX(width()); }
    double HeightTwips() const { return platform::PixelsToTwipsY(height()); }
};

class PictureWindow;
PictureWindow* current = nullptr;  // the window; nullptr before it is needed and after a close
Canvas* testCanvas = nullptr;
// The swatch chosen in the palette of a colour picture, from 0: it outlives
// the window, as the colours it is of do.
int chosenSwatch = 0;
// The main window's commands whose keys work in this window too.
std::vector<QPointer<QAction>> windowActions;

// Frame and title bar around the client area, once a framed window has told
// us; until then the outer size is taken for the client size.  A window just
// shown has no frame yet (the window manager adds it a little later): its
// zero margins are not taken for the frame's.  The margins outlive the
// window, so that a window created afresh after a close is placed and sized
// with them before it is shown.
QMargins knownFrame;

void Form_Unload(PictureWindow& window);

class PictureWindow final : public QWidget, public Canvas {
public:
    PictureWindow() {
        setObjectName("Form2");
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setWindowTitle(QString::fromUtf8("Картинка"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(PictureCursor());
        label_ = new HintLabel(this);
        offer_ = new MarksOfferBar(this);
        PrepareOfferBar(*offer_);
        palette_ = new platform::PaletteBar(this);
        palette_->setAttribute(Qt::WA_NoMousePropagation);  // a click on the bar is no click on a cell
        palette_->setAutoFillBackground(true);              // over the strip the picture leaves it
        palette_->hide();
        QObject::connect(palette_, &platform::PaletteBar::ChosenChanged, palette_,
                         [](int index) { chosenSwatch = index; });
        SyncPalette();
        for (const QPointer<QAction>& action : windowActions) {
            if (action) addAction(action);
        }
        SetBackColour(platform::SysButtonFace);
        // Placed by the outer edge of its frame.  Before the frame is known
        // Qt asks the window manager to put the frame there; once it is
        // known, the client area is put inside it exactly (a window manager
        // that meets a new window whose frame Qt does not know yet may put
        // it elsewhere, at the screen's corner with its title bar off the
        // screen).
        const QPoint place = platform::TwipsToPixels(InitialLeft, InitialTop);
        if (knownFrame.isNull()) {
            move(place);
        } else {
            setGeometry(QRect(place + QPoint(knownFrame.left(), knownFrame.top()), size()));
        }
        SetOuterSizeTwips(InitialWidth, InitialHeight);
    }
    ~PictureWindow() override {
        if (current == this) current = nullptr;
    }

    HintLabel& Hint() { return *label_; }
    MarksOfferBar& OfferBar() { return *offer_; }

    // The colour chosen in the palette of a colour picture (1.. in the
    // palette's order), 0 with none.
    int ChosenColour() {
        SyncPalette();
        return paletteShown_ ? palette_->Chosen() + 1 : 0;
    }

    // The palette follows the picture shown: its colours and a strip at the
    // bottom of the window while a colour picture is shown, nothing with a
    // black-and-white one, whose window stays exactly as it always was.
    void SyncPalette() {
        const ColourPicture* shown = ShownColourPicture();
        if (shown == nullptr) {
            paletteShown_ = false;
            paletteColours_.clear();
            palette_->hide();
            return;
        }
        if (shown->colours != paletteColours_ || !paletteShown_) {
            paletteColours_ = shown->colours;
            std::vector<platform::PaletteBar::Swatch> swatches;
            for (std::size_t k = 1; k < shown->colours.size(); ++k) {
                const std::uint32_t rgb = shown->colours[k];
                swatches.push_back({QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff)),
                                    k - 1 < shown->names.size() ? QString::fromStdString(shown->names[k - 1])
                                                                : QString::number(k)});
            }
            palette_->SetSwatches(swatches);
            palette_->Choose(chosenSwatch);
            chosenSwatch = palette_->Chosen();
        }
        paletteShown_ = true;
        palette_->setGeometry(0, std::max(0, height() - PaletteStrip()), width(), PaletteStrip());
        palette_->show();
    }

    // The keys 1..9 choose a swatch of the palette shown.
    bool ChooseByKey(QKeyEvent* e) {
        SyncPalette();
        if (!paletteShown_ || (e->modifiers() & ~Qt::KeypadModifier) != 0) return false;
        return palette_->ChooseByKey(e->key());
    }

    double OuterWidthTwips() const { return platform::PixelsToTwipsX(width() + FrameExtra().width()); }
    double OuterHeightTwips() const { return platform::PixelsToTwipsY(height() + FrameExtra().height()); }

    void SetOuterSizeTwips(int width, int height) {
        outerTarget_ = QSize(platform::TwipsToPixelsX(width), platform::TwipsToPixelsY(height));
        ApplyOuterSize();
    }

    void SetBackColour(std::uint32_t colour) {
        canvas_.SetBackColour(colour);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, platform::ToQColor(colour));
        setPalette(pal);
        Clear();
        Flush();
    }

    // Redraws the picture; only what changed since the last redraw is drawn
    // and shown again.
    void DrawPicture() {
        SyncPalette();
        Prepare();
        shadow_.Redraw(canvas_);
        ShowChanges();
    }

    // Closed with the close box: from now on the program uses a new window;
    // this one goes once none of its handlers is running any more (a solve
    // run started by its Enter key may be running inside one).
    void Retire() {
        if (current == this) current = nullptr;
        retired_ = true;
    }

    // Its X window destroyed by another client: taken as closed by the close
    // box, and deleted (Qt's object of a window that is gone) once none of its
    // handlers is running.
    void DestroyedOutside() {
        if (current == this) Form_Unload(*this);
        Retire();
        if (depth_ == 0 && !deleting_) {
            deleting_ = true;
            deleteLater();
        }
    }

    // Canvas: the window's image (the single cell of Dorisovka, a clear).
    float ClientWidth() const override { return static_cast<float>(platform::PixelsToTwipsX(width())); }
    float ClientHeight() const override {
        return static_cast<float>(platform::PixelsToTwipsY(height() - PaletteStrip()));
    }
    std::uint32_t BackColour() const override { return canvas_.BackColour(); }
    void Clear() override {
        Prepare();
        canvas_.Clear();
    }
    void Line(float x1, float y1, float x2, float y2, std::uint32_t colour) override {
        Prepare();
        canvas_.Line(x1, y1, x2, y2, colour);
    }
    void Box(float x1, float y1, float x2, float y2, std::uint32_t colour) override {
        Prepare();
        canvas_.Box(x1, y1, x2, y2, colour);
    }
    void Flush() override { ShowChanges(); }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::DeferredDelete) {
            if (depth_ > 0) {  // one of its handlers is still running: later
                deleting_ = false;
                return true;
            }
            return QWidget::event(e);
        }
        ++depth_;
        if (e->type() == QEvent::WindowActivate && current == this) Form_Activate();
        const bool result = QWidget::event(e);
        switch (e->type()) {
            case QEvent::Show:
                // The size of the frame is known once the window is on the
                // screen, with some window managers a little later: the outer
                // size is set again when it turns out to differ.
                FitOuterSize();
                QTimer::singleShot(1500, this, [this] { outerTarget_.reset(); });
                break;
            case QEvent::Move:
            case QEvent::Resize:
                FitOuterSize();
                break;
            default:
                break;
        }
        --depth_;
        if (retired_ && depth_ == 0 && !deleting_) {
            deleting_ = true;
            deleteLater();
        }
        return result;
    }

    void paintEvent(QPaintEvent*) override {
        const bool ratioChanged = Prepare();
        const QImage& image = canvas_.Image();
        QPainter p(this);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size()) / canvas_.Ratio()), image);
        if (current == this) PaintOutlines(p, canvas_.DpiX(), canvas_.DpiY());
        if (ratioChanged && current == this) {
            QTimer::singleShot(0, this, [] { Ui().DrawPicture(); });
        }
    }

    void resizeEvent(QResizeEvent*) override {
        SyncPalette();
        Prepare();
        offer_->Fit();
        if (current == this) Form_Resize();
    }

    void closeEvent(QCloseEvent* e) override {
        if (current == this) Form_Unload(*this);
        Retire();
        e->accept();
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (current == this && ChooseByKey(e)) return;
        const int code = KeyCode(e->key());
        if (code == 0 || current != this) {
            QWidget::keyPressEvent(e);
            return;
        }
        ClearOutlines();  // a command: the outlines of the last check or hint go
        Form_KeyDown(code);
    }

    void mousePressEvent(QMouseEvent* e) override {
        int button = 0;
        switch (e->button()) {
            case Qt::LeftButton:
                button = ButtonLeft;
                break;
            case Qt::RightButton:
                button = ButtonRight;
                break;
            case Qt::MiddleButton:
                button = ButtonMiddle;
                break;
            default:
                return;
        }
        if (current != this) return;
        ClearOutlines();  // a click: the outlines of the last check or hint go
        Form_MouseDown(button, static_cast<float>(platform::PixelsToTwipsX(e->position().x())),
                       static_cast<float>(platform::PixelsToTwipsY(e->position().y())));
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (current != this) return;
        Form_MouseMove(static_cast<float>(platform::PixelsToTwipsX(e->position().x())),
                       static_cast<float>(platform::PixelsToTwipsY(e->position().y())));
    }

private:
    static int KeyCode(int key) {
        switch (key) {
            case Qt::Key_F4:
                return KeyF4;
            case Qt::Key_F5:
                return KeyF5;
            case Qt::Key_F6:
                return KeyF6;
            case Qt::Key_F7:
                return KeyF7;
            case Qt::Key_F8:
                return KeyF8;
            case Qt::Key_F9:
                return KeyF9;
            case Qt::Key_F11:
                return KeyF11;
            case Qt::Key_F12:
                return KeyF12;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return KeyEnter;
            default:
                return 0;
        }
    }

    QSize FrameExtra() const {
        if (isVisible()) {
            const QRect frame = frameGeometry();
            const QRect client = geometry();
            const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                                   frame.right() - client.right(), frame.bottom() - client.bottom());
            const bool valid =
                margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
            if (valid && !margins.isNull()) knownFrame = margins;
        }
        return QSize(knownFrame.left() + knownFrame.right(), knownFrame.top() + knownFrame.bottom());
    }

    void FitOuterSize() {
        if (outerTarget_ && isVisible() && FrameExtra() != frameExtraUsed_) ApplyOuterSize();
    }

    void ApplyOuterSize() {
        if (!outerTarget_) return;
        frameExtraUsed_ = FrameExtra();
        resize((*outerTarget_ - frameExtraUsed_).expandedTo(QSize(1, 1)));
    }

    // Fits the image to the client area and the screen.  Returns true when
    // the pixel ratio of the screen changed, so that the picture is to be
    // drawn again.
    bool Prepare() {
        return canvas_.Fit(QSize(width(), std::max(1, height() - PaletteStrip())), devicePixelRatioF());
    }

    // The height kept for the palette below the picture, pixels.
    int PaletteStrip() const { return paletteShown_ ? palette_->sizeHint().height() : 0; }

    // Has the pixels drawn since the last time shown again: the rectangle of
    // device pixels in pixels of the window, rounded outwards.
    void ShowChanges() {
        const QRect changed = canvas_.TakeChanged();
        if (changed.isEmpty()) return;
        const double ratio = canvas_.Ratio();
        QRect shown(QPoint(static_cast<int>(std::floor(changed.left() / ratio)),
                           static_cast<int>(std::floor(changed.top() / ratio))),
                    QPoint(static_cast<int>(std::ceil((changed.right() + 1) / ratio)) - 1,
                           static_cast<int>(std::ceil((changed.bottom() + 1) / ratio)) - 1));
        // A fractional ratio: a pixel more on every side, whatever the
        // backing store's own rounding.
        if (ratio != std::floor(ratio)) shown.adjust(-1, -1, 1, 1);
        update(shown);
    }

    HintLabel* label_ = nullptr;
    MarksOfferBar* offer_ = nullptr;
    platform::PaletteBar* palette_ = nullptr;
    bool paletteShown_ = false;
    std::vector<std::uint32_t> paletteColours_;  // of the swatches shown
    ImageCanvas canvas_;
    PictureShadow shadow_;
    std::optional<QSize> outerTarget_;  // pixels, frame included
    QSize frameExtraUsed_;
    int depth_ = 0;  // handlers of this window now running
    bool retired_ = false;
    bool deleting_ = false;
};

// The command of F9, set by the main window.
std::function<void()> searchCommand;
// The run of a colour puzzle, set by the main window.
std::function<void()> colourRunCommand;
// Marking a cell of a colour puzzle, set by the main window.
std::function<void(int, int, int)> colourMarkCommand;

// Module variables of the window.  They outlive the window itself.
i16 PictureSizeSaved = False;
i16 PictureSavedWidth = 0;
i16 PictureSavedHeight = 0;
i16 HintPinned = False;
i16 ClickColumn = 0;
i16 ClickRow = 0;

PictureWindow& Window() {
    if (current == nullptr) current = new PictureWindow();
    return *current;
}

Canvas& ActiveCanvas() { return testCanvas != nullptr ? *testCanvas : static_cast<Canvas&>(Window()); }

i16 SavedTwips(double twips) { return static_cast<i16>(std::clamp(std::lround(twips), 0L, 32767L)); }

void SaveSize(const PictureWindow& window) {
    PictureSavedWidth = SavedTwips(window.OuterWidthTwips());
    PictureSavedHeight = SavedTwips(window.OuterHeightTwips());
    PictureSizeSaved = True;
}

void Form_Unload(PictureWindow& window) {
    SaveSize(window);
    Ui().SetChecked(MenuItem::ShowWindowOfPicture, false);
}

// Hides the window, keeping it and its picture (menu item and F4).
void HideWindow() {
    PictureWindow& window = Window();
    SaveSize(window);
    window.Hint().MoveTo(10, 10);
    window.Hint().hide();
    Ui().SetChecked(MenuItem::ShowLabel, false);
    window.hide();
    Ui().SetChecked(MenuItem::ShowWindowOfPicture, false);
}

void ToggleCheck(MenuItem item) { Ui().SetChecked(item, !Ui().Checked(item)); }

// The cell under a point of the client area, from the cell size as it
// stands; false while the cell size is 0 or negative.
bool CellAt(float x, float y, long& column, long& row) {
    if (Model.CellWidth <= 0 || Model.CellHeight <= 0) return false;
    column = static_cast<long>(std::floor(static_cast<double>(x) / Model.CellWidth)) + 1;
    row = static_cast<long>(std::floor(static_cast<double>(y) / Model.CellHeight)) + 1;
    return true;
}

}  // namespace

// ---- Drawing and display options ----

void DrawPicture() {
    if (!Ui().Checked(MenuItem::ShowWindowOfPicture)) return;
    if (testCanvas != nullptr) {
        DrawPictureOn(*testCanvas);
        return;
    }
    Window().DrawPicture();
}

void DrawKresty_Click() {
    ToggleCheck(MenuItem::DrawKresty);
    Ui().DrawPicture();
}

void DrawGrid_Click() {
    ToggleCheck(MenuItem::DrawGrid);
    Ui().DrawPicture();
}

void UsualColor_Click() {
    if (Ui().Checked(MenuItem::UsualColor)) return;
    Ui().SetChecked(MenuItem::UsualColor, true);
    Ui().SetChecked(MenuItem::BlackColor, false);
    Ui().DrawPicture();
}

void BlackColor_Click() {
    if (Ui().Checked(MenuItem::BlackColor)) return;
    Ui().SetChecked(MenuItem::UsualColor, false);
    Ui().SetChecked(MenuItem::BlackColor, true);
    Ui().DrawPicture();
}

void UsuallBack_Click() {
    if (Ui().Checked(MenuItem::UsuallBack)) return;
    Ui().SetChecked(MenuItem::UsuallBack, true);
    Ui().SetChecked(MenuItem::WhiteBack, false);
    Window().SetBackColour(platform::SysScrollBar);
    Ui().DrawPicture();
}

void WhiteBack_Click() {
    if (Ui().Checked(MenuItem::WhiteBack)) return;
    Ui().SetChecked(MenuItem::WhiteBack, true);
    Ui().SetChecked(MenuItem::UsuallBack, false);
    Window().SetBackColour(platform::SysWindow);
    Ui().DrawPicture();
}

std::uint32_t BackColour() { return Window().BackColour(); }

// ---- The window's life ----

void ShowWindowOfPicture_Click() {
    if (Ui().Checked(MenuItem::ShowWindowOfPicture)) {
        // Minimised by the user through the window manager, the window is
        // shown for the program but out of sight: the command brings it
        // back rather than hiding what cannot be seen.
        if (current != nullptr && platform::ShownMinimised(*current)) {
            platform::ShowRestored(*current);
            current->activateWindow();
            Ui().DrawPicture();
            return;
        }
        HideWindow();
        return;
    }
    PictureWindow& window = Window();
    if (PictureSizeSaved == True) window.SetOuterSizeTwips(PictureSavedWidth, PictureSavedHeight);
    platform::ShowRestored(window);  // also when it was hidden while minimised
    window.activateWindow();
    Ui().SetChecked(MenuItem::ShowWindowOfPicture, true);
    // The activation may have come before the check mark was set.
    Ui().DrawPicture();
}

void Form_Activate() { Ui().DrawPicture(); }
void Form_Resize() { Ui().DrawPicture(); }

void Form_KeyDown(int keyCode) {
    if (keyCode == KeyF4) {
        HideWindow();
    } else if (keyCode == KeyF5) {
        ToggleCheck(MenuItem::DrawKresty);
        Ui().DrawPicture();
    } else if (keyCode == KeyF6) {
        ToggleCheck(MenuItem::DrawGrid);
        Ui().DrawPicture();
    } else if (keyCode == KeyF7) {
        if (Ui().Checked(MenuItem::BlackColor)) {
            Ui().SetChecked(MenuItem::UsualColor, true);
            Ui().SetChecked(MenuItem::BlackColor, false);
            Ui().DrawPicture();
        }
    } else if (keyCode == KeyF8) {
        if (!Ui().Checked(MenuItem::BlackColor)) {
            Ui().SetChecked(MenuItem::UsualColor, false);
            Ui().SetChecked(MenuItem::BlackColor, true);
            Ui().DrawPicture();
        }
    } else if (keyCode == KeyF9) {
        // The main window's F9 command, which decides itself whether it may
        // start.
        if (searchCommand) searchCommand();
    } else if (keyCode == KeyF11) {
        if (Ui().Enabled(MenuItem::BreakWork)) Model.SkipRequested = True;
    } else if (keyCode == KeyF12) {
        if (Ui().Enabled(MenuItem::BreakWork)) {
            Model.StopRequested = True;
            Ui().SetCaption(Label::Label21, "?");
            Ui().SetCaption(Label::Label22, "?");
        }
    } else if (keyCode == KeyEnter) {
        if (!RunInProgress()) {
            Model.IdlePasses = 0;
            Window().Hint().hide();
            Ui().SetChecked(MenuItem::ShowLabel, false);
            if (ShownColourPicture() != nullptr) {
                if (colourRunCommand) colourRunCommand();
            } else {
                StartSolving();
            }
        } else {
            Ui().ShowMessage(MessageIcon::Information, RunActiveTitle, RunActiveText);
        }
    }
}

void ClearPicture_Click() {
    Ui().SetChecked(MenuItem::ShowLabel, false);
    Window().Hint().hide();
    Ui().SetChecked(MenuItem::DrawGrid, true);
    Ui().SetChecked(MenuItem::DrawKresty, true);
    Model.StopRequested = True;
    Model.PassCount = 0;
    Ui().SetCaption(Label::Label4, "?");
    Ui().SetCaption(Label::Label6, "?");
    Ui().SetCaption(Label::Label12, "?");
    Ui().SetCaption(Label::Label8, "?");
    Ui().SetCaption(Label::Label10, "Нет");
    Ui().SetCaption(Label::Label14, "?");
    Ui().SetCaption(Label::Label16, "?");
    Ui().SetCaption(Label::Label18, "?");
    Ui().SetCaption(Label::Label20, "Нет");
    Ui().SetCaption(Label::Label21, "?");
    Ui().SetCaption(Label::Label22, "?");
    for (int c = 1; c <= Model.ColCount; ++c) {
        for (int r = 1; r <= Model.RowCount; ++r) Model.Cells(c, r) = Unknown;
    }
    Ui().DrawPicture();
}

void SetSearchCommand(std::function<void()> command) { searchCommand = std::move(command); }

void SetColourRunCommand(std::function<void()> command) { colourRunCommand = std::move(command); }

void SetColourMarkCommand(std::function<void(int, int, int)> command) {
    colourMarkCommand = std::move(command);
}

void AddWindowActions(const std::vector<QAction*>& actions) {
    for (QAction* action : actions) {
        windowActions.emplace_back(action);
        if (current != nullptr) current->addAction(action);
    }
}

void RepaintPictureWindow() {
    if (current != nullptr) current->update();
}

void HideForOpenFile() {
    if (current != nullptr && Ui().Checked(MenuItem::ShowWindowOfPicture)) current->hide();
}

void ShowAfterOpenFile() {
    if (Ui().Checked(MenuItem::ShowWindowOfPicture)) Window().show();
}

QWidget* Form2() { return &Window(); }

// ---- Marking by hand ----

void Form_MouseDown(int button, float x, float y) {
    if (button == ButtonRight) {
        HintPinned = HintPinned == True ? False : True;
        return;
    }
    ClickRow = 0;
    ClickColumn = 0;
    Canvas& canvas = ActiveCanvas();
    ComputeCellSize(canvas.ClientWidth(), canvas.ClientHeight());
    long column = 0;
    long row = 0;
    if (!CellAt(x, y, column, row)) return;  // a window too small for the grid
    if (column <= 0 || row <= 0 || column > 32767 || row > 32767) return;
    ClickColumn = static_cast<i16>(column);
    ClickRow = static_cast<i16>(row);
    // Refused during a run and on a solved picture, in the margin too.
    if (!MarkingAllowed()) {
        Ui().Beep();
        return;
    }
    if (ClickColumn > Model.ColCount || ClickRow > Model.RowCount) return;
    // A colour puzzle's cells are not the model's: the main window marks
    // them with the colour chosen.
    if (ShownColourPicture() != nullptr) {
        const int colour = Window().ChosenColour();
        if (colour > 0 && colourMarkCommand) colourMarkCommand(ClickColumn, ClickRow, colour);
        return;
    }
    const GridTable before = Model.Cells;
    i16& cell = Model.Cells(ClickColumn, ClickRow);
    cell = cell == Unknown ? Filled : cell == Filled ? Crossed : Unknown;
    Dorisovka();
    ProverkaNaEnd();
    RecordMarking(before);  // one entry to undo: the click and what the check completed
}

void PaletteFollowsPicture() {
    if (current != nullptr) current->SyncPalette();
}

void Dorisovka() {
    if (ClickColumn < 1 || ClickColumn > Model.ColCount || ClickRow < 1 || ClickRow > Model.RowCount) return;
    DrawCellOn(ActiveCanvas(), ClickColumn, ClickRow);
}

// ---- The hint ----

void ShowLabel_Click() {
    HintLabel& hint = Window().Hint();
    hint.MoveTo(10, 10);
    if (Ui().Checked(MenuItem::ShowLabel)) {
        hint.hide();
        Ui().SetChecked(MenuItem::ShowLabel, false);
    } else {
        hint.show();
        Ui().SetChecked(MenuItem::ShowLabel, true);
        HintPinned = True;
    }
}

void HideHintLabel(bool moveToCorner) {
    HintLabel& hint = Window().Hint();
    if (moveToCorner) hint.MoveTo(10, 10);
    hint.hide();
    Ui().SetChecked(MenuItem::ShowLabel, false);
}

void Form_MouseMove(float x, float y) {
    Canvas& canvas = ActiveCanvas();
    ComputeCellSize(canvas.ClientWidth(), canvas.ClientHeight());
    std::string caption;
    long column = 0;
    long row = 0;
    const ColourPicture* colour = ShownColourPicture();
    if (CellAt(x, y, column, row) && column >= 1 && column <= Model.ColCount && row >= 1 &&
        row <= Model.RowCount) {
        caption = colour != nullptr ? ColourHintHtml(*colour, static_cast<int>(row), static_cast<int>(column))
                                    : HintText(static_cast<int>(row), static_cast<int>(column));
    }
    PictureWindow& window = Window();
    HintLabel& hint = window.Hint();
    if (colour != nullptr) {
        hint.SetRichCaption(caption);
    } else {
        hint.SetCaption(caption);
    }
    if (HintPinned == True) return;
    // Below the pointer unless fewer than 900 twips of the window are left
    // there; right of it unless the hint would come too near the right edge.
    // The window's outer size against client coordinates, as it always was.
    const double top = window.OuterHeightTwips() - y - 30 >= 900 ? y + 30.0 : y - hint.HeightTwips() - 30;
    const double left =
        hint.WidthTwips() + 200 > window.OuterWidthTwips() - x - 30 ? x - hint.WidthTwips() - 30 : x + 100.0;
    hint.MoveTo(left, top);
}

MarksOfferBar* OfferBarOfWindow() { return current != nullptr ? &current->OfferBar() : nullptr; }

bool DestroyedOutside(WId id) {
    PictureWindow* window = current;
    if (window == nullptr || id == 0 || window->internalWinId() != id) return false;
    // Out of the X event handling first.
    QMetaObject::invokeMethod(
        window, [window] { window->DestroyedOutside(); }, Qt::QueuedConnection);
    return true;
}

// ---- Tests ----

void SetCanvasForTesting(Canvas* canvas) { testCanvas = canvas; }

void ResetForTesting() {
    knownFrame = QMargins();
    delete current;
    current = nullptr;
    testCanvas = nullptr;
    PictureSizeSaved = False;
    PictureSavedWidth = 0;
    PictureSavedHeight = 0;
    HintPinned = False;
    ClickColumn = 0;
    ClickRow = 0;
    chosenSwatch = 0;
    MarkHistory().Clear();
    ClearOutlines();
    WithdrawMarksOffer();
}

}  // namespace plometa::picture
