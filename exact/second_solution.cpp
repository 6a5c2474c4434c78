#include "exact/second_solution.h"

#include <cstddef>
#include <vector>

namespace plometa::exact {

bool FindSwitch(const Puzzle& puzzle, const Grid& given, const Grid& solution, Grid& other,
                std::int64_t work) {
    const int rows = puzzle.rows;
    const int cols = puzzle.cols;
    auto at = [&](int r, int c) { return std::size_t(r) * std::size_t(cols) + std::size_t(c); };
    other = solution;
    // Flips the four corners in `other` and checks their two rows and columns.
    auto tryCorners = [&](int r1, int r2, int c1, int c2) {
        for (const std::size_t i : {at(r1, c1), at(r1, c2), at(r2, c1), at(r2, c2)}) {
            other[i] = other[i] == CellFilled ? CellCrossed : CellFilled;
        }
        work -= 2 * (rows + cols);
        if (LineSatisfiesClues(puzzle, other, r1) && LineSatisfiesClues(puzzle, other, r2) &&
            LineSatisfiesClues(puzzle, other, rows + c1) && LineSatisfiesClues(puzzle, other, rows + c2)) {
            return true;
        }
        for (const std::size_t i : {at(r1, c1), at(r1, c2), at(r2, c1), at(r2, c2)}) other[i] = solution[i];
        return false;
    };
    std::vector<int> down;  // columns where r1 is filled and r2 empty
    std::vector<int> up;    // and the other way round
    for (int r1 = 0; r1 < rows; ++r1) {
        for (int r2 = r1 + 1; r2 < rows; ++r2) {
            down.clear();
            up.clear();
            work -= cols;
            for (int c = 0; c < cols; ++c) {
                if (given[at(r1, c)] != CellUnknown || given[at(r2, c)] != CellUnknown) continue;
                const std::uint8_t a = solution[at(r1, c)];
                const std::uint8_t b = solution[at(r2, c)];
                if (a == CellFilled && b == CellCrossed) down.push_back(c);
                if (a == CellCrossed && b == CellFilled) up.push_back(c);
            }
            for (int c1 : down) {
                for (int c2 : up) {
                    if (tryCorners(r1, r2, c1, c2)) return true;
                    if (work < 0) return false;
                }
            }
            if (work < 0) return false;
        }
    }
    return false;
}

}  // namespace plometa::exact
