/*
 * Lets the user draw a puzzle: cells are painted on a DrawingBoard inside a scroll area, two spin
 * boxes set the grid size, and a PaletteBar edits the colours, swatch i being the board's ink i+1.
 * Whenever the board's history changes, the size fields, the palette and the buttons are read back
 * from the drawing, and each change to the picture refreshes the status line. Проверить runs the
 * exact solver on the drawing's clues inside the click handler, on the GUI thread. CheckWatch
 * keeps events flowing meanwhile, so Прервать, Esc, F12, hiding or closing the window can set
 * stopRequested_, and editing stays off while checking_ is set. Решить and Сохранить как... emit
 * the clues to whoever opened the window, which reports a successful save through MarkSaved;
 * reject asks before unsaved work is lost.
 */
#include "drawwindow/draw_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "drawwindow/drawing_board.h"
#include "exact/colour_explain.h"
#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/explain.h"
#include "platform/destroy_watch.h"
#include "platform/discard_question.h"
#include "platform/palette_bar.h"

namespace plometa::drawwindow {
namespace {

// The starting row and column count for both the spin boxes and the board.
constexpr int InitialSize = 15;

const char* const HintText =
    "Левая кнопка мыши закрашивает клетку, правая стирает; проведите мышью, чтобы закрасить несколько клеток "
    "сразу.";
const char* const CheckingText = "Идёт проверка... Прервать её: кнопка \"Прервать\", Esc или F12.";
const char* const UniqueText = "У кроссворда одно решение.";
const char* const MultipleText =
    "У кроссворда больше одного решения: отмечены клетки, где другое решение отличается от рисунка.";
const char* const NoneText = "Решения нет.";
const char* const StoppedText = "Проверка прервана.";
const char* const UnsavedText = "В рисунке есть изменения, которые не сохранены.";
const char* const RemovedText = "Цвет \"%1\" удалён, его клетки стали фоном. Вернуть: \"Отменить\" (Ctrl+Z).";

// The keys of undo and redo, as in the picture window.
const QList<QKeySequence> UndoKeys = {QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QList<QKeySequence> RedoKeys = {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};

// The whole key combination, modifiers included, must match; Ctrl+Shift+Z counts as a redo as well
// as Ctrl+Y.
bool UndoOrRedoKey(const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    return UndoKeys.contains(pressed) || RedoKeys.contains(pressed);
}

// line.row picks the row or column wording, line.line is the number shown, and MaxFileClues fills
// both places marked %3.
QString OverlongText(const OverlongLine& line) {
    return QStringLiteral(
               "%1 %2 больше %3 цифр, а в кроссворде их может быть не больше %3. Сотрите лишние блоки.")
        .arg(line.row ? QStringLiteral("В строке") : QStringLiteral("В столбце"))
        .arg(line.line)
        .arg(MaxFileClues);
}

// Keeps the window alive while the solver works, and stops it on request.
// The solver asks at every line it propagates, far more often than needed:
// events go through at most every EventInterval.
class CheckWatch final : public exact::Listener {
public:
    explicit CheckWatch(const bool& stopRequested) : stopRequested_(stopRequested) {}

    // Returning true stops the solver. Once a stop has been asked for, the answer comes at once
    // without touching the event loop. Otherwise events run at most once per EventInterval, and
    // the flag is read again afterwards, because a click, key or hide handled during processEvents
    // may have set it.
    bool Poll(const exact::Progress&, const exact::CellView&) override {
        if (stopRequested_) return true;
        const Clock::time_point now = Clock::now();
        if (now - lastEvents_ < EventInterval) return false;
        lastEvents_ = now;
        QApplication::processEvents();
        return stopRequested_;
    }

private:
    using Clock = std::chrono::steady_clock;
    // 10 ms means events run at most a hundred times a second, however often the solver polls.
    static constexpr Clock::duration EventInterval = std::chrono::milliseconds(10);

    // A reference to the window's flag; CheckClues keeps the watch in its own frame, so the flag
    // outlives it.
    const bool& stopRequested_;
    Clock::time_point lastEvents_{};
};

QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    // Enter in a size field commits the number; it must not press a button.
    button->setAutoDefault(false);
    return button;
}

QToolButton* ToolButton(const char* name, const QString& text, const char* tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setText(text);
    button->setToolTip(QString::fromUtf8(tip));
    return button;
}

// The shortcut keeps the default window context, so it fires wherever the focus is inside the
// dialog, and it lives as long as its parent.
QShortcut* Keys(const QList<QKeySequence>& keys, QWidget* parent) {
    auto* shortcut = new QShortcut(parent);
    shortcut->setKeys(keys);
    return shortcut;
}

// Every size field has the range MinSize to MaxSize and starts at InitialSize, matching the
// board's starting grid.
QSpinBox* SizeField(const char* name, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setRange(MinSize, MaxSize);
    field->setValue(InitialSize);
    // The size changes when the number is complete (Enter, leaving the field,
    // the arrows), not at each digit typed: "10" on the way to "100" would
    // clear the rows beyond the tenth.
    field->setKeyboardTracking(false);
    return field;
}

}  // namespace

DrawWindow::DrawWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DrawWindow"));
    setWindowTitle(QStringLiteral("Нарисовать кроссворд"));

    rowCount_ = SizeField("RowCount", this);
    colCount_ = SizeField("ColCount", this);
    auto* rowLabel = new QLabel(QStringLiteral("Строк:"), this);
    rowLabel->setObjectName(QStringLiteral("RowCountLabel"));
    rowLabel->setBuddy(rowCount_);
    auto* colLabel = new QLabel(QStringLiteral("Столбцов:"), this);
    colLabel->setObjectName(QStringLiteral("ColCountLabel"));
    colLabel->setBuddy(colCount_);
    clear_ = Button("ClearButton", "Очистить", this);
    undo_ = Button("UndoButton", "Отменить", this);
    undo_->setToolTip(QStringLiteral("Отменить последнее действие (Ctrl+Z)"));
    redo_ = Button("RedoButton", "Повторить", this);
    redo_->setToolTip(QStringLiteral("Повторить отменённое действие (Ctrl+Y)"));
    zoomOut_ = ToolButton("ZoomOutButton", QStringLiteral("\u2212"),
                          "Мельче (Ctrl+минус, Ctrl и колесо мыши)", this);
    zoomIn_ =
        ToolButton("ZoomInButton", QStringLiteral("+"), "Крупнее (Ctrl+плюс, Ctrl и колесо мыши)", this);
    whole_ = ToolButton("WholeButton", QStringLiteral("Весь рисунок"), "Весь рисунок в окне (Ctrl+0)", this);

    palette_ = new platform::PaletteBar(this);
    palette_->SetEditable(true, MaxPaletteColours);
    palette_->setToolTip(QStringLiteral(
        "Цвет левой кнопки мыши (клавиши 1-9). \"+\" добавляет цвет, \"\u2212\" удаляет выбранный, двойной "
        "щелчок меняет цвет."));
    auto* paletteLabel = new QLabel(QStringLiteral("Цвета:"), this);
    paletteLabel->setObjectName(QStringLiteral("PaletteLabel"));

    // The board is created without a parent; setWidget below gives it to the scroll area, which
    // then owns it.
    board_ = new DrawingBoard;
    // The board has to be sized here, because resizeGrid runs only when a field's value changes.
    board_->SetGridSize(InitialSize, InitialSize);
    // A click on the grid takes the keys from the size fields: 1-9 then
    // choose colours.
    board_->setFocusPolicy(Qt::ClickFocus);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("GridScroll"));
    scroll_->setWidget(board_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The window watches the scroll area's resizes so that the board can fit the new viewport; see
    // eventFilter.
    scroll_->installEventFilter(this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    // Keeps room for at least two lines of status text.
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    check_ = Button("CheckButton", "Проверить", this);
    stop_ = Button("StopButton", "Прервать", this);
    solve_ = Button("SolveButton", "Решить", this);
    save_ = Button("SaveButton", "Сохранить как...", this);
    cancel_ = Button("CancelButton", "Отмена", this);

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(rowLabel);
    sizes->addWidget(rowCount_);
    sizes->addSpacing(12);
    sizes->addWidget(colLabel);
    sizes->addWidget(colCount_);
    sizes->addSpacing(12);
    sizes->addWidget(clear_);
    sizes->addWidget(undo_);
    sizes->addWidget(redo_);
    sizes->addStretch();
    sizes->addWidget(zoomOut_);
    sizes->addWidget(zoomIn_);
    sizes->addWidget(whole_);
    auto* colours = new QHBoxLayout;
    colours->addWidget(paletteLabel);
    colours->addWidget(palette_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check_);
    buttons->addWidget(stop_);
    buttons->addStretch();
    buttons->addWidget(solve_);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addLayout(colours);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // A size typed into a field goes straight to the board. ShowSize sets the fields with their
    // signals blocked, so a size coming back from the board does not come round here again.
    const auto resizeGrid = [this] { board_->SetGridSize(rowCount_->value(), colCount_->value()); };
    connect(rowCount_, &QSpinBox::valueChanged, this, resizeGrid);
    connect(colCount_, &QSpinBox::valueChanged, this, resizeGrid);
    // The size fields keep Ctrl+Z for the window's undo (a line edit takes
    // it for its text otherwise).
    rowCount_->installEventFilter(this);
    colCount_->installEventFilter(this);
    connect(clear_, &QPushButton::clicked, board_, &DrawingBoard::Clear);
    connect(undo_, &QPushButton::clicked, board_, &DrawingBoard::Undo);
    connect(redo_, &QPushButton::clicked, board_, &DrawingBoard::Redo);
    // While a check runs, the keys do nothing, just as UpdateButtons then disables the undo and
    // redo buttons.
    connect(Keys(UndoKeys, this), &QShortcut::activated, this, [this] {
        if (!checking_) board_->Undo();
    });
    connect(Keys(RedoKeys, this), &QShortcut::activated, this, [this] {
        if (!checking_) board_->Redo();
    });
    // The fields, the palette and the buttons are read back from the drawing, so an undo that
    // restores a size or a colour shows it.
    connect(board_, &DrawingBoard::HistoryChanged, this, [this] {
        ShowSize();
        ShowPalette();
        UpdateButtons();
    });
    // Swatch index i is ink i+1 on the board.
    connect(palette_, &platform::PaletteBar::ChosenChanged, this,
            [this](int index) { board_->SetInk(index + 1); });
    // The board gets the new colour, with its letter taken from its place (see ColourOfSwatch),
    // and the ink then follows whichever swatch the palette has chosen.
    connect(palette_, &platform::PaletteBar::SwatchAdded, this, [this](int index) {
        board_->AddColour(ColourOfSwatch(index));
        board_->SetInk(palette_->Chosen() + 1);
    });
    connect(palette_, &platform::PaletteBar::SwatchEdited, this,
            [this](int index) { board_->ChangeColour(index + 1, ColourOfSwatch(index)); });
    // A colour removed takes its cells with it, as one step that "Отменить"
    // takes back: no question in the way, and nothing lost for good.
    connect(palette_, &platform::PaletteBar::SwatchRemoved, this, [this](int index) {
        // The name is read before RemoveColour, because after it the drawing's palette no longer
        // holds that entry at this index.
        const QString name = QString::fromStdString(board_->drawing().Palette()[std::size_t(index)].name);
        board_->RemoveColour(index + 1);
        board_->SetInk(palette_->Chosen() + 1);
        ShowStatus(QString::fromUtf8(RemovedText).arg(name));
    });
    connect(zoomOut_, &QToolButton::clicked, this, [this] { ZoomBy(-1); });
    connect(zoomIn_, &QToolButton::clicked, this, [this] { ZoomBy(1); });
    // Zoom keeps the cell at the centre of the viewport in the same place while the whole picture
    // is fitted.
    connect(whole_, &QToolButton::clicked, this,
            [this] { Zoom(ViewportCentre(), [this] { board_->ZoomWhole(); }); });
    const QKeySequence zoomIn[] = {QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                   QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    connect(Keys({std::begin(zoomIn), std::end(zoomIn)}, this), &QShortcut::activated, this,
            [this] { ZoomBy(1); });
    connect(Keys({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, this), &QShortcut::activated, this,
            [this] { ZoomBy(-1); });
    // Ctrl+0 clicks the button, so the key and the button run the same code.
    connect(Keys({QKeySequence(Qt::CTRL | Qt::Key_0)}, this), &QShortcut::activated, whole_,
            &QToolButton::click);
    // The wheel reports its position in board coordinates; mapped into the viewport, it keeps the
    // cell under the pointer under it.
    connect(board_, &DrawingBoard::WheelZoom, this, [this](int steps, QPoint at) {
        Zoom(board_->mapTo(scroll_->viewport(), at), [this, steps] { board_->Zoom(steps); });
    });
    connect(board_, &DrawingBoard::PictureChanged, this, &DrawWindow::PictureChanged);
    connect(check_, &QPushButton::clicked, this, [this] { CheckClues(board_->drawing().Clues()); });
    connect(stop_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
    connect(solve_, &QPushButton::clicked, this, [this] {
        // A receiver of SolveRequested may destroy the window; the QPointer then reads null, and
        // nothing else may touch this.
        const QPointer<DrawWindow> self(this);
        emit SolveRequested(board_->drawing().Clues());
        if (!self) return;
        board_->MarkSaved();  // handed on: nothing left to lose
        accept();
    });
    connect(save_, &QPushButton::clicked, this, [this] { emit SaveRequested(board_->drawing().Clues()); });
    connect(cancel_, &QPushButton::clicked, this, &DrawWindow::reject);

    resize(760, 720);
    // Run once here so that the palette, the ink, the status and the buttons start out matching
    // the board before any signal has fired.
    ShowPalette();
    PictureChanged();
    destroyWatch_ = std::make_unique<platform::DestroyWatch>(*this, [this] {
        hide();
        destroy();
    });
}

DrawWindow::~DrawWindow() = default;

// The label's palette is rebuilt from the window's each time, so a tone other than Good or Bad
// brings back the normal text colour after a green or red message.
void DrawWindow::ShowStatus(const QString& text, Tone tone) {
    status_->setText(text);
    QPalette palette = this->palette();
    if (tone == Tone::Good) palette.setColor(QPalette::WindowText, QColor(0x1e, 0x6b, 0x2f));
    if (tone == Tone::Bad) palette.setColor(QPalette::WindowText, QColor(0xa3, 0x1b, 0x1b));
    status_->setPalette(palette);
}

// An overlong line takes precedence over the drawing hint; any change to the picture replaces the
// result of an earlier check.
void DrawWindow::PictureChanged() {
    const OverlongLine overlong = FirstOverlongLine(board_->drawing().Clues());
    if (overlong.line != 0) {
        ShowStatus(OverlongText(overlong), Tone::Bad);
    } else {
        ShowStatus(QString::fromUtf8(HintText));
    }
    UpdateButtons();
}

void DrawWindow::UpdateButtons() {
    // A line with more clues than a file holds makes no puzzle to check,
    // solve or save.
    const bool usable = !checking_ && FirstOverlongLine(board_->drawing().Clues()).line == 0;
    // While checking_ is set, Прервать is the only one of these controls that stays enabled.
    check_->setEnabled(usable);
    solve_->setEnabled(usable);
    save_->setEnabled(usable);
    stop_->setEnabled(checking_);
    rowCount_->setEnabled(!checking_);
    colCount_->setEnabled(!checking_);
    clear_->setEnabled(!checking_);
    palette_->setEnabled(!checking_);
    undo_->setEnabled(!checking_ && board_->CanUndo());
    redo_->setEnabled(!checking_ && board_->CanRedo());
}

void DrawWindow::ShowSize() {
    // With signals blocked, setting the fields from the drawing does not resize the board again.
    const QSignalBlocker rows(rowCount_);
    const QSignalBlocker cols(colCount_);
    rowCount_->setValue(board_->drawing().Rows());
    colCount_->setValue(board_->drawing().Cols());
}

void DrawWindow::ShowPalette() {
    std::vector<platform::PaletteBar::Swatch> swatches;
    for (const PaletteColour& colour : board_->drawing().Palette()) {
        swatches.push_back({QColor(QRgb(colour.rgb)), QString::fromStdString(colour.name),
                            QString(QLatin1Char(colour.character))});
    }
    // The swatches are replaced only when the count differs or some swatch differs in colour, name
    // or letter.
    if (swatches.size() != palette_->Swatches().size() ||
        !std::equal(swatches.begin(), swatches.end(), palette_->Swatches().begin(),
                    [](const platform::PaletteBar::Swatch& a, const platform::PaletteBar::Swatch& b) {
                        return a.colour == b.colour && a.name == b.name && a.label == b.label;
                    })) {
        palette_->SetSwatches(swatches);
    }
    // The ink follows the chosen swatch whether or not the swatches were replaced.
    board_->SetInk(palette_->Chosen() + 1);
}

PaletteColour DrawWindow::ColourOfSwatch(int index) const {
    const platform::PaletteBar::Swatch& swatch = palette_->Swatches()[std::size_t(index)];
    // The letter is 'a' plus the swatch's place, so the third swatch gets 'c'; the mask drops the
    // alpha byte and leaves 0xRRGGBB.
    return {swatch.name.toStdString(), char('a' + index), std::uint32_t(swatch.colour.rgb() & 0xffffff)};
}

QPoint DrawWindow::ViewportCentre() const { return scroll_->viewport()->rect().center(); }

void DrawWindow::ZoomBy(int steps) {
    Zoom(ViewportCentre(), [this, steps] { board_->Zoom(steps); });
}

// The viewport point becomes fractional cell coordinates before the change, and those become board
// pixels again after it; scrolling by the difference keeps the same cell under the point. At 20 px
// a cell with no margin, cell 4.5 under viewport x 100 lies at board x 135 once zoomed to 30 px,
// so the bar moves to 35.
void DrawWindow::Zoom(QPoint inViewport, const std::function<void()>& change) {
    const QPointF spot = board_->InCells(board_->mapFrom(scroll_->viewport(), inViewport));
    change();
    // The board has its new size and the scroll bars their new ranges: the
    // spot goes back under the same place where they reach.
    const QPoint now = board_->FromCells(spot);
    scroll_->horizontalScrollBar()->setValue(now.x() - inViewport.x());
    scroll_->verticalScrollBar()->setValue(now.y() - inViewport.y());
}

void DrawWindow::MarkSaved() {
    board_->MarkSaved();
    // discarded_ is cleared as well, so after a save any later change counts as unsaved again.
    discarded_ = false;
}

// Work counts as unsaved unless the user chose to discard it or the board still matches its last
// mark.
bool DrawWindow::HoldsUnsavedWork() const { return !discarded_ && !board_->Saved(); }

void DrawWindow::SetChecking(bool checking) {
    checking_ = checking;
    board_->SetEditable(!checking);
    UpdateButtons();
    // Focus goes to Прервать, so Space stops the check.
    if (checking) stop_->setFocus();
}

void DrawWindow::CheckClues(const PuzzleClues& clues) {
    if (checking_) return;
    const OverlongLine overlong = FirstOverlongLine(clues);
    if (overlong.line != 0) {
        ShowStatus(OverlongText(overlong), Tone::Bad);
        return;
    }
    // Marks left by an earlier check go before any new answer comes.
    board_->SetMarks({});
    // A drawing's clues always fit its lines; clues given otherwise that do
    // not have no solution either.
    const std::optional<exact::Puzzle> puzzle = PuzzleOfClues(clues);
    if (!puzzle) {
        ShowStatus(QString::fromUtf8(NoneText), Tone::Bad);
        return;
    }
    // Cleared before the check begins, so a stop left over from an earlier check does not end this
    // one at once.
    stopRequested_ = false;
    SetChecking(true);
    ShowStatus(QString::fromUtf8(CheckingText));
    CheckWatch watch(stopRequested_);
    exact::Answer answer = exact::Answer::Stopped;
    std::vector<CellPlace> differing;
    // A colour puzzle is completed from FullColourGrid; a black-and-white one from a grid with one
    // CellUnknown per cell. Either way the result is compared with the drawing to find the cells
    // where it differs.
    if (clues.IsColour()) {
        const exact::ColourResult result =
            exact::CompleteColour(*puzzle, exact::FullColourGrid(*puzzle), &watch);
        answer = result.answer;
        differing = DifferingCells(board_->drawing(), clues, result);
    } else {
        const exact::Result result = exact::Complete(
            *puzzle, exact::Grid(std::size_t(puzzle->CellCount()), exact::CellUnknown), &watch);
        answer = result.answer;
        differing = DifferingCells(board_->drawing(), clues, result);
    }
    // With one solution, how hard it is to reach by reasoning (the grade
    // asks the solver again, which answers at once now); a stop leaves the
    // answer without the grade.
    std::optional<exact::Grade> grade;
    if (answer == exact::Answer::Unique) {
        grade = clues.IsColour() ? exact::GradeColourPuzzle(*puzzle, &watch)
                                 : exact::GradePuzzle(*puzzle, &watch);
        // A grade that is not Unique, for instance one stopped halfway, is dropped, and the plain
        // UniqueText is shown instead.
        if (grade->answer != exact::Answer::Unique) grade.reset();
    }
    SetChecking(false);

    switch (answer) {
        case exact::Answer::Unique:
            ShowStatus(QString::fromStdString(grade ? exact::GradeText(*grade) : std::string(UniqueText)),
                       Tone::Good);
            break;
        case exact::Answer::Multiple:
            board_->SetMarks(differing);
            // ensureVisible centres on the first mark, with margins of three cells.
            if (!board_->Marks().empty()) {  // on a large grid, the first mark into view
                const QRect first =
                    board_->CellRect(board_->Marks().front().row, board_->Marks().front().col);
                scroll_->ensureVisible(first.center().x(), first.center().y(), 3 * first.width(),
                                       3 * first.height());
            }
            ShowStatus(QString::fromUtf8(MultipleText), Tone::Bad);
            break;
        case exact::Answer::None:
            ShowStatus(QString::fromUtf8(NoneText), Tone::Bad);
            break;
        case exact::Answer::Stopped:
            ShowStatus(QString::fromUtf8(StoppedText));
            break;
    }
    // A close asked for during the check runs now, unless the window was hidden from outside
    // meanwhile; reject may still ask about unsaved work.
    if (closeAfterCheck_) {
        closeAfterCheck_ = false;
        if (isVisible()) reject();
    }
}

void DrawWindow::reject() {
    // During a check, closing only asks for a stop; CheckClues calls reject again once the solver
    // has returned.
    if (checking_) {
        stopRequested_ = true;
        closeAfterCheck_ = true;
        return;
    }
    if (HoldsUnsavedWork()) {
        switch (platform::AskBeforeDiscarding(this, {QString::fromUtf8(UnsavedText)})) {
            case platform::DiscardAnswer::Save: {
                const QPointer<DrawWindow> self(this);
                // Whoever saves calls MarkSaved, so HoldsUnsavedWork reads false only after a save
                // that went through; the QPointer covers a receiver that destroyed the window.
                emit SaveRequested(board_->drawing().Clues());
                // Not saved (the file dialog cancelled, the file not
                // written): the window stays with its drawing.
                if (!self || HoldsUnsavedWork()) return;
                break;
            }
            case platform::DiscardAnswer::Discard:
                discarded_ = true;
                break;
            case platform::DiscardAnswer::Cancel:
                return;
        }
    }
    QDialog::reject();
}

void DrawWindow::keyPressEvent(QKeyEvent* event) {
    // Esc or F12 during a check stops the check; the window stays.  F12
    // stops the main window's runs as well.
    if (checking_ && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12)) {
        stopRequested_ = true;
        event->accept();
        return;
    }
    // Keys 1-9 choose a colour (the size fields keep their digits).
    if (!checking_ && event->modifiers() == Qt::NoModifier && palette_->ChooseByKey(event->key())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DrawWindow::hideEvent(QHideEvent* event) {
    if (checking_) stopRequested_ = true;  // hidden from outside: nobody waits for the answer
    QDialog::hideEvent(event);
}

bool DrawWindow::eventFilter(QObject* watched, QEvent* event) {
    // Each resize of the scroll area fits the board to the largest viewport the area can offer.
    if (watched == scroll_ && event->type() == QEvent::Resize) board_->FitTo(scroll_->maximumViewportSize());
    // Consuming the override before the spin box sees it leaves it unaccepted, so the window's
    // undo and redo shortcuts fire.
    if ((watched == rowCount_ || watched == colCount_) && event->type() == QEvent::ShortcutOverride &&
        UndoOrRedoKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();  // not the field's: the shortcut goes to the window
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace plometa::drawwindow
