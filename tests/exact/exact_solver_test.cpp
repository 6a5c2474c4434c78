// The exact solver on whole puzzles: small puzzles with known answers, cells
// given by the run or by hand, the stop check, and every shared puzzle with a
// known solution.

#include "exact/exact_solver.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "exact/exact_support.h"
#include "input/cwd_reader.h"
#include "solver/solver.h"

namespace plometa::testing {
namespace {

const std::vector<Clues> LetterVeRows = {{3}, {1, 1}, {3}, {1, 1}, {1, 1}, {3}};
const std::vector<Clues> LetterVeCols = {{0}, {6}, {1, 1, 1}, {1, 1, 1}, {1, 2}};
const char* LetterVe = "x###x\nx#xx#\nx###x\nx#xx#\nx#xx#\nx###x\n";

using ExactSolverTest = EngineTest;

TEST_F(ExactSolverTest, SmallPuzzlesWithKnownAnswers) {
    struct Case {
        const char* name;
        std::vector<Clues> rows;
        std::vector<Clues> cols;
        std::vector<std::string> given;  // cells set before the solver starts
        Answer answer;
        std::string solution;  // the expected first solution, when unique
    };
    const Case cases[] = {
        {"letter", LetterVeRows, LetterVeCols, {}, Answer::Unique, LetterVe},
        {"letter, a right mark", LetterVeRows, LetterVeCols, {"", "", "x#.#x"}, Answer::Unique, LetterVe},
        {"letter, a wrong mark", LetterVeRows, LetterVeCols, {"", "", "....#"}, Answer::None, ""},
        {"letter, a wrong cross", LetterVeRows, LetterVeCols, {"", "", "", "", "", ".x"}, Answer::None, ""},
        {"two diagonals", {{1}, {1}, {0}, {0}, {0}}, {{1}, {1}, {0}, {0}, {0}}, {}, Answer::Multiple, ""},
        {"a block where the columns want a gap",
         {{2}, {0}, {0}, {0}, {0}},
         {{1}, {0}, {1}, {0}, {0}},
         {},
         Answer::None,
         ""},
        {"clue sums that differ",
         {{2, 1}, {2}, {3}, {2}, {2}},
         {{2}, {0}, {0}, {0}, {0}},
         {},
         Answer::None,
         ""},
        {"no grid at all", {}, {}, {}, Answer::None, ""},
        {"an empty picture",
         {{0}, {0}, {0}, {0}, {0}},
         {{0}, {0}, {0}, {0}, {0}},
         {},
         Answer::Unique,
         "xxxxx\nxxxxx\nxxxxx\nxxxxx\nxxxxx\n"},
        {"a clue longer than its line",
         {{6}, {0}, {0}, {0}, {0}},
         {{1}, {1}, {1}, {1}, {1}},
         {},
         Answer::None,
         ""},
    };
    for (const Case& c : cases) {
        LoadPuzzle(c.rows, c.cols);
        SetGrid(c.given);
        const exact::Result result = exact::Complete(Model, nullptr);
        EXPECT_EQ(result.answer, c.answer) << c.name;
        if (c.answer == Answer::Multiple) {  // two different solutions
            EXPECT_TRUE(SatisfiesClues(result.second)) << c.name;
            EXPECT_NE(SolutionText(result.second), SolutionText(result.solution)) << c.name;
        } else {
            EXPECT_EQ(SolutionText(result.second), SolutionText(GridTable{})) << c.name;
        }
        if (c.answer == Answer::Unique || c.answer == Answer::Multiple) {
            EXPECT_TRUE(SatisfiesClues(result.solution)) << c.name;
        } else {
            EXPECT_EQ(SolutionText(result.solution), SolutionText(GridTable{})) << c.name;
        }
        if (!c.solution.empty()) {
            EXPECT_EQ(SolutionText(result.solution), c.solution) << c.name;
        }
    }
}

// Line logic stalls on this one, yet it has no solution at all.
TEST_F(ExactSolverTest, NoSolutionWhereTheRunFindsNoMoves) {
    LoadPuzzle({{1, 3}, {1}, {1}, {0}, {2, 1}}, {{1}, {2}, {0}, {1}, {5}});
    EXPECT_EQ(StartSolving().ending, RunEnding::NoMoves);
    const GridTable left = Model.Cells;
    EXPECT_EQ(exact::Complete(Model, nullptr).answer, Answer::None);
    EXPECT_EQ(std::memcmp(&left, &Model.Cells, sizeof left), 0);
}

// Neither the run nor probing decides this one: the search must guess, and
// must go on to show that no other guess leads to a second solution.
TEST_F(ExactSolverTest, OnlySearchFindsTheSolution) {
    ASSERT_TRUE(ReadCwdFile(PLOMETA_CORPUS_DIR "/webpbn06574_forever.cwd", ReaderWording::StartUp));
    EXPECT_EQ(StartSolving().ending, RunEnding::NoMoves);
    const exact::Result result = exact::Complete(Model, nullptr);
    EXPECT_EQ(result.answer, Answer::Unique);
    EXPECT_GT(result.guesses, 0);
    EXPECT_EQ(SolutionText(result.solution), ReadSolution(PLOMETA_CORPUS_DIR "/webpbn06574_forever.sol"));
}

TEST_F(ExactSolverTest, ReadsTheModelAndNeverWritesIt) {
    LoadPuzzle(LetterVeRows, LetterVeCols);
    SetGrid({"", "", ".#"});
    Model.PassCount = 3;
    const PuzzleModel before = Model;
    CountingListener listener;
    EXPECT_EQ(exact::Complete(Model, &listener).answer, Answer::Unique);
    EXPECT_EQ(std::memcmp(&before, &Model, sizeof before), 0);
    // Every line is propagated once at least, and each one polls.
    EXPECT_GE(listener.polls, 6 + 5);
}

// A model other than the program-wide one is read by its own MaxClues.
TEST_F(ExactSolverTest, SolvesAModelOfItsOwn) {
    LoadPuzzle(LetterVeRows, LetterVeCols);
    const PuzzleModel own = Model;
    ResetModel();
    const exact::Result result = exact::Complete(own, nullptr);
    EXPECT_EQ(result.answer, Answer::Unique);
    for (int r = 1; r <= own.RowCount; ++r) {
        for (int c = 1; c <= own.ColCount; ++c) {
            EXPECT_EQ(result.solution(c, r), LetterVe[(r - 1) * 6 + (c - 1)] == '#' ? Filled : Crossed);
        }
    }
}

TEST_F(ExactSolverTest, TheListenerStopsIt) {
    LoadPuzzle(LetterVeRows, LetterVeCols);
    CountingListener first(1);
    const exact::Result stopped = exact::Complete(Model, &first);
    EXPECT_EQ(stopped.answer, Answer::Stopped);
    EXPECT_EQ(first.polls, 1);
    EXPECT_EQ(SolutionText(stopped.solution), SolutionText(GridTable{}));

    // Deep in a search: it ends at the poll that asks it to.
    ASSERT_TRUE(ReadCwdFile(PLOMETA_CORPUS_DIR "/webpbn06574_forever.cwd", ReaderWording::StartUp));
    CountingListener later(5000);
    const exact::Result searching = exact::Complete(Model, &later);
    EXPECT_EQ(searching.answer, Answer::Stopped);
    EXPECT_EQ(later.polls, 5000);
}

// Every shared puzzle, from the grid the run leaves: any answer satisfies
// every clue.  With a known solution the puzzle must be finished, and a unique
// answer is that solution; each gets a budget of lines far above what it
// needs in a release build.  Without one, a smaller budget, and stopping is
// allowed (three of them the solver does not finish).
TEST_F(ExactSolverTest, EverySharedPuzzle) {
    int withSolution = 0;
    for (const char* dir : {PLOMETA_PUZZLES_DIR, PLOMETA_CORPUS_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".cwd") continue;
            std::filesystem::path sol = entry.path();
            sol.replace_extension(".sol");
            const bool known = std::filesystem::exists(sol);
            const std::string name = entry.path().stem().string();
            ResetModel();
            Model.StopRequested = True;
            ASSERT_TRUE(ReadCwdFile(entry.path().string(), ReaderWording::StartUp)) << name;
            StartSolving();
            CountingListener budget(known ? 2'000'000 : 200'000);
            const exact::Result result = exact::Complete(Model, &budget);
            if (known || result.answer != Answer::Stopped) {
                ASSERT_TRUE(result.answer == Answer::Unique || result.answer == Answer::Multiple) << name;
                EXPECT_TRUE(SatisfiesClues(result.solution)) << name;
            }
            if (known && result.answer == Answer::Unique) {
                EXPECT_EQ(SolutionText(result.solution), ReadSolution(sol)) << name;
            }
            withSolution += known;
        }
    }
    EXPECT_GT(withSolution, 0);
}

}  // namespace
}  // namespace plometa::testing
