#include "input/puzzle_collection.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input/builtin_puzzle.h"
#include "input/format_readers.h"
#include "model/memory_window_system.h"
#include "model/model.h"

namespace plometa {
namespace {

namespace fs = std::filesystem;

const std::string kCollections = PLOMETA_COLLECTIONS_DIR;
const std::string kPuzzles = PLOMETA_PUZZLES_DIR;
const std::string kSums =
    "Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. По строкам - 25. По "
    "столбцам - 5. Выберите другой файл.";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Gzip(const std::string& text) {
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A 5 × 5 .non puzzle: a cross, or with a clue line given instead of its first row.
std::string Cross(const std::string& title, const std::string& firstRow = "1") {
    return "title \"" + title + "\"\nwidth 5\nheight 5\nrows\n" + firstRow +
           "\n1\n5\n1\n1\ncolumns\n1\n1\n5\n1\n1\n";
}

struct Expected {
    std::string title;
    int rows;
    bool colour;
    bool good;
};

void ExpectEntries(const PuzzleCollection& c, const std::vector<Expected>& want) {
    ASSERT_EQ(c.failure, "");
    ASSERT_EQ(c.entries.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const CollectionEntry& e = c.entries[i];
        EXPECT_EQ(e.index, static_cast<int>(i) + 1);
        EXPECT_EQ(e.title, want[i].title);
        EXPECT_EQ(e.rows, want[i].rows);
        EXPECT_EQ(e.cols, want[i].rows);
        EXPECT_EQ(e.colour, want[i].colour);
        EXPECT_EQ(e.parsed.clues.has_value(), want[i].good);
        EXPECT_EQ(e.parsed.failure.empty(), want[i].good);
    }
}

class PuzzleCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        InstallWindowSystem(&ws);
    }
    void TearDown() override {
        InstallWindowSystem(nullptr);
        for (const auto& p : files_) fs::remove(p);
    }
    std::string WriteFile(const std::string& bytes, const std::string& name) {
        const fs::path p =
            fs::temp_directory_path() / ("plometa_collection_test_" + std::to_string(getpid()) + name);
        std::ofstream(p, std::ios::binary) << bytes;
        files_.push_back(p);
        return p.string();
    }
    MemoryWindowSystem ws;

private:
    std::vector<fs::path> files_;
};

TEST_F(PuzzleCollectionTest, PuzzlesetWithABadPuzzleKeepsTheGoodOnesUsable) {
    const PuzzleCollection c = ReadPuzzleCollection(kCollections + "/three.xml");
    ExpectEntries(c,
                  {{"Крест", 5, false, true}, {"Лишнее", 5, false, false}, {"Рамка & угол", 5, false, true}});
    EXPECT_TRUE(c.IsCollection());
    EXPECT_EQ(c.entries[1].author, "Plometa tests");  // a bad puzzle is still named
    EXPECT_EQ(c.entries[1].parsed.failure, kSums);

    // The third is opened as a file of its own would be; the bad one shows its message and changes nothing.
    ASSERT_TRUE(InstallParsedPuzzle(c.entries[2].parsed));
    EXPECT_EQ(Model.RowClues(2, 2), 1);
    EXPECT_EQ(LoadedPuzzleInfo.title, "Рамка & угол");
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_FALSE(InstallParsedPuzzle(c.entries[1].parsed));
    ASSERT_EQ(ws.messages.size(), 1U);
    EXPECT_EQ(ws.messages[0].text, kSums);
    EXPECT_EQ(Model.RowClues(2, 2), 1);
    EXPECT_EQ(LoadedPuzzleInfo.title, "Рамка & угол");

    // Opened by the single-puzzle path, the file still gives its first puzzle.
    EXPECT_EQ(ParsePuzzleFile(kCollections + "/three.xml", PuzzleFormat::Xml).clues->info.title, "Крест");
}

TEST_F(PuzzleCollectionTest, PackAndItsGzipReadTheSame) {
    const std::vector<Expected> want = {
        {"Крест", 5, false, true}, {"Рамка", 5, false, true}, {"Флаг", 5, true, true}, {"", 0, false, false}};
    for (const char* name : {"four.nonpack", "four.nonpack.gz"}) {
        SCOPED_TRACE(name);
        const std::string path = kCollections + "/" + name;
        const PuzzleCollection c = ReadPuzzleCollection(path);
        ExpectEntries(c, want);
        EXPECT_NE(c.entries[3].parsed.failure.find("цифры к строке 2 не заданы"), std::string::npos);
        // By the single-puzzle path: the first puzzle, not an error.
        EXPECT_EQ(FormatForPath(path), PuzzleFormat::NonPack);
        ASSERT_TRUE(ReadPuzzleFile(path, ReaderWording::OpenFile)) << ws.messages.back().text;
        EXPECT_EQ(LoadedPuzzleInfo.title, "Крест");
    }
    EXPECT_EQ(ParsePuzzleCollectionText(ReadBytes(kCollections + "/four.nonpack.gz"), PuzzleFormat::NonPack)
                  .entries.size(),
              4U);
}

TEST(PuzzleCollectionFormat, NamesOfPacks) {
    const std::vector<std::pair<const char*, PuzzleFormat>> cases = {
        {"a/b.nonpack", PuzzleFormat::NonPack}, {"B.NONPACK.GZ", PuzzleFormat::NonPack},
        {"b.non", PuzzleFormat::Non},           {"b.nonpack.gz.cwd", PuzzleFormat::Cwd},
        {"nonpack", PuzzleFormat::Cwd},         {"x.gz", PuzzleFormat::Cwd},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(FormatForPath(path), format) << path;
        EXPECT_EQ(IsCollectionPath(path), format == PuzzleFormat::NonPack) << path;
    }
}

TEST(PuzzleCollectionText, SeparatorsAndLinesOfThePack) {
    // Separators with blanks around them, at the start and the end, and doubled: no empty puzzles.
    const std::string pack = "====\n" + Cross("a") + " ====  \r\n\n=====\n" + Cross("b") + "====\n\n";
    ExpectEntries(ParsePuzzleCollectionText(pack, PuzzleFormat::NonPack),
                  {{"a", 5, false, true}, {"b", 5, false, true}});
    // "===" and "==x=" are no separators: the .non reader sees them (and refuses the one puzzle).
    EXPECT_EQ(
        ParsePuzzleCollectionText(Cross("a") + "===\n" + Cross("b"), PuzzleFormat::NonPack).entries.size(),
        1U);

    // A bad line of a later puzzle is named by its line in the whole file.
    const std::string second =
        Cross("b", "1,x");  // after 15 lines and the separator: its line 5 is the file's 21
    const PuzzleCollection c =
        ParsePuzzleCollectionText(Cross("a") + "====\n" + second, PuzzleFormat::NonPack);
    ASSERT_EQ(c.entries.size(), 2U);
    EXPECT_EQ(c.entries[1].parsed.failure.rfind(AtFileLine(21) + " ", 0), 0U) << c.entries[1].parsed.failure;

    for (const char* empty : {"", "====\n\n====\n", "  \n"}) {
        const PuzzleCollection none = ParsePuzzleCollectionText(empty, PuzzleFormat::NonPack);
        EXPECT_TRUE(none.entries.empty());
        EXPECT_EQ(none.failure, "Ошибка в файле: в наборе нет ни одного кроссворда.");
    }
}

TEST(PuzzleCollectionText, BrokenAndOversizedGzip) {
    const std::string packed = Gzip(Cross("a"));
    EXPECT_EQ(ParsePuzzleCollectionText(packed.substr(0, packed.size() / 2), PuzzleFormat::NonPack).failure,
              "Ошибка в файле: сжатые данные (gzip) обрываются на середине.");
    std::string corrupt = packed;
    corrupt[12] = static_cast<char>(~corrupt[12]);
    EXPECT_FALSE(ParsePuzzleCollectionText(corrupt, PuzzleFormat::NonPack).failure.empty());
    // Two members one after another, as files appended by gzip: both read.
    EXPECT_EQ(
        ParsePuzzleCollectionText(packed + Gzip("====\n" + Cross("b")), PuzzleFormat::NonPack).entries.size(),
        2U);
    // A small file that inflates beyond the limit is refused, not inflated without end.
    const PuzzleCollection bomb =
        ParsePuzzleCollectionText(Gzip(std::string(kMaxCollectionBytes + 1, '\n')), PuzzleFormat::NonPack);
    EXPECT_TRUE(bomb.entries.empty());
    EXPECT_NE(bomb.failure.find("64 МБ"), std::string::npos) << bomb.failure;
}

TEST_F(PuzzleCollectionTest, FileOfOnePuzzleAndNoFile) {
    // A CWD file is a collection of one, read without touching the loaded puzzle.
    LoadBuiltInPuzzle();
    const i16 rows = Model.RowCount;
    const ClueTable clues = Model.RowClues;
    const PuzzleCollection c = ReadPuzzleCollection(kPuzzles + "/gnono_42.cwd");
    ASSERT_EQ(c.entries.size(), 1U);
    EXPECT_TRUE(c.entries[0].parsed.clues.has_value());
    EXPECT_EQ(c.entries[0].rows, 23);
    EXPECT_EQ(c.entries[0].cols, 35);
    EXPECT_FALSE(c.IsCollection());
    EXPECT_EQ(Model.RowCount, rows);
    EXPECT_EQ(std::memcmp(&Model.RowClues, &clues, sizeof clues), 0);
    EXPECT_TRUE(ws.messages.empty());

    // A bad CWD file: one entry with the reader's message, not shown.
    const PuzzleCollection bad = ReadPuzzleCollection(WriteFile("5 5\nx\n", ".cwd"));
    ASSERT_EQ(bad.entries.size(), 1U);
    EXPECT_FALSE(bad.entries[0].parsed.failure.empty());
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_EQ(Model.RowCount, rows);

    for (const std::string& path :
         {kCollections + "/missing.nonpack", kCollections + "/missing.cwd", kCollections}) {
        const PuzzleCollection none = ReadPuzzleCollection(path);
        EXPECT_TRUE(none.entries.empty()) << path;
        EXPECT_FALSE(none.failure.empty()) << path;
    }
}

}  // namespace
}  // namespace plometa
