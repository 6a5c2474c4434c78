/*
 * Checks a fully decided grid against a puzzle's clues, and turns the two outside forms of a
 * puzzle, a model and checked clue lists, into the Puzzle the solver uses. SatisfiesClues runs
 * LineSatisfiesClues over every line, and ReadModel and LinesFit share one rule for whether a clue
 * list fits its line. Both readers append the rows' clue lists before the columns', so that a
 * list's index is its line number.
 */
#include "exact/puzzle.h"

namespace plometa::exact {

bool LineSatisfiesClues(const Puzzle& puzzle, const Grid& grid, int line) {
    const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(line)];
    const bool colour = puzzle.colourCount > 0;
    const int length = puzzle.Length(line);
    std::size_t k = 0;
    int run = 0;
    int runColour = 0;
    // The loop runs one place past the line's end, where the value is 0, so that a run reaching
    // the last cell is closed and checked like any other.
    for (int p = 0; p <= length; ++p) {
        // The cell's colour, 0 the background (black and white: 1 filled).
        int value = 0;
        if (p < length) {
            const std::uint8_t cell = grid[std::size_t(puzzle.CellOf(line, p))];
            if (colour) {
                value = cell;
            } else {
                if (cell == CellUnknown) return false;
                value = cell == CellFilled ? 1 : 0;
            }
        }
        // A change of colour also closes the run, so two neighbouring blocks of different colours
        // need no gap between them.
        if (value != 0 && value == runColour) {
            ++run;
            continue;
        }
        if (run > 0) {
            if (k == clues.size() || clues[k] != run) return false;
            if (colour && puzzle.colours[std::size_t(line)][k] != runColour) return false;
            ++k;
        }
        run = value != 0 ? 1 : 0;
        runColour = value;
    }
    // Every clue must have been matched: with clues 2 1 and cells filled, filled, crossed, filled,
    // runs close at p = 2 and p = 4, and k ends at 2.
    return k == clues.size();
}

bool SatisfiesClues(const Puzzle& puzzle, const Grid& grid) {
    for (int line = 0; line < puzzle.LineCount(); ++line) {
        if (!LineSatisfiesClues(puzzle, grid, line)) return false;
    }
    return true;
}

bool ReadModel(const PuzzleModel& model, Puzzle& puzzle, Grid& given) {
    // A size outside 1..MaxLines becomes 0, so no cells are read and the model is reported
    // impossible.
    puzzle.rows = model.RowCount >= 1 && model.RowCount <= MaxLines ? model.RowCount : 0;
    puzzle.cols = model.ColCount >= 1 && model.ColCount <= MaxLines ? model.ColCount : 0;
    bool possible = puzzle.rows != 0 && puzzle.cols != 0;
    for (int r = 1; r <= puzzle.rows; ++r) {
        for (int c = 1; c <= puzzle.cols; ++c) {
            const i16 v = model.Cells(c, r);
            given.push_back(v == Filled ? CellFilled : v == Crossed ? CellCrossed : CellUnknown);
        }
    }
    for (int line = 0; line < puzzle.LineCount(); ++line) {
        const bool row = puzzle.IsRow(line);
        const ClueTable& table = row ? model.RowClues : model.ColClues;
        const int number = row ? line + 1 : line - puzzle.rows + 1;
        const int length = puzzle.Length(line);
        // Every slot up to this model's MaxClues, read as written without
        // its zeros: "1 0 1" is "1 1", and "0" an empty line.
        std::vector<std::uint8_t>& clues = puzzle.clues.emplace_back();
        // room is the least length the clues need, each clue plus one gap less the gap after the
        // last: clues 3 1 need -1 + 4 + 2 = 5 cells.
        int room = -1;
        for (int k = 1; k <= model.MaxClues && k <= MaxSlots; ++k) {
            const int clue = table(number, k);
            if (clue == 0) continue;
            // A clue out of range still counts toward room and makes the model impossible, but
            // reading goes on.
            if (clue < 1 || clue > length) {
                possible = false;
            } else {
                clues.push_back(static_cast<std::uint8_t>(clue));
            }
            room += clue + 1;
        }
        if (room > length || int(clues.size()) > MaxLineClues) possible = false;
    }
    return possible;
}

bool LinesFit(const Puzzle& puzzle) {
    if (puzzle.rows < 1 || puzzle.rows > MaxLines || puzzle.cols < 1 || puzzle.cols > MaxLines) return false;
    if (int(puzzle.clues.size()) != puzzle.LineCount()) return false;
    for (int line = 0; line < puzzle.LineCount(); ++line) {
        const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(line)];
        if (int(clues.size()) > MaxLineClues) return false;
        int room = -1;
        for (const std::uint8_t clue : clues) {
            if (clue < 1) return false;
            room += clue + 1;
        }
        if (room > puzzle.Length(line)) return false;
    }
    return true;
}

Puzzle PuzzleFromClues(const PuzzleClues& clues) {
    Puzzle puzzle;
    puzzle.rows = clues.rows;
    puzzle.cols = clues.cols;
    puzzle.colourCount = static_cast<int>(clues.palette.size());
    // Values are narrowed to bytes without a check, so the lists must already hold 1..100, as the
    // header requires.
    const auto narrow = [](const std::vector<int>& list) {
        std::vector<std::uint8_t> out;
        for (const int value : list) out.push_back(static_cast<std::uint8_t>(value));
        return out;
    };
    for (const auto& list : clues.rowClues) puzzle.clues.push_back(narrow(list));
    for (const auto& list : clues.colClues) puzzle.clues.push_back(narrow(list));
    if (clues.IsColour()) {
        for (const auto& list : clues.rowColours) puzzle.colours.push_back(narrow(list));
        for (const auto& list : clues.colColours) puzzle.colours.push_back(narrow(list));
    }
    return puzzle;
}

}  // namespace plometa::exact
