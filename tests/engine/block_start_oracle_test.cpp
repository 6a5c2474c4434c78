// The block-start search of the solver against the literal search
// (literal_block_start_search.h): the same result, cells, messages and final
// progress captions on random lines of every clue count and length, and on
// every line that the runs of the shared puzzles hand to the search.  The
// number of random lines is PLOMETA_ORACLE_LINES when set.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine_support.h"
#include "input/builtin_puzzle.h"
#include "input/cwd_reader.h"
#include "literal_block_start_search.h"
#include "solver/grid_counts.h"
#include "solver/solver.h"

namespace plometa::testing {
namespace {

struct LineCase {
    Sweep sweep = Sweep::Rows;
    Clues clues;
    std::string cells;
};

// What a line's search shows: its ending, the cells, the messages and the
// progress captions as they end.  (ArrangementFound, which only the repair
// searches of the literal search set, is not compared: nothing reads it.)
struct Outcome {
    LineResult result = LineResult::Finished;
    std::string cells;
    std::vector<std::string> messages;
    std::string label21;
    std::string label22;

    bool operator==(const Outcome&) const = default;
};

std::string Describe(const LineCase& c) {
    std::string text = c.sweep == Sweep::Rows ? "row, clues" : "column, clues";
    for (int clue : c.clues) text += " " + std::to_string(clue);
    return text + ", cells " + c.cells;
}

class OracleTest : public EngineTest {
protected:
    long compared = 0;
    Outcome Run(const LineCase& c, LineResult (*search)(const LineView&)) {
        const LineView v = LoadLine(c.sweep, c.clues, c.cells);
        Model.StopRequested = False;
        ws.messages.clear();
        ws.SetCaption(Label::Label21, "?");
        ws.SetCaption(Label::Label22, "?");
        Outcome out;
        out.result = search(v);
        out.cells = LineText(v);
        for (const RecordedMessage& m : ws.messages) out.messages.push_back(m.title + " | " + m.text);
        out.label21 = ws.Caption(Label::Label21);
        out.label22 = ws.Caption(Label::Label22);
        return out;
    }

    // True when both searches answer the line alike; reports the first
    // difference.
    bool Agree(const LineCase& c) {
        const Outcome want = Run(c, LiteralBlockStartSearch);
        const Outcome got = Run(c, BlockStartSearch);
        // The search leaves its working set all zeros (checked now and then:
        // the check reads every table).
        if (++compared % 97 == 0 && !WorkingSetsClear()) {
            ADD_FAILURE() << Describe(c) << ": working set not cleared";
            return false;
        }
        if (want == got) return true;
        ADD_FAILURE() << Describe(c) << "\n literal: " << want.cells << " " << want.label21 << " / "
                      << want.label22 << ", " << want.messages.size() << " messages\n    fast: " << got.cells
                      << " " << got.label21 << " / " << got.label22 << ", " << got.messages.size()
                      << " messages";
        return false;
    }
};

// A line of the given clues drawn from a random arrangement, then partly
// revealed; now and then a revealed cell is flipped, so that lines without
// an arrangement come up too.
LineCase RandomLine(std::mt19937& rng) {
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LineCase c;
    c.sweep = uniform(0, 1) == 0 ? Sweep::Rows : Sweep::Columns;
    const int L = uniform(5, 100);
    const int n = uniform(3, std::min(MaxFileClues, (L + 1) / 2));
    // Every block one cell and one cell between blocks, then the free cells
    // spread over the blocks and the gaps, more or less of them to blocks.
    std::vector<int> lengths(std::size_t(n), 1);
    std::vector<int> gaps(std::size_t(n) + 1, 1);
    gaps.front() = gaps.back() = 0;
    const int freeCells = L - (2 * n - 1);
    const int toBlocks = uniform(0, 100);
    for (int f = 0; f < freeCells; ++f) {
        if (uniform(0, 99) < toBlocks) {
            ++lengths[std::size_t(uniform(0, n - 1))];
        } else {
            ++gaps[std::size_t(uniform(0, n))];
        }
    }
    std::string solution;
    for (int k = 0; k < n; ++k) {
        solution += std::string(std::size_t(gaps[std::size_t(k)]), 'x');
        solution += std::string(std::size_t(lengths[std::size_t(k)]), '#');
    }
    solution += std::string(std::size_t(gaps.back()), 'x');
    c.clues = lengths;
    const int reveal = uniform(2, 95);
    const int flips = uniform(0, 9) == 0 ? uniform(1, 3) : 0;
    c.cells.assign(std::size_t(L), '.');
    for (int p = 0; p < L; ++p) {
        if (uniform(0, 99) < reveal) c.cells[std::size_t(p)] = solution[std::size_t(p)];
    }
    for (int f = 0; f < flips; ++f) {
        char& cell = c.cells[std::size_t(uniform(0, L - 1))];
        cell = cell == '#' ? 'x' : '#';
    }
    // The pass loop hands over only lines with decided and undecided cells.
    const auto decided = std::size_t(uniform(0, L - 1));
    if (c.cells[decided] == '.') c.cells[decided] = solution[decided];
    auto undecided = std::size_t(uniform(0, L - 1));
    if (undecided == decided) undecided = (undecided + 1) % std::size_t(L);
    c.cells[undecided] = '.';
    return c;
}

long OracleLines() {
    if (const char* text = std::getenv("PLOMETA_ORACLE_LINES")) return std::atol(text);
#ifdef NDEBUG
    return 100000;
#else
    return 3000;  // the sanitizer build
#endif
}

TEST_F(OracleTest, RandomLinesAgree) {
    std::mt19937 rng(12);
    const long lines = OracleLines();
    long differing = 0;
    for (long i = 0; i < lines && differing < 5; ++i) {
        if (!Agree(RandomLine(rng))) ++differing;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(WorkingSetsClear());
}

// Every line of up to 9 cells (7 in the sanitizer build), in every state of
// its cells, with every list of three clues or more that fits: the small
// cases where a difference in the arrangement of a few blocks would show.
TEST_F(OracleTest, EverySmallLineAgrees) {
#ifdef NDEBUG
    const int longest = 9;
#else
    const int longest = 7;
#endif
    long lines = 0;
    int differing = 0;
    for (int L = 5; L <= longest && differing < 5; ++L) {
        // Clue lists as compositions: every list of n >= 3 lengths with
        // sum + n - 1 <= L.
        std::vector<Clues> lists;
        std::vector<int> current;
        auto extend = [&](auto&& self, int room) -> void {
            if (current.size() >= 3) lists.push_back(current);
            for (int len = 1; len + (current.empty() ? 0 : 1) <= room; ++len) {
                current.push_back(len);
                self(self, room - len - (current.size() == 1 ? 0 : 1));
                current.pop_back();
            }
        };
        extend(extend, L);
        int states = 1;
        for (int p = 0; p < L; ++p) states *= 3;
        for (const Clues& clues : lists) {
            for (int code = 0; code < states && differing < 5; ++code) {
                LineCase c;
                c.sweep = code % 2 == 0 ? Sweep::Rows : Sweep::Columns;
                c.clues = clues;
                for (int p = 0, rest = code; p < L; ++p, rest /= 3) c.cells += ".#x"[rest % 3];
                if (!Agree(c)) ++differing;
                ++lines;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lines, 20000);
}

// Collects every line handed to the block-start search during a run, as the
// search finds it, and checks the running totals against a full recount, and
// that every line not marked as maybe changed equals its snapshot, before
// every line handed to the line solver.
class LineCollector : public ScriptedWindowSystem {
public:
    void DrawPicture() override {
        ScriptedWindowSystem::DrawPicture();
        const GridCounts fresh = CountCells();
        if (Model.StopRequested != True &&
            (fresh.filled != Running.counts.filled || fresh.crossed != Running.counts.crossed)) {
            ++totalsWrong;
        }
        // A line not marked as maybe changed equals its snapshot.
        for (const Sweep sweep : {Sweep::Rows, Sweep::Columns}) {
            const int lines = sweep == Sweep::Rows ? Model.RowCount : Model.ColCount;
            for (int line = 1; line <= lines; ++line) {
                const LineView l = sweep == Sweep::Rows ? LineView::Row(line) : LineView::Column(line);
                if (l.maybeChanged()) continue;
                for (int p = 1; p <= l.length; ++p) {
                    if (l.cell(p) != l.snapshot(p)) ++totalsWrong;
                }
            }
        }
        const std::string where = Caption(Label::Label4);
        if (where.empty() || where == "?") return;
        const LineView v = where.rfind("Строка", 0) == 0 ? LineView::Row(Model.CurrentLine)
                                                         : LineView::Column(Model.CurrentLine);
        if (v.clueCount() < 3) return;
        LineCase c;
        c.sweep = v.sweep;
        for (int k = 1; k <= v.clueCount(); ++k) c.clues.push_back(v.clue(k));
        c.cells = LineText(v);
        lines.push_back(c);
    }
    std::vector<LineCase> lines;
    int totalsWrong = 0;
};

TEST_F(OracleTest, EveryLineOfTheSharedPuzzlesAgrees) {
    std::vector<std::string> files;
    for (const char* dir : {PLOMETA_PUZZLES_DIR, PLOMETA_CORPUS_DIR}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".cwd") files.push_back(entry.path().string());
        }
    }
    ASSERT_GT(files.size(), 100u);
    files.push_back("");  // the built-in puzzle
    std::vector<LineCase> lines;
    for (const std::string& file : files) {
        LineCollector collector;
        InstallWindowSystem(&collector);
        ResetModel();
        Model.StopRequested = True;
        if (file.empty()) {
            LoadBuiltInPuzzle();
        } else {
            ASSERT_TRUE(ReadCwdFile(file, ReaderWording::StartUp)) << file;
        }
        StartSolving();
        EXPECT_EQ(collector.totalsWrong, 0) << file;
        lines.insert(lines.end(), collector.lines.begin(), collector.lines.end());
        InstallWindowSystem(&ws);
    }
    ASSERT_GT(lines.size(), 10000u);
    int differing = 0;
    for (const LineCase& c : lines) {
        if (!Agree(c) && ++differing == 5) break;
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace plometa::testing
