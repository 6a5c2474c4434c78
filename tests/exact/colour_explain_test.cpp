// The explanation of colour puzzles: the kinds of step on small puzzles,
// their words, the black-and-white steps from a one-colour puzzle, and
// against brute force on tiny random puzzles that no step takes from a cell
// a colour some solution gives it.

#include "exact/colour_explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "exact/colour_puzzles.h"
#include "exact/explain.h"
#include "input/cwd_reader.h"

namespace plometa::testing {
namespace {

using exact::ColourStep;
using exact::Step;

constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwyzABCDEFG";

// Cells as text, row by row: '?' every colour open, 'x' the background, a
// letter its colour.
ColourGrid Given(const Puzzle& puzzle, const std::vector<std::string>& rows) {
    ColourGrid cells = exact::FullColourGrid(puzzle);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            if (ch != '?') cells[r * rows[r].size() + c] = exact::ColourBit(ch == 'x' ? 0 : ch - 'a' + 1);
        }
    }
    return cells;
}

TEST(ColourExplain, KindsOnSmallPuzzles) {
    struct Case {
        const char* name;
        std::vector<std::string> rowsFrom;  // the picture the rows' clues come from
        std::vector<std::string> colsFrom;  // the columns' (empty: the same)
        std::vector<std::string> given;     // empty: every cell open
        ColourStep::Kind kind;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"colours decided and narrowed; a row before its one-cell columns",
         {"aabb."},
         {},
         {},
         ColourStep::Kind::Line,
         "row 1: cells 1 not b, 2 colour a, 4 colour b, 5 not a; line"},
        {"the most colours removed wins over the lowest line",
         {"a.b..", "aabbb"},
         {},
         {},
         ColourStep::Kind::Line,
         "row 2: cells 1-2 colour a, 3-5 colour b; line"},
        {"narrowed without deciding: the rest of a row whose red cell is given",
         {"a.b..", "aabbb"},
         {},
         {"a????", "aabbb"},
         ColourStep::Kind::Line,
         "row 1: cells 2-5 not a; line"},
        {"nothing: two solutions", {"a.", ".a"}, {}, {}, ColourStep::Kind::None, "none"},
        {"nothing: every cell decided", {"a.", ".b"}, {}, {"ax", "xb"}, ColourStep::Kind::None, "complete"},
        {"cells against the clues",
         {"ab", "ba"},
         {},
         {"b?", "??"},
         ColourStep::Kind::Contradiction,
         "row 1: impossible"},
        {"cells against the clues, found in a column",
         {"ab", "ba"},
         {"ba", "ab"},
         {"ab", "ba"},
         ColourStep::Kind::Contradiction,
         "column 1: impossible"},
    };
    for (const Case& c : cases) {
        const std::vector<Cells> rowsFrom = Picture(c.rowsFrom);
        const std::vector<Cells> colsFrom = c.colsFrom.empty() ? rowsFrom : Picture(c.colsFrom);
        int colours = 0;  // as many as the pictures use
        for (const auto* picture : {&rowsFrom, &colsFrom})
            for (const Cells& row : *picture)
                colours = std::max(colours, *std::max_element(row.begin(), row.end()));
        const Puzzle puzzle = PuzzleOf(rowsFrom, colsFrom, colours);
        const ColourGrid cells = c.given.empty() ? exact::FullColourGrid(puzzle) : Given(puzzle, c.given);
        exact::ColourExplainer explainer;
        const ColourStep step = explainer.Next(puzzle, cells);
        EXPECT_EQ(step.kind, c.kind) << c.name;
        EXPECT_EQ(exact::ColourStepLine(step, Letters), c.line) << c.name;
        EXPECT_EQ(step.complete, c.line == "complete") << c.name;
    }
}

// The step's words, on steps made by hand: every way a cell can be narrowed.
TEST(ColourExplain, WordsOfSteps) {
    const std::vector<PaletteColour> palette = {
        {"red", 'r', 0xff0000}, {"blue", 'b', 0x0000ff}, {"spot", 's', 0}};
    constexpr ColourSet x = exact::BackgroundBit, a = exact::ColourBit(1), b = exact::ColourBit(2),
                        c = exact::ColourBit(3), all = x | a | b | c;
    struct Case {
        const char* name;
        ColourStep step;
        std::string line;
        std::string text;
    };
    auto lineStep = [](bool row, int line, std::vector<int> clues, std::vector<int> colours,
                       std::vector<ColourStep::Cell> cells) {
        ColourStep step;
        step.kind = ColourStep::Kind::Line;
        step.row = row;
        step.line = line;
        step.clues = std::move(clues);
        step.clueColours = std::move(colours);
        step.cells = std::move(cells);
        return step;
    };
    ColourStep probe = lineStep(false, 4, {1}, {2}, {{3, a | b, b}});
    probe.kind = ColourStep::Kind::Probe;
    probe.probeColumn = 4;
    probe.probeRow = 3;
    probe.assumed = 1;
    probe.impossibleRow = true;
    probe.impossibleLine = 3;
    ColourStep probeBackground = probe;
    probeBackground.cells = {{3, x | b, b}};
    probeBackground.assumed = 0;
    probeBackground.impossibleRow = false;
    probeBackground.impossibleLine = 5;
    ColourStep contradiction = lineStep(true, 2, {2}, {3}, {});
    contradiction.kind = ColourStep::Kind::Contradiction;
    const std::vector<Case> cases = {
        {"decided colours and the background, runs apart",
         lineStep(true, 3, {3, 1}, {1, 2}, {{4, all, a}, {5, all, a}, {6, all, a}, {7, all, x}, {9, all, b}}),
         "row 3: cells 4-6 colour a, 7 crossed, 9 colour b; line",
         "Строка 3 (цифры 3 «red», 1 «blue»): при любом расположении блоков, согласном с уже отмеченными "
         "клетками, клетки 4–6 цвета «red», клетка 7 пустая, клетка 9 цвета «blue»."},
        {"narrowed, the same said of runs apart",
         lineStep(false, 2, {2}, {1},
                  {{1, all, x | a}, {2, all, x | a | b}, {4, all, x | a}, {5, x | a | b, x}}),
         "column 2: cells 1 not b/c, 2 not c, 4 not b/c, 5 crossed; line",
         "Столбец 2 (цифра 2 «red»): при любом положении блока, согласном с уже отмеченными клетками, "
         "клетки 1 и 4 не цвета «blue» и «spot», клетка 2 не цвета «spot», клетка 5 пустая."},
        {"the background ruled out",
         lineStep(true, 1, {1, 1}, {1, 2}, {{2, all, a | b}, {3, x | a, a | b}, {4, all, a | b | c}}),
         "row 1: cells 2 not crossed/c, 3-4 not crossed; line",
         "Строка 1 (цифры 1 «red», 1 «blue»): при любом расположении блоков, согласном с уже отмеченными "
         "клетками, клетка 2 не пустая и не цвета «spot», клетки 3–4 не пустые."},
        {"a probe of a colour", probe, "column 4: cell 3 colour b; probe (4,3) colour a -> row 3 impossible",
         "Столбец 4: если клетку (4, 3) закрасить цветом «red», то после выводов по строкам и столбцам "
         "строка 3 становится невозможной; значит, клетка 3 цвета «blue»."},
        {"a probe of the background", probeBackground,
         "column 4: cell 3 colour b; probe (4,3) crossed -> column 5 impossible",
         "Столбец 4: если клетку (4, 3) оставить пустой, то после выводов по строкам и столбцам столбец 5 "
         "становится невозможным; значит, клетка 3 цвета «blue»."},
        {"a contradiction", contradiction, "row 2: impossible",
         "Отметки противоречат цифрам: в строке 2 (цифра 2 «spot») блок нельзя поставить так, чтобы он "
         "совпал с отметками."},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(exact::ColourStepLine(one.step, Letters), one.line) << one.name;
        EXPECT_EQ(exact::ColourStepText(one.step, palette), one.text) << one.name;
    }
}

// A black-and-white puzzle given as a one-colour puzzle: the walk takes the
// steps of the black-and-white explainer, one for one, and says them alike
// but for the colour's name.
class ColourExplainOneColour : public EngineTest {};

void ExpectTheSameWalk(const std::string& name) {
    Puzzle puzzle;
    exact::Grid given;
    ASSERT_TRUE(exact::ReadModel(Model, puzzle, given)) << name;
    puzzle.colourCount = 1;
    for (const auto& clues : puzzle.clues) puzzle.colours.emplace_back(clues.size(), std::uint8_t{1});

    const exact::Walk walk = exact::WalkFromEmpty(Model, nullptr);
    const exact::ColourWalk colour = exact::WalkColourFromEmpty(puzzle, nullptr);
    ASSERT_EQ(colour.steps.size(), walk.steps.size()) << name;
    std::vector<ColourStep> steps = colour.steps;
    steps.push_back(colour.last);
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const Step& expected = n < walk.steps.size() ? walk.steps[n] : walk.last;
        std::string line = exact::StepLine(expected);
        for (std::size_t at; (at = line.find("filled")) != std::string::npos;)
            line.replace(at, 6, "colour a");
        ASSERT_EQ(exact::ColourStepLine(steps[n], Letters), line) << name << " step " << n;
        ASSERT_EQ(steps[n].complete, expected.complete) << name;
    }
}

TEST_F(ColourExplainOneColour, TakesTheBlackAndWhiteSteps) {
    // Puzzles that line steps finish, that need probes, and that stall.
    for (const char* name :
         {"letter_ve", "thomasr_octopus", "taai_lalafrog_cannotsolve", "webpbn00016_knot"}) {
        ResetModel();
        Model.StopRequested = True;
        ASSERT_TRUE(
            ReadCwdFile(std::string(PLOMETA_PUZZLES_DIR) + "/" + name + ".cwd", ReaderWording::StartUp));
        ExpectTheSameWalk(name);
    }
    // Random pictures, some of them without a solution (rows and columns of
    // two pictures).
    std::mt19937 random(24);
    for (int round = 0; round < 60; ++round) {
        const int rows = 2 + int(random() % 6), cols = 2 + int(random() % 6);
        auto draw = [&] { return RandomPicture(random, rows, cols, 1, 2); };
        const std::vector<Cells> picture = draw();
        const Puzzle puzzle = PuzzleOf(picture, round % 3 == 0 ? draw() : picture, 1);
        std::vector<Clues> clues(std::size_t(puzzle.LineCount()));
        for (int line = 0; line < puzzle.LineCount(); ++line) {
            for (const std::uint8_t clue : puzzle.clues[std::size_t(line)])
                clues[std::size_t(line)].push_back(clue);
        }
        LoadPuzzle(std::vector<Clues>(clues.begin(), clues.begin() + rows),
                   std::vector<Clues>(clues.begin() + rows, clues.end()));
        ExpectTheSameWalk("round " + std::to_string(round));
    }
}

// The colours every solution gives each cell.
std::vector<ColourSet> SolutionColours(const Puzzle& puzzle,
                                       const std::vector<std::vector<Cells>>& solutions) {
    std::vector<ColourSet> colours(std::size_t(puzzle.CellCount()), 0);
    for (const auto& solution : solutions) {
        for (int r = 0; r < puzzle.rows; ++r) {
            for (int c = 0; c < puzzle.cols; ++c)
                colours[std::size_t(r * puzzle.cols + c)] |= exact::ColourBit(At(solution, r, c));
        }
    }
    return colours;
}

// Checks every poll of a walk of a puzzle of this size: the cells it shows
// filled and crossed are those counted; stops at the poll given (never with 0).
class Watch : public exact::Listener {
public:
    Watch(const Puzzle& puzzle, int stopAt = 0) : rows_(puzzle.rows), cols_(puzzle.cols), stopAt_(stopAt) {}
    bool Poll(const exact::Progress& progress, const exact::CellView& cells) override {
        int filled = 0, crossed = 0;
        for (int r = 1; r <= rows_; ++r) {
            for (int c = 1; c <= cols_; ++c) {
                filled += cells.Cell(c, r) == Filled;
                crossed += cells.Cell(c, r) == Crossed;
            }
        }
        EXPECT_EQ(filled, progress.filled);
        EXPECT_EQ(crossed, progress.crossed);
        return ++polls == stopAt_;
    }
    int polls = 0;

private:
    int rows_;
    int cols_;
    int stopAt_;
};

// Tiny random puzzles, some without a solution, from the open grid and from
// cells narrowed around a solution: no step takes from a cell a colour that
// a solution with those cells gives it, a probe's colour is one no such
// solution gives, a contradiction comes only without a solution, and a walk
// that decides every cell ends at the one solution.
TEST(ColourExplain, StepsNeverRemoveAColourOfASolution) {
    std::mt19937 random(2024);
    int kinds[4] = {0, 0, 0, 0};  // line, probe, none, contradiction: each met
    for (int round = 0; round < 1500; ++round) {
        const int rows = 1 + int(random() % 6), cols = 1 + int(random() % 6);
        const int colours = 1 + int(random() % 3);
        auto draw = [&] { return RandomPicture(random, rows, cols, colours, 2); };
        const std::vector<Cells> picture = draw();
        const Puzzle puzzle = PuzzleOf(picture, round % 4 == 0 ? draw() : picture, colours);
        SCOPED_TRACE("round " + std::to_string(round));

        // Every other round from some cells of the picture given, narrowed
        // to a random set that keeps the picture's colour.
        ColourGrid cells = exact::FullColourGrid(puzzle);
        if (round % 2 == 1) {
            for (int i = 0; i < puzzle.CellCount(); ++i) {
                if (random() % 3 != 0) continue;
                const ColourSet keep = exact::ColourBit(At(picture, i / cols, i % cols));
                cells[std::size_t(i)] = (cells[std::size_t(i)] & ColourSet(random())) | keep;
            }
        }
        std::vector<std::vector<Cells>> solutions;
        for (auto& solution : Solutions(puzzle)) {
            bool agrees = true;
            for (int i = 0; i < puzzle.CellCount(); ++i)
                agrees =
                    agrees && (cells[std::size_t(i)] & exact::ColourBit(At(solution, i / cols, i % cols)));
            if (agrees) solutions.push_back(std::move(solution));
        }
        const std::vector<ColourSet> possible = SolutionColours(puzzle, solutions);

        exact::ColourExplainer explainer;
        for (int n = 0;; ++n) {
            const ColourStep step = explainer.Next(puzzle, cells);
            kinds[std::min(int(step.kind), 3)] += 1;
            if (step.kind == ColourStep::Kind::Contradiction) {
                EXPECT_TRUE(solutions.empty());
                break;
            }
            if (step.kind == ColourStep::Kind::None) {
                if (step.complete) {
                    ASSERT_EQ(solutions.size(), 1u);
                    EXPECT_EQ(cells, SolutionColours(puzzle, solutions));
                }
                break;
            }
            ASSERT_FALSE(step.cells.empty());
            const int line = step.row ? step.line - 1 : puzzle.rows + step.line - 1;
            for (const ColourStep::Cell& cell : step.cells) {
                const ColourSet before = cells[std::size_t(puzzle.CellOf(line, cell.position - 1))];
                ASSERT_EQ(cell.before, before) << exact::ColourStepLine(step, Letters);
                ASSERT_NE(cell.after, before);
                ASSERT_EQ(cell.after & ~before, 0u);
                ASSERT_EQ(possible[std::size_t(puzzle.CellOf(line, cell.position - 1))] & ~cell.after, 0u)
                    << "step " << n << ": " << exact::ColourStepLine(step, Letters);
            }
            if (step.kind == ColourStep::Kind::Probe) {
                ASSERT_EQ(step.cells.size(), 1u);
                const int index = (step.probeRow - 1) * cols + step.probeColumn - 1;
                ASSERT_EQ(puzzle.CellOf(line, step.cells[0].position - 1), index);
                ASSERT_EQ(step.cells[0].before & ~step.cells[0].after, exact::ColourBit(step.assumed));
            }
            exact::ApplyColourStep(puzzle, step, cells);
        }

        if (round % 2 == 0) {
            // The grade from the open grid: its answer is brute force's.
            const exact::Grade grade = exact::GradeColourPuzzle(puzzle, nullptr);
            const exact::Answer answer = solutions.empty()       ? exact::Answer::None
                                         : solutions.size() == 1 ? exact::Answer::Unique
                                                                 : exact::Answer::Multiple;
            EXPECT_EQ(grade.answer, answer);
            EXPECT_EQ(grade.hardest != exact::Grade::Hardest::Search,
                      cells == possible && solutions.size() == 1);
        }
    }
    for (int kind = 0; kind < 4; ++kind) EXPECT_GT(kinds[kind], 0) << "kind " << kind;
}

// One explainer kept along a walk keeps what its probes found while the
// cells only narrow: by its steps, and now and then by some cells narrowed
// towards the picture besides (several lines at once, some against what a
// kept probe's line logic had assumed).  Every step equals a fresh
// explainer's from the same cells.
TEST(ColourExplain, KeptProbesAgreeWithAFreshExplainer) {
    std::mt19937 random(27);
    int probes = 0;
    for (int round = 0; round < 160; ++round) {
        const int rows = 6 + int(random() % 7), cols = 6 + int(random() % 7);
        const int colours = 1 + int(random() % 3);
        const std::vector<Cells> picture = RandomPicture(random, rows, cols, colours, 2);
        const Puzzle puzzle = PuzzleOf(picture, picture, colours);
        const bool marks = round % 2 == 1;
        exact::ColourExplainer explainer;
        ColourGrid cells = exact::FullColourGrid(puzzle);
        for (int n = 0;; ++n) {
            if (marks && random() % 4 == 0) {
                for (int extra = 0; extra < 3; ++extra) {
                    const std::size_t i = random() % cells.size();
                    const ColourSet keep = exact::ColourBit(At(picture, int(i) / cols, int(i) % cols));
                    cells[i] = (cells[i] & ColourSet(random())) | keep;
                }
            }
            const ColourStep step = explainer.Next(puzzle, cells);
            exact::ColourExplainer fresh;
            ASSERT_EQ(exact::ColourStepLine(step, Letters),
                      exact::ColourStepLine(fresh.Next(puzzle, cells), Letters))
                << "round " << round << " step " << n;
            if (step.kind != ColourStep::Kind::Line && step.kind != ColourStep::Kind::Probe) break;
            probes += step.kind == ColourStep::Kind::Probe ? 1 : 0;
            exact::ApplyColourStep(puzzle, step, cells);
        }
    }
    EXPECT_GT(probes, 60);
}

TEST(ColourExplain, WalkAndGrade) {
    // The mushroom of the README: line steps alone.
    const std::vector<Cells> mushroom =
        Picture({".aaaaa.", "aabaaba", "aaaaaaa", "..ccc..", "..ccc..", ".ccccc."});
    const Puzzle puzzle = PuzzleOf(mushroom, mushroom, 3);
    Watch watch(puzzle);
    const exact::ColourWalk walk = exact::WalkColourFromEmpty(puzzle, &watch);
    EXPECT_FALSE(walk.stopped);
    EXPECT_TRUE(walk.last.complete);
    EXPECT_EQ(watch.polls, int(walk.steps.size()) + 1);
    EXPECT_EQ(exact::ColourStepLine(walk.steps[0], Letters),
              "row 2: cells 1-2 colour a, 3 colour b, 4-5 colour a, 6 colour b, 7 colour a; line");
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.cols; ++c)
            EXPECT_EQ(walk.cells[std::size_t(r * puzzle.cols + c)], exact::ColourBit(At(mushroom, r, c)));
    }
    EXPECT_EQ(exact::GradeLine(exact::GradeColourPuzzle(puzzle, nullptr)),
              "grade line; line 15, probe 0; unique");

    // Stopped: at the listener's word, before the step it was asked for.
    Watch third(puzzle, 3);
    const exact::ColourWalk stopped = exact::WalkColourFromEmpty(puzzle, &third);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.steps.size(), 2u);
    Watch first(puzzle, 1);
    EXPECT_EQ(exact::GradeLine(exact::GradeColourPuzzle(puzzle, &first)),
              "grade search; line 0, probe 0; stopped");

    // Two colours where line steps stall: the walk's first probe; the
    // puzzle has two solutions.
    const std::vector<Cells> probed = Picture({"..ab..", ".a.a..", "b...ab", ".bbbb.", ".a..aa"});
    const Puzzle hard = PuzzleOf(probed, probed, 2);
    const exact::ColourWalk probing = exact::WalkColourFromEmpty(hard, nullptr);
    const auto probe = std::find_if(probing.steps.begin(), probing.steps.end(), [](const ColourStep& step) {
        return step.kind == ColourStep::Kind::Probe;
    });
    ASSERT_NE(probe, probing.steps.end());
    EXPECT_EQ(exact::ColourStepLine(*probe, Letters),
              "column 1: cell 3 colour b; probe (1,3) crossed -> row 4 impossible");
    EXPECT_EQ(
        exact::ColourStepText(*probe, {{"red", 'r', 0xff0000}, {"blue", 'b', 0x0000ff}}),
        "Столбец 1: если клетку (1, 3) оставить пустой, то после выводов по строкам и столбцам строка 4 "
        "становится невозможной; значит, клетка 3 цвета «blue».");
    EXPECT_EQ(exact::GradeLine(exact::GradeColourPuzzle(hard, nullptr)),
              "grade search; line 16, probe 3; multiple");

    // No solution: the steps end at the line found impossible.
    const Puzzle crossed = PuzzleOf(Picture({"ab", "ba"}), Picture({"ba", "ab"}), 2);
    const exact::ColourWalk none = exact::WalkColourFromEmpty(crossed, nullptr);
    EXPECT_EQ(exact::ColourStepLine(none.last, Letters), "column 1: impossible");
    EXPECT_EQ(exact::GradeLine(exact::GradeColourPuzzle(crossed, nullptr)),
              "grade search; line 1, probe 0; none");
}

}  // namespace
}  // namespace plometa::testing
