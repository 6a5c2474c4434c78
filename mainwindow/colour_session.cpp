/*
 * Keeps a colour puzzle beside the black-and-white model. ColourSession builds the exact solver's
 * puzzle and an all-open colour grid from the clues, and lends the picture window a view that
 * points at that grid for as long as the session lives. InstallColourPuzzle first gives the model
 * a puzzle of the same size with no clues, then hands the session to the main window.
 * RunColourPuzzle drives exact::RunColourLines in segments through a listener that updates the
 * panel and obeys F11 and F12. Changes made by hand all pass through ColourCellsChanged: redraw,
 * completion check, then one undo entry.
 */
#include "mainwindow/colour_session.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exact/colour_marks.h"
#include "exact/colour_words.h"
#include "input/puzzle_files.h"
#include "mainwindow/main_window.h"
#include "model/model.h"
#include "model/window_system.h"
#include "picture/completion.h"
#include "picture/picture.h"
#include "picture/undo_history.h"
#include "solver/caption_text.h"
#include "solver/solver.h"

namespace plometa::mainwindow {

namespace {

// Pairs each clue with its colour number; a clue with no colour entry gets colour 1. Example:
// clues {{2,1}} with colours {{3}} give {{(2,3),(1,1)}}.
std::vector<std::vector<std::pair<int, int>>> ColouredClues(const std::vector<std::vector<int>>& clues,
                                                            const std::vector<std::vector<int>>& colours) {
    std::vector<std::vector<std::pair<int, int>>> lines(clues.size());
    for (std::size_t line = 0; line < clues.size(); ++line) {
        for (std::size_t k = 0; k < clues[line].size(); ++k) {
            const int colour = line < colours.size() && k < colours[line].size() ? colours[line][k] : 1;
            lines[line].emplace_back(clues[line][k], colour);
        }
    }
    return lines;
}

}  // namespace

// The members are built in declaration order, and that order matters: puzzle_ reads clues_ only
// after the move, and cells_ is built from puzzle_.
ColourSession::ColourSession(PuzzleClues clues)
    : clues_(std::move(clues)),
      puzzle_(exact::PuzzleFromClues(clues_)),
      cells_(exact::FullColourGrid(puzzle_)) {
    // Only the row clues are summed, because every filled cell lies in exactly one row; adding the
    // column clues as well would count each cell twice.
    for (const std::vector<int>& line : clues_.rowClues) {
        for (const int clue : line) clueTotal_ += clue;
    }
    view_.rows = puzzle_.rows;
    view_.cols = puzzle_.cols;
    // Index 0 is the background and palette colour k sits at index k, so a colour number from 1
    // indexes the view directly.
    view_.colours.push_back(clues_.background.rgb);
    for (const PaletteColour& colour : clues_.palette) view_.colours.push_back(colour.rgb);
    // The names cover only the palette, so names[k] belongs to palette[k], which is the pairing
    // the next loop relies on.
    view_.names = exact::ColourWords({view_.colours.begin() + 1, view_.colours.end()});
    wordPalette_ = clues_.palette;
    for (std::size_t k = 0; k < wordPalette_.size(); ++k) wordPalette_[k].name = view_.names[k];
    // The view points into this object, so copying is deleted; the picture always reads the live
    // cells.
    view_.cells = &cells_;
    view_.rowClues = ColouredClues(clues_.rowClues, clues_.rowColours);
    view_.colClues = ColouredClues(clues_.colClues, clues_.colColours);
    picture::ShowColourPicture(&view_);
}

ColourSession::~ColourSession() {
    // The picture is cleared only if it still shows this view, so a newer session that has already
    // installed its own view keeps it.
    if (picture::ShownColourPicture() == &view_) picture::ShowColourPicture(nullptr);
}

// Cells that are still open count toward neither total. A cell left with only the background bit
// counts as background; any other single colour counts as coloured.
std::pair<int, int> ColourSession::DecidedCounts() const {
    int coloured = 0;
    int background = 0;
    for (const exact::ColourSet set : cells_) {
        if (!exact::Decided(set)) continue;
        if (set == exact::BackgroundBit) {
            ++background;
        } else {
            ++coloured;
        }
    }
    return {coloured, background};
}

ColourSession* ColourPuzzle() {
    MainWindow* form1 = Form1();
    return form1 != nullptr ? form1->colourPuzzle() : nullptr;
}

bool InstallColourPuzzle(MainWindow& form1, const PuzzleClues& clues) {
    // The model's stand-in: the same size, no clues, the file's title.
    PuzzleClues blank;
    blank.rows = clues.rows;
    blank.cols = clues.cols;
    blank.rowClues.assign(std::size_t(clues.rows), {});
    blank.colClues.assign(std::size_t(clues.cols), {});
    blank.info = clues.info;
    // A failed install shows the message and returns before the session is made, so the current
    // puzzle stays in place.
    if (const std::optional<std::string> failure = InstallClues(blank)) {
        Ui().ShowMessage(MessageIcon::Error, "Ошибка", *failure);
        return false;
    }
    form1.SetColourPuzzle(std::make_unique<ColourSession>(clues));
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;
// The picture follows the run at most this often: a colour line takes far
// less than a redraw of the whole picture.
constexpr Clock::duration DrawInterval = std::chrono::milliseconds(50);

// The panel as the black-and-white run keeps it: the time the line was
// started, the passes, the line, and the decided cells against what the
// finished picture holds.
class ColourRunWatch final : public exact::ColourRunListener {
public:
    // Starting from the model's PassCount makes the panel count on from passes already done.
    explicit ColourRunWatch(ColourSession& session) : session_(session), passesBefore_(Model.PassCount) {}

    // Returning true ends the current segment before stats.line. A stop simply ends the run; a
    // skip clears the request and records the line so that RunColourPuzzle can restart without it.
    bool BeforeLine(const exact::ColourRunStats& stats, const exact::ColourGrid&) override {
        Ui().ProcessEvents();
        if (Model.StopRequested == True) return true;
        if (Model.SkipRequested == True) {
            Model.SkipRequested = False;
            skipped = stats.line;
            return true;
        }
        Ui().SetCaption(Label::Label8, Ui().TimeOfDay());
        ShowPasses(stats.passes);
        const exact::Puzzle& puzzle = session_.Puzzle();
        ShowLineExamined(puzzle.IsRow(stats.line) ? Sweep::Rows : Sweep::Columns,
                         puzzle.IsRow(stats.line) ? stats.line + 1 : stats.line - puzzle.rows + 1);
        // DecidedCounts scans the whole grid, so it runs only when the decided count has moved.
        if (stats.cellsDecided != shownDecided_) {
            ShowCounts();
            shownDecided_ = stats.cellsDecided;
        }
        const Clock::time_point now = Clock::now();
        if (now - lastDrawing_ >= DrawInterval) {
            lastDrawing_ = now;
            Ui().DrawPicture();
        }
        return false;
    }

    // Passes of this segment of the run, after those before it.
    void ShowPasses(int passes) {
        Model.PassCount = static_cast<i16>(passesBefore_ + passes);
        // shownPasses_ starts at -1, so the first call always writes the caption.
        if (Model.PassCount == shownPasses_) return;
        CaptionText text;
        text << Model.PassCount;
        Ui().SetCaption(Label::Label6, text.view());
        shownPasses_ = Model.PassCount;
    }
    // A segment has ended: the next one counts on from here.
    void SegmentEnded(int passes) { passesBefore_ += passes; }

    void ShowCounts() const {
        const auto [coloured, background] = session_.DecidedCounts();
        ShowCellCounts(coloured, background, session_.ClueTotal());
    }

    std::optional<int> skipped;  // the line F11 left for later

private:
    ColourSession& session_;
    int passesBefore_;
    int shownPasses_ = -1;
    int shownDecided_ = -1;
    // Starting at now makes the first redraw wait a full DrawInterval.
    Clock::time_point lastDrawing_ = Clock::now();
};

void ContradictionEnding(const exact::Puzzle& puzzle, int line) {
    CaptionText text;
    text << (puzzle.IsRow(line) ? "Ошибка при решении в строке " : "Ошибка при решении в столбце ")
         << (puzzle.IsRow(line) ? line + 1 : line - puzzle.rows + 1) << ". Работа программы будет прервана.";
    Ui().ShowMessage(MessageIcon::Error, "Ошибка", text.view());
    Model.StopRequested = True;
    MenusBackToIdle();
}

}  // namespace

// Nothing happens without a colour puzzle or once the puzzle is solved; during another run only an
// information box appears.
void RunColourPuzzle() {
    ColourSession* session = ColourPuzzle();
    if (session == nullptr || PuzzleSolved()) return;
    if (RunInProgress()) {
        Ui().ShowMessage(MessageIcon::Information, RunActiveTitle, RunActiveText);
        return;
    }
    SetUpRun(true);
    const exact::Puzzle& puzzle = session->Puzzle();
    ColourRunWatch watch(*session);
    watch.ShowCounts();

    // F11 stops the run before the line it leaves; the run goes on from
    // there with every other line, and the lines left come back once the
    // others have done what they can, as a skipped line comes back in a
    // later pass of the black-and-white run.
    std::vector<int> others;
    std::vector<int> left;
    const std::vector<int>* lines = nullptr;
    exact::ColourRunReport report;
    for (;;) {
        // On the first segment lines is null; after that it points at others.
        report = exact::RunColourLines(puzzle, session->Cells(), &watch, lines);
        watch.SegmentEnded(report.stats.passes);
        if (watch.skipped) {
            left.push_back(*watch.skipped);
            others.clear();
            for (int line = 0; line < puzzle.LineCount(); ++line) {
                if (line != *watch.skipped) others.push_back(line);
            }
            watch.skipped.reset();
            lines = &others;
            continue;
        }
        const bool settled = report.ending == exact::ColourRunEnding::Solved ||
                             report.ending == exact::ColourRunEnding::NoMoves;
        // A stop, a contradiction, or a settled run with nothing left ends the loop. A settled run
        // with lines left starts a new segment with only those lines.
        if (!settled || left.empty()) break;
        others = std::move(left);
        left.clear();
        lines = &others;
    }

    watch.ShowCounts();
    switch (report.ending) {
        case exact::ColourRunEnding::Solved:
            SolvedEnding();
            break;
        case exact::ColourRunEnding::NoMoves:
            NoMovesEnding();
            Model.SolveOutcome = SolveOutcomeNone;
            break;
        case exact::ColourRunEnding::Contradiction:
            // The picture is drawn before the error box, so the grid as it stood at the
            // contradiction is in view.
            Ui().DrawPicture();
            ContradictionEnding(puzzle, report.stats.line);
            break;
        case exact::ColourRunEnding::Stopped:
            MenusBackToIdle();
            break;
    }
    Ui().DrawPicture();
}

void MarkColourCell(int column, int row, int colour) {
    ColourSession* session = ColourPuzzle();
    if (session == nullptr) return;
    const exact::Puzzle& puzzle = session->Puzzle();
    // Coordinates and colour are 1-based; anything out of range is ignored without a message.
    if (column < 1 || row < 1 || column > puzzle.cols || row > puzzle.rows || colour < 1 ||
        colour > puzzle.colourCount)
        return;
    const exact::ColourGrid before = session->Cells();
    // Row-major order: with 10 columns, column 3 of row 2 is index 13.
    exact::ColourSet& cell = session->Cells()[std::size_t((row - 1) * puzzle.cols + column - 1)];
    const exact::ColourSet chosen = exact::ColourBit(colour);
    // The click cycles the cell: the chosen colour becomes background, background becomes fully
    // open, and anything else becomes the chosen colour. With 3 colours the open set is (1<<4)-1,
    // the background bit plus three colour bits.
    cell = cell == chosen                 ? exact::BackgroundBit
           : cell == exact::BackgroundBit ? (exact::ColourSet{1} << (puzzle.colourCount + 1)) - 1
                                          : chosen;
    ColourCellsChanged(*session, before);
}

void ColourCellsChanged(ColourSession& session, const exact::ColourGrid& before) {
    Ui().DrawPicture();
    // The completion check may rewrite the cells before the history records them, so one undo
    // reverts both the click and what it completed.
    ColourCompletionCheck(session);
    picture::MarkHistory().RecordColour(before, session.Cells());
    picture::HistoryChanged();
}

void ColourCompletionCheck(ColourSession& session) {
    const std::optional<exact::ColourGrid> done =
        exact::CompletedColourMarks(session.Puzzle(), session.Cells());
    // An empty result means the marks do not decide the picture yet, and the cells are left as
    // they are.
    if (!done) return;
    session.Cells() = *done;
    picture::CompletionActions();
}

void ClearPictureCommand() {
    // The colour cells are reset first; the shared handler then clears the model's picture.
    if (ColourSession* session = ColourPuzzle()) session->Clear();
    picture::ClearPicture_Click();
}

}  // namespace plometa::mainwindow
