// The pieces of the block-start search as written, probe by probe (the
// reference that the solver's search answers exactly like): the repair search
// with its step budget, the exact arrangement question behind it, and the
// shortcuts of a split probe's parts.  That the repair search's answer is the
// exact one wherever it ends is what lets the solver answer every probe from
// the whole line's arrangements.

#include <initializer_list>
#include <random>

#include "engine_support.h"
#include "literal_block_start_search.h"

namespace plometa::testing {
namespace {

using literal::Part;
using search::Verdict;

// A part as a probe would hand it over: each block's listed starts are those
// of its window that lie on no crossed cell and touch no filled cell, the
// first block starts no later than the first filled cell, the last reaches
// the last one; the blocks stand greedily.
Part MakePart(const std::string& cells, const Clues& lengths) {
    Part part;
    part.length = static_cast<int>(cells.size());
    for (int p = 1; p <= part.length; ++p) {
        const char ch = cells[std::size_t(p - 1)];
        part.cells(p) = ch == '#' ? Filled : ch == 'x' ? Crossed : Unknown;
    }
    const int K = static_cast<int>(lengths.size());
    part.blocks = K;
    int first = 0, last = 0;
    for (int p = 1; p <= part.length; ++p) {
        if (part.cells(p) == Filled) {
            if (first == 0) first = p;
            last = p;
        }
    }
    int before = 0;
    int total = 0;
    for (int len : lengths) total += len + 1;
    for (int k = 1; k <= K; ++k) {
        const int len = lengths[std::size_t(k - 1)];
        part.len(k) = static_cast<i16>(len);
        const int rightmost = part.length - (total - before - (len + 1)) - len + 1;
        int count = 0;
        for (int s = 1 + before; s <= rightmost; ++s) {
            const int e = s + len - 1;
            bool ok =
                (e == part.length || part.cells(e + 1) != Filled) && (s == 1 || part.cells(s - 1) != Filled);
            for (int p = s; p <= e; ++p) ok = ok && part.cells(p) != Crossed;
            if (k == 1 && first != 0) ok = ok && s <= first;
            if (k == K && last != 0) ok = ok && s >= last - len;
            if (ok) part.list(k, ++count) = static_cast<i16>(s);
        }
        part.count(k) = static_cast<i16>(count);
        before += len + 1;
    }
    literal::PlaceGreedily(part);
    return part;
}

// A part of one block of length len with its starts listed by hand, the block
// standing at cell cur, and one filled cell, at position filled.
Part OneBlockPart(int length, int filled, int len, std::initializer_list<int> starts, int cur) {
    Part part;
    part.length = length;
    part.cells(filled) = Filled;
    part.blocks = 1;
    part.len(1) = static_cast<i16>(len);
    part.count(1) = static_cast<i16>(starts.size());
    int n = 0;
    for (const int s : starts) part.list(1, ++n) = static_cast<i16>(s);
    part.cur(1) = static_cast<i16>(cur);
    return part;
}

class BlockStartSearchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Model.RowCount = Model.ColCount = 100;
        Model.MaxClues = 30;
        Model.StopRequested = False;  // as during a run
    }
};

// A line whose repair search, run to its end, takes more than seven million
// steps before it answers (found by a random search over probe parts).
const std::string LongLine =
    "x..x.....#xx.....x.#.#.x##...x....x..xx.#.........#x.#.##x........x..x.....#.x..#.........#.....";
const Clues LongLengths = {2, 3, 3, 2, 2, 1, 3, 2, 2, 1, 1, 1, 2, 2, 2, 1, 2, 1, 3, 2, 1, 2, 2, 1};

TEST_F(BlockStartSearchTest, RepairSearchStopsAtItsBudgetWithTheExactAnswer) {
    Part part = MakePart(LongLine, LongLengths);
    ASSERT_TRUE(literal::HasConflict(part, false));
    const bool exists = literal::ArrangementExists(part);
    EXPECT_TRUE(exists);
    const Verdict verdict = literal::RepairSearch(part, LineView::Row(1));
    EXPECT_EQ(verdict, exists ? Verdict::Success : Verdict::Fail);
    EXPECT_EQ(ws.events, literal::RepairBudget);  // every step was an event point
}

TEST_F(BlockStartSearchTest, LongRepairSearchCanBeStoppedOrSkipped) {
    for (const bool stop : {true, false}) {
        SetUp();
        Part part = MakePart(LongLine, LongLengths);
        ws.onEvent = [stop](int event) {
            if (event == literal::RepairBudget / 2) (stop ? Model.StopRequested : Model.SkipRequested) = True;
        };
        EXPECT_EQ(literal::RepairSearch(part, LineView::Row(1)), stop ? Verdict::Stopped : Verdict::Skipped);
        EXPECT_EQ(ws.events, literal::RepairBudget / 2);
        EXPECT_EQ(Model.SkipRequested, False);
        EXPECT_EQ(ws.Caption(Label::Label10), stop ? "Да" : "Нет");
    }
}

// Where the repair search ends by itself, its answer is the exact one: on
// random probe parts, the search without a budget agrees with the dynamic
// programme.
TEST_F(BlockStartSearchTest, RepairSearchAgreesWithTheExactAnswerWhereItEnds) {
    std::mt19937 rng(7);
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        const int L = 8 + static_cast<int>(rng() % 40);
        const int K = 2 + static_cast<int>(rng() % 6);
        Clues lengths;
        int need = -1;
        for (int k = 0; k < K; ++k) {
            lengths.push_back(1 + static_cast<int>(rng() % 5));
            need += lengths.back() + 1;
        }
        if (need > L) continue;
        std::string cells(std::size_t(L), '.');
        for (char& ch : cells) {
            const unsigned r = rng() % 100;
            ch = r < 12 ? '#' : r < 30 ? 'x' : '.';
        }
        Part part = MakePart(cells, lengths);
        bool listed = true;
        for (int k = 1; k <= K; ++k) listed = listed && part.count(k) > 0;
        if (!listed || !literal::PlaceGreedily(part) || !literal::HasConflict(part, false)) continue;
        const bool exists = literal::ArrangementExists(part);
        const Verdict verdict = literal::RepairSearch(part, LineView::Row(1), 1'000'000);
        ASSERT_EQ(verdict == Verdict::Success, exists) << cells << " " << ::testing::PrintToString(lengths);
        ++compared;
    }
    EXPECT_GT(compared, 500);
}

TEST_F(BlockStartSearchTest, ArrangementExistsAnswersSmallCases) {
    struct Case {
        std::string cells;
        Clues lengths;
        bool exists;
    };
    const Case cases[] = {
        {"..#..#..", {1, 1}, true}, {"..##.#..", {1, 1}, false},  // the run of two fits no block
        {"#.#.#", {1, 1}, false},                                 // three runs, two blocks
        {"..x..", {3}, false},                                    // no room between the crosses
        {".......", {2, 2}, true},  {"#x#", {1, 1}, true},       {"##x", {1, 1}, false},
    };
    for (const Case& c : cases) {
        Part part = MakePart(c.cells, c.lengths);
        EXPECT_EQ(literal::ArrangementExists(part), c.exists) << c.cells;
    }
}

// The single-block shortcuts: tried directly, since a run never reaches them.
TEST_F(BlockStartSearchTest, LeftShortcutSpeaksInColumnsOnly) {
    for (const bool column : {false, true}) {
        SetUp();
        // One block of 2 over "..#.."; its first listed start (1) misses the
        // filled cell, the second (2) covers it.
        Part part = OneBlockPart(5, 3, 2, {1, 2, 4}, 1);
        const LineView v = column ? LineView::Column(7) : LineView::Row(7);
        EXPECT_EQ(literal::SettleLeftPart(part, v), Verdict::Success);
        if (column) {
            ASSERT_EQ(ws.messages.size(), 1u);
            EXPECT_EQ(ws.messages[0].icon, MessageIcon::None);
            EXPECT_EQ(ws.messages[0].title, "Plometa");
            EXPECT_EQ(ws.messages[0].text, "Сработала левая усечённая");
        } else {
            EXPECT_TRUE(ws.messages.empty());
        }
    }
}

TEST_F(BlockStartSearchTest, RightShortcutSpeaksInBothTwinsAndTriesTheOtherStarts) {
    for (const bool column : {false, true}) {
        SetUp();
        Part part = OneBlockPart(6, 6, 2, {2, 3}, 2);  // neither start reaches cell 6
        part.isRightPart = true;
        const LineView v = column ? LineView::Column(3) : LineView::Row(3);
        EXPECT_EQ(literal::SettleRightPart(part, v), Verdict::Fail);
        ASSERT_EQ(ws.messages.size(), 1u);
        EXPECT_EQ(ws.messages[0].title, "Plometa");
        EXPECT_EQ(ws.messages[0].text, "Сработала правая усечённая");
    }
    // A block with a single start passes untested.
    Part single = OneBlockPart(4, 4, 1, {2}, 2);
    EXPECT_EQ(literal::SettleRightPart(single, LineView::Row(1)), Verdict::Success);
}

TEST_F(BlockStartSearchTest, PartsWithoutConflictSucceedQuietly) {
    Part part = MakePart("..#...#..", {2, 2});
    ASSERT_FALSE(literal::HasConflict(part, false));
    EXPECT_EQ(literal::SettleLeftPart(part, LineView::Column(1)), Verdict::Success);
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_EQ(ws.events, 0);
}

}  // namespace
}  // namespace plometa::testing
