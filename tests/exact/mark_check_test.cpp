// The check of a person's marks against the solution: one solution, several
// (a mark some solution agrees with is right; with none agreeing, the
// solution compared with is the one nearest the marks the greedy finds), no
// solution, a stop, and the solution remembered for the same clues.

#include "exact/mark_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_support.h"

namespace plometa::testing {
namespace {

using exact::MarkCheck;
using Outcome = MarkCheck::Outcome;
using Cells = std::vector<std::pair<int, int>>;

// Rows of marks, '#' filled, 'x' crossed, '.' none.
void Mark(const std::vector<std::string>& rows) {
    Model.Cells = {};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            Model.Cells(int(c) + 1, int(r) + 1) = ch == '#' ? Filled : ch == 'x' ? Crossed : Unknown;
        }
    }
}

// Counts the solver's questions; stops at the first when told to.
class CountingListener final : public exact::Listener {
public:
    explicit CountingListener(bool stop = false) : stop_(stop) {}
    bool Poll(const exact::Progress&, const exact::CellView&) override {
        ++polls;
        return stop_;
    }
    int polls = 0;

private:
    bool stop_;
};

// One solution, rows x###x / x#x#x / x###x / x#x#x / x#x#x / x###x.
const std::vector<Clues> LetterRows = {{3}, {1, 1}, {3}, {1, 1}, {1, 1}, {3}};
const std::vector<Clues> LetterCols = {{0}, {6}, {1, 1, 1}, {6}, {0}};

// Two solutions: the diagonal (1,1),(2,2) and the other one (2,1),(1,2).
const std::vector<Clues> DiagonalRows = {{1}, {1}, {0}, {0}, {0}};
const std::vector<Clues> DiagonalCols = {{1}, {1}, {0}, {0}, {0}};

using MarkCheckTest = EngineTest;

TEST_F(MarkCheckTest, Outcomes) {
    struct Case {
        const char* name;
        std::vector<Clues> rows, cols;
        std::vector<std::string> marks;
        Outcome outcome;
        bool several;
        Cells wrong;
    };
    const std::vector<Case> cases = {
        {"no marks", LetterRows, LetterCols, {}, Outcome::Right, false, {}},
        {"a right partial picture",
         LetterRows,
         LetterCols,
         {"x##", "x#x#x", "", "...#"},
         Outcome::Right,
         false,
         {}},
        {"wrong marks, rows first",
         LetterRows,
         LetterCols,
         {"#", "", "", "..#x", "..x"},
         Outcome::Wrong,
         false,
         {{1, 1}, {3, 4}, {4, 4}}},
        {"several solutions, marks of one",
         DiagonalRows,
         DiagonalCols,
         {".#", "#"},
         Outcome::Right,
         true,
         {}},
        {"several solutions, crosses that both leave",
         DiagonalRows,
         DiagonalCols,
         {"..x", "", "xx"},
         Outcome::Right,
         true,
         {}},
        // Whichever solution the solver finds first, the marks are compared
        // with the one that keeps both diagonal marks.
        {"none agrees: the nearest, one diagonal",
         DiagonalRows,
         DiagonalCols,
         {"#", ".#", "..#"},
         Outcome::Wrong,
         true,
         {{3, 3}}},
        {"none agrees: the nearest, the other diagonal",
         DiagonalRows,
         DiagonalCols,
         {".#", "#", "..#"},
         Outcome::Wrong,
         true,
         {{3, 3}}},
        {"no solution",
         {{2}, {2}, {0}, {0}, {0}},
         {{1}, {1}, {0}, {0}, {0}},
         {"#"},
         Outcome::NoSolution,
         false,
         {}},
    };
    for (const Case& c : cases) {
        LoadPuzzle(c.rows, c.cols);
        Mark(c.marks);
        const GridTable marks = Model.Cells;
        exact::MarkChecker checker;
        const MarkCheck check = checker.Check(Model, nullptr);
        EXPECT_EQ(check.outcome, c.outcome) << c.name;
        EXPECT_EQ(check.several, c.several) << c.name;
        EXPECT_EQ(check.wrong, c.wrong) << c.name;
        EXPECT_EQ(std::memcmp(&marks, &Model.Cells, sizeof marks), 0)
            << c.name << ": the model is not written";
        if (c.outcome == Outcome::Right || c.outcome == Outcome::Wrong) {
            // The solution compared with holds every mark not named wrong.
            for (int r = 1; r <= Model.RowCount; ++r) {
                for (int col = 1; col <= Model.ColCount; ++col) {
                    const bool named =
                        std::find(c.wrong.begin(), c.wrong.end(), std::pair{col, r}) != c.wrong.end();
                    if (Model.Cells(col, r) != Unknown && !named) {
                        EXPECT_EQ(check.solution(col, r), Model.Cells(col, r))
                            << c.name << " " << col << "," << r;
                    }
                }
            }
        }
    }
}

TEST_F(MarkCheckTest, SolutionRememberedForTheSameClues) {
    LoadPuzzle(LetterRows, LetterCols);
    exact::MarkChecker checker;
    CountingListener first;
    EXPECT_EQ(checker.Check(Model, &first).outcome, Outcome::Right);
    EXPECT_GT(first.polls, 0);

    // Other marks, the same clues: a comparison, no search.
    Mark({"#"});
    CountingListener again;
    EXPECT_EQ(checker.Check(Model, &again).wrong, (Cells{{1, 1}}));
    EXPECT_EQ(again.polls, 0);

    // Other clues: solved afresh.
    LoadPuzzle(DiagonalRows, DiagonalCols);
    CountingListener other;
    EXPECT_TRUE(checker.Check(Model, &other).several);
    EXPECT_GT(other.polls, 0);
}

TEST_F(MarkCheckTest, StoppedIsNotRemembered) {
    LoadPuzzle(LetterRows, LetterCols);
    exact::MarkChecker checker;
    CountingListener stop(true);
    EXPECT_EQ(checker.Check(Model, &stop).outcome, Outcome::Stopped);
    CountingListener go;
    EXPECT_EQ(checker.Check(Model, &go).outcome, Outcome::Right);
    EXPECT_GT(go.polls, 0);
}

}  // namespace
}  // namespace plometa::testing
