// The explanation of the next step: the kinds on small hand-made grids, and
// on every shared puzzle with a known solution that every step is sound and
// that a remembering explainer answers as a fresh one does.

#include "exact/explain.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_support.h"
#include "exact/exact_solver.h"
#include "exact/line_solver.h"
#include "input/cwd_reader.h"
#include "solver/solver.h"

namespace plometa::testing {
namespace {

using exact::Step;
using Picture = std::vector<std::string>;  // rows, '#' filled, 'x' crossed, '.' unknown

Clues RunsOf(const std::string& line) {
    Clues runs;
    int run = 0;
    for (const char ch : line + "x") {
        if (ch == '#') {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Installs the puzzle whose clues this picture has.
void LoadPicture(const Picture& picture) {
    std::vector<Clues> rows;
    std::vector<Clues> cols(picture[0].size());
    for (const std::string& row : picture) rows.push_back(RunsOf(row));
    for (std::size_t c = 0; c < cols.size(); ++c) {
        std::string column;
        for (const std::string& row : picture) column += row[c];
        cols[c] = RunsOf(column);
    }
    LoadPuzzle(rows, cols);
}

GridTable Grid(const Picture& picture) {
    GridTable grid{};
    for (std::size_t r = 0; r < picture.size(); ++r) {
        for (std::size_t c = 0; c < picture[r].size(); ++c) {
            const char ch = picture[r][c];
            grid(int(c) + 1, int(r) + 1) = ch == '#' ? Filled : ch == 'x' ? Crossed : Unknown;
        }
    }
    return grid;
}

using ExplainTest = EngineTest;

TEST_F(ExplainTest, KindsOnSmallGrids) {
    struct Case {
        const char* name;
        Picture picture;  // the solution, which gives the clues
        Picture given;    // the cells to explain from (empty: the empty grid)
        Step::Kind kind;
        std::string line;  // as the command line prints it
        int block;         // the block named, with the cells it always covers
        int blockFirst;
        int blockLast;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"one block's overlap, rows before columns at equal counts",
         {"#####x", "x#####"},
         {},
         Step::Kind::Line,
         "row 1: cells 2-5 filled; line",
         1,
         2,
         5,
         "Строка 1: блок 1 (длина 5) при любом положении занимает клетки 2–5."},
        {"the block covers more than it decides; a row before a column of one cell",
         {"x####x", "#xxxx#"},
         {"..#...", "......"},
         Step::Kind::Line,
         "row 1: cell 4 filled; line",
         1,
         3,
         4,
         "Строка 1: блок 1 (длина 4) при любом положении занимает клетки 3–4, так что клетка 4 закрашена."},
        {"an edge: filled and crossed cells, no one block",
         {"###xxx", "xxx###"},
         {"#.....", "......"},
         Step::Kind::Line,
         "row 1: cells 2-3 filled, 4-6 crossed; line",
         0,
         0,
         0,
         "Строка 1 (цифра 3): при любом положении блока, согласном с уже отмеченными клетками, "
         "клетки 2–3 закрашены, а клетки 4–6 пустые."},
        {"a column, where no row decides anything",
         {"#x", "#x", "#x", "x#"},
         {},
         Step::Kind::Line,
         "column 1: cells 2-3 filled; line",
         1,
         2,
         3,
         "Столбец 1: блок 1 (длина 3) при любом положении занимает клетки 2–3."},
        {"the most cells wins over the lowest line",
         {"#x#xx", "#####"},
         {},
         Step::Kind::Line,
         "row 2: cells 1-5 filled; line",
         1,
         1,
         5,
         "Строка 2: блок 1 (длина 5) при любом положении занимает клетки 1–5."},
        {"a probe, line logic stalled",
         {"xxx##", "x#xx#", "xx#xx", "#x#xx", "x#x#x"},
         {},
         Step::Kind::Probe,
         "column 1: cell 1 crossed; probe (1,1) filled -> row 3 impossible",
         0,
         0,
         0,
         "Столбец 1: если клетку (1, 1) закрасить, то после выводов по строкам и столбцам строка 3 "
         "становится "
         "невозможной; значит, клетка 1 пустая."},
        {"nothing: two solutions",
         {"#x", "x#"},
         {},
         Step::Kind::None,
         "none",
         0,
         0,
         0,
         "Ни одна строка или столбец сами по себе и ни одна проба клетки больше ничего не решают: дальше "
         "решает только перебор."},
        {"nothing: every cell decided",
         {"#x", "x#"},
         {"#x", "x#"},
         Step::Kind::None,
         "complete",
         0,
         0,
         0,
         "Все клетки решены."},
        {"an empty line",
         {"x#", "xx", "x#"},
         {},
         Step::Kind::Line,
         "column 1: cells 1-3 crossed; line",
         0,
         0,
         0,
         "Столбец 1 (цифра 0): закрашенных клеток нет, клетки 1–3 пустые."},
        {"marks against the clues",
         {"###xxx", "xxx###"},
         {"#x#...", "......"},
         Step::Kind::Contradiction,
         "row 1: impossible",
         0,
         0,
         0,
         "Отметки противоречат цифрам: в строке 1 (цифра 3) блок нельзя поставить так, чтобы он "
         "совпал с отметками."},
        {"marks against the clues, found in a column",
         {"###xxx", "xxx###"},
         {"#.....", "#....."},
         Step::Kind::Contradiction,
         "column 1: impossible",
         0,
         0,
         0,
         "Отметки противоречат цифрам: в столбце 1 (цифра 1) блок нельзя поставить так, чтобы он "
         "совпал с отметками."},
    };
    for (const Case& c : cases) {
        LoadPicture(c.picture);
        const GridTable cells = c.given.empty() ? GridTable{} : Grid(c.given);
        const Step step = exact::NextStep(Model, cells);
        EXPECT_EQ(step.kind, c.kind) << c.name;
        EXPECT_EQ(exact::StepLine(step), c.line) << c.name;
        EXPECT_EQ(step.block, c.block) << c.name;
        EXPECT_EQ(step.blockFirst, c.blockFirst) << c.name;
        EXPECT_EQ(step.blockLast, c.blockLast) << c.name;
        EXPECT_EQ(exact::StepText(step), c.text) << c.name;
        // The check of the marks agrees with the step about contradictions.
        EXPECT_EQ(exact::CheckCells(Model, cells).kind == Step::Kind::Contradiction,
                  c.kind == Step::Kind::Contradiction)
            << c.name;
    }
}

// A zero between numbers is left out: "1 0 1" is "1 1", "0 1" is "1".
TEST_F(ExplainTest, ZerosBetweenCluesAreLeftOut) {
    LoadPuzzle({{1, 0, 1}, {0, 1}}, {{1}, {1}, {1}});
    const Step first = exact::NextStep(Model, GridTable{});
    EXPECT_EQ(exact::StepLine(first), "row 1: cells 1 filled, 2 crossed, 3 filled; line");
    EXPECT_EQ(first.clues, (std::vector<int>{1, 1}));
    EXPECT_EQ(
        exact::StepText(first),
        "Строка 1 (цифры 1 1): при любом расположении блоков, согласном с уже отмеченными клетками, клетки 1 "
        "и 3 закрашены, а клетка 2 пустая.");
    GridTable cells{};
    Step step = first;
    for (int n = 0; n < 10 && step.kind == Step::Kind::Line; ++n) {
        exact::ApplyStep(step, cells);
        step = exact::NextStep(Model, cells);
    }
    EXPECT_TRUE(step.complete);
    EXPECT_EQ(cells(2, 2), Filled);
}

// Stops at a given poll.
class StopAt : public exact::Listener {
public:
    explicit StopAt(int poll) : poll_(poll) {}
    bool Poll(const exact::Progress&, const exact::CellView&) override { return ++polls == poll_; }
    int polls = 0;

private:
    int poll_;
};

TEST_F(ExplainTest, GradesOfSmallPuzzles) {
    struct Case {
        const char* name;
        Picture picture;
        std::string line;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"line steps alone",
         {"#xx", "#xx", "###"},
         "grade line; line 4, probe 0; unique",
         "Решается выводами по строкам и столбцам: 4 шага. Решение единственное."},
        {"probes too",
         {"xxx##", "x#xx#", "xx#xx", "#x#xx", "x#x#x"},
         "grade probe; line 12, probe 5; unique",
         "Решается выводами по строкам и столбцам (12 шагов) и пробами клеток (5 шагов). Решение "
         "единственное."},
        {"two solutions",
         {"#x", "x#"},
         "grade search; line 0, probe 0; multiple",
         "Выводов по строкам и столбцам и проб клеток не хватает: без перебора не решить. Решений "
         "несколько."},
    };
    for (const Case& c : cases) {
        LoadPicture(c.picture);
        Model.Cells = Grid(c.picture);  // the grade starts from the empty grid whatever the cells
        const exact::Grade grade = exact::GradePuzzle(Model, nullptr);
        EXPECT_EQ(exact::GradeLine(grade), c.line) << c.name;
        EXPECT_EQ(exact::GradeText(grade), c.text) << c.name;
        // The same puzzle in the solver's own form, as the drawing window has it.
        exact::Puzzle puzzle;
        exact::Grid given;
        ASSERT_TRUE(exact::ReadModel(Model, puzzle, given));
        EXPECT_EQ(exact::GradeLine(exact::GradePuzzle(puzzle, nullptr)), c.line) << c.name;
    }

    // No solution: the steps end at the line found impossible.
    LoadPuzzle({{1, 3}, {1}, {1}, {0}, {2, 1}}, {{1}, {2}, {0}, {1}, {5}});
    const exact::Walk walk = exact::WalkFromEmpty(Model, nullptr);
    EXPECT_EQ(walk.last.kind, Step::Kind::Contradiction);
    EXPECT_EQ(exact::GradeLine(exact::GradePuzzle(Model, nullptr)), "grade search; line 1, probe 0; none");
    exact::Puzzle impossible;
    exact::Grid given;
    ASSERT_TRUE(exact::ReadModel(Model, impossible, given));
    EXPECT_EQ(exact::GradeLine(exact::GradePuzzle(impossible, nullptr)),
              "grade search; line 1, probe 0; none");
    // Clues no line holds: no solution, without a step.
    impossible.clues[0] = {3, 3};
    EXPECT_EQ(exact::Complete(impossible, given, nullptr).answer, exact::Answer::None);

    // Stopped: at the listener's word, before the step it was asked for.
    LoadPicture({"xxx##", "x#xx#", "xx#xx", "#x#xx", "x#x#x"});
    StopAt third(3);
    const exact::Walk stopped = exact::WalkFromEmpty(Model, &third);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.steps.size(), 2u);
    StopAt first(1);
    const exact::Grade grade = exact::GradePuzzle(Model, &first);
    EXPECT_EQ(exact::GradeLine(grade), "grade search; line 0, probe 0; stopped");
    EXPECT_EQ(
        exact::GradeText(grade),
        "Выводов по строкам и столбцам и проб клеток не хватает: без перебора не решить. Проверка прервана.");
}

// Line logic alone, independently of the explainer: every line solved again
// and again until nothing changes.  True when some line becomes impossible.
bool LineLogicFails(GridTable cells) {
    exact::LineSolver solver;
    std::vector<std::uint8_t> clues;
    std::uint8_t line[MaxLines];
    for (bool changed = true; changed;) {
        changed = false;
        for (int row = 1; row >= 0; --row) {
            const int count = row ? Model.RowCount : Model.ColCount;
            const int length = row ? Model.ColCount : Model.RowCount;
            for (int n = 1; n <= count; ++n) {
                clues.clear();
                for (int k = 1; k <= MaxSlots; ++k) {
                    const int clue = (row ? Model.RowClues : Model.ColClues)(n, k);
                    if (clue != 0) clues.push_back(std::uint8_t(clue));
                }
                for (int p = 1; p <= length; ++p) line[p - 1] = std::uint8_t(row ? cells(p, n) : cells(n, p));
                if (!solver.Solve(clues.data(), int(clues.size()), line, length)) return true;
                for (int p = 1; p <= length; ++p) {
                    i16& cell = row ? cells(p, n) : cells(n, p);
                    changed = changed || cell != line[p - 1];
                    cell = line[p - 1];
                }
            }
        }
    }
    return false;
}

std::vector<std::string> ReadPicture(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back(line);
    }
    return rows;
}

std::string Describe(const Step& step) {
    return exact::StepLine(step) + " block " + std::to_string(step.block) + " " +
           std::to_string(step.blockFirst) + "-" + std::to_string(step.blockLast);
}

// From the empty grid, step after step, on every shared puzzle with a known
// solution: every decided cell is the solution's; a probe's assumption makes
// line logic fail; the puzzles the specified run solves are solved by line
// steps alone.
TEST_F(ExplainTest, EveryStepOnSharedPuzzlesIsSound) {
    int puzzles = 0;
    int probes = 0;
    for (const char* dir : {PLOMETA_PUZZLES_DIR, PLOMETA_CORPUS_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::filesystem::path sol = entry.path();
            sol.replace_extension(".sol");
            if (entry.path().extension() != ".cwd" || !std::filesystem::exists(sol)) continue;
            const std::string name = entry.path().stem().string();
            ResetModel();
            Model.StopRequested = True;
            ASSERT_TRUE(ReadCwdFile(entry.path().string(), ReaderWording::StartUp)) << name;
            const std::vector<std::string> solution = ReadPicture(sol);
            ASSERT_EQ(int(solution.size()), int(Model.RowCount)) << name;

            exact::Explainer explainer;
            GridTable cells{};
            Step step;
            int probeSteps = 0;
            for (int n = 0;; ++n) {
                step = explainer.Next(Model, cells);
                if (step.kind != Step::Kind::Line && step.kind != Step::Kind::Probe) break;
                ASSERT_FALSE(step.cells.empty()) << name;
                for (const auto& [p, v] : step.cells) {
                    const int column = step.row ? p : step.line;
                    const int row = step.row ? step.line : p;
                    ASSERT_EQ(cells(column, row), Unknown) << name << " step " << n;
                    const bool filled = solution[std::size_t(row - 1)][std::size_t(column - 1)] == '#';
                    ASSERT_EQ(v, filled ? Filled : Crossed)
                        << name << " step " << n << ": " << exact::StepLine(step);
                }
                if (step.kind == Step::Kind::Probe) {
                    ++probeSteps;
                    GridTable assumed = cells;
                    assumed(step.probeColumn, step.probeRow) = step.assumed;
                    ASSERT_TRUE(LineLogicFails(assumed)) << name << ": " << exact::StepLine(step);
                }
                exact::ApplyStep(step, cells);
            }
            EXPECT_NE(step.kind, Step::Kind::Contradiction) << name;
            probes += probeSteps;

            // The specified run solves it: so does line logic, step by step.
            const GridTable reached = cells;
            if (StartSolving().ending == RunEnding::Solved) {
                EXPECT_EQ(probeSteps, 0) << name;
                EXPECT_TRUE(step.complete) << name;
                for (int r = 1; r <= Model.RowCount; ++r) {
                    for (int c = 1; c <= Model.ColCount; ++c)
                        ASSERT_EQ(reached(c, r), Model.Cells(c, r)) << name;
                }
            }
            ++puzzles;
        }
    }
    EXPECT_GT(puzzles, 100);
    EXPECT_GT(probes, 0);
}

// From cells a person might have marked: random parts of the solution, and
// the grids of the walk where it probes, asked for in a random order (cells
// taken back as often as added).  Every step agrees with the solution, and
// one explainer asked for all of them answers as a fresh one does for each.
TEST_F(ExplainTest, RandomPartsOfSolutions) {
    std::mt19937 random(18);
    for (const char* name :
         {"thomasr_octopus", "webpbn00065_mum", "picmi_crocodile", "webpbn06574_forever"}) {
        const std::string dir =
            std::string(name).starts_with("thomasr") ? PLOMETA_PUZZLES_DIR : PLOMETA_CORPUS_DIR;
        ResetModel();
        Model.StopRequested = True;
        ASSERT_TRUE(ReadCwdFile(dir + "/" + name + ".cwd", ReaderWording::StartUp)) << name;
        const std::vector<std::string> solution = ReadPicture(dir + "/" + name + ".sol");
        std::vector<GridTable> grids;
        for (int trial = 0; trial < 12; ++trial) {
            const double share = std::uniform_real_distribution<double>(0.0, 0.9)(random);
            GridTable& cells = grids.emplace_back();
            for (int r = 1; r <= Model.RowCount; ++r) {
                for (int c = 1; c <= Model.ColCount; ++c) {
                    if (std::uniform_real_distribution<double>(0.0, 1.0)(random) >= share) continue;
                    cells(c, r) = solution[std::size_t(r - 1)][std::size_t(c - 1)] == '#' ? Filled : Crossed;
                }
            }
        }
        GridTable walked{};
        for (const Step& step : exact::WalkFromEmpty(Model, nullptr).steps) {
            if (step.kind == Step::Kind::Probe) grids.push_back(walked);
            exact::ApplyStep(step, walked);
        }
        std::shuffle(grids.begin(), grids.end(), random);
        exact::Explainer explainer;
        for (std::size_t trial = 0; trial < grids.size(); ++trial) {
            const GridTable& cells = grids[trial];
            const Step step = explainer.Next(Model, cells);
            exact::Explainer fresh;
            ASSERT_EQ(Describe(step), Describe(fresh.Next(Model, cells))) << name << " trial " << trial;
            ASSERT_NE(step.kind, Step::Kind::Contradiction) << name;
            for (const auto& [p, v] : step.cells) {
                const int column = step.row ? p : step.line;
                const int row = step.row ? step.line : p;
                EXPECT_EQ(v,
                          solution[std::size_t(row - 1)][std::size_t(column - 1)] == '#' ? Filled : Crossed)
                    << name << " trial " << trial << ": " << exact::StepLine(step);
            }
        }
    }
}

// One explainer kept along a walk keeps what its probes found while the
// cells only narrow: by its steps, and now and then by cells of the solution
// marked besides (several lines changed at once, some of them against what a
// kept probe's line logic had assumed).  On random pictures, most of which
// need probes, every step equals a fresh explainer's from the same cells.
TEST_F(ExplainTest, KeptProbesAgreeWithAFreshExplainer) {
    std::mt19937 random(27);
    int probes = 0;
    for (int round = 0; round < 40; ++round) {
        const int rows = 8 + int(random() % 8);
        const int cols = 8 + int(random() % 8);
        const double density = std::uniform_real_distribution<double>(0.35, 0.65)(random);
        Picture picture(std::size_t(rows), std::string(std::size_t(cols), 'x'));
        for (std::string& row : picture) {
            for (char& cell : row)
                cell = std::uniform_real_distribution<double>(0.0, 1.0)(random) < density ? '#' : 'x';
        }
        LoadPicture(picture);
        const bool marks = round % 2 == 1;
        exact::Explainer explainer;
        GridTable cells{};
        for (int n = 0;; ++n) {
            if (marks && random() % 4 == 0) {
                for (int extra = 0; extra < 3; ++extra) {
                    const int r = int(random() % unsigned(rows));
                    const int c = int(random() % unsigned(cols));
                    cells(c + 1, r + 1) = picture[std::size_t(r)][std::size_t(c)] == '#' ? Filled : Crossed;
                }
            }
            const Step step = explainer.Next(Model, cells);
            exact::Explainer fresh;
            ASSERT_EQ(Describe(step), Describe(fresh.Next(Model, cells)))
                << "round " << round << " step " << n;
            if (step.kind != Step::Kind::Line && step.kind != Step::Kind::Probe) break;
            probes += step.kind == Step::Kind::Probe ? 1 : 0;
            exact::ApplyStep(step, cells);
        }
    }
    EXPECT_GT(probes, 30);
}

}  // namespace
}  // namespace plometa::testing
