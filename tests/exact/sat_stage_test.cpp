// The SAT stage: the encoding against brute force on small puzzles, the SAT
// stage at once on every shared puzzle, the second solution's steps, and
// stopping through the SAT solver's terminator.

#include "exact/sat_stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "exact/decimation.h"
#include "exact/exact_support.h"
#include "exact/propagation.h"
#include "exact/second_solution.h"
#include "input/cwd_reader.h"
#include "solver/solver.h"

namespace plometa::testing {
namespace {

exact::Options AtOnce() {
    exact::Options options;
    options.searchBudget = 0;
    return options;
}

// The SAT stage at once, and decimation at once in it.
exact::Options DecimationAtOnce() {
    exact::Options options = AtOnce();
    options.plainLook = 0;
    return options;
}

// The search with no SAT stage (a budget no puzzle here reaches).
exact::Options SearchAlone() {
    exact::Options options;
    options.searchBudget = 100'000'000;
    return options;
}

// The puzzle of the model, for calling the stages directly.
exact::Puzzle PuzzleOfModel() {
    exact::Puzzle puzzle;
    puzzle.rows = Model.RowCount;
    puzzle.cols = Model.ColCount;
    for (int line = 0; line < puzzle.LineCount(); ++line) {
        const bool row = puzzle.IsRow(line);
        std::vector<std::uint8_t>& clues = puzzle.clues.emplace_back();
        for (int k : CluesOf(row ? Model.RowClues : Model.ColClues, row ? line + 1 : line - puzzle.rows + 1))
            clues.push_back(static_cast<std::uint8_t>(k));
    }
    return puzzle;
}

exact::Grid GridOf(const std::vector<std::string>& rows) {
    exact::Grid grid;
    for (const std::string& row : rows) {
        for (char ch : row) grid.push_back(ch == '#' ? exact::CellFilled : exact::CellCrossed);
    }
    return grid;
}

exact::Grid GridOf(const GridTable& table, int rows, int cols) {
    exact::Grid grid;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) grid.push_back(static_cast<std::uint8_t>(table(c, r)));
    }
    return grid;
}

// A grid with nothing decided, for a listener that looks.
class OpenView : public exact::CellView {
public:
    i16 Cell(int, int) const override { return Unknown; }
};

using SatStageTest = EngineTest;

// Random puzzles up to 5 × 5, half from pictures (a solution or more), half
// from clue lists drawn line by line (mostly none): the SAT stage alone from
// the empty grid, and the whole solver with the SAT stage at once, answer as
// brute force does.
TEST_F(SatStageTest, EncodingAgreesWithBruteForce) {
    std::mt19937 random(17);
    int counts[3] = {0, 0, 0};
    // The SAT solver prints nothing: standard output is the command line's.
    ::testing::internal::CaptureStdout();
    for (int round = 0; round < 600; ++round) {
        const int rows = 1 + int(random() % 5);
        const int cols = 1 + int(random() % 5);
        std::vector<Clues> rowClues(static_cast<std::size_t>(rows));
        std::vector<Clues> colClues(static_cast<std::size_t>(cols));
        if (round % 2 == 0) {
            GridTable picture{};
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= cols; ++c) picture(c, r) = random() % 2 ? Filled : Crossed;
            }
            Model.RowCount = i16(rows);
            Model.ColCount = i16(cols);
            for (int r = 1; r <= rows; ++r) rowClues[std::size_t(r - 1)] = Runs(picture, true, r);
            for (int c = 1; c <= cols; ++c) colClues[std::size_t(c - 1)] = Runs(picture, false, c);
        } else {
            auto draw = [&](std::vector<Clues>& lists, int length) {
                for (Clues& clues : lists) {
                    for (int room = length; room > 0 && random() % 3 != 0;) {
                        const int block = 1 + int(random() % unsigned(room));
                        clues.push_back(block);
                        room -= block + 1;
                    }
                }
            };
            draw(rowClues, cols);
            draw(colClues, rows);
        }
        for (auto* lists : {&rowClues, &colClues}) {
            for (Clues& clues : *lists) {
                if (clues.empty()) clues = {0};
            }
        }
        LoadPuzzle(rowClues, colClues);
        const exact::Puzzle puzzle = PuzzleOfModel();
        const std::vector<exact::Grid> solutions = BruteForce(puzzle, 2);
        const Answer expected = solutions.empty()       ? Answer::None
                                : solutions.size() == 1 ? Answer::Unique
                                                        : Answer::Multiple;
        ++counts[solutions.size()];
        const std::string name = "round " + std::to_string(round);

        const exact::Grid open(std::size_t(puzzle.CellCount()), exact::CellUnknown);
        const std::vector<std::pair<int, int>> none;
        exact::SatInput input;
        input.puzzle = &puzzle;
        input.given = &open;
        input.top = &open;
        input.implications = &none;
        for (const exact::Options& options : {exact::Options{}, DecimationAtOnce()}) {
            CountingListener listener;
            exact::Progress progress;
            progress.line = 1;
            const exact::SatOutcome sat = exact::RunSatStage(input, options, &listener, OpenView(), progress);
            EXPECT_EQ(sat.answer, expected) << name;
            if (expected == Answer::Unique) {
                EXPECT_EQ(sat.solution, solutions[0]) << name;
            }
            if (expected == Answer::Multiple) {
                EXPECT_TRUE(exact::SatisfiesClues(puzzle, sat.solution)) << name;
            }
        }
        for (const exact::Options& options : {AtOnce(), DecimationAtOnce()}) {
            const exact::Result whole = exact::Complete(Model, nullptr, options);
            EXPECT_EQ(whole.answer, expected) << name;
            if (expected == Answer::Unique) {
                EXPECT_EQ(GridOf(whole.solution, rows, cols), solutions[0]) << name;
            }
            if (expected == Answer::Multiple) {
                EXPECT_TRUE(SatisfiesClues(whole.solution)) << name;
            }
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Each answer came up often enough to mean something.
    for (int count : counts) EXPECT_GT(count, 20);
}

// Every shared puzzle with the SAT stage at once (and with decimation at once
// in it) gives the search alone's answer, and a unique one is the known solution.  The three puzzles the
// search alone never finished get a bounded time (stopping allowed).
TEST_F(SatStageTest, AtOnceOnEverySharedPuzzle) {
    int compared = 0;
    for (const char* dir : {PLOMETA_PUZZLES_DIR, PLOMETA_CORPUS_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".cwd") continue;
            std::filesystem::path sol = entry.path();
            sol.replace_extension(".sol");
            const std::string name = entry.path().stem().string();
            ResetModel();
            Model.StopRequested = True;
            ASSERT_TRUE(ReadCwdFile(entry.path().string(), ReaderWording::StartUp)) << name;
            StartSolving();
            CountingListener searchBudget(500'000);
            const exact::Result search = exact::Complete(Model, &searchBudget, SearchAlone());
            for (const exact::Options& options : {AtOnce(), DecimationAtOnce()}) {
                CountingListener satBudget(500'000);
                const exact::Result sat = exact::Complete(Model, &satBudget, options);
                if (search.answer == Answer::Stopped || sat.answer == Answer::Stopped) continue;
                ++compared;
                EXPECT_EQ(sat.answer, search.answer) << name;
                if (sat.answer == Answer::Unique || sat.answer == Answer::Multiple) {
                    EXPECT_TRUE(SatisfiesClues(sat.solution)) << name;
                }
                if (sat.answer == Answer::Multiple) {  // a second solution, for the drawing window to show
                    EXPECT_TRUE(SatisfiesClues(sat.second)) << name;
                    EXPECT_NE(SolutionText(sat.second), SolutionText(sat.solution)) << name;
                }
                if (sat.answer == Answer::Unique) {
                    EXPECT_EQ(SolutionText(sat.solution), SolutionText(search.solution)) << name;
                    if (std::filesystem::exists(sol)) {
                        EXPECT_EQ(SolutionText(sat.solution), ReadSolution(sol)) << name;
                    }
                }
            }
        }
    }
    EXPECT_GE(compared, 300);
}

// Two solutions that differ by a 2 × 2 switch, two that differ by a cycle of
// eight cells (no switch), and a unique puzzle that needs the proof.
TEST_F(SatStageTest, SecondSolution) {
    LoadPuzzle({{1}, {1}, {0}, {0}, {0}}, {{1}, {1}, {0}, {0}, {0}});
    exact::Puzzle puzzle = PuzzleOfModel();
    const exact::Grid open(25, exact::CellUnknown);
    const exact::Grid diagonal = GridOf({"#xxxx", "x#xxx", "xxxxx", "xxxxx", "xxxxx"});
    exact::Grid other;
    ASSERT_TRUE(exact::FindSwitch(puzzle, open, diagonal, other));
    EXPECT_EQ(other, GridOf({"x#xxx", "#xxxx", "xxxxx", "xxxxx", "xxxxx"}));
    // A given cell may not be switched.
    exact::Grid given = open;
    given[1] = exact::CellCrossed;
    EXPECT_FALSE(exact::FindSwitch(puzzle, given, diagonal, other));

    // Rows 1, 3, 4 and 6 change in two cells each.
    LoadPuzzle({{2, 1}, {4}, {1, 1}, {2, 2}, {1}, {2, 1}}, {{1, 1}, {2, 1, 1}, {2, 1}, {1}, {2, 2}, {2, 1}});
    puzzle = PuzzleOfModel();
    const exact::Grid first = GridOf({".##.#.", ".####.", "#....#", ".##.##", "....#.", "##...#"});
    ASSERT_TRUE(exact::SatisfiesClues(puzzle, first));
    EXPECT_FALSE(exact::FindSwitch(puzzle, exact::Grid(36, exact::CellUnknown), first, other));
    for (const bool switches : {true, false}) {
        exact::Options options = AtOnce();
        options.switches = switches;
        const exact::Result result = exact::Complete(Model, nullptr, options);
        EXPECT_EQ(result.answer, Answer::Multiple);
        EXPECT_TRUE(SatisfiesClues(result.solution));
        EXPECT_TRUE(SatisfiesClues(result.second));
        EXPECT_NE(SolutionText(result.second), SolutionText(result.solution));
    }

    ASSERT_TRUE(ReadCwdFile(PLOMETA_CORPUS_DIR "/webpbn06574_forever.cwd", ReaderWording::StartUp));
    StartSolving();
    const exact::Result unique = exact::Complete(Model, nullptr, AtOnce());
    EXPECT_EQ(unique.answer, Answer::Unique);
    EXPECT_GT(unique.guesses, 0);
    EXPECT_EQ(SolutionText(unique.solution), ReadSolution(PLOMETA_CORPUS_DIR "/webpbn06574_forever.sol"));
}

// Decimation's decisions hold together: replayed from the top, line logic
// never refutes one; where it ends with a solution, the decisions agree with
// it; a stop ends it without a solution.
TEST_F(SatStageTest, DecimationDecisionsHoldTogether) {
    for (const char* file :
         {PLOMETA_PUZZLES_DIR "/taai_lalafrog_cannotsolve.cwd", PLOMETA_CORPUS_DIR "/webpbn06574_forever.cwd",
          PLOMETA_CORPUS_DIR "/wolter_knotty.cwd"}) {
        ASSERT_TRUE(ReadCwdFile(file, ReaderWording::StartUp)) << file;
        const exact::Puzzle puzzle = PuzzleOfModel();
        // The top as the SAT stage gets it: line logic done.
        exact::Propagator state(puzzle, exact::Grid(std::size_t(puzzle.CellCount()), exact::CellUnknown),
                                nullptr);
        for (int line = 0; line < puzzle.LineCount(); ++line) state.Enqueue(line);
        ASSERT_TRUE(state.Propagate()) << file;
        const exact::Grid top = state.Cells();
        const exact::Decimation decimation = exact::Decimate(puzzle, top, [](std::size_t) { return false; });
        EXPECT_FALSE(decimation.stopped) << file;
        ASSERT_FALSE(decimation.decisions.empty()) << file;
        for (const exact::Decision& decision : decimation.decisions) {
            ASSERT_TRUE(decision.holds) << file;  // black and white: the other value, never a value removed
            const std::size_t cell = std::size_t(decision.cell);
            const std::uint8_t value = std::uint8_t(decision.value);
            if (decimation.solved) {
                EXPECT_EQ(decimation.cells[cell], value) << file;
            }
            EXPECT_EQ(state.Cells()[cell], exact::CellUnknown) << file;  // no decision repeats line logic
            state.Decide(int(cell), value);
            ASSERT_TRUE(state.Propagate()) << file;
        }
        if (decimation.solved) {
            EXPECT_TRUE(exact::SatisfiesClues(puzzle, decimation.cells)) << file;
            EXPECT_EQ(state.Cells(), decimation.cells) << file;
        }

        int asked = 0;
        const exact::Decimation stopped =
            exact::Decimate(puzzle, top, [&](std::size_t) { return ++asked > 100; });
        EXPECT_TRUE(stopped.stopped) << file;
        EXPECT_FALSE(stopped.solved) << file;
    }
}

// Restarts (off by default) find the same answers on puzzles that restart
// many times before their first solution.
TEST_F(SatStageTest, RestartsKeepTheAnswers) {
    exact::Options restarting = SearchAlone();
    restarting.restartUnit = 1;
    ASSERT_TRUE(ReadCwdFile(PLOMETA_CORPUS_DIR "/webpbn06574_forever.cwd", ReaderWording::StartUp));
    StartSolving();
    const exact::Result unique = exact::Complete(Model, nullptr, restarting);
    EXPECT_EQ(unique.answer, Answer::Unique);
    EXPECT_EQ(SolutionText(unique.solution), ReadSolution(PLOMETA_CORPUS_DIR "/webpbn06574_forever.sol"));
    ASSERT_TRUE(ReadCwdFile(PLOMETA_PUZZLES_DIR "/taai_lalafrog_cannotsolve.cwd", ReaderWording::StartUp));
    StartSolving();
    const exact::Result multiple = exact::Complete(Model, nullptr, restarting);
    EXPECT_EQ(multiple.answer, Answer::Multiple);
    EXPECT_TRUE(SatisfiesClues(multiple.solution));
}

// The SAT stage asks the listener through the SAT solver's terminator, shows
// that it is learning, and stops when told to.
TEST_F(SatStageTest, TheTerminatorStopsIt) {
    class StopWhenLearning : public exact::Listener {
    public:
        bool Poll(const exact::Progress& progress, const exact::CellView&) override {
            if (!progress.learning) return false;
            ++learningPolls;
            EXPECT_GE(progress.guesses, progress.conflicts);
            return learningPolls == 3;
        }
        int learningPolls = 0;
    };
    ASSERT_TRUE(ReadCwdFile(PLOMETA_CORPUS_DIR "/wolter_faase.cwd", ReaderWording::StartUp));
    StartSolving();
    const GridTable left = Model.Cells;
    exact::Options slow = AtOnce();
    slow.beliefPhases = false;  // it takes long without them
    StopWhenLearning listener;
    const exact::Result result = exact::Complete(Model, &listener, slow);
    EXPECT_EQ(result.answer, Answer::Stopped);
    EXPECT_EQ(listener.learningPolls, 3);
    EXPECT_EQ(std::memcmp(&left, &Model.Cells, sizeof left), 0);
}

// A stop asked at any moment of the SAT stage (while the clauses load, during
// belief propagation or decimation, in the SAT solver's search or its
// clean-ups) ends it:
// Complete returns Stopped with the cells untouched and asks the listener no
// more.  How long it took to return after the stop answer is reported, not
// asserted (the machine may be busy).
TEST_F(SatStageTest, AStopAtAnyMomentEndsIt) {
    using Clock = std::chrono::steady_clock;
    class StopAt : public exact::Listener {
    public:
        explicit StopAt(int poll) : poll_(poll) {}
        bool Poll(const exact::Progress& progress, const exact::CellView&) override {
            EXPECT_FALSE(stopped) << "asked again after the stop";
            if (!progress.learning || ++polls_ < poll_) return false;
            stopped = true;
            at = Clock::now();
            return true;
        }
        bool stopped = false;
        Clock::time_point at;

    private:
        int poll_;
        int polls_ = 0;
    };
    ASSERT_TRUE(ReadCwdFile(PLOMETA_CORPUS_DIR "/wolter_faase.cwd", ReaderWording::StartUp));
    StartSolving();
    const GridTable left = Model.Cells;
    std::mt19937 random(17);
    std::uniform_int_distribution<int> poll(1, 60);  // the SAT stage asks every 10 ms
    std::vector<double> late;
    for (int run = 0; run < 6; ++run) {
        StopAt listener(poll(random));
        const exact::Result result =
            exact::Complete(Model, &listener, run % 2 == 0 ? AtOnce() : DecimationAtOnce());
        const Clock::time_point back = Clock::now();
        ASSERT_TRUE(listener.stopped);
        EXPECT_EQ(result.answer, Answer::Stopped);
        EXPECT_EQ(std::memcmp(&left, &Model.Cells, sizeof left), 0);
        late.push_back(std::chrono::duration<double, std::milli>(back - listener.at).count());
    }
    std::string report;
    for (double ms : late) report += std::to_string(ms) + " ";
    RecordProperty("ms_from_stop_to_return", report);
    std::printf("returned after the stop: %s ms\n", report.c_str());
}

// A clue line with a 0 between numbers is read without its zeros.
TEST_F(SatStageTest, ZerosBetweenCluesAreLeftOut) {
    // "1 0 1" in a row of three: "#x#".  "0 1" in a column of one: filled.
    LoadPuzzle({{1, 0, 1}}, {{0, 1}, {0}, {1}});
    exact::Result result = exact::Complete(Model, nullptr);
    ASSERT_EQ(result.answer, Answer::Unique);
    EXPECT_EQ(SolutionText(result.solution), "#x#\n");
    LoadPuzzle({{1, 0}, {0}}, {{0, 1}, {0}});
    result = exact::Complete(Model, nullptr);
    ASSERT_EQ(result.answer, Answer::Unique);
    EXPECT_EQ(SolutionText(result.solution), "#x\nxx\n");
}

}  // namespace
}  // namespace plometa::testing
