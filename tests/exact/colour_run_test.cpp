// The plain colour run: hand cases of each ending, the stop, against brute
// force on tiny random colour puzzles, where whatever it decides must agree
// with every solution and whatever it ends with must be true, and on the
// shared colour puzzles, against the pictures they were made from.

#include "exact/colour_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "exact/colour_puzzles.h"
#include "input/puzzle_files.h"

namespace plometa::testing {
namespace {

using exact::ColourGrid;
using exact::ColourRunEnding;
using exact::ColourSet;
using exact::Puzzle;

// The grid as text: a decided cell as the picture writes it, '?' where
// several colours are still possible.
std::string GridText(const Puzzle& puzzle, const ColourGrid& cells) {
    std::string text;
    for (int r = 0; r < puzzle.rows; ++r) {
        for (int c = 0; c < puzzle.cols; ++c) {
            const ColourSet set = cells[std::size_t(r * puzzle.cols + c)];
            const int colour = exact::ColourOf(set);
            text += !exact::Decided(set) ? '?' : colour == 0 ? '.' : char('a' + colour - 1);
        }
        text += '\n';
    }
    return text;
}

std::string Text(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + '\n';
    return text;
}

// Records the grid at every line the run hands to the line solver, and stops
// at the line given.
class Recorder : public exact::ColourRunListener {
public:
    explicit Recorder(std::int64_t stopAt = -1) : stopAt_(stopAt) {}
    bool BeforeLine(const exact::ColourRunStats& stats, const ColourGrid& cells) override {
        EXPECT_EQ(stats.linesSolved, std::int64_t(lines.size())) << "a poll for every line solved";
        lines.push_back(stats.line);
        grids.push_back(cells);
        return std::int64_t(lines.size()) == stopAt_;
    }
    std::vector<int> lines;
    std::vector<ColourGrid> grids;

private:
    std::int64_t stopAt_;
};

struct Case {
    const char* name;
    std::vector<std::string> rowsFrom;  // the picture the rows' clues come from
    std::vector<std::string> colsFrom;  // and the columns'
    int colours;
    ColourRunEnding ending;
    std::vector<std::string> grid;  // as the run leaves it
    int passes;
    int line;  // with a contradiction
};

TEST(ColourRun, EndsAsItsCluesAllow) {
    const std::vector<Case> cases = {
        {"different colours touch, same colours keep a gap",
         {"aab.", "b.ab", "aabb"},
         {"aab.", "b.ab", "aabb"},
         2,
         ColourRunEnding::Solved,
         {"aab.", "b.ab", "aabb"},
         1,
         -1},
        // The columns decide the last cells; the second pass checks row 1
        // and ends.
        {"solved, the last row checked",
         {"a.", "aa"},
         {"a.", "aa"},
         1,
         ColourRunEnding::Solved,
         {"a.", "aa"},
         1,
         -1},
        // Rows 2 and 3 may also read "c.ab" and ".c.a".
        {"three colours, a swap left",
         {"abc.", ".cab", "c..a", "bbcc"},
         {"abc.", ".cab", "c..a", "bbcc"},
         3,
         ColourRunEnding::NoMoves,
         {"abc.", "??ab", "??.a", "bbcc"},
         -1,
         -1},
        // Two ways to place two blocks of one colour, and of two colours.
        {"a swap of one colour",
         {"a.", ".a"},
         {"a.", ".a"},
         1,
         ColourRunEnding::NoMoves,
         {"??", "??"},
         1,
         -1},
        {"a swap beside a decided colour",
         {"a.b", ".ab"},
         {"a.b", ".ab"},
         2,
         ColourRunEnding::NoMoves,
         {"??b", "??b"},
         2,
         -1},
        // Row 1 fills both its cells with a, which column 1 cannot take.
        {"a column its rows contradict",
         {"aa", ".."},
         {"b.", ".."},
         2,
         ColourRunEnding::Contradiction,
         {"aa", ".."},
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Puzzle puzzle = PuzzleOf(Picture(c.rowsFrom), Picture(c.colsFrom), c.colours);
        ColourGrid cells = exact::FullColourGrid(puzzle);
        const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, nullptr);
        EXPECT_EQ(report.ending, c.ending);
        EXPECT_EQ(GridText(puzzle, cells), Text(c.grid));
        if (c.passes >= 0) {
            EXPECT_EQ(report.stats.passes, c.passes);
        }
        if (c.ending == ColourRunEnding::Contradiction) {
            EXPECT_EQ(report.stats.line, c.line);
        }
        int decided = 0;
        for (const ColourSet set : cells) decided += exact::Decided(set) ? 1 : 0;
        EXPECT_EQ(report.stats.cellsDecided, decided);
    }
}

// A cell given with a colour its row cannot have.
TEST(ColourRun, AWrongGivenCellIsItsRowsContradiction) {
    const Puzzle puzzle = PuzzleOf(Picture({"ab", "ba"}), Picture({"ab", "ba"}), 2);
    ColourGrid cells = exact::FullColourGrid(puzzle);
    cells[3] = exact::ColourBit(2);  // row 2, column 2: b where a belongs
    const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, nullptr);
    EXPECT_EQ(report.ending, ColourRunEnding::Contradiction);
    EXPECT_EQ(report.stats.line, 1);
    EXPECT_EQ(report.stats.linesSolved, 2);
}

TEST(ColourRun, TheListenerStopsItWithTheGridAsItStands) {
    const Puzzle puzzle =
        PuzzleOf(Picture({"abc.", ".cab", "c..a", "bbcc"}), Picture({"abc.", ".cab", "c..a", "bbcc"}), 3);
    ColourGrid cells = exact::FullColourGrid(puzzle);
    Recorder recorder(3);
    const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, &recorder);
    EXPECT_EQ(report.ending, ColourRunEnding::Stopped);
    EXPECT_EQ(report.stats.linesSolved, 2);
    EXPECT_EQ(report.stats.checks, 3);
    EXPECT_EQ(report.stats.line, 2);
    EXPECT_EQ(cells, recorder.grids.back());
}

// Tiny random colour puzzles, their clues from one random picture or from two
// (which may have no solution), against every solution.
TEST(ColourRun, AgreesWithEverySolutionOfTinyRandomPuzzles) {
    std::mt19937 random(24);
    int solvedSeen = 0, noMovesSeen = 0, contradictionsSeen = 0;
    for (int round = 0; round < 3000; ++round) {
        const int rows = 1 + int(random() % 5), cols = 1 + int(random() % 5);
        const int colours = 2 + int(random() % 2);
        // Background about a third of the cells.
        auto draw = [&] { return RandomPicture(random, rows, cols, colours, 3); };
        const std::vector<Cells> picture = draw();
        const Puzzle puzzle = PuzzleOf(picture, round % 4 == 0 ? draw() : picture, colours);
        SCOPED_TRACE("round " + std::to_string(round));

        ColourGrid cells = exact::FullColourGrid(puzzle);
        Recorder recorder;
        const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, &recorder);
        const std::vector<std::vector<Cells>> solutions = Solutions(puzzle);

        switch (report.ending) {
            case ColourRunEnding::Solved:
                ++solvedSeen;
                EXPECT_TRUE(SatisfiesClues(puzzle, cells));
                break;
            case ColourRunEnding::Contradiction:
                ++contradictionsSeen;
                EXPECT_TRUE(solutions.empty()) << "a contradiction in a puzzle with a solution";
                break;
            case ColourRunEnding::NoMoves: {
                ++noMovesSeen;
                int open = 0;
                for (const ColourSet set : cells) open += exact::Decided(set) ? 0 : 1;
                EXPECT_GT(open, 0);
                // Line logic has nothing left: every line is as its solver leaves it.
                exact::ColourLineSolver solver;
                for (int line = 0; line < puzzle.LineCount(); ++line) {
                    std::vector<ColourSet> buffer;
                    for (int p = 0; p < puzzle.Length(line); ++p)
                        buffer.push_back(cells[std::size_t(puzzle.CellOf(line, p))]);
                    const std::vector<ColourSet> before = buffer;
                    const std::vector<std::uint8_t>& lengths = puzzle.clues[std::size_t(line)];
                    ASSERT_TRUE(solver.Solve(lengths.data(), puzzle.colours[std::size_t(line)].data(),
                                             int(lengths.size()), buffer.data(), puzzle.Length(line)));
                    EXPECT_EQ(buffer, before) << "line " << line << " not finished";
                }
                break;
            }
            case ColourRunEnding::Stopped:
                ADD_FAILURE() << "stopped without being asked";
                break;
        }
        // No cell loses a colour that some solution gives it.
        for (const std::vector<Cells>& solution : solutions) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    EXPECT_NE(cells[std::size_t(r * cols + c)] & exact::ColourBit(At(solution, r, c)), 0u)
                        << "cell (" << c + 1 << ", " << r + 1 << ") lost a colour of a solution";
                }
            }
        }
        // A line goes to the line solver again only after one of its cells
        // changed since it was last solved there.
        std::vector<int> last(std::size_t(puzzle.LineCount()), -1);
        for (std::size_t i = 0; i < recorder.lines.size(); ++i) {
            const int line = recorder.lines[i];
            const int before = last[std::size_t(line)];
            if (before >= 0) {
                bool changed = false;
                for (int p = 0; p < puzzle.Length(line); ++p) {
                    const std::size_t cell = std::size_t(puzzle.CellOf(line, p));
                    // The grid after the earlier solve is the one the next line saw.
                    changed |= recorder.grids[std::size_t(before) + 1][cell] != recorder.grids[i][cell];
                }
                EXPECT_TRUE(changed) << "line " << line << " solved again unchanged";
            }
            last[std::size_t(line)] = int(i);
        }
    }
    // The draws reach every ending.
    EXPECT_GT(solvedSeen, 100);
    EXPECT_GT(noMovesSeen, 100);
    EXPECT_GT(contradictionsSeen, 20);
}

// The picture a .sol file gives, one row a line, a colour by its character
// (or its one-letter name), '.' the background; empty when it cannot be read.
std::vector<Cells> ReadSolution(const std::filesystem::path& path, const PuzzleClues& clues) {
    std::vector<Cells> picture;
    std::ifstream in(path);
    for (std::string row; std::getline(in, row);) {
        Cells& line = picture.emplace_back();
        for (char ch : row) {
            int colour = ch == '.' ? 0 : -1;
            for (std::size_t i = 0; i < clues.palette.size() && colour < 0; ++i) {
                if (clues.palette[i].character == ch || clues.palette[i].name == std::string(1, ch))
                    colour = int(i) + 1;
            }
            line.push_back(colour);
        }
    }
    return picture;
}

// Every shared colour puzzle: the run never contradicts its clues, keeps the
// picture's colour in every cell, and a solved grid satisfies every clue.
TEST(ColourRun, KeepsThePicturesOfTheSharedPuzzles) {
    const std::filesystem::path folder = std::filesystem::path(PLOMETA_SHARED_DIR) / "colour";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".non") files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        // Nonny's 2 × 2 test puzzle is smaller than the readers take.
        if (file.filename() == "nonny_test.non") continue;
        const ParsedPuzzle parsed = ParsePuzzleFile(file.string(), PuzzleFormat::Non);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        ASSERT_TRUE(parsed.clues->IsColour());
        const Puzzle puzzle = exact::PuzzleFromClues(*parsed.clues);
        ColourGrid cells = exact::FullColourGrid(puzzle);
        const exact::ColourRunReport report = exact::RunColourLines(puzzle, cells, nullptr);
        EXPECT_TRUE(report.ending == ColourRunEnding::Solved || report.ending == ColourRunEnding::NoMoves);
        if (report.ending == ColourRunEnding::Solved) {
            EXPECT_TRUE(SatisfiesClues(puzzle, cells));
        }
        std::filesystem::path sol = file;
        const std::vector<Cells> picture = ReadSolution(sol.replace_extension(".sol"), *parsed.clues);
        if (picture.empty()) continue;
        ASSERT_EQ(int(picture.size()), puzzle.rows);
        for (int r = 0; r < puzzle.rows; ++r) {
            ASSERT_EQ(int(picture[std::size_t(r)].size()), puzzle.cols);
            for (int c = 0; c < puzzle.cols; ++c) {
                const int colour = At(picture, r, c);
                ASSERT_GE(colour, 0) << "an unknown colour in the picture";
                EXPECT_NE(cells[std::size_t(r * puzzle.cols + c)] & exact::ColourBit(colour), 0u)
                    << "cell (" << c + 1 << ", " << r + 1 << ") lost the picture's colour";
            }
        }
    }
}

}  // namespace
}  // namespace plometa::testing
