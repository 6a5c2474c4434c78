#include "mainwindow/hint_commands.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exact/colour_explain.h"
#include "exact/colour_marks.h"
#include "exact/explain.h"
#include "exact/mark_check.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/complete_command.h"
#include "mainwindow/main_window.h"
#include "mainwindow/puzzle_commands.h"
#include "mainwindow/qt_window_system.h"
#include "model/model.h"
#include "model/window_system.h"
#include "picture/completion.h"
#include "picture/outlines.h"
#include "picture/picture.h"
#include "picture/undo_history.h"

namespace plometa::mainwindow {
namespace {

constexpr const char* CheckTitle = "Проверка отметок";
constexpr const char* HintTitle = "Подсказка";
// Said when F12 or Esc stops the search of a check or a hint.
constexpr const char* StoppedCheckText = "Проверка прервана.";
constexpr const char* StoppedHintText = "Подсказка прервана.";
// How long a hint waits for the solution to check the marks against.
constexpr std::chrono::milliseconds HintSearchLimit(2000);

// The window the items belong to (Form1() is set only once it is built).
QPointer<MainWindow> owner;
QPointer<QAction> checkItem;
QPointer<QAction> hintItem;
QPointer<QAction> stepItem;
QPointer<QAction> undoItem;
QPointer<QAction> redoItem;

// The box of the last check or hint: it goes with the outlines.
QPointer<QMessageBox> shownBox;

// While the box is shown, Enter and Esc in the main window and the picture
// window close it.  The box does not take the focus, so the key meant for
// it goes to the window below, where Enter means "Запуск": a run would
// overwrite the marks the box is about.  With no box shown, Enter starts a
// run there as always.
class BoxKeys final : public QObject {
public:
    explicit BoxKeys(QMessageBox* box) : QObject(box), box_(box) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BoxKeys() override { QCoreApplication::instance()->removeEventFilter(this); }
    BoxKeys(const BoxKeys&) = delete;
    BoxKeys& operator=(const BoxKeys&) = delete;

    bool eventFilter(QObject* target, QEvent* event) override {
        const bool shortcut = event->type() == QEvent::ShortcutOverride;
        if ((!shortcut && event->type() != QEvent::KeyPress) || !box_->isVisible()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
            return false;
        auto* widget = qobject_cast<QWidget*>(target);
        QWidget* window = widget != nullptr ? widget->window() : nullptr;
        if (window == nullptr || (window != owner && window != picture::Form2())) return false;
        if (shortcut) {
            event->accept();  // not the window's shortcut: the key press comes here
            return true;
        }
        box_->close();
        return true;
    }

private:
    QMessageBox* box_;
};

// True while a check's search works as a run: the run state it sets is its
// own, and clears no history.
bool searching = false;

exact::MarkChecker& Checker() {
    static exact::MarkChecker checker;
    return checker;
}

bool Idle() { return owner != nullptr && !owner->Ending() && !RunInProgress(); }

// The commands that change cells: marking must be allowed.
bool MayMark() { return Idle() && MarkingAllowed(); }

void UpdateItems() {
    const bool idle = Idle();
    // Offered by the run facts the window hears of (a run, "Да"); the
    // handlers ask MarkingAllowed() itself, which a run's endings set after
    // the facts.
    const bool open = idle && !PuzzleSolved();
    if (checkItem) checkItem->setEnabled(idle);
    if (hintItem) hintItem->setEnabled(idle);
    if (stepItem) stepItem->setEnabled(open);
    if (undoItem) undoItem->setEnabled(open && picture::MarkHistory().CanUndo());
    if (redoItem) redoItem->setEnabled(open && picture::MarkHistory().CanRedo());
}

// Outlines and the box of the last check or hint go (the box with the
// outlines, also on a click in the picture).
void ClearShown() { picture::ClearOutlines(); }

void CloseBox() {
    if (shownBox) shownBox->close();
}

// The answer of a check or a hint, in a box beside the picture: owned by
// the main window, not modal and not taking the focus, so that the outlines
// stay in sight and the keys keep working where they were pressed.
void Tell(const char* title, const std::string& text) {
    MainWindow* form1 = owner;
    QtWindowSystem& ws = form1->windowSystem();
    if (ws.Ending()) return;
    if (ws.messageHook) {
        ws.messageHook(MessageIcon::Information, title, text);
        return;
    }
    if (shownBox) shownBox->close();
    auto* box = new MessageBox(QMessageBox::Information, QString::fromUtf8(title),
                               QString::fromStdString(text), form1);
    box->setObjectName(QStringLiteral("HintBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    // Wide enough for its title, which a short answer would cut off.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int width = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    for (QAction* item :
         {checkItem.data(), hintItem.data(), stepItem.data(), undoItem.data(), redoItem.data()}) {
        if (item != nullptr) box->addAction(item);
    }
    new BoxKeys(box);
    shownBox = box;
    box->show();
}

// The picture window shown, so that the outlines can be seen.
void ShowPicture() {
    if (!Ui().Checked(MenuItem::ShowWindowOfPicture)) picture::ShowWindowOfPicture_Click();
}

// Esc stops the search as F12 does.
class EscapeFilter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        Model.StopRequested = True;
        return true;
    }
};

// The solver's listener while a check searches.  A quick search runs
// through without letting events in; one that takes longer than QuietTime
// is made a run for the rest of the program (the load item and
// ClearPicture disabled, so marking, loading and Start are refused; F12
// enabled, StopRequested False), events go through every EventInterval,
// the line caption of the panel shows what the search does, as with
// "Досчитать перебором", and F12 or Esc stop it.  The run state and the
// caption are left again when the listener goes.
class CheckWatch final : public exact::Listener {
public:
    CheckWatch() = default;
    CheckWatch(const CheckWatch&) = delete;
    CheckWatch& operator=(const CheckWatch&) = delete;
    ~CheckWatch() override {
        if (!running_) return;
        QCoreApplication::instance()->removeEventFilter(&escape_);
        lineCaption_.Narrow();
        Ui().SetCaption(Label::Label4, captionBefore_);
        Model.StopRequested = stopBefore_;
        Model.SkipRequested = False;
        Ui().SetEnabled(MenuItem::BreakWork, false);
        Ui().SetEnabled(MenuItem::ClearPicture, clearBefore_);
        Ui().SetEnabled(MenuItem::LoadFileCWD, true);
        searching = false;
        UpdateItems();
    }

    bool Poll(const exact::Progress& progress, const exact::CellView&) override {
        const Clock::time_point now = Clock::now();
        if (!running_) {
            if (now - start_ < QuietTime) return false;
            Run();
        }
        if (Model.StopRequested == True) return true;
        if (now - lastEvents_ < EventInterval) return false;
        lastEvents_ = now;
        ShowSearchLine(progress, lineCaption_);
        QCoreApplication::processEvents();
        return Model.StopRequested == True;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration QuietTime = std::chrono::milliseconds(100);
    static constexpr Clock::duration EventInterval = std::chrono::milliseconds(10);

    void Run() {
        running_ = true;
        searching = true;
        stopBefore_ = Model.StopRequested;
        clearBefore_ = Ui().Enabled(MenuItem::ClearPicture);
        Ui().SetEnabled(MenuItem::ClearPicture, false);
        Ui().SetEnabled(MenuItem::BreakWork, true);
        Model.StopRequested = False;
        Ui().SetEnabled(MenuItem::LoadFileCWD, false);
        captionBefore_ = Ui().Caption(Label::Label4);
        QCoreApplication::instance()->installEventFilter(&escape_);
    }

    const Clock::time_point start_ = Clock::now();
    Clock::time_point lastEvents_{};
    bool running_ = false;
    i16 stopBefore_ = True;
    bool clearBefore_ = true;
    std::string captionBefore_;
    LineCaptionPlace lineCaption_;
    EscapeFilter escape_;
};

}  // namespace

std::unique_ptr<exact::Listener> NewCheckWatch() { return std::make_unique<CheckWatch>(); }

namespace {

// The marks against the solution, from a copy of the puzzle (events may go
// through while the solver works).  A colour puzzle's marks are its own
// cells, checked against the solution of its clues.
exact::MarkCheck CheckedMarks(CheckWatch& watch, const exact::CheckTimes& times = {}) {
    if (ColourSession* colour = ColourPuzzle()) {
        const exact::Puzzle puzzle = colour->Puzzle();
        const exact::ColourGrid marks = colour->Cells();
        return exact::CheckColourMarks(puzzle, marks, &watch);
    }
    const auto given = std::make_unique<PuzzleModel>(Model);
    return Checker().Check(*given, &watch, times);
}

picture::Outlines WrongOutlines(const exact::MarkCheck& check) {
    picture::Outlines outlines;
    for (const auto& [column, row] : check.wrong) {
        outlines.cells.push_back({column, row, picture::Outlines::CellKind::Wrong});
    }
    return outlines;
}

picture::Outlines StepOutlines(const exact::Step& step) {
    picture::Outlines outlines;
    outlines.lines.push_back({step.row, step.line, false});
    if (step.kind == exact::Step::Kind::Probe) {
        outlines.lines.push_back({step.impossibleRow, step.impossibleLine, true});
    }
    for (const auto& [position, value] : step.cells) {
        const int column = step.row ? position : step.line;
        const int row = step.row ? step.line : position;
        outlines.cells.push_back(
            {column, row,
             value == Filled ? picture::Outlines::CellKind::Fill : picture::Outlines::CellKind::Cross});
    }
    return outlines;
}

picture::Outlines ColourStepOutlines(const exact::ColourStep& step,
                                     const std::vector<PaletteColour>& palette) {
    picture::Outlines outlines;
    outlines.lines.push_back({step.row, step.line, false});
    if (step.kind == exact::ColourStep::Kind::Probe) {
        outlines.lines.push_back({step.impossibleRow, step.impossibleLine, true});
    }
    for (const exact::ColourStep::Cell& cell : step.cells) {
        const int column = step.row ? cell.position : step.line;
        const int row = step.row ? step.line : cell.position;
        // The colour it gets shown in the cell: a plain tint would say
        // nothing of which colour, and would change the colours around.
        if (cell.after == exact::BackgroundBit) {
            outlines.cells.push_back({column, row, picture::Outlines::CellKind::Cross});
        } else if (exact::Decided(cell.after)) {
            // The one bit left: colour k of the palette is bit k.
            const int colour = std::countr_zero(cell.after);
            outlines.cells.push_back({column, row, picture::Outlines::CellKind::Colour,
                                      palette[static_cast<std::size_t>(colour - 1)].rgb});
        } else {
            outlines.cells.push_back({column, row, picture::Outlines::CellKind::Narrowed});
        }
    }
    return outlines;
}

std::string NoSolutionText() { return "У кроссворда нет решения: отметки проверить не с чем."; }

std::string FixFirstText(const exact::MarkCheck& check) {
    return std::string("Сначала исправьте отметки: неверных ") + (check.atMost ? "не больше " : "") +
           std::to_string(check.wrong.size()) + ".";
}

// The hint where reasoning ends short of the picture: how to finish it, and
// why no reasoning can, when the clues allow several solutions.
std::string HintText(const std::string& text, exact::Step::Kind kind, bool complete, bool several) {
    if (kind != exact::Step::Kind::None || complete) return text;
    if (several) {
        return text +
               " У кроссворда несколько решений, и по цифрам не узнать, какое из них задумано; команда "
               "\"Параметры решения - Досчитать перебором\" (F9) покажет одно из них.";
    }
    return text + " Дорешать его можно командой \"Параметры решения - Досчитать перебором\" (F9).";
}

std::string HintText(const exact::Step& step, bool several) {
    return HintText(exact::StepText(step), step.kind, step.complete, several);
}

std::string HintText(const exact::ColourStep& step, const ColourSession& colour, bool several) {
    return HintText(exact::ColourStepText(step, colour.WordPalette()), step.kind, step.complete, several);
}

// A check before a hint or a step: true when the marks are right (several
// then tells whether the clues allow more than one solution, as far as the
// check found out); else the wrong marks are outlined and the box says so,
// or that the search was stopped.
bool MarksRight(const char* title, bool& several) {
    several = false;
    // A puzzle whose solution the solver does not find in HintSearchLimit
    // (a few of the hardest): the step is reasoned from the marks as they
    // stand, and marks that contradict a line's clues are told by the
    // explanation itself.  Its clues are remembered, so that the next hint
    // does not wait again.
    static std::unique_ptr<PuzzleModel> unsolved;
    const auto sameClues = [](const PuzzleModel& a, const PuzzleModel& b) {
        return a.RowCount == b.RowCount && a.ColCount == b.ColCount && a.MaxClues == b.MaxClues &&
               std::memcmp(&a.RowClues, &b.RowClues, sizeof a.RowClues) == 0 &&
               std::memcmp(&a.ColClues, &b.ColClues, sizeof a.ColClues) == 0;
    };
    if (ColourPuzzle() == nullptr && unsolved && sameClues(*unsolved, Model)) return true;
    CheckWatch watch;
    exact::CheckTimes times;
    times.solution = HintSearchLimit;
    const exact::MarkCheck check = CheckedMarks(watch, times);
    several = check.several;
    switch (check.outcome) {
        case exact::MarkCheck::Outcome::Unsolved:
            if (ColourPuzzle() != nullptr) return true;
            unsolved = std::make_unique<PuzzleModel>(Model);
            return true;
        case exact::MarkCheck::Outcome::Right:
            return true;
        case exact::MarkCheck::Outcome::Wrong:
            ShowPicture();
            picture::ShowOutlines(WrongOutlines(check));
            Tell(title, FixFirstText(check));
            return false;
        case exact::MarkCheck::Outcome::NoSolution:
            Tell(title, NoSolutionText());
            return false;
        case exact::MarkCheck::Outcome::Stopped:
            Tell(title, StoppedHintText);
            return false;
    }
    return false;
}

bool Decides(exact::Step::Kind kind) {
    return kind == exact::Step::Kind::Line || kind == exact::Step::Kind::Probe;
}

// What changed the cells besides marking (the completion check included)
// is drawn and checked for completion as a click is.
void CellsChanged(const GridTable& before) {
    Ui().DrawPicture();
    picture::ProverkaNaEnd();
    picture::MarkHistory().Record(before, Model.Cells, Model.ColCount, Model.RowCount);
    picture::HistoryChanged();
}

// Undo (back) or redo; the cells changed are drawn and checked for
// completion as after a click.
void MoveInHistory(bool back) {
    if (!MayMark()) return;
    ClearShown();
    picture::UndoHistory& history = picture::MarkHistory();
    if (ColourSession* colour = ColourPuzzle()) {
        if (back ? history.UndoColour(colour->Cells()) : history.RedoColour(colour->Cells())) {
            Ui().DrawPicture();
            ColourCompletionCheck(*colour);
        }
    } else if (back ? history.Undo(Model.Cells) : history.Redo(Model.Cells)) {
        Ui().DrawPicture();
        picture::ProverkaNaEnd();
    }
    picture::HistoryChanged();
}

}  // namespace

void AddHintCommands(MainWindow& window) {
    owner = &window;
    // Every other command of the window (its menus, the Start button) is
    // "the next command": the outlines and the box go.
    for (QAction* action : window.findChildren<QAction*>()) {
        QObject::connect(action, &QAction::triggered, &window, [] { ClearShown(); });
    }
    QObject::connect(window.command1(), &QPushButton::clicked, &window, [] { ClearShown(); });
    picture::SetOutlinesClearedHook(&CloseBox);

    checkItem = NewMenuItem(window, "CheckMarks", "Проверить отметки", &CheckMarks_Click);
    checkItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    hintItem = NewMenuItem(window, "HintStep", "Подсказать ход", &HintStep_Click);
    hintItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    stepItem = NewMenuItem(window, "MakeStep", "Сделать ход", &MakeStep_Click);
    stepItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    undoItem = NewMenuItem(window, "UndoMark", "Отменить", &UndoMark_Click);
    undoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoItem = NewMenuItem(window, "RedoMark", "Повторить", &RedoMark_Click);
    redoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    const std::vector<QAction*> items = {checkItem, hintItem, stepItem, undoItem, redoItem};
    // "Очистить картинку" has just cleared the cells.
    QObject::connect(window.menuItem(MenuItem::ClearPicture), &QAction::triggered, &window, [] {
        picture::MarkHistory().Clear();
        UpdateItems();
    });

    auto* edition = window.findChild<QMenu*>(QStringLiteral("Edition"));
    edition->addSeparator();
    for (QAction* item : items) edition->addAction(item);
    QObject::connect(edition, &QMenu::aboutToShow, &window, [] { UpdateItems(); });
    picture::AddWindowActions(items);
    picture::SetHistoryObserver([] { UpdateItems(); });

    QtWindowSystem& ws = window.windowSystem();
    ws.runFactsChanged = [previous = std::move(ws.runFactsChanged)] {
        if (previous) previous();
        // A run (Start, Enter, the search) changes the cells as it likes:
        // nothing before it can be undone.
        if (RunInProgress() && !searching) {
            picture::MarkHistory().Clear();
            ClearShown();
        }
        UpdateItems();
    };
    ws.runFactsChanged();
}

void ForgetMarks() {
    picture::MarkHistory().Clear();
    ClearShown();
    UpdateItems();
}

void CheckMarks_Click() {
    if (!Idle()) return;
    ClearShown();
    CheckWatch watch;
    const exact::MarkCheck check = CheckedMarks(watch);
    switch (check.outcome) {
        case exact::MarkCheck::Outcome::Right:
            Tell(CheckTitle, check.several
                                 ? "У кроссворда несколько решений; ваши отметки подходят к одному из них."
                                 : "Ошибок нет.");
            break;
        case exact::MarkCheck::Outcome::Wrong: {
            ShowPicture();
            picture::ShowOutlines(WrongOutlines(check));
            const std::string count = std::to_string(check.wrong.size());
            const std::string several =
                "У кроссворда несколько решений, но ни одно не подходит ко всем вашим отметкам. ";
            Tell(CheckTitle,
                 !check.several ? "Неверных отметок: " + count + "."
                 : check.atMost
                     ? several + "Неверных отметок не больше " + count +
                           " (по самому близкому к ним из решений, найденных за отведённое время)."
                     : several + "Неверных отметок: " + count + " (по решению, ближайшему к ним).");
            break;
        }
        case exact::MarkCheck::Outcome::NoSolution:
            Tell(CheckTitle, NoSolutionText());
            break;
        case exact::MarkCheck::Outcome::Stopped:
        case exact::MarkCheck::Outcome::Unsolved:
            Tell(CheckTitle, StoppedCheckText);
            break;
    }
}

void HintStep_Click() {
    if (!Idle()) return;
    ClearShown();
    bool several = false;
    if (!MarksRight(HintTitle, several)) return;
    if (ColourSession* colour = ColourPuzzle()) {
        const exact::ColourStep step = colour->Explainer().Next(colour->Puzzle(), colour->Cells());
        if (Decides(step.kind)) {
            ShowPicture();
            picture::ShowOutlines(ColourStepOutlines(step, colour->Clues().palette));
        }
        Tell(HintTitle, HintText(step, *colour, several));
        return;
    }
    const exact::Step step = exact::NextStep(Model, Model.Cells);
    if (Decides(step.kind)) {
        ShowPicture();
        picture::ShowOutlines(StepOutlines(step));
    }
    Tell(HintTitle, HintText(step, several));
}

void MakeStep_Click() {
    if (!MayMark()) return;
    ClearShown();
    bool several = false;
    if (!MarksRight(HintTitle, several)) return;
    if (ColourSession* colour = ColourPuzzle()) {
        const exact::ColourStep step = colour->Explainer().Next(colour->Puzzle(), colour->Cells());
        if (!Decides(step.kind)) {
            Tell(HintTitle, HintText(step, *colour, several));
            return;
        }
        const exact::ColourGrid before = colour->Cells();
        exact::ApplyColourStep(colour->Puzzle(), step, colour->Cells());
        ColourCellsChanged(*colour, before);
        picture::ShowOutlines(ColourStepOutlines(step, colour->Clues().palette));
        return;
    }
    const exact::Step step = exact::NextStep(Model, Model.Cells);
    if (!Decides(step.kind)) {
        Tell(HintTitle, HintText(step, several));
        return;
    }
    const GridTable before = Model.Cells;
    exact::ApplyStep(step, Model.Cells);
    CellsChanged(before);
    // What the step decided, until the next click or command.
    picture::ShowOutlines(StepOutlines(step));
}

void UndoMark_Click() { MoveInHistory(true); }
void RedoMark_Click() { MoveInHistory(false); }

}  // namespace plometa::mainwindow
