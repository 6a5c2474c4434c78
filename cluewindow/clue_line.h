// One line of clues as the user types it in the clue-entry window, read and
// checked against the line's length.
#pragma once

#include <QString>
#include <vector>

namespace plometa::cluewindow {

// Where a clue stands in the text typed, and its colour (from 1; 0 when its
// letter names no colour or it cannot be read).
struct ClueSpan {
    int start = 0;
    int length = 0;
    int colour = 0;
};

struct CheckedLine {
    std::vector<int> clues;       // the numbers read, in order; "0" alone gives none
    std::vector<int> colours;     // each clue's colour from 1, beside clues (colour lines only)
    std::vector<ClueSpan> spans;  // every piece typed (colour lines only)
    bool filled = false;          // something but separators was typed
    QString problem;              // why the line cannot stand, or empty
};

// Reads text as numbers separated by spaces or commas (several in a row, and
// at the ends, count as one) and checks them for a line of length cells:
// digits only, a single 0 for an empty line and no 0 among other numbers, at
// most 28 numbers, and the blocks with a cell between neighbours fitting the
// line.  row chooses the wording ("строка" or "столбец").
CheckedLine CheckLine(const QString& text, int length, bool row);

// The same for a colour puzzle, whose colours are named by letters (letters[i]
// for colour i + 1): each number may be followed by its colour's letter ("3b";
// without one it is the first colour), and only neighbours of the same colour
// need a cell between them.  A letter of no colour is a problem of the line.
// The file formats set no limit on the count of numbers in colour.
CheckedLine CheckColourLine(const QString& text, int length, bool row, const QString& letters);

// The clues as the window shows them: single spaces, "0" for an empty line.
QString LineText(const std::vector<int>& clues);
// ... and in colour, each number with its colour's letter.
QString ColourLineText(const std::vector<int>& clues, const std::vector<int>& colours,
                       const QString& letters);

}  // namespace plometa::cluewindow
