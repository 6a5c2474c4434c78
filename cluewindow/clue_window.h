// The clue-entry window: the user types a puzzle's clues, a field per row and
// per column, and sees at once every line that cannot stand (marked, with
// the reason in its tooltip) and whether the totals of rows and columns
// agree.  "Решить" (offered only when everything checks) reports the clues
// with SolveRequested and closes the window; "Сохранить как..." reports them
// with SaveRequested; "Отмена", Esc and the close box close it, and nothing
// else happens.  The window installs and saves nothing itself: whoever opened
// it does that.
//
// Controls carry objectNames: RowCount and ColCount (the sizes), RowClues1..
// RowClues100 and ColClues1..ColClues100 (the fields; those beyond the sizes
// are hidden and keep their text), RowTotal, ColTotal and TotalsCompared,
// CheckResult (what stands in the way of solving), and the buttons
// SavePuzzle, SolvePuzzle and CancelClues.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <array>
#include <vector>

#include "input/puzzle_files.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace plometa::cluewindow {

// A field of clues: Enter asks for the next field, and a paste of several
// lines hands them to the window instead of joining them into one.
class ClueField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void NextRequested();
    void LinesPasted(const QStringList& lines);
    void FocusReceived();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PasteClipboard();
};

// The "Paste" item of a field's standard context menu, or nullptr.
QAction* PasteAction(const QMenu& menu);

class ClueWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int MinSize = 5;
    static constexpr int MaxSize = 100;

    // An empty puzzle of 10 rows and 10 columns, titled "Новый кроссворд".
    explicit ClueWindow(QWidget* parent = nullptr);

    // Shows the clues of a puzzle, its title and attribution kept for saving.
    void SetClues(const PuzzleClues& clues);
    // The clues as typed (a line with a problem gives what could be read).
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

    // The buttons.
    void Solve_Click();
    void Save_Click();

    // Lines pasted into a field: the first replaces that field's text, the
    // others fill the fields after it (rows, then columns).
    void PasteLines(ClueField* into, const QStringList& lines);

signals:
    void SolveRequested(const plometa::PuzzleClues& clues);
    void SaveRequested(const plometa::PuzzleClues& clues);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildList(bool row);
    void ShowSizes();
    void Check();
    // The fields shown, rows first.
    std::vector<ClueField*> FieldsShown() const;
    void FocusNext(ClueField* from);

    QSpinBox* rowCount_ = nullptr;
    QSpinBox* colCount_ = nullptr;
    std::array<std::array<ClueField*, MaxSize>, 2> fields_{};      // [0] rows, [1] columns
    std::array<std::array<QWidget*, MaxSize>, 2> numberLabels_{};  // the line numbers beside them
    QLabel* rowTotal_ = nullptr;
    QLabel* colTotal_ = nullptr;
    QLabel* compared_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* solve_ = nullptr;
    QPushButton* cancel_ = nullptr;
    PuzzleInfo info_;
    bool valid_ = false;
    bool filling_ = false;  // many fields change at once: check once at the end
};

}  // namespace plometa::cluewindow
