// One line of clues as the user types it in the clue-entry window, read and
// checked against the line's length.
#pragma once

#include <QString>
#include <vector>

namespace plometa::cluewindow {

struct CheckedLine {
    std::vector<int> clues;  // the numbers read, in order; "0" alone gives none
    bool filled = false;     // something but separators was typed
    QString problem;         // why the line cannot stand, or empty
};

// Reads text as numbers separated by spaces or commas (several in a row, and
// at the ends, count as one) and checks them for a line of length cells:
// digits only, a single 0 for an empty line and no 0 among other numbers, at
// most 28 numbers, and the blocks with a cell between neighbours fitting the
// line.  row chooses the wording ("строка" or "столбец").
CheckedLine CheckLine(const QString& text, int length, bool row);

// The clues as the window shows them: single spaces, "0" for an empty line.
QString LineText(const std::vector<int>& clues);

}  // namespace plometa::cluewindow
