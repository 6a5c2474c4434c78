#include "mainwindow/complete_command.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "exact/exact_solver.h"
#include "mainwindow/colour_session.h"
#include "mainwindow/main_window.h"
#include "mainwindow/qt_window_system.h"
#include "model/counted_word.h"
#include "model/model.h"
#include "model/window_system.h"
#include "picture/picture.h"
#include "solver/grid_counts.h"
#include "solver/solver.h"

namespace plometa::mainwindow {
namespace {

// The answers are told in information boxes with the title of the run's own
// "Отсутствие ходов...".
constexpr const char* AnswerTitle = "Информация";
constexpr const char* MultipleText = "У кроссворда больше одного решения. Показано одно из них.";
constexpr const char* NoneText = "Решения нет: клетки на картинке противоречат цифрам кроссворда.";

using Clock = std::chrono::steady_clock;
// The search asks at every line it propagates, far more often than the eye
// or the hand can follow: events go through at most every EventInterval, the
// picture is redrawn at most every DrawInterval.
constexpr Clock::duration EventInterval = std::chrono::milliseconds(10);
constexpr Clock::duration DrawInterval = std::chrono::milliseconds(50);

bool CommandAllowed() { return !RunInProgress() && !PuzzleSolved(); }

// A count and its noun in agreement: "1 конфликт", "12 конфликтов".
std::string Counted(std::int64_t count, const char* one, const char* few, const char* many) {
    return std::to_string(count) + " " + CountedWord(count, one, few, many);
}

}  // namespace

std::string LearningCaption(std::int64_t conflicts) {
    return "Поиск с запоминанием: " + Counted(conflicts, "конфликт", "конфликта", "конфликтов");
}

std::string GuessingCaption(std::int64_t cells) {
    return "Поиск по вероятностям: " + Counted(cells, "клетка", "клетки", "клеток");
}

// The line caption Label4 is made for "Столбец 100"; the count of conflicts
// is more than twice as wide.  While it shows, the label takes the room to
// its left as far as the text of its title Label3, keeps its right edge and
// stands right-aligned, so that the count stays in sight.
void LineCaptionPlace::Widen() {
    QLabel* label4 = Label4();
    QLabel* label3 = Form1() != nullptr ? Form1()->findChild<QLabel*>(QStringLiteral("Label3")) : nullptr;
    if (label4 == nullptr || label3 == nullptr || designPlace_) return;
    designPlace_ = label4->geometry();
    designAlignment_ = label4->alignment();
    const int gap = label3->fontMetrics().horizontalAdvance(QStringLiteral("  "));
    const int left =
        std::min(label4->x(), label3->x() + label3->fontMetrics().horizontalAdvance(label3->text()) + gap);
    label4->setGeometry(QRect(QPoint(left, label4->y()), designPlace_->bottomRight()));
    label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void LineCaptionPlace::Narrow() {
    QLabel* label4 = Label4();
    if (label4 == nullptr || !designPlace_) return;
    label4->setGeometry(*designPlace_);
    label4->setAlignment(designAlignment_);
    designPlace_.reset();
}

QLabel* LineCaptionPlace::Label4() { return Form1() != nullptr ? Form1()->label(Label::Label4) : nullptr; }

void ShowSearchLine(const exact::Progress& progress, LineCaptionPlace& place) {
    // The stage that learns from conflicts works on no one line: the line
    // caption counts its conflicts instead, so that it moves while it works.
    if (progress.learning) {
        place.Widen();
        Ui().SetCaption(Label::Label4, progress.guessedCells > 0 ? GuessingCaption(progress.guessedCells)
                                                                 : LearningCaption(progress.conflicts));
    } else {
        place.Narrow();
        ShowLineExamined(progress.row ? Sweep::Rows : Sweep::Columns, progress.line);
    }
}

namespace {

// Keeps the window alive while the search works: the panel, the picture
// (drawn from the search's cells, copied into Cells), the events, and the
// stop request.
class SearchWatch final : public exact::Listener {
public:
    // A colour puzzle's search: its cells are not the model's, so the
    // picture waits for the answer; the cells to fill are the clues' total.
    SearchWatch() = default;
    explicit SearchWatch(int colourClueTotal) : clueTotal_(colourClueTotal), followPicture_(false) {}

    bool Poll(const exact::Progress& progress, const exact::CellView& cells) override {
        if (Model.StopRequested == True) return true;
        const Clock::time_point now = Clock::now();
        if (now - lastEvents_ < EventInterval) return false;
        lastEvents_ = now;
        ShowSearchLine(progress, lineCaption_);
        ShowCellCounts(progress.filled, progress.crossed, clueTotal_);
        if (followPicture_ && now - lastDrawing_ >= DrawInterval) {
            lastDrawing_ = now;
            for (int r = 1; r <= Model.RowCount; ++r) {
                for (int c = 1; c <= Model.ColCount; ++c) Model.Cells(c, r) = cells.Cell(c, r);
            }
            Ui().DrawPicture();
        }
        Ui().ProcessEvents();
        return Model.StopRequested == True;
    }

private:
    const int clueTotal_ = ClueTotal();
    const bool followPicture_ = true;
    LineCaptionPlace lineCaption_;    // back in its place when the search is over
    Clock::time_point lastEvents_{};  // long ago: the first question shows the panel
    Clock::time_point lastDrawing_{};
};

// The picture as it is left: the running totals of the grid taken afresh
// (the search's copies into Cells do not keep them) and shown in the panel.
void ShowPictureCounts() {
    RecountRunningTotals();
    ShowCellCounts(Running.counts.filled, Running.counts.crossed, Running.clueTotal);
}

}  // namespace

std::unique_ptr<exact::Listener> NewSearchWatch() { return std::make_unique<SearchWatch>(); }

void AddCompleteCommand(MainWindow& window) {
    auto* action = new QAction(QStringLiteral("Досчитать перебором"), &window);
    action->setObjectName(QStringLiteral("CompleteBySearch"));
    action->setShortcut(QKeySequence(Qt::Key_F9));
    auto* options = window.findChild<QMenu*>(QStringLiteral("OptionsReshenija"));
    options->insertAction(window.menuItem(MenuItem::GiveMeSound), action);
    QObject::connect(action, &QAction::triggered, &window, [] { CompleteBySearch_Click(); });
    picture::SetSearchCommand(&CompleteBySearch_Click);  // F9 in the picture window
    QtWindowSystem& ws = window.windowSystem();
    ws.runFactsChanged = [action] { action->setEnabled(CommandAllowed()); };
    ws.runFactsChanged();
}

namespace {

// The endings of the search, whatever the puzzle: with a solution, solution()
// puts it in the picture; without one, given() puts the picture back as it
// was; counts() shows the picture's cell counts in the panel.
void SearchEnded(exact::Answer answer, const std::function<void()>& solution,
                 const std::function<void()>& given, const std::function<void()>& counts) {
    // The line the search last looked at means nothing once it has ended:
    // the line caption reads "?" as before any run, whatever the ending.
    Ui().SetCaption(Label::Label4, "?");

    switch (answer) {
        case exact::Answer::Unique:
        case exact::Answer::Multiple:
            solution();
            counts();
            // The picture agrees with every clue, also when it is one of
            // several: it ends as solved, and the command is not offered
            // again on a finished picture.
            SolvedEnding();
            if (answer == exact::Answer::Multiple) {
                Ui().ShowMessage(MessageIcon::Information, AnswerTitle, MultipleText);
            }
            break;
        case exact::Answer::None:
        case exact::Answer::Stopped:
            // Every mark stays as the user left it, open to correction.
            given();
            Model.StopRequested = True;
            Model.SkipRequested = False;  // F11 in the picture window has nothing to skip here
            MenusBackToIdle();
            counts();
            Ui().DrawPicture();
            if (answer == exact::Answer::None) {
                Ui().ShowMessage(MessageIcon::Information, AnswerTitle, NoneText);
            }
            break;
    }
}

// A colour puzzle, from the colours its cells have left.
void CompleteColour(ColourSession& colour) {
    SetUpRun(false);
    std::unique_ptr<exact::Listener> watch = std::make_unique<SearchWatch>(colour.ClueTotal());
    const exact::ColourResult result = exact::CompleteColour(colour.Puzzle(), colour.Cells(), watch.get());
    watch.reset();
    SearchEnded(
        result.answer,
        [&] {
            for (std::size_t i = 0; i < result.solution.size(); ++i) {
                colour.Cells()[i] = exact::ColourBit(result.solution[i]);
            }
        },
        [] {},
        [&] {
            const auto [coloured, background] = colour.DecidedCounts();
            ShowCellCounts(coloured, background, colour.ClueTotal());
        });
}

}  // namespace

void CompleteBySearch_Click() {
    if (Form1() != nullptr && Form1()->Ending()) return;
    if (!CommandAllowed()) return;  // a key must not start it in the wrong state
    if (ColourSession* colour = ColourPuzzle()) {
        CompleteColour(*colour);
        return;
    }

    // The puzzle and the picture as they stand: the search starts from them,
    // and the picture is put back from them when the search finds nothing.
    const auto given = std::make_unique<PuzzleModel>(Model);
    SetUpRun(false);  // the search has no lines to skip
    std::unique_ptr<exact::Listener> watch = NewSearchWatch();
    const exact::Result result = exact::Complete(*given, watch.get());
    watch.reset();
    SearchEnded(
        result.answer,
        [&] {
            for (int r = 1; r <= Model.RowCount; ++r) {
                for (int c = 1; c <= Model.ColCount; ++c) Model.Cells(c, r) = result.solution(c, r);
            }
        },
        [&] { Model.Cells = given->Cells; }, &ShowPictureCounts);
}

}  // namespace plometa::mainwindow
