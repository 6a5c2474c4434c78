// The page's layout as data: everything inside the area, cells as large as
// fit and readable where the area allows, clue bands that hold their lists,
// and the turn of the sheet for a wide puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "printing/page.h"

using namespace plometa;
using namespace plometa::printing;

namespace {

// The printable area of an A4 sheet within 15 mm margins, upright.
constexpr double AreaWidth = SheetWidth - 2 * SheetMargin;
constexpr double AreaHeight = SheetHeight - 2 * SheetMargin;
constexpr double Eps = 1e-6;

PuzzleClues Puzzle(int rows, int cols, const std::vector<int>& rowList, const std::vector<int>& colList) {
    PuzzleClues p;
    p.rows = rows;
    p.cols = cols;
    p.rowClues.assign(std::size_t(rows), rowList);
    p.colClues.assign(std::size_t(cols), colList);
    return p;
}

std::size_t Longest(const std::vector<std::vector<int>>& lists) {
    std::size_t n = 0;
    for (const auto& l : lists) n = std::max(n, l.size());
    return n;
}

// Everything the page draws lies inside width × height: the clue bands,
// the grid, and the lines under it (title, the attribution given, a note).
void ExpectInside(const PuzzleClues& p, const PageLayout& l, double width, double height, int textLines) {
    EXPECT_GE(l.left, -Eps);
    EXPECT_LE(l.left + l.width, width + Eps);
    EXPECT_GE(l.gridLeft - l.clueWidth, l.left - Eps);
    EXPECT_LE(l.gridLeft + p.cols * l.cell, l.left + l.width + Eps);
    EXPECT_GE(l.gridTop - l.clueHeight, -Eps);
    EXPECT_GE(l.textTop, l.gridTop + p.rows * l.cell);
    EXPECT_LE(l.textTop + textLines * l.lineHeight, l.height + Eps);
    EXPECT_LE(l.height, height + Eps);
    // Each clue has a cell of its own in its band, and the widest number's
    // digits (about 0.6 of the font size each) fit in it.
    EXPECT_GE(l.clueWidth + Eps, double(Longest(p.rowClues)) * l.cell);
    EXPECT_GE(l.clueHeight + Eps, double(Longest(p.colClues)) * l.cell);
    EXPECT_GT(l.fontSize, 0);
}

struct Case {
    const char* name;
    PuzzleClues puzzle;
    double width, height;
    bool cramped;
    int digits;  // of the widest clue
};

}  // namespace

TEST(PageLayout, FitsTheAreaWithReadableCells) {
    PuzzleClues attributed = Puzzle(5, 5, {1, 1}, {3});
    attributed.info = {"Кошка", "Автор", "© 2020", "CC-BY-3.0", "№ 6"};
    // 28 clues a row, up to 3 digits: the row clues are wider than the grid.
    std::vector<int> longRow(28, 1);
    longRow[0] = 100;
    const std::vector<Case> cases{
        {"5x5", Puzzle(5, 5, {1, 1}, {3}), AreaWidth, AreaHeight, false, 1},
        {"5x5 with attribution", attributed, AreaWidth, AreaHeight, false, 1},
        {"100x100 on A4", Puzzle(100, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {12, 13}), AreaWidth, AreaHeight,
         true, 2},
        {"100x100 on A2", Puzzle(100, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {12, 13}), 1100, 1600, false, 2},
        {"long clue lines on A3", Puzzle(40, 55, longRow, std::vector<int>(20, 1)), 757, 1105, false, 3},
        {"long clue lines on A4", Puzzle(40, 55, longRow, std::vector<int>(20, 1)), AreaWidth, AreaHeight,
         true, 3},
        {"a strip", Puzzle(5, 1, {1}, {1, 1, 1}), AreaWidth, AreaHeight, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageLayout l = LayOutPage(c.puzzle, c.width, c.height, false);
        const PuzzleInfo& info = c.puzzle.info;
        const int lines = 2 + !info.author.empty() + !info.copyright.empty() + !info.license.empty() +
                          !info.catalogue.empty();
        ExpectInside(c.puzzle, l, c.width, c.height, lines);
        EXPECT_EQ(l.cramped, c.cramped);
        EXPECT_EQ(l.cramped, l.cell < MinCell);
        EXPECT_FALSE(l.landscape);
        EXPECT_LE(c.digits * 0.6 * l.fontSize, l.cell);
        // Small puzzles do not grow coarse: about 7 mm a cell at most.
        EXPECT_LE(l.cell, 25.0);
    }
}

TEST(PageLayout, CellsAsLargeAsTheAreaHolds) {
    // A 30 x 30 grid with two clues a line: the width binds, and the cells
    // take it all (no more than the cap).
    const PuzzleClues p = Puzzle(30, 30, {1, 1}, {1, 1});
    const PageLayout l = LayOutPage(p, 320, 2000, false);
    EXPECT_NEAR(l.cell, 10.0, 1e-9);
    EXPECT_NEAR(l.clueWidth + 30 * l.cell, 320, 1e-9);
    // A larger area gives larger cells, up to the cap.
    EXPECT_GT(LayOutPage(p, 480, 2000, false).cell, l.cell);
    EXPECT_DOUBLE_EQ(LayOutPage(p, 4000, 4000, false).cell, LayOutPage(p, 8000, 8000, false).cell);
}

TEST(PageLayout, TurnsTheSheetForAWidePuzzle) {
    const PuzzleClues wide = Puzzle(10, 60, {1, 1}, {1});
    const PageLayout turned = LayOutPage(wide, AreaWidth, AreaHeight, true);
    EXPECT_TRUE(turned.landscape);
    EXPECT_GT(turned.cell, LayOutPage(wide, AreaWidth, AreaHeight, false).cell);
    ExpectInside(wide, turned, AreaHeight, AreaWidth, 2);

    // A tall puzzle, and a small one whose cells are as large on either
    // side, keep the sheet upright.
    EXPECT_FALSE(LayOutPage(Puzzle(60, 10, {1}, {1, 1}), AreaWidth, AreaHeight, true).landscape);
    EXPECT_FALSE(LayOutPage(Puzzle(5, 5, {1}, {1}), AreaWidth, AreaHeight, true).landscape);
}

TEST(PageLayout, PageOfItsOwnSizeHasItsBorderAllRound) {
    const PuzzleClues p = Puzzle(20, 20, {3, 4}, {2});
    const PageLayout a = SheetLayout(p);
    const OwnPage own = OwnPageOf(a);
    EXPECT_GE(own.size.width(), a.width);
    EXPECT_GE(own.size.height(), a.height);
    // The page of its own size begins at its border, not where the sheet
    // would centre it.
    EXPECT_NEAR(own.area.left() + a.left, own.size.width() - (own.area.left() + a.left) - a.width, 1e-9);
}
