// The initial rules: overlaps, exactly fitting lines, and the grid's edges.

#include "solver/initial_rules.h"

#include "engine_support.h"
#include "input/builtin_puzzle.h"
#include "solver/solver.h"

namespace plometa::testing {
namespace {

struct RuleCase {
    void (*rule)(const LineView&);
    Clues clues;
    std::string before;
    std::string after;
};

using InitialRulesTest = EngineTest;

TEST_F(InitialRulesTest, OneLineExamples) {
    const RuleCase cases[] = {
        {OverlapLine, {6}, "..........", "....##...."},
        {OverlapLine, {5}, "..........", ".........."},
        {OverlapLine, {10}, "..........", "##########"},
        {OverlapLine, {3, 1}, "......", ".##..."},             // F = 1: block 2 is not larger
        {OverlapLine, {2, 3, 1}, "..........", ".....#...."},  // F = 2: only block 2, E = B = 6
        {OverlapLine, {3, 1}, ".....", "....."},               // F = 0 is left to the exact rule
        {OverlapLine, {6}, "xxxxxxxxxx", "xxxx##xxxx"},        // cells are overwritten, not looked at
        {ExactLine, {3, 1}, ".....", "###x#"},
        {ExactLine, {2, 1, 2}, ".......", "##x#x##"},
        {ExactLine, {10}, "..........", "##########"},
        {ExactLine, {0}, "..#.......", "xxxxxxxxxx"},
        {ExactLine, {2, 1}, "......", "......"},
        {FromStartEdge, {4, 1}, "#.........", "####x....."},
        {FromStartEdge, {10}, "#.........", "##########"},
        {FromStartEdge, {4}, ".#........", ".#........"},
        {FromEndEdge, {1, 3}, ".........#", "......x###"},
        {FromEndEdge, {0}, "#........#", "xxxxxxxxxx"},
        {FromEndEdge, {10}, ".........#", "##########"},
        // A 0 between numbers ends the list: "5 0 2" is the single clue 5.
        {OverlapLine, {5, 0, 2}, "......", ".####."},
        {ExactLine, {2, 0, 3}, "......", "......"},
        {FromEndEdge, {2, 0, 3}, ".....#", "...x##"},
    };
    for (const RuleCase& c : cases) {
        const LineView row = LoadRow(c.clues, c.before);
        c.rule(row);
        EXPECT_EQ(LineText(row), c.after) << "row " << ::testing::PrintToString(c.clues) << " " << c.before;
        const LineView column = LoadColumn(c.clues, c.before);
        c.rule(column);
        EXPECT_EQ(LineText(column), c.after)
            << "column " << ::testing::PrintToString(c.clues) << " " << c.before;
    }
}

TEST_F(InitialRulesTest, ColumnsUseTheRowCountAsLength) {
    // 10 rows and 20 columns: the clue 6 overlaps in a column, not in a row.
    std::vector<Clues> rows(10, Clues{1});
    std::vector<Clues> cols(20, Clues{0});
    rows[0] = {6};
    cols[0] = {6};
    LoadPuzzle(rows, cols);
    FillOverlaps();
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(Model.Cells(1, r), (r == 5 || r == 6) ? Filled : Unknown) << r;
    for (int c = 2; c <= 20; ++c) EXPECT_EQ(Model.Cells(c, 1), Unknown) << c;
}

TEST_F(InitialRulesTest, EdgeSweepsSeeEachOthersCells) {
    // Row 1 starts with a filled cell: its first block is filled, and the
    // column sweep of the same call then finds columns 1..3 started at the top.
    std::vector<Clues> rows(6, Clues{1});
    rows[0] = {3, 1};
    std::vector<Clues> cols(6, Clues{2});
    LoadPuzzle(rows, cols);
    Model.Cells(1, 1) = Filled;
    FillFromEdges();
    EXPECT_EQ(GridText(),
              "###x..\n"
              "###...\n"
              "xxx...\n"
              "......\n"
              "......\n"
              "......\n");
}

TEST_F(InitialRulesTest, BuiltInPuzzleColumn11IsLeftAlone) {
    LoadBuiltInPuzzle();
    FillOverlaps();
    FillExactLines();
    for (int r = 1; r <= 32; ++r) {
        // Row 9 is empty and crossed; nothing else touches column 11.
        EXPECT_EQ(Model.Cells(11, r), r == 9 ? Crossed : Unknown) << r;
    }
}

TEST_F(InitialRulesTest, ZeroBetweenNumbersNeverWritesOutsideItsLine) {
    // The reader accepts "3 0 4" in a row of 8; no rule may write past the
    // row or into a neighbouring one.  The sanitizers watch the tables.
    std::vector<Clues> rows(5, Clues{0});
    rows[2] = {3, 0, 4};
    std::vector<Clues> cols(8, Clues{0});
    cols[7] = {0, 5};
    LoadPuzzle(rows, cols);
    Model.Cells(8, 3) = Filled;
    Model.Cells(1, 3) = Filled;
    FillOverlaps();
    FillExactLines();
    FillFromEdges();
    for (int c = 9; c <= MaxLines; ++c) {
        for (int r = 1; r <= MaxLines; ++r) ASSERT_EQ(Model.Cells(c, r), Unknown);
    }
    for (int r = 6; r <= MaxLines; ++r) {
        for (int c = 1; c <= MaxLines; ++c) ASSERT_EQ(Model.Cells(c, r), Unknown);
    }
}

}  // namespace
}  // namespace plometa::testing
