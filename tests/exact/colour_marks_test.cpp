// Colours in Russian words, and the checks of colour marks made by hand.
#include "exact/colour_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colour_puzzles.h"
#include "exact/colour_words.h"

namespace plometa::testing {
namespace {

TEST(ColourWords, NearestNamedColourWithinReach) {
    const struct {
        std::uint32_t rgb;
        const char* word;
    } cases[] = {
        {0xff0000, "красный"},
        {0xe01818, "красный"},
        {0x0000ff, "синий"},
        {0x00ff00, "зелёный"},
        {0x000000, "чёрный"},
        {0xfafafa, "белый"},
        {0x7f7f7f, "серый"},
        {0x800000, "тёмно-красный"},
        {0xffff20, "жёлтый"},
        {0x87cefa, "голубой"},
        {0x7b1fa2, "фиолетовый"},
        {0x8b4a1a, "коричневый"},
        {0xffb6c1, "розовый"},
        {0x000090, "тёмно-синий"},
        // Olive and teal are near no colour of the table.
        {0x808000, ""},
        {0x008080, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(exact::ColourWord(c.rgb), c.word) << std::hex << c.rgb;
}

TEST(ColourWords, PaletteNumbersWhereNoWordOrTwoAlike) {
    EXPECT_EQ(exact::ColourWords({0xff0000, 0x808000, 0x0000ff, 0xe01010}),
              (std::vector<std::string>{"красный (цвет 1)", "цвет 2", "синий", "красный (цвет 4)"}));
}

// 3 × 3, red (1) and blue (2):
//   r r .
//   . b b
//   r . b
const std::vector<Cells> Picture = {{1, 1, 0}, {0, 2, 2}, {1, 0, 2}};

ColourGrid Open(const Puzzle& puzzle) { return exact::FullColourGrid(puzzle); }

TEST(ColourMarks, CompletedWhenTheMarksLeaveNoChoice) {
    const Puzzle puzzle = PuzzleOf(Picture, Picture, 2);
    ColourGrid solution;
    for (const Cells& row : Picture) {
        for (const int colour : row) solution.push_back(exact::ColourBit(colour));
    }
    // The background marked: the open cells take their rows' blocks.
    ColourGrid marks = Open(puzzle);
    for (const int i : {2, 3, 7}) marks[std::size_t(i)] = exact::BackgroundBit;
    EXPECT_EQ(exact::CompletedColourMarks(puzzle, marks), solution);
    // The colours marked: the open cells are the background.
    marks = Open(puzzle);
    for (const int i : {0, 1, 4, 5, 6, 8}) marks[std::size_t(i)] = solution[std::size_t(i)];
    EXPECT_EQ(exact::CompletedColourMarks(puzzle, marks), solution);
    // One colour missing, or one open cell: no choice made yet.
    marks[8] = Open(puzzle)[8];
    EXPECT_EQ(exact::CompletedColourMarks(puzzle, marks), std::nullopt);
    marks = Open(puzzle);
    for (const int i : {2, 3}) marks[std::size_t(i)] = exact::BackgroundBit;
    EXPECT_EQ(exact::CompletedColourMarks(puzzle, marks), std::nullopt);
    // A wrong colour in place: the rows' blocks disagree with it.
    marks = Open(puzzle);
    for (const int i : {2, 3, 7}) marks[std::size_t(i)] = exact::BackgroundBit;
    marks[0] = exact::ColourBit(2);
    EXPECT_EQ(exact::CompletedColourMarks(puzzle, marks), std::nullopt);
}

TEST(ColourMarks, CheckFindsTheWrongMarks) {
    const Puzzle puzzle = PuzzleOf(Picture, Picture, 2);
    ColourGrid marks = Open(puzzle);
    marks[0] = exact::ColourBit(1);   // right
    marks[4] = exact::ColourBit(1);   // blue in the solution
    marks[6] = exact::BackgroundBit;  // red in the solution
    exact::MarkCheck check = exact::CheckColourMarks(puzzle, marks, nullptr);
    EXPECT_EQ(check.outcome, exact::MarkCheck::Outcome::Wrong);
    EXPECT_EQ(check.wrong, (std::vector<std::pair<int, int>>{{2, 2}, {1, 3}}));
    EXPECT_FALSE(check.several);

    marks[4] = exact::ColourBit(2);
    marks[6] = exact::ColourBit(1);
    check = exact::CheckColourMarks(puzzle, marks, nullptr);
    EXPECT_EQ(check.outcome, exact::MarkCheck::Outcome::Right);
    EXPECT_TRUE(check.wrong.empty());

    // Clues of two pictures that no picture meets.
    const Puzzle none = PuzzleOf(Picture, {{2, 1, 0}, {0, 2, 2}, {1, 0, 2}}, 2);
    EXPECT_EQ(exact::CheckColourMarks(none, Open(none), nullptr).outcome,
              exact::MarkCheck::Outcome::NoSolution);
}

// Two solutions (red on either diagonal): marks that one of them agrees
// with are right.
TEST(ColourMarks, SeveralSolutionsAnyAgreeing) {
    const Puzzle puzzle = PuzzleOf({{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}, 1);
    ColourGrid marks = Open(puzzle);
    marks[1] = exact::ColourBit(1);
    exact::MarkCheck check = exact::CheckColourMarks(puzzle, marks, nullptr);
    EXPECT_EQ(check.outcome, exact::MarkCheck::Outcome::Right);
    // Both diagonals marked: no solution agrees, and the count compared
    // with one of them is only a bound.
    marks[0] = exact::ColourBit(1);
    check = exact::CheckColourMarks(puzzle, marks, nullptr);
    EXPECT_EQ(check.outcome, exact::MarkCheck::Outcome::Wrong);
    EXPECT_EQ(check.wrong.size(), 1u);  // the mark off the diagonal compared with
    EXPECT_TRUE(check.several);
    EXPECT_TRUE(check.atMost);
}

}  // namespace
}  // namespace plometa::testing
