// Marks kept between sessions.  The picture as the hand leaves it (marking
// clicks, steps, undo and redo, a restore) is saved a moment after each such
// change, per puzzle, in a folder of its own: a file named by a hash of the
// puzzle's sizes and clue lists, so that the same puzzle from another file,
// in another format or typed again finds its marks.  A load still shows a
// clean picture; when the puzzle has marks kept (or its file holds marks),
// the picture window offers them, and "Восстановить" puts them back as one
// step that "Отменить" undoes.
//
// What is kept: the cells as they stand after a change by hand, whatever
// decided them.  A run's cells alone are not saved (the run can be made
// again, and the marks before it stay kept), but once the hand works on from
// them they are part of the person's picture.  A picture with no cell
// decided is not kept (its puzzle's file goes); a solved puzzle's marks are
// forgotten, whether the hand, a run or the search solved it.  "Очистить
// картинку" forgets nothing: the marks kept stay until the hand marks anew.
// The folder keeps the marks of the MaxKeptPuzzles puzzles saved last.
//
// Nothing is kept until the program names the folder (SetMarksFolder): the
// windows that tests and tools build never touch a user's folder.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "input/puzzle_files.h"

namespace plometa::mainwindow {

class MainWindow;

// A picture as rows of characters: '#' filled, 'x' crossed, '.' unknown.
using MarkRows = std::vector<std::string>;

// The model's picture (Cells) in those rows.
MarkRows PictureRows();

constexpr int MaxKeptPuzzles = 200;
// How long after a change by hand the marks are written.
constexpr int SaveDelayMs = 1000;

// The folder of the user's data (QStandardPaths::AppDataLocation), "marks"
// in it.
QString DefaultMarksFolder();

// Where marks are kept from now on; empty: nowhere (the start).
void SetMarksFolder(const QString& folder);
QString MarksFolder();

// The name of a puzzle's marks: the SHA-256 of its sizes and clue lists, in
// hexadecimal (title and attribution are not part of it).
QString MarksKey(const PuzzleClues& clues);

// The file of a puzzle's marks and what it holds.  Reading takes only a file
// written for this puzzle and size; anything else (damaged, cut short, of
// another puzzle, foreign) reads as nothing, and stays as it is.
struct KeptMarks {
    MarkRows rows;
    QDateTime saved;
};
std::optional<KeptMarks> ReadKeptMarks(const QString& folder, const QString& key, int rows, int columns);
// Written through a temporary file renamed over the old one; the oldest
// puzzles' files beyond MaxKeptPuzzles go.  False when it could not be
// written.
bool WriteKeptMarks(const QString& folder, const QString& key, const MarkRows& rows, const QDateTime& saved);
void ForgetKeptMarks(const QString& folder, const QString& key);

// Watches the window's picture and offers marks on a load; the main window
// calls it once it has its other commands.
void AddSavedMarks(MainWindow& window);

// A puzzle has been installed (a load of any kind, the start-up): the marks
// pending for the last one are written, and the new one's are offered.
// path: the file it came from ("" for none), whose time of change dates the
// marks the file itself holds.
void OfferSavedMarks(const QString& path);

// Writes the marks not yet written at once (the program is ending).
void SaveMarksNow();

}  // namespace plometa::mainwindow
