// The check of a person's marks against the solution: one solution, several
// (a mark some solution agrees with is right; with none agreeing, the
// solution compared with is one that disagrees with the fewest marks, or,
// out of time, the nearest found), no solution, a stop, and the solution
// remembered for the same clues.

#include "exact/mark_check.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_support.h"
#include "exact/exact_support.h"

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
class PollCounter final : public exact::Listener {
public:
    explicit PollCounter(bool stop = false) : stop_(stop) {}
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

// Times no test machine reaches, so that the answers do not depend on its load.
exact::CheckTimes Unhurried() {
    exact::CheckTimes times;
    times.fewest = std::chrono::minutes(10);
    return times;
}

// A frame around a square, and in its middle two cells on a diagonal,
// which may lie on either diagonal of their 2 × 2: two solutions.
const std::vector<std::string> FramedSwitch = {
    "##########",  //
    "#........#",  //
    "#.######.#",  //
    "#.#....#.#",  //
    "#.#.#..#.#",  //
    "#.#..#.#.#",  //
    "#.#....#.#",  //
    "#.######.#",  //
    "#........#",  //
    "##########",
};

void LoadPicture(const std::vector<std::string>& picture) {
    GridTable grid{};
    Model.RowCount = i16(picture.size());
    Model.ColCount = i16(picture[0].size());
    for (std::size_t r = 0; r < picture.size(); ++r) {
        for (std::size_t c = 0; c < picture[r].size(); ++c)
            grid(int(c) + 1, int(r) + 1) = picture[r][c] == '#' ? Filled : Crossed;
    }
    std::vector<Clues> rows;
    std::vector<Clues> cols;
    for (int r = 1; r <= Model.RowCount; ++r) rows.push_back(Runs(grid, true, r));
    for (int c = 1; c <= Model.ColCount; ++c) cols.push_back(Runs(grid, false, c));
    for (auto* lists : {&rows, &cols}) {
        for (Clues& clues : *lists) {
            if (clues.empty()) clues = {0};
        }
    }
    LoadPuzzle(rows, cols);
}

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

// With two solutions, one mark that only the solver's first solution
// agrees with and two that only the other one does: the other one
// disagrees with one mark, and that one is named, whichever the solver
// finds first.  With no time for the fewest, the nearest found is told, as
// at most so many.
TEST_F(MarkCheckTest, FewestWrongMarksOfTwoSolutions) {
    LoadPicture(FramedSwitch);
    const exact::Result both = exact::Complete(Model, nullptr);
    ASSERT_EQ(both.answer, Answer::Multiple);
    const GridTable& first = both.solution;
    const GridTable& other = both.second;
    Cells differ;
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 10; ++c) {
            if (first(c, r) != other(c, r)) differ.emplace_back(c, r);
        }
    }
    ASSERT_EQ(differ.size(), std::size_t{4});  // the 2 × 2 in the middle
    Model.Cells = {};
    Model.Cells(1, 1) = Filled;  // right in both
    Model.Cells(2, 2) = Crossed;
    const auto [fc, fr] = differ[0];
    Model.Cells(fc, fr) = first(fc, fr);
    for (std::size_t i = 1; i < 3; ++i) {
        const auto [c, r] = differ[i];
        Model.Cells(c, r) = other(c, r);
    }

    exact::MarkChecker checker;
    const MarkCheck check = checker.Check(Model, nullptr, Unhurried());
    EXPECT_EQ(check.outcome, Outcome::Wrong);
    EXPECT_TRUE(check.several);
    EXPECT_FALSE(check.atMost);
    EXPECT_EQ(check.wrong, (Cells{differ[0]}));
    EXPECT_EQ(SolutionText(check.solution), SolutionText(other));

    exact::CheckTimes none;
    none.fewest = std::chrono::milliseconds(0);
    PollCounter listener;
    const MarkCheck hurried = checker.Check(Model, &listener, none);
    EXPECT_EQ(hurried.outcome, Outcome::Wrong);
    EXPECT_TRUE(hurried.atMost);
    EXPECT_EQ(hurried.wrong, (Cells{differ[1], differ[2]}));
}

// Small random pictures with several solutions and random marks (some of
// a solution, some not): the wrong marks are as few as brute force finds
// over every solution, and the solution compared with is one of them.
TEST_F(MarkCheckTest, FewestAsBruteForceFinds) {
    std::mt19937 random(23);
    int compared = 0;
    int severalWrong = 0;
    for (int round = 0; compared < 150 && round < 3000; ++round) {
        const int rows = 3 + int(random() % 4);
        const int cols = 3 + int(random() % 4);
        std::vector<std::string> picture(std::size_t(rows), std::string(std::size_t(cols), '.'));
        for (std::string& row : picture) {
            for (char& ch : row) ch = random() % 2 ? '#' : '.';
        }
        LoadPicture(picture);
        exact::Puzzle puzzle;
        exact::Grid open;
        ASSERT_TRUE(exact::ReadModel(Model, puzzle, open));
        const std::vector<exact::Grid> solutions = BruteForce(puzzle, 1000);
        if (solutions.size() < 2) continue;
        ++compared;
        // Marks: a random share of cells, each as one solution or another has it,
        // now and then the other value.
        const exact::Grid& base = solutions[random() % solutions.size()];
        const int share = 2 + int(random() % 8);
        Model.Cells = {};
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                if (int(random() % 10) >= share) continue;
                const exact::Grid& from = random() % 3 ? base : solutions[random() % solutions.size()];
                std::uint8_t value = from[std::size_t((r - 1) * cols + c - 1)];
                if (random() % 12 == 0)
                    value = value == exact::CellFilled ? exact::CellCrossed : exact::CellFilled;
                Model.Cells(c, r) = value;
            }
        }
        std::size_t fewest = std::size_t(rows * cols) + 1;
        for (const exact::Grid& solution : solutions) {
            std::size_t wrong = 0;
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= cols; ++c) {
                    const i16 mark = Model.Cells(c, r);
                    wrong += mark != Unknown && mark != solution[std::size_t((r - 1) * cols + c - 1)];
                }
            }
            fewest = std::min(fewest, wrong);
        }
        const std::string name = "round " + std::to_string(round);
        exact::MarkChecker checker;
        const MarkCheck check = checker.Check(Model, nullptr, Unhurried());
        ASSERT_EQ(check.outcome, fewest == 0 ? Outcome::Right : Outcome::Wrong) << name;
        EXPECT_TRUE(check.several) << name;
        EXPECT_FALSE(check.atMost) << name;
        ASSERT_EQ(check.wrong.size(), fewest) << name;
        EXPECT_TRUE(SatisfiesClues(check.solution)) << name;
        for (const auto& [c, r] : check.wrong) EXPECT_NE(Model.Cells(c, r), check.solution(c, r)) << name;
        severalWrong += fewest > 0;
    }
    EXPECT_EQ(compared, 150);
    EXPECT_GT(severalWrong, 50);
}

// A stop while the wrong marks are counted ends the check as a stop, not
// as a count out of time.  The listener is asked once in that search before
// its time runs out when it has none: so many questions reach it.
TEST_F(MarkCheckTest, StopWhileCountingWrongMarks) {
    LoadPicture(FramedSwitch);
    Mark({"", ".#", "", "", "....#", ".....#"});  // (2,2) wrong in both, then the diagonal of one
    Model.Cells(6, 5) = Filled;                   // and one of the other
    exact::CheckTimes none;
    none.fewest = std::chrono::milliseconds(0);
    PollCounter counter;
    exact::MarkChecker hurried;
    ASSERT_TRUE(hurried.Check(Model, &counter, none).atMost);

    class StopAt final : public exact::Listener {
    public:
        explicit StopAt(int poll) : poll_(poll) {}
        bool Poll(const exact::Progress&, const exact::CellView&) override { return ++polls_ >= poll_; }

    private:
        int poll_;
        int polls_ = 0;
    } stop(counter.polls);
    exact::MarkChecker checker;
    EXPECT_EQ(checker.Check(Model, &stop, Unhurried()).outcome, Outcome::Stopped);
}

TEST_F(MarkCheckTest, SolutionRememberedForTheSameClues) {
    LoadPuzzle(LetterRows, LetterCols);
    exact::MarkChecker checker;
    PollCounter first;
    EXPECT_EQ(checker.Check(Model, &first).outcome, Outcome::Right);
    EXPECT_GT(first.polls, 0);

    // Other marks, the same clues: a comparison, no search.
    Mark({"#"});
    PollCounter again;
    EXPECT_EQ(checker.Check(Model, &again).wrong, (Cells{{1, 1}}));
    EXPECT_EQ(again.polls, 0);

    // Other clues: solved afresh.
    LoadPuzzle(DiagonalRows, DiagonalCols);
    PollCounter other;
    EXPECT_TRUE(checker.Check(Model, &other).several);
    EXPECT_GT(other.polls, 0);
}

TEST_F(MarkCheckTest, StoppedIsNotRemembered) {
    LoadPuzzle(LetterRows, LetterCols);
    exact::MarkChecker checker;
    PollCounter stop(true);
    EXPECT_EQ(checker.Check(Model, &stop).outcome, Outcome::Stopped);
    PollCounter go;
    EXPECT_EQ(checker.Check(Model, &go).outcome, Outcome::Right);
    EXPECT_GT(go.polls, 0);
}

}  // namespace
}  // namespace plometa::testing
