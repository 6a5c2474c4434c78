// A colour puzzle in the windows.  The program-wide model stays black and
// white and a colour puzzle never passes through it: the puzzle, its exact
// solver's form and the colours still possible per cell live here, owned by
// the main window, and the run, "Досчитать перебором" and the picture window
// read them.  While one is loaded the model holds a puzzle of the same size
// without clues, so that nothing of the puzzle before shows and the picture
// keeps its sizes; loading any other puzzle drops it.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "exact/colour_explain.h"
#include "exact/colour_run.h"
#include "exact/puzzle.h"
#include "model/puzzle_clues.h"
#include "picture/colour_picture.h"

namespace plometa::mainwindow {

class MainWindow;

class ColourSession {
public:
    explicit ColourSession(PuzzleClues clues);
    ~ColourSession();
    ColourSession(const ColourSession&) = delete;
    ColourSession& operator=(const ColourSession&) = delete;

    const PuzzleClues& Clues() const { return clues_; }
    const exact::Puzzle& Puzzle() const { return puzzle_; }
    exact::ColourGrid& Cells() { return cells_; }
    // The palette with the colours' names in Russian words ("красный",
    // "цвет 3"), for the windows' sentences and tooltips.
    const std::vector<PaletteColour>& WordPalette() const { return wordPalette_; }
    // The hint's steps: it remembers what it reasoned between steps.
    exact::ColourExplainer& Explainer() { return explainer_; }

    // Every cell open again (a load, "Очистить картинку").
    void Clear() { cells_ = exact::FullColourGrid(puzzle_); }

    // The cells a finished picture has in a colour: the sum of the clues.
    int ClueTotal() const { return clueTotal_; }
    // The cells decided to a colour, and to the background.
    std::pair<int, int> DecidedCounts() const;

private:
    PuzzleClues clues_;
    exact::Puzzle puzzle_;
    exact::ColourGrid cells_;
    std::vector<PaletteColour> wordPalette_;
    exact::ColourExplainer explainer_;
    picture::ColourPicture view_;  // shown by the picture window while this lives
    int clueTotal_ = 0;
};

// The main window's colour puzzle, or nullptr while its puzzle is black and
// white.
ColourSession* ColourPuzzle();

// Installs a colour puzzle (read and checked) in place of the puzzle: the
// model gets a puzzle of its size without clues, as a load installs one, and
// the puzzle is kept beside it.  On failure the message has been shown and
// the result is false, the puzzle as it was.
bool InstallColourPuzzle(MainWindow& form1, const PuzzleClues& clues);

// "Запуск" on a colour puzzle: colour line logic pass after pass, the
// statistics panel and the picture following it, F11 leaving the next line
// for later and F12 stopping; the endings of the black-and-white run.
void RunColourPuzzle();

// A click on a cell (column, row, from 1) with a colour of the palette (from
// 1), as the black-and-white cycle goes: a cell not of that colour gets it,
// one of it becomes background, the background open again.  The completion
// check follows, and the click and what it completed are one entry to undo.
void MarkColourCell(int column, int row, int colour);

// The cells of the colour puzzle changed by hand (a click, a step): drawn
// again, the completion check of marking, one entry in the undo history.
void ColourCellsChanged(ColourSession& session, const exact::ColourGrid& before);

// The completion check of marking: when the marks decide the picture, it is
// completed and the puzzle declared solved.
void ColourCompletionCheck(ColourSession& session);

// "Очистить картинку": the colour puzzle's cells too.
void ClearPictureCommand();

}  // namespace plometa::mainwindow
