// The colour line solver against every arrangement counted one by one on
// random short lines, against the black-and-white line solver on lines of
// one colour, and on a few lines worked by hand.

#include "exact/colour_line_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/brute_force_line.h"
#include "exact/line_solver.h"

namespace plometa::testing {
namespace {

using exact::BackgroundBit;
using exact::ColourBit;
using exact::ColourSet;

struct ColourLine {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint8_t> colours;
    std::vector<ColourSet> cells;
};

std::string Describe(const ColourLine& line) {
    std::ostringstream out;
    out << "clues";
    for (std::size_t k = 0; k < line.lengths.size(); ++k)
        out << ' ' << int(line.lengths[k]) << '/' << int(line.colours[k]);
    out << " cells" << std::hex;
    for (ColourSet set : line.cells) out << ' ' << set;
    return out.str();
}

// The solver on a copy of the line's cells, in both its forms: the narrowed
// cells, or an empty list when no arrangement fits (the cells must then be
// left as they were).
std::vector<ColourSet> Solve(exact::ColourLineSolver& solver, const ColourLine& line) {
    const int n = static_cast<int>(line.lengths.size());
    const int length = static_cast<int>(line.cells.size());
    std::vector<ColourSet> cells = line.cells;
    const bool fits = solver.Solve(line.lengths.data(), line.colours.data(), n, cells.data(), length);
    std::vector<ColourSet> tables = line.cells;
    const bool tablesFit =
        solver.SolveTables(line.lengths.data(), line.colours.data(), n, tables.data(), length);
    // Unchanged cells, where no arrangement fits, are the same in both.
    EXPECT_EQ(tablesFit, fits) << "the two forms disagree on whether it fits: " << Describe(line);
    EXPECT_EQ(tables, cells) << "the two forms disagree: " << Describe(line);
    if (!fits) {
        EXPECT_EQ(cells, line.cells) << "cells changed without an arrangement: " << Describe(line);
        return {};
    }
    return cells;
}

// The oracle: each cell's colours over every arrangement that fits every
// cell's set, or an empty list when none fits.  An arrangement is given up
// as soon as a block or a gap covers a cell that cannot take its colour.
std::vector<ColourSet> Enumerate(const ColourLine& line) {
    const int L = static_cast<int>(line.cells.size());
    const std::size_t n = line.lengths.size();
    std::vector<ColourSet> seen(std::size_t(L), 0);
    std::vector<ColourSet> paint(std::size_t(L), BackgroundBit);
    bool any = false;
    auto allows = [&](int p, ColourSet bit) { return (line.cells[std::size_t(p)] & bit) != 0; };
    std::function<void(std::size_t, int)> place = [&](std::size_t k, int from) {
        if (k == n) {
            for (int p = from; p < L; ++p) {
                if (!allows(p, BackgroundBit)) return;
            }
            any = true;
            for (int p = 0; p < L; ++p) seen[std::size_t(p)] |= paint[std::size_t(p)];
            return;
        }
        const int len = line.lengths[k];
        const ColourSet bit = ColourBit(line.colours[k]);
        for (int s = from; s + len <= L; ++s) {
            if (s > from && !allows(s - 1, BackgroundBit)) return;  // the gap before it
            bool fits = true;
            for (int p = s; p < s + len && fits; ++p) fits = allows(p, bit);
            if (!fits) continue;
            for (int p = s; p < s + len; ++p) paint[std::size_t(p)] = bit;
            const bool sameNext = k + 1 < n && line.colours[k + 1] == line.colours[k];
            if (!sameNext || (s + len < L && allows(s + len, BackgroundBit)))
                place(k + 1, s + len + sameNext);
            for (int p = s; p < s + len; ++p) paint[std::size_t(p)] = BackgroundBit;
        }
    };
    place(0, 0);
    if (!any) return {};
    return seen;
}

unsigned Draw(std::mt19937& rng, unsigned bound) { return static_cast<unsigned>(rng() % bound); }

// The clues of a picture line, a colour per cell (0 the background).
void CluesOf(const std::vector<int>& picture, ColourLine& line) {
    for (std::size_t p = 0; p < picture.size(); ++p) {
        if (picture[p] == 0) continue;
        if (p > 0 && picture[p - 1] == picture[p]) {
            ++line.lengths.back();
        } else {
            line.lengths.push_back(1);
            line.colours.push_back(static_cast<std::uint8_t>(picture[p]));
        }
    }
}

// A random line of up to 12 cells and 4 colours (drawn from all 32, so
// that the high bits are used too).  Half the lines are drawn from a
// picture, their cells holding the picture's colour among others, so that
// they fit; the other half have clues and cells drawn apart, and mostly
// do not.
ColourLine DrawColourLine(std::mt19937& rng) {
    const int L = 1 + static_cast<int>(Draw(rng, 12));
    const int colourCount = 1 + static_cast<int>(Draw(rng, 4));
    std::vector<int> palette;
    while (static_cast<int>(palette.size()) < colourCount) {
        const int colour = 1 + static_cast<int>(Draw(rng, exact::MaxColours));
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
    }
    ColourSet all = BackgroundBit;
    for (int colour : palette) all |= ColourBit(colour);
    auto randomSet = [&] {
        ColourSet set = 0;
        while (set == 0) {
            set = Draw(rng, 3) == 0 ? BackgroundBit : 0;
            for (int colour : palette) {
                if (Draw(rng, 2) == 0) set |= ColourBit(colour);
            }
        }
        return set;
    };
    ColourLine line;
    const bool fromPicture = Draw(rng, 2) == 0;
    if (fromPicture) {
        // Cells of the background about half the time.
        std::vector<int> picture(std::size_t(L), 0);
        for (int& colour : picture)
            colour = Draw(rng, 2) == 0 ? 0 : palette[Draw(rng, unsigned(colourCount))];
        CluesOf(picture, line);
        const unsigned shown = Draw(rng, 100);  // percent of cells narrowed
        for (int colour : picture) {
            const ColourSet bit = colour == 0 ? BackgroundBit : ColourBit(colour);
            line.cells.push_back(Draw(rng, 100) < shown ? bit | (randomSet() & Draw(rng, 2) * all) : all);
        }
    } else {
        const int n = static_cast<int>(Draw(rng, 6));
        for (int k = 0; k < n; ++k) {
            line.lengths.push_back(static_cast<std::uint8_t>(1 + Draw(rng, 4)));
            line.colours.push_back(static_cast<std::uint8_t>(palette[Draw(rng, unsigned(colourCount))]));
        }
        for (int p = 0; p < L; ++p) line.cells.push_back(Draw(rng, 2) == 0 ? all : randomSet());
    }
    return line;
}

TEST(ColourLineSolverTest, RandomShortLinesAgreeWithEveryArrangement) {
    exact::ColourLineSolver solver;
    std::mt19937 rng(20261213);
    int fitting = 0;
    int contradictory = 0;
    for (int i = 0; i < 40000; ++i) {
        const ColourLine line = DrawColourLine(rng);
        const std::vector<ColourSet> expected = Enumerate(line);
        ASSERT_EQ(Solve(solver, line), expected) << Describe(line);
        ++(expected.empty() ? contradictory : fitting);
    }
    // Both answers drawn often enough to mean something.
    EXPECT_GT(fitting, 10000);
    EXPECT_GT(contradictory, 5000);
}

// A line of one colour is a black-and-white line: the same answer as the
// black-and-white solver's, on lines up to the longest and with the most
// clues, decided cells sometimes contradicting them.
TEST(ColourLineSolverTest, OneColourAgreesWithTheBlackAndWhiteSolver) {
    exact::ColourLineSolver solver;
    exact::LineSolver blackAndWhite;
    std::mt19937 rng(20261214);
    for (int i = 0; i < 20000; ++i) {
        RandomLine drawn = DrawLine(rng, 0, MaxSlots, 1, MaxLines, 1 + static_cast<int>(Draw(rng, 12)));
        if (Draw(rng, 4) == 0) {
            for (char& ch : drawn.shown) {
                if (ch != '.' && Draw(rng, 10) == 0) ch = ch == '#' ? 'x' : '#';
            }
        }
        const int colour = 1 + static_cast<int>(Draw(rng, exact::MaxColours));
        const ColourSet bit = ColourBit(colour);
        ColourLine line;
        std::vector<std::uint8_t> cells;
        for (int len : drawn.clues) {
            line.lengths.push_back(static_cast<std::uint8_t>(len));
            line.colours.push_back(static_cast<std::uint8_t>(colour));
        }
        for (char ch : drawn.shown) {
            cells.push_back(ch == '#'   ? exact::CellFilled
                            : ch == 'x' ? exact::CellCrossed
                                        : exact::CellUnknown);
            line.cells.push_back(ch == '#' ? bit : ch == 'x' ? BackgroundBit : BackgroundBit | bit);
        }
        std::vector<ColourSet> expected;
        if (blackAndWhite.Solve(line.lengths.data(), static_cast<int>(line.lengths.size()), cells.data(),
                                static_cast<int>(cells.size()))) {
            for (std::uint8_t cell : cells) {
                expected.push_back(cell == exact::CellFilled    ? bit
                                   : cell == exact::CellCrossed ? BackgroundBit
                                                                : BackgroundBit | bit);
            }
        }
        ASSERT_EQ(Solve(solver, line), expected) << Describe(line) << " drawn as " << drawn.shown;
    }
}

// Long lines of many colours, too many arrangements to count: the word
// form against the table form (the helper above compares them), on lines
// drawn from a picture and narrowed, some cells then narrowed at random.
// A line with little background has as many blocks as cells.
TEST(ColourLineSolverTest, LongLinesAgreeInBothForms) {
    exact::ColourLineSolver solver;
    std::mt19937 rng(20261215);
    int fitting = 0;
    for (int i = 0; i < 5000; ++i) {
        const int L = 1 + static_cast<int>(Draw(rng, MaxLines));
        const int colourCount = 1 + static_cast<int>(Draw(rng, exact::MaxColours));
        std::vector<int> picture(std::size_t(L), 0);
        const unsigned background = Draw(rng, 100);  // percent of background cells
        for (int& colour : picture) {
            colour = Draw(rng, 100) < background ? 0 : 1 + static_cast<int>(Draw(rng, unsigned(colourCount)));
        }
        ColourLine line;
        CluesOf(picture, line);
        ColourSet all = BackgroundBit;
        for (int colour = 1; colour <= colourCount; ++colour) all |= ColourBit(colour);
        const unsigned shown = Draw(rng, 100);  // percent of cells narrowed to their colour
        const unsigned noise = Draw(rng, 3);    // percent of cells narrowed at random
        for (int colour : picture) {
            ColourSet set = Draw(rng, 100) < shown ? (colour == 0 ? BackgroundBit : ColourBit(colour)) : all;
            if (Draw(rng, 100) < noise)
                set = ColourBit(static_cast<int>(Draw(rng, unsigned(colourCount) + 1)));
            line.cells.push_back(set);
        }
        if (!Solve(solver, line).empty()) ++fitting;
    }
    EXPECT_GT(fitting, 1000);
}

// Lines worked by hand.  Clues are written "2a 1b", cells as their sets,
// separated by spaces: 'x' the background, 'a'..'c' colours 1..3, '-' any
// of them; "none" when no arrangement fits.
struct HandCase {
    const char* name;
    const char* clues;
    const char* cells;
    const char* expected;
};

ColourSet ParseSet(const std::string& word) {
    if (word == "-") return BackgroundBit | ColourBit(1) | ColourBit(2) | ColourBit(3);
    ColourSet set = 0;
    for (char ch : word) set |= ch == 'x' ? BackgroundBit : ColourBit(ch - 'a' + 1);
    return set;
}

std::string SetText(ColourSet set) {
    std::string text = set & BackgroundBit ? "x" : "";
    for (int colour = 1; colour <= 3; ++colour) {
        if (set & ColourBit(colour)) text += char('a' + colour - 1);
    }
    return text;
}

const HandCase HandCases[] = {
    {"same colours need a gap", "1a 1a", "- - -", "a x a"},
    {"same colours cannot touch", "1a 1a", "- -", "none"},
    {"different colours may touch", "1a 1b", "- -", "a b"},
    {"different colours touching or apart", "1a 1b", "- - -", "xa xab xb"},
    {"longer blocks of different colours", "2a 2b", "- - - -", "a a b b"},
    {"a gap only where the colour repeats", "1a 1a 1b", "- - - -", "a x a b"},
    {"the overlap of one block", "3a", "- - - - -", "xa xa a xa xa"},
    {"a colour no block has", "1a", "- b -", "none"},
    {"a block over a cell of another colour", "2a", "a b a", "none"},
    {"a known colour places its block", "2a 2b", "- - b - - -", "a a b b x x"},
    {"the gap between same colours decided", "2a 2a", "- - - - -", "a a x a a"},
    {"no clues: all background", "", "- - -", "x x x"},
    {"no clues and a coloured cell", "", "- c -", "none"},
};

TEST(ColourLineSolverTest, HandCases) {
    exact::ColourLineSolver solver;
    for (const HandCase& c : HandCases) {
        ColourLine line;
        std::istringstream clues(c.clues);
        for (std::string word; clues >> word;) {
            line.lengths.push_back(static_cast<std::uint8_t>(std::stoi(word)));
            line.colours.push_back(static_cast<std::uint8_t>(word.back() - 'a' + 1));
        }
        std::istringstream cells(c.cells);
        for (std::string word; cells >> word;) line.cells.push_back(ParseSet(word));
        const std::vector<ColourSet> solved = Solve(solver, line);
        std::string text;
        for (ColourSet set : solved) text += (text.empty() ? "" : " ") + SetText(set);
        EXPECT_EQ(solved.empty() ? "none" : text, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace plometa::testing
