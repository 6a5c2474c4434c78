#include "exact/puzzle.h"

namespace plometa::exact {

bool LineSatisfiesClues(const Puzzle& puzzle, const Grid& grid, int line) {
    const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(line)];
    const int length = puzzle.Length(line);
    std::size_t k = 0;
    int run = 0;
    for (int p = 0; p <= length; ++p) {
        const std::uint8_t cell = p < length ? grid[std::size_t(puzzle.CellOf(line, p))] : CellCrossed;
        if (cell == CellUnknown) return false;
        if (cell == CellFilled) {
            ++run;
        } else if (run > 0) {
            if (k == clues.size() || clues[k] != run) return false;
            ++k;
            run = 0;
        }
    }
    return k == clues.size();
}

bool SatisfiesClues(const Puzzle& puzzle, const Grid& grid) {
    for (int line = 0; line < puzzle.LineCount(); ++line) {
        if (!LineSatisfiesClues(puzzle, grid, line)) return false;
    }
    return true;
}

}  // namespace plometa::exact
