// The exact solver's puzzle made from a file's description: the same lines
// as from the model for black and white, and the clues' colours beside them
// for colour.
#include <gtest/gtest.h>

#include <vector>

#include "exact/puzzle.h"
#include "input/builtin_puzzle.h"
#include "input/puzzle_files.h"
#include "model/model.h"

namespace plometa::exact {
namespace {

using Bytes = std::vector<std::vector<std::uint8_t>>;

TEST(PuzzleFromCluesTest, BlackAndWhiteAsFromTheModel) {
    ResetModel();
    LoadBuiltInPuzzle();
    Puzzle fromModel;
    Grid given;
    ASSERT_TRUE(ReadModel(Model, fromModel, given));
    const Puzzle fromClues = PuzzleFromClues(ModelClues());
    EXPECT_EQ(fromClues.rows, fromModel.rows);
    EXPECT_EQ(fromClues.cols, fromModel.cols);
    EXPECT_EQ(fromClues.clues, fromModel.clues);
    EXPECT_TRUE(fromClues.colours.empty());
    EXPECT_EQ(fromClues.colourCount, 0);
}

TEST(PuzzleFromCluesTest, ColourLinesRowsFirst) {
    PuzzleClues clues;
    clues.rows = 2;
    clues.cols = 3;
    clues.rowClues = {{2, 1}, {}};
    clues.rowColours = {{1, 2}, {}};
    clues.colClues = {{1}, {1}, {1}};
    clues.colColours = {{1}, {1}, {2}};
    clues.palette = {{"red", 'r', 0xff0000}, {"blue", 'b', 0x0000ff}};
    const Puzzle puzzle = PuzzleFromClues(clues);
    EXPECT_EQ(puzzle.colourCount, 2);
    EXPECT_EQ(puzzle.clues, (Bytes{{2, 1}, {}, {1}, {1}, {1}}));
    EXPECT_EQ(puzzle.colours, (Bytes{{1, 2}, {}, {1}, {1}, {2}}));
}

}  // namespace
}  // namespace plometa::exact
