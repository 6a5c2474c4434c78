// The clue-entry window: the user types a puzzle's clues, a field per row and
// per column, and sees at once every line that cannot stand (marked, with
// the reason in its tooltip) and whether the totals of rows and columns
// agree.  "Решить" (offered only when everything checks) reports the clues
// with SolveRequested and closes the window; "Сохранить как..." reports them
// with SaveRequested; "Отмена", Esc and the close box close it, asking first
// whether to save when something was changed since the window opened or was
// last saved.  The window installs and saves nothing itself: whoever opened
// it does that, and tells it of a save that succeeded (Saved).
//
// Controls carry objectNames: RowCount and ColCount (the sizes), RowClues1..
// RowClues100 and ColClues1..ColClues100 (the fields; those beyond the sizes
// are hidden and keep their text), RowTotal, ColTotal and TotalsCompared,
// CheckResult (what stands in the way of solving, elided to three lines, all
// of it in the tooltip), and the buttons SavePuzzle, SolvePuzzle and
// CancelClues.  The palette (PaletteBar, see platform/palette_bar.h) holds
// the puzzle's colours: one, black, for a black-and-white puzzle; a second one
// makes it a colour puzzle, whose clues name their colours by the letters on
// the swatches ("3a 1b 2") and are checked per colour.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "input/puzzle_files.h"
#include "model/puzzle_clues.h"

namespace plometa::platform {
class PaletteBar;
}

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace plometa::cluewindow {

class StatusLines;
struct CheckedLine;

// A field of clues: Enter asks for the next field, and a paste of several
// lines hands them to the window instead of joining them into one.
class ClueField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // Whether the window has a paste to undo (true) or redo here, for the
    // context menu's "Undo" and "Redo".
    std::function<bool(bool back)> pasteStepAvailable;

signals:
    void NextRequested();
    void LinesPasted(const QStringList& lines);
    void FocusReceived();
    // Ctrl+Z and Ctrl+Y: the window undoes a paste of several lines as one
    // step, and hands the rest back to the field's own undo and redo.
    void UndoRequested();
    void RedoRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PasteClipboard();
};

// An item of a field's standard context menu, by its objectName in newer Qt
// or its text ("&Paste", "&Undo"), or nullptr.
QAction* StandardAction(const QMenu& menu, const char* name, const char* text);
// The "Paste" item.
QAction* PasteAction(const QMenu& menu);

// The colour of a black-and-white puzzle, the first of a new one.
PaletteColour FirstColour();

// Everything the window holds: the sizes, the text of every field, hidden
// fields included, and the colours.
struct ClueTexts {
    int rows = 10;
    int cols = 10;
    std::array<std::array<QString, 100>, 2> lines;  // [0] rows, [1] columns, each to MaxSize
    std::vector<PaletteColour> palette = {FirstColour()};
    PaletteColour background = PuzzleClues{}.background;

    bool operator==(const ClueTexts&) const = default;
};

class ClueWindow : public QDialog {
    Q_OBJECT

public:
    // How the window went: with its clues solved, its changes saved (or
    // nothing changed since the last save), its changes discarded on
    // purpose (the answer "Не сохранять"), or else (Left).
    enum class Closing { Left, Solved, Saved, Discarded };

    static constexpr int MinSize = 5;
    static constexpr int MaxSize = 100;

    // An empty puzzle of 10 rows and 10 columns, titled "Новый кроссворд".
    explicit ClueWindow(QWidget* parent = nullptr);

    // Shows the clues of a puzzle and its colours, its title and attribution
    // kept for saving.
    void SetClues(const PuzzleClues& clues);
    // What the window holds, and shows it again (each counts as the window's
    // start: no change yet, nothing to undo).
    ClueTexts Texts() const;
    void SetTexts(const ClueTexts& texts);
    // Something was changed since the window opened or was last saved: the
    // sizes, or a line shown now reads otherwise ("1,2" and "1 2" read alike).
    bool Changed() const { return Reading() != unchanged_; }
    // Whoever saved the clues of SaveRequested tells the window so.
    void Saved();
    Closing HowClosed() const { return closing_; }
    // The clues as typed (a line with a problem gives what could be read);
    // with more than one colour, a colour puzzle.
    PuzzleClues Clues() const;
    // Every line filled and fitting, equal totals, and the final check of
    // the clues passed.
    bool Valid() const { return valid_; }

    QSpinBox* rowCount() const { return rowCount_; }
    QSpinBox* colCount() const { return colCount_; }
    ClueField* field(bool row, int line) const;  // line from 1
    QPushButton* solveButton() const { return solve_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    platform::PaletteBar* paletteBar() const { return palette_; }
    // The colours as the palette holds them.
    std::vector<PaletteColour> Palette() const;

    // The buttons.
    void Solve_Click();
    void Save_Click();

    // Lines pasted into a field: the first replaces that field's text, the
    // others fill the fields after it in the same list, rows or columns,
    // adding rows or columns up to MaxSize where they need more; what does
    // not fit even then is told.  One step for Ctrl+Z.
    void PasteLines(ClueField* into, const QStringList& lines);

    // Esc, "Отмена" and the close box come here: with changes, the question
    // first.
    void reject() override;

signals:
    void SolveRequested(const plometa::PuzzleClues& clues);
    void SaveRequested(const plometa::PuzzleClues& clues);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A paste of several lines, to undo and redo as one step.
    struct PasteStep {
        ClueTexts before;
        ClueTexts after;
        ClueField* into;
    };

    QWidget* BuildList(bool row);
    void ShowPalette(const std::vector<PaletteColour>& palette);
    // The letters of the colours, in order: empty for black and white.
    QString Letters() const;
    // A line (from 0) as read: in colour when there are letters.
    CheckedLine Read(int side, int line, const QString& letters) const;
    // Each clue of a field shown in its colour (nothing in black and white).
    void ShowColours(int side, int line, const CheckedLine& read, const std::vector<QColor>& colours);
    // A letter for a colour just added: the first no colour has.
    QString FreeLetter() const;
    // The totals, per colour when there are letters, side by side and
    // compared; what the account says when they disagree, or empty.
    QString ShowTotals(const std::array<std::vector<long long>, 2>& totals, const QString& letters);
    void ShowSizes();
    void Check();
    // The fields shown, rows first.
    std::vector<ClueField*> FieldsShown() const;
    void FocusNext(ClueField* from);
    // The sizes and, for each line shown, its clues as read (its text where
    // it cannot be read): what Changed compares.
    QStringList Reading() const;
    void Restore(const ClueTexts& texts, ClueField* focus);
    // What the window shows now is its start: no change, nothing to undo.
    void StartAfresh();
    bool PasteStepAvailable(bool back) const;
    void StepThroughPastes(ClueField* field, bool back);  // Ctrl+Z (back) and Ctrl+Y

    QSpinBox* rowCount_ = nullptr;
    QSpinBox* colCount_ = nullptr;
    std::array<std::array<ClueField*, MaxSize>, 2> fields_{};      // [0] rows, [1] columns
    std::array<std::array<QWidget*, MaxSize>, 2> numberLabels_{};  // the line numbers beside them
    platform::PaletteBar* palette_ = nullptr;
    QLabel* colourHint_ = nullptr;
    PaletteColour background_ = PuzzleClues{}.background;
    std::array<std::array<bool, MaxSize>, 2> coloured_{};  // a field shows colours now
    QLabel* rowTotal_ = nullptr;
    QLabel* colTotal_ = nullptr;
    StatusLines* compared_ = nullptr;
    StatusLines* result_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* solve_ = nullptr;
    QPushButton* cancel_ = nullptr;
    PuzzleInfo info_;
    bool valid_ = false;
    bool filling_ = false;         // many fields change at once: check once at the end
    QStringList unchanged_;        // Reading() when opened or last saved
    bool unchangedSaved_ = false;  // ... and it was a save
    Closing closing_ = Closing::Left;
    bool asking_ = false;
    std::vector<PasteStep> undo_;
    std::vector<PasteStep> redo_;
};

}  // namespace plometa::cluewindow
