#include "exact/second_solution.h"

#include <cstddef>
#include <vector>

namespace plometa::exact {
namespace {

// The switch for both kinds: `swappable(r1, r2, c)` says whether the cells
// of rows r1 and r2 in column c may take each other's value.
template <class Swappable>
bool Switch(const Puzzle& puzzle, const Grid& solution, Grid& other, std::int64_t work,
            const Swappable& swappable) {
    const int rows = puzzle.rows;
    const int cols = puzzle.cols;
    auto at = [&](int r, int c) { return std::size_t(r) * std::size_t(cols) + std::size_t(c); };
    other = solution;
    // Swaps the four corners in `other` and checks their two rows and columns.
    auto tryCorners = [&](int r1, int r2, int c1, int c2) {
        for (const int c : {c1, c2}) {
            other[at(r1, c)] = solution[at(r2, c)];
            other[at(r2, c)] = solution[at(r1, c)];
        }
        work -= 2 * (rows + cols);
        if (LineSatisfiesClues(puzzle, other, r1) && LineSatisfiesClues(puzzle, other, r2) &&
            LineSatisfiesClues(puzzle, other, rows + c1) && LineSatisfiesClues(puzzle, other, rows + c2)) {
            return true;
        }
        for (const std::size_t i : {at(r1, c1), at(r1, c2), at(r2, c1), at(r2, c2)}) other[i] = solution[i];
        return false;
    };
    std::vector<int> down;  // columns where r1's value is below r2's (filled over empty)
    std::vector<int> up;    // and the other way round
    for (int r1 = 0; r1 < rows; ++r1) {
        for (int r2 = r1 + 1; r2 < rows; ++r2) {
            down.clear();
            up.clear();
            work -= cols;
            for (int c = 0; c < cols; ++c) {
                const std::uint8_t a = solution[at(r1, c)];
                const std::uint8_t b = solution[at(r2, c)];
                if (a == b || !swappable(r1, r2, c)) continue;
                (a < b ? down : up).push_back(c);
            }
            for (int c1 : down) {
                for (int c2 : up) {
                    // The other diagonal holds the same two values.
                    if (solution[at(r1, c1)] != solution[at(r2, c2)] ||
                        solution[at(r2, c1)] != solution[at(r1, c2)])
                        continue;
                    if (tryCorners(r1, r2, c1, c2)) return true;
                    if (work < 0) return false;
                }
            }
            if (work < 0) return false;
        }
    }
    return false;
}

}  // namespace

bool FindSwitch(const Puzzle& puzzle, const Grid& given, const Grid& solution, Grid& other,
                std::int64_t work) {
    const auto open = [&](int r, int c) { return given[std::size_t(r * puzzle.cols + c)] == CellUnknown; };
    return Switch(puzzle, solution, other, work,
                  [&](int r1, int r2, int c) { return open(r1, c) && open(r2, c); });
}

bool FindSwitch(const Puzzle& puzzle, const std::vector<ColourSet>& allowed, const Grid& solution,
                Grid& other, std::int64_t work) {
    const auto can = [&](int r, int c, int from) {
        const std::size_t i = std::size_t(r * puzzle.cols + c);
        return (allowed[i] & ColourBit(solution[std::size_t(from * puzzle.cols + c)])) != 0;
    };
    return Switch(puzzle, solution, other, work,
                  [&](int r1, int r2, int c) { return can(r1, c, r2) && can(r2, c, r1); });
}

}  // namespace plometa::exact
