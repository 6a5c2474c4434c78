/*
 * Tests the puzzle file layer. It covers choosing a format by extension, parsing .non, .nin and
 * XML text into clue lists, checking those lists with StageClues, installing them into the global
 * Model with InstallClues, reading whole files with ReadPuzzleFile, and writing CWD, .non and XML.
 * The CWD reader's result is the reference for many tests: FromCwd loads a CWD file, Current
 * snapshots the installed tables, and a read of another format must then equal that snapshot. The
 * fixture sends message boxes to an in-memory window system, so each failure's single message can
 * be checked. SetUp resets the Model, LoadedPuzzleInfo and LoadedPuzzleMarks globals before every
 * test, and TearDown removes each temporary path handed out.
 */
#include "input/puzzle_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../fifo_feeder.h"
#include "input/builtin_puzzle.h"
#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "reader_cases.h"

namespace plometa {
namespace {

namespace fs = std::filesystem;
using Lists = std::vector<std::vector<int>>;

// Directories of sample files in other formats and of CWD puzzles, supplied to the build as
// macros; tests open files in them by name.
const std::string kFormats = PLOMETA_FORMATS_DIR;
const std::string kPuzzles = PLOMETA_PUZZLES_DIR;
// Expected text for a size outside the accepted range, shared by the .non, .nin and StageClues
// cases that reach it.
const std::string kSize = "Слишком большой или слишком маленький кроссворд, выберите другой файл";
// Expected text when an XML file declares entities; both a bare parse and a file read must give
// exactly this.
const std::string kEntities =
    "Ошибка в файле: файл XML объявляет свои сущности (<!ENTITY>). Такие файлы не открываются: через "
    "сущности файл может прочитать другие файлы или занять всю память.";

// Reads the file as raw bytes with no newline translation, so written CWD text can be compared
// byte for byte; a file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The puzzle part of the model, the whole of what a read installs.
struct Installed {
    i16 rows, cols, maxClues;
    ClueTable rowClues, colClues;
    bool operator==(const Installed& o) const {
        // The clue tables are compared with memcmp, so every byte of both tables counts, including
        // entries beyond the puzzle's own size.
        return rows == o.rows && cols == o.cols && maxClues == o.maxClues &&
               std::memcmp(&rowClues, &o.rowClues, sizeof rowClues) == 0 &&
               std::memcmp(&colClues, &o.colClues, sizeof colClues) == 0;
    }
};
// Copies the puzzle fields out of the global Model, so a later read can be compared with what an
// earlier one installed.
Installed Current() {
    return {Model.RowCount, Model.ColCount, Model.MaxClues, Model.RowClues, Model.ColClues};
}

// A 5 × 5 puzzle in .non, row and column lines given.
std::string Non(const std::string& rows, const std::string& cols, const std::string& head = "") {
    // The head goes first, so attribution keys come before width; rows must end in a newline
    // because the columns key is appended directly after it.
    return head + "width 5\nheight 5\nrows\n" + rows + "columns\n" + cols;
}

class PuzzleFilesTest : public ::testing::Test {
protected:
    // Each test starts from a reset model with messages captured in ws, and with the loaded
    // puzzle's info and marks cleared, since these globals outlive a single test.
    void SetUp() override {
        ResetModel();
        InstallWindowSystem(&ws);
        LoadedPuzzleInfo = {};
        LoadedPuzzleMarks.clear();
    }
    void TearDown() override {
        // The window system is uninstalled before ws is destroyed with the fixture; then every
        // path TempPath gave out is removed, whether or not anything was made there.
        InstallWindowSystem(nullptr);
        for (const auto& p : files_) fs::remove(p);
    }

    std::string TempPath(const std::string& extension) {
        // The counter is shared by all tests in the process; together with the process id it keeps
        // names apart within a run and between runs at the same time, e.g.
        // plometa_formats_test_4321_7.non.
        static int counter = 0;
        fs::path p = fs::temp_directory_path() / ("plometa_formats_test_" + std::to_string(getpid()) + "_" +
                                                  std::to_string(++counter) + extension);
        files_.push_back(p);
        return p.string();
    }
    std::string WriteFile(const std::string& bytes, const std::string& extension) {
        const std::string path = TempPath(extension);
        // Written in binary mode so CR LF line ends and byte order marks reach the reader exactly
        // as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Reads a CWD file into the model and gives what it installed.
    Installed FromCwd(const std::string& path) {
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value; after a failed read the snapshot is still returned and the caller's
        // comparison fails.
        EXPECT_TRUE(ReadCwdFile(path, ReaderWording::OpenFile)) << path;
        return Current();
    }

    // Receives the message boxes the readers show; tests clear and inspect ws.messages.
    MemoryWindowSystem ws;

private:
    std::vector<fs::path> files_;
};

// Only the last extension of the file name counts, in any case. A .pbn file is read as XML.
// Anything else, including no extension, an empty path or a folder named .non, falls back to CWD.
TEST(FormatForPathTest, GoesByTheExtensionInAnyCase) {
    EXPECT_EQ(FormatForPath("a/b/swing.non"), PuzzleFormat::Non);
    EXPECT_EQ(FormatForPath("SWING.NoN"), PuzzleFormat::Non);
    EXPECT_EQ(FormatForPath("x.xml"), PuzzleFormat::Xml);
    EXPECT_EQ(FormatForPath("x.PBN"), PuzzleFormat::Xml);
    EXPECT_EQ(FormatForPath("x.nin"), PuzzleFormat::Nin);
    for (const char* other : {"x.cwd", "x.CWD", "x", "x.non.cwd", "x.txt", "dir.non/x", "xnon", ""})
        EXPECT_EQ(FormatForPath(other), PuzzleFormat::Cwd) << other;
}

// The shared .non files, and one puzzle in every format, install exactly what
// the same puzzle's CWD file installs, and bring their title and attribution.
TEST_F(PuzzleFilesTest, EveryFormatInstallsWhatTheCwdFileInstalls) {
    // Each sample file is paired with the CWD file of the same puzzle, and that CWD file gives the
    // expected tables.
    const struct {
        const char* file;
        const char* cwd;
    } pairs[] = {
        {"webpbn_529.non", "webpbn00529_swing.cwd"},   {"webpbn_26167.non", "webpbn26167_bloop.cwd"},
        {"webpbn_26167.xml", "webpbn26167_bloop.cwd"}, {"webpbn_26167.nin", "webpbn26167_bloop.cwd"},
        {"gnonograms_kde.non", "gnono_kde.cwd"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.file);
        const Installed want = FromCwd(kPuzzles + "/" + pair.cwd);
        // Before each read, the built-in puzzle is loaded and a cell filled, so a read that
        // installed nothing or kept the old cells would fail the checks below.
        LoadBuiltInPuzzle();
        Model.Cells(2, 2) = Filled;
        ASSERT_TRUE(ReadPuzzleFile(kFormats + "/" + pair.file, ReaderWording::OpenFile));
        EXPECT_TRUE(ws.messages.empty());
        EXPECT_TRUE(Current() == want);
        // The cell filled before the read must be Unknown afterwards, because a read clears the
        // picture.
        EXPECT_EQ(Model.Cells(2, 2), Unknown);
    }

    // A larger sample read with the start-up wording, checked for its size and all five info
    // fields; its licence is given bare, without quotes.
    ASSERT_TRUE(ReadPuzzleFile(kFormats + "/qnonograms_examples_tiger.non", ReaderWording::StartUp));
    EXPECT_EQ(Model.RowCount, 50);
    EXPECT_EQ(Model.ColCount, 75);
    EXPECT_EQ(LoadedPuzzleInfo.title, "Burning Brightly");
    EXPECT_EQ(LoadedPuzzleInfo.author, "Alexander Meshcheryakov <alexander.s.m@gmail.com>");
    EXPECT_EQ(LoadedPuzzleInfo.copyright, "© 2007 Alexander Meshcheryakov <alexander.s.m@gmail.com>");
    EXPECT_EQ(LoadedPuzzleInfo.license, "GPL-2.0");
    EXPECT_EQ(LoadedPuzzleInfo.catalogue, "qnonograms tiger.jap");

    ASSERT_TRUE(ReadPuzzleFile(kFormats + "/webpbn_26167.xml", ReaderWording::OpenFile));
    // The XML sample has no licence, so that field stays empty; its catalogue joins the source and
    // the id.
    EXPECT_EQ(LoadedPuzzleInfo,
              (PuzzleInfo{"Bloop Bloop", "Michael Terry", "© 2015 Michael Terry", "", "webpbn.com #26167"}));

    // A CWD file has none.
    ASSERT_TRUE(ReadPuzzleFile(kPuzzles + "/letter_ve.cwd", ReaderWording::OpenFile));
    // This read follows one that set the info, so the CWD reader must clear the info and not keep
    // the previous file's.
    EXPECT_EQ(LoadedPuzzleInfo, PuzzleInfo{});
}

// One parse case: text in a format, plus the clue lists and info it must give; info defaults to
// empty for files without attribution.
struct Good {
    const char* name;
    PuzzleFormat format;
    std::string text;
    Lists rows, cols;
    PuzzleInfo info = {};
};

// Each feature of each format, in a small hand-written file.
TEST(PuzzleTextTest, ReadsEveryFeature) {
    // The totals agree, 11 by rows (1+0+3+5+2) and 11 by columns (3+2+0+3+3), so StageClues
    // accepts every case below.
    const Lists rows = {{1}, {}, {2, 1}, {5}, {1, 1}};
    const Lists cols = {{3}, {1, 1}, {}, {1, 2}, {1, 2}};
    // An empty row is written as 0. In the columns, an empty one is a blank line, and blanks
    // around a comma are allowed.
    const std::string rowsNon = "1\n0\n2,1\n5\n1,1\n";
    const std::string colsNon = "3\n1,1\n\n1,2\n1 , 2\n";
    // Several .non cases put columns before rows, sizes after other keys, or a size twice under
    // both its names. Order is free as long as each size comes before its section. In the XML
    // case, only the first puzzle of the set is read and the empty second one is ignored. The
    // catalogue there joins source and id with a space, giving set #7.
    const Good cases[] = {
        {"non: plain", PuzzleFormat::Non, Non(rowsNon, colsNon), rows, cols},
        {"non: CR LF, byte order mark, blank lines and unknown keys between keys", PuzzleFormat::Non,
         "\xEF\xBB\xBFgoal \"0\"\r\n\r\nheight 5\r\nfoo bar\r\nwidth "
         "5\r\n\r\ncolumns\r\n3\r\n1,1\r\n0\r\n1,2\r\n"
         "1,2\r\n\r\nrows\r\n1\r\n\r\n2,1\r\n5\r\n1,1",
         rows, cols},
        {"non: the original's blank lines ignored, its \"rows N\" and \"columns N\"", PuzzleFormat::Non,
         "columns 5\nrows 5\nmaxrule 2\nrows\n\n1\n0\n\n2,1\n5\n1,1\n\ncolumns\n3\n1,1\n0\n1,2\n\n1,2\n",
         rows, cols},
        {"non: attribution, escapes, a bare licence", PuzzleFormat::Non,
         Non(rowsNon, colsNon,
             "title \"Q &amp; &quot;A&quot;\"\nby \"Ann\"\ncopyright \"&copy; 2024 &#x410;&#1041;\"\n"
             "license CC0-1.0\ncatalogue \"test #1\"\n"),
         rows, cols, PuzzleInfo{"Q & \"A\"", "Ann", "© 2024 АБ", "CC0-1.0", "test #1"}},
        {"non: the same size given twice, under both its names", PuzzleFormat::Non,
         "width 5\ncolumns 5\n" + Non(rowsNon, colsNon), rows, cols},
        {"nin: comments, 0 and empty lines, tabs, lines after the last column", PuzzleFormat::Nin,
         "# a comment\n5 5\n1\n0\n2\t1\n5\n# another\n 1 1 \n3\n1 1\n\n1 2\n1  2\nnot read\n", rows, cols},
        {"xml: a puzzleset, empty lines, blanks around counts, catalogue from source and id",
         PuzzleFormat::Xml,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE pbn SYSTEM \"https://example.invalid/pbn-0.3.dtd\">\n"
         "<puzzleset><source>set</source><puzzle defaultcolor=\"black\"><id>#7</id>"
         "<title>T &amp; &copy;</title><author>A</author>"
         "<color name=\"white\" char=\".\">fff</color><color name=\"black\" char=\"X\">000</color>"
         "<clues type=\"rows\"><line><count>1</count></line><line/>"
         "<line><count color=\"black\">2</count><count>1</count></line><line><count> 5 </count></line>"
         "<line><count>1</count><count>1</count></line></clues>"
         "<clues type=\"columns\"><line><count>3</count></line><line><count>1</count><count>1</count></line>"
         "<line></line><line><count>1</count><count>2</count></line>"
         "<line><count>1</count><count>2</count></line></clues></puzzle><puzzle/></puzzleset>\n",
         rows, cols, PuzzleInfo{"T & ©", "A", "", "", "set #7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing only: nothing is installed, so these cases need no fixture.
        const ParsedPuzzle parsed = ParsePuzzleText(c.text, c.format);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        EXPECT_EQ(parsed.clues->rows, 5);
        EXPECT_EQ(parsed.clues->cols, 5);
        EXPECT_EQ(parsed.clues->rowClues, c.rows);
        EXPECT_EQ(parsed.clues->colClues, c.cols);
        EXPECT_EQ(parsed.clues->info, c.info);
        // StageClues gives nullopt when the lists pass every check; this confirms each case is a
        // valid puzzle, not merely parsed.
        EXPECT_EQ(StageClues(*parsed.clues), std::nullopt);
    }
}

using test::Bad;

// Wraps the given elements in one puzzle inside a puzzleset; attributes, if given, must begin with
// a space.
std::string XmlPuzzle(const std::string& inside, const std::string& attributes = "") {
    return "<?xml version=\"1.0\"?><puzzleset><puzzle" + attributes + ">" + inside + "</puzzle></puzzleset>";
}

// Every way a file of each format can be wrong, with the message that says so
// (the checks every puzzle passes, sizes, totals and fit, are StageClues'
// and tested below).
TEST(PuzzleTextTest, SaysWhatIsWrongAndWhere) {
    // Five lines of one clue each, usable as rows or as columns. With rows5 in both sections the
    // totals agree, so any error comes from what the case changes.
    const std::string rows5 = "1\n1\n1\n1\n1\n";
    const std::string rowsXml = "<clues type=\"rows\"><line><count>1</count></line></clues>";
    const Bad cases[] = {
        {"non: no height before rows", PuzzleFormat::Non, "width 5\nrows\n" + rows5,
         "Ошибка в файле, строка 2: раздел rows стоит раньше, чем height (число строк)."},
        {"non: a size that is not a number", PuzzleFormat::Non, "width five\n",
         "Ошибка в файле, строка 1: после width должно стоять число."},
        {"non: a size out of range", PuzzleFormat::Non, "width 5\nheight 101\nrows\n", kSize},
        {"non: two different widths", PuzzleFormat::Non, "width 7\n" + Non(rows5, rows5),
         "Ошибка в файле, строка 2: число столбцов (width) задано второй раз и по-другому: было 7, стало "
         "5."},
        {"non: two different heights, the second after its section", PuzzleFormat::Non,
         Non(rows5, rows5) + "rows 6\n",
         "Ошибка в файле, строка 15: число строк (rows) задано второй раз и по-другому: было 5, стало 6."},
        {"non: a section twice", PuzzleFormat::Non, Non(rows5, rows5) + "rows\n",
         "Ошибка в файле, строка 15: раздел rows встречается второй раз."},
        {"non: the file ends inside a section", PuzzleFormat::Non, Non(rows5, "1\n1\n"),
         "Ошибка в файле: файл кончился, а цифры к столбцу 3 не заданы (столбцов в кроссворде 5)."},
        {"non: a letter", PuzzleFormat::Non, Non("1\n1\n1,x\n1\n1\n", rows5),
         "Ошибка в файле, строка 6 (цифры к строке 3): встречаются не только цифры и запятые."},
        {"non: a section cut short by a key", PuzzleFormat::Non, Non("1\n\n1\n", rows5),
         "Ошибка в файле, строка 7: раздел rows кончился, а цифры к строке 4 не заданы (строк в кроссворде "
         "5)."},
        {"non: more clue lines than columns", PuzzleFormat::Non, Non(rows5, "1\n\n1\n1\n1\n\n1\n1\n"),
         "Ошибка в файле, строка 16: в разделе columns строк с цифрами больше, чем столбцов в кроссворде "
         "(5)."},
        {"non: another character", PuzzleFormat::Non, Non("1\n1\n1;2\n1\n1\n", rows5),
         "Ошибка в файле, строка 6 (цифры к строке 3): встречаются не только цифры и запятые."},
        {"non: two commas", PuzzleFormat::Non, Non(rows5, "1\n1,,1\n1\n1\n1\n"),
         "Ошибка в файле, строка 11 (цифры к столбцу 2): пропущено число между запятыми."},
        {"non: no columns", PuzzleFormat::Non, "width 5\nheight 5\nrows\n" + rows5,
         "Ошибка в файле: нет раздела columns (цифр к столбцам)."},
        {"non: no rows", PuzzleFormat::Non, "width 5\nheight 5\n",
         "Ошибка в файле: нет раздела rows (цифр к строкам)."},
        {"non: a coloured clue without colours", PuzzleFormat::Non, Non("1\n1\n2a,1b\n1\n1\n", rows5),
         "Ошибка в файле, строка 6 (цифры к строке 3): цвет «a» не задан."},
        {"nin: an empty file", PuzzleFormat::Nin, "# only a comment\n\n", "Ошибка в файле: файл пуст."},
        {"nin: one number in the first line", PuzzleFormat::Nin, "\n5\n",
         "Ошибка в файле, строка 2: в первой строке должны стоять ширина и высота кроссворда, два числа "
         "через "
         "пробел."},
        {"nin: a size out of range", PuzzleFormat::Nin, "5 4\n", kSize},
        {"nin: a letter", PuzzleFormat::Nin, "5 5\n1\n1\n1 x\n",
         "Ошибка в файле, строка 4 (цифры к строке 3): встречаются не только цифры."},
        {"nin: a comma", PuzzleFormat::Nin, "5 5\n" + rows5 + "1,1\n",
         "Ошибка в файле, строка 7 (цифры к столбцу 1): встречаются не только цифры."},
        {"nin: the file ends early", PuzzleFormat::Nin, "5 5\n" + rows5 + "1\n",
         "Ошибка в файле: файл кончился, а цифры к столбцу 2 не заданы."},
        {"xml: not XML", PuzzleFormat::Xml, "<?xml version=\"1.0\"?>\n<puzzleset>\n<puzzle>\n</puzzleset>",
         "Ошибка в файле, строка 4: это не файл XML или он повреждён."},
        {"xml: no puzzle", PuzzleFormat::Xml, "<puzzleset><source>x</source></puzzleset>",
         "Ошибка в файле: в файле XML нет кроссворда (элемента <puzzle> в <puzzleset>)."},
        {"xml: not a grid", PuzzleFormat::Xml, "<puzzleset>\n<puzzle type=\"triddler\"/></puzzleset>",
         "Ошибка в файле, строка 2: поддерживаются только кроссворды на прямоугольной сетке, а этот типа "
         "«triddler»."},
        {"xml: a count of a colour not defined", PuzzleFormat::Xml,
         XmlPuzzle("<clues type=\"rows\"><line><count color=\"red\">1</count></line></clues>"
                   "<clues type=\"columns\"/>"),
         "Ошибка в файле, строка 1 (цифры к строке 1): цвет «red» не задан."},
        {"xml: a count that is not a number", PuzzleFormat::Xml,
         XmlPuzzle("<clues type=\"columns\"/>\n<clues type=\"rows\"><line/>\n<line><count>-1</count></line>"
                   "</clues>"),
         "Ошибка в файле, строка 3 (цифры к строке 2): в <count> должно стоять число."},
        {"xml: no rows", PuzzleFormat::Xml, XmlPuzzle("<clues type=\"columns\"/>"),
         "Ошибка в файле: нет цифр к строкам (<clues type=\"rows\">)."},
        {"xml: no columns", PuzzleFormat::Xml, XmlPuzzle(rowsXml),
         "Ошибка в файле: нет цифр к столбцам (<clues type=\"columns\">)."},
    };
    test::ExpectRefused(cases);
}

// Files declaring entities are refused before they are parsed: an external
// entity naming a FIFO whose reading would block the test for ever (and
// feed it a puzzle), and nested entities that would expand to gigabytes.
TEST_F(PuzzleFilesTest, RefusesXmlFilesThatDeclareEntities) {
    // The path is only reserved and then removed, so the feeder can make its FIFO there; TearDown
    // removes it afterwards.
    const std::string fifo = TempPath(".fifo");
    fs::remove(fifo);
    test::FifoFeeder feeder(fifo);
    ASSERT_TRUE(feeder.made());
    // Refers to the FIFO by a file URL, and reading that FIFO would wait until the feeder writes.
    const std::string external =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE puzzleset [\n  <!ENTITY xxe SYSTEM \"file://" + fifo +
        "\">\n]>\n<puzzleset><puzzle><title>&xxe;</title></puzzle></puzzleset>\n";
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    // Each of nine levels holds ten references to the level below, so the last one names ten to
    // the ninth copies of the three-character first entity.
    for (int i = 1; i <= 9; ++i) {
        laughs += " <!entity lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&lol" + (i > 1 ? std::to_string(i - 1) : std::string()) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<puzzleset><puzzle><title>&lol9;</title></puzzle></puzzleset>\n";

    LoadBuiltInPuzzle();
    const Installed before = Current();
    // Each text is refused twice: once by ParsePuzzleText alone, and once by ReadPuzzleFile from
    // disk. The file read must show exactly one message and leave the built-in puzzle installed.
    for (const std::string& text : {external, laughs}) {
        ws.messages.clear();
        EXPECT_EQ(ParsePuzzleText(text, PuzzleFormat::Xml).failure, kEntities);
        EXPECT_FALSE(ReadPuzzleFile(WriteFile(text, ".xml"), ReaderWording::OpenFile));
        ASSERT_EQ(ws.messages.size(), 1u);
        EXPECT_EQ(ws.messages[0].text, kEntities);
        EXPECT_TRUE(Current() == before);
    }
}

// UTF-16LE with a byte order mark, from ASCII text.
std::string Utf16(const std::string& ascii) {
    // The FF FE mark comes first, then each ASCII byte followed by a zero byte; this gives
    // UTF-16LE only for ASCII input.
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The refusal goes by the document type declaration as parsed, whatever the
// file's encoding: a declaration in UTF-16 is refused, a mere mention of
// "<!ENTITY" in a comment or a literal is not.
TEST(PuzzleTextTest, RefusesEntityDeclarationsAsTheParserSeesThem) {
    // The title holds the reference &xxe; and both sections hold one clue, so when nothing is
    // refused the reference must come through as plain text.
    const std::string puzzle =
        "<puzzleset><puzzle><title>&xxe;</title><clues type=\"rows\"><line><count>1</count></line>"
        "</clues><clues type=\"columns\"><line><count>1</count></line></clues></puzzle></puzzleset>\n";
    const std::string declared = "<!DOCTYPE puzzleset [\n<!ENTITY xxe \"x\">\n]>\n";
    // In UTF-16 every character is followed by a zero byte, so a byte search for <!ENTITY would
    // not find these declarations; the second one declares a parameter entity, marked with %.
    for (const std::string& text :
         {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + declared + puzzle),
          Utf16("<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ENTITY % pe \"x\">]>\n" + puzzle)}) {
        EXPECT_EQ(ParsePuzzleText(text, PuzzleFormat::Xml).failure, kEntities);
    }
    // These only mention <!ENTITY inside a comment, an attribute default, a processing
    // instruction, or a UTF-16 comment. None of them declares an entity, so each must parse.
    for (const std::string& text : {
             "<?xml version=\"1.0\"?>\n<!-- no <!ENTITY here -->\n" + puzzle,
             "<?xml version=\"1.0\"?>\n<!DOCTYPE puzzleset [\n<!-- no <!ENTITY here -->\n"
             "<!ATTLIST puzzle note CDATA \"<!ENTITY\">\n<?pi <!ENTITY ?>\n]>\n" +
                 puzzle,
             Utf16("<?xml version=\"1.0\"?>\n<!-- no <!ENTITY here -->\n" + puzzle),
         }) {
        const ParsedPuzzle parsed = ParsePuzzleText(text, PuzzleFormat::Xml);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        EXPECT_EQ(parsed.clues->info.title, "&xxe;");  // not expanded
        EXPECT_EQ(parsed.clues->rowClues, Lists{{1}});
    }
}

// Escapes in text values: a value full of "&" is read whole and right (its
// escapes decoded, the others left), and escapes are decoded up to the
// longest one and no further.
TEST(PuzzleTextTest, DecodesEscapesInLongValues) {
    // 200 000 ampersands, the last of which begins &amp;, so the decoded value keeps exactly 200
    // 000 ampersands before the <.
    const std::string many(std::size_t{200000}, '&');
    // After &lt;, only &#x10FFFF; and &#169; decode, to four UTF-8 bytes and to ©. The decimal
    // &#1114111; names the same code point but is longer. &#x110000; lies past the top of Unicode,
    // and &#x0010FFFF; has too many digits. The last two lack a semicolon. All of these stay as
    // written.
    const std::string value = many + "amp;&lt;&#x10FFFF;&#169;&#1114111;&#x110000;&#x0010FFFF;&#65&amp";
    const std::string decoded = many + "<\xF4\x8F\xBF\xBF©&#1114111;&#x110000;&#x0010FFFF;&#65&amp";
    const ParsedPuzzle non = ParsePuzzleText(
        Non("1\n1\n1\n1\n1\n", "1\n1\n1\n1\n1\n", "title \"" + value + "\"\n"), PuzzleFormat::Non);
    ASSERT_TRUE(non.clues) << non.failure;
    EXPECT_TRUE(non.clues->info.title == decoded);  // not printed: 200 000 characters

    std::string xmlValue;  // the same value written as XML text
    // Each & becomes &amp;, so the XML parser hands the reader the same text the .non title held;
    // the reader then decodes escapes in it the same way.
    for (const char c : value) xmlValue += c == '&' ? std::string("&amp;") : std::string(1, c);
    const ParsedPuzzle xml = ParsePuzzleText("<puzzleset><puzzle><author>" + xmlValue +
                                                 "</author><clues type=\"rows\"/><clues type=\"columns\"/>"
                                                 "</puzzle></puzzleset>",
                                             PuzzleFormat::Xml);
    ASSERT_TRUE(xml.clues) << xml.failure;
    EXPECT_TRUE(xml.clues->info.author == decoded);
}

// A 5 by 5 puzzle with empty info, for StageClues cases that need only their lists.
PuzzleClues Clues5(Lists rows, Lists cols) { return {5, 5, std::move(rows), std::move(cols), {}}; }

// The checks of clue lists, whatever they came from: the CWD reader's sum and
// size texts, and the row or column named where a line is wrong.
TEST(StageCluesTest, ChecksAsTheCwdReaderDoes) {
    const Lists ones(5, std::vector<int>{1});
    // 29 ones need 29 cells plus 28 gaps, 57 in all, which fits the 60 columns, so the only fault
    // is the count above 28.
    std::vector<int> many(29, 1);
    // In the fit cases, a row of {3, 2} needs 3 + 1 + 2 = 6 cells against 5, and five ones in a
    // column need 5 + 4 = 9. In the totals case the rows sum to 2+1+1+1+1 = 6 and the columns to
    // 5.
    const struct {
        const char* name;
        PuzzleClues clues;
        std::string message;
    } cases[] = {
        {"4 rows", {4, 5, Lists(4, {1}), Lists(5, {1}), {}}, kSize},
        {"101 columns", {5, 101, ones, Lists(101), {}}, kSize},
        {"fewer row lists",
         {5, 5, Lists(4, {1}), ones, {}},
         "Ошибка в файле: строк в кроссворде 5, а строк с цифрами 4."},
        {"more column lists",
         {5, 5, ones, Lists(6, {1}), {}},
         "Ошибка в файле: столбцов в кроссворде 5, а столбцов с цифрами 6."},
        {"29 clues",
         {5, 60, {many, {}, {}, {}, {}}, Lists(60), {}},
         "Ошибка в файле. Слишком много определяющих цифр к строке 1: 29, а можно не более 28."},
        {"a clue above 32767", Clues5(ones, {{1}, {1}, {32768}, {1}, {1}}),
         "Ошибка в файле. Слишком большое число (больше 32767) в цифрах к столбцу 3."},
        {"a negative clue", Clues5({{1}, {-1}, {1}, {1}, {1}}, ones),
         "Ошибка в файле. Отрицательное число в цифрах к строке 2."},
        {"totals", Clues5({{2}, {1}, {1}, {1}, {1}}, ones),
         "Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. По строкам - 6. По "
         "столбцам - 5. Выберите другой файл."},
        {"a row too long", Clues5({{3, 2}, {}, {}, {}, {}}, {{1}, {1}, {1}, {1}, {1}}),
         "Ошибка в файле, цифры к строке 1 не помещаются в строку: им нужно 6 клеток, а в ней 5."},
        {"a column too long", Clues5({{1}, {1}, {1}, {1}, {1}}, {{}, {}, {}, {}, {1, 1, 1, 1, 1}}),
         "Ошибка в файле, цифры к столбцу 5 не помещаются в столбец: им нужно 9 клеток, а в нём 5."},
    };
    // After the table, 28 ones need 28 + 27 = 55 cells, exactly the row length. They pass the
    // count and fit checks, so the failure is the totals: 28 against 0 for the 55 empty columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StageClues(c.clues), c.message);
    }
    // 28 clues fit in 55 cells.
    EXPECT_EQ(
        StageClues({5, 55, {std::vector<int>(28, 1), {}, {}, {}, {}}, Lists(55), {}}).value_or(""),
        "Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. По строкам - 28. "
        "По столбцам - 0. Выберите другой файл.");
}

TEST_F(PuzzleFilesTest, InstallsAsTheCwdReaderAndOnlyWhenEveryCheckPasses) {
    // The worked example: MaxClues 5 from lists of at most 3 clues; zeros
    // inside a list are left out.
    const PuzzleClues ve{6,
                         5,
                         {{3}, {1, 1}, {3}, {1, 1}, {1, 0, 1}, {3}},
                         {{}, {6}, {1, 1, 1}, {1, 1, 1}, {1, 2}},
                         PuzzleInfo{"В", "", "", "", ""}};
    // The letter's lists are installed directly and must equal what its CWD file installs.
    const Installed want = FromCwd(kPuzzles + "/letter_ve.cwd");
    LoadBuiltInPuzzle();
    // A crossed cell and a RowSet start of 4 are set first, so the checks below show that the
    // install also resets the solving state, not only the clue tables.
    Model.Cells(1, 1) = Crossed;
    Model.RowSet.Starts(1, 1) = 4;
    // InstallClues gives nullopt on success.
    EXPECT_EQ(InstallClues(ve), std::nullopt);
    EXPECT_TRUE(Current() == want);
    EXPECT_EQ(Model.MaxClues, 5);
    EXPECT_EQ(Model.Cells(1, 1), Unknown);
    EXPECT_EQ(Model.RowSet.Starts(1, 1), 0);
    EXPECT_EQ(LoadedPuzzleInfo.title, "В");
    EXPECT_TRUE(ws.messages.empty());

    // A failure installs nothing, shows nothing, keeps the info.
    Model.Cells(2, 3) = Filled;
    // A copy of the whole model, compared byte for byte after the failed install.
    const PuzzleModel before = Model;
    PuzzleClues bad = ve;
    // A clue of {6} cannot fit a row of 5 columns and also breaks the totals, so some check must
    // refuse it.
    bad.rowClues[0] = {6};
    // A failure returns its message instead of showing it: ws stays empty here, while
    // ReadPuzzleFile shows the box in the tests below.
    EXPECT_TRUE(InstallClues(bad));
    EXPECT_EQ(std::memcmp(&before, &Model, sizeof Model), 0);
    EXPECT_EQ(LoadedPuzzleInfo.title, "В");
    EXPECT_TRUE(ws.messages.empty());
}

// A bad file of any format: one error box, the model and the loaded puzzle's
// info as they were; FIFOs, folders and huge files refused without reading
// them through.
TEST_F(PuzzleFilesTest, FailedReadsShowTheMessageAndChangeNothing) {
    // Starts from a real puzzle with a filled cell and its info, so any change made by a failed
    // read shows in the comparisons.
    ASSERT_TRUE(ReadPuzzleFile(kFormats + "/webpbn_26167.non", ReaderWording::OpenFile));
    Model.Cells(3, 3) = Filled;
    const PuzzleInfo info = LoadedPuzzleInfo;
    const std::unique_ptr<PuzzleModel> before = std::make_unique<PuzzleModel>(Model);

    // Named .non so that only the file type, not the extension, can refuse it; the same holds for
    // the folder below.
    const std::string fifo = TempPath(".non");
    fs::remove(fifo);
    test::FifoFeeder feeder(fifo);
    ASSERT_TRUE(feeder.made());
    const std::string folder = TempPath(".non");
    fs::create_directory(folder);
    const std::string huge = TempPath(".xml");
    std::ofstream(huge, std::ios::binary) << "<puzzleset>";
    // 4 << 20 is 4 194 304 bytes, so the file is one byte past the 4 MB limit; its text stops
    // after <puzzleset>, yet the expected message is about size.
    fs::resize_file(huge, (std::size_t{4} << 20) + 1);

    // The .NON extension in capitals still selects the .non reader; the .pbn path is never
    // created, so it is the missing-file case.
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {WriteFile(Non("1\n1\n1\n1\n1\n", "1\n1\n1\n1\n2\n"), ".NON"),
         "Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. По строкам - 5. По "
         "столбцам - 6. Выберите другой файл."},
        {WriteFile("5 5\n", ".nin"), "Ошибка в файле: файл кончился, а цифры к строке 1 не заданы."},
        {TempPath(".pbn"), "Файл не найден. Проверьте существование файла по заданному пути!"},
        {fifo,
         "Это не файл кроссворда: открываются только обычные файлы (не папки, не каналы и не устройства)."},
        {folder,
         "Это не файл кроссворда: открываются только обычные файлы (не папки, не каналы и не устройства)."},
        {huge, "Файл слишком большой для файла кроссворда (больше 4 МБ)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ws.messages.clear();
        // Each case must fail with one error box titled as shown, with the model and the info
        // unchanged.
        EXPECT_FALSE(ReadPuzzleFile(c.path, ReaderWording::StartUp));
        ASSERT_EQ(ws.messages.size(), 1u);
        EXPECT_EQ(ws.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(ws.messages[0].title, "Ошибка");
        EXPECT_EQ(ws.messages[0].text, c.message);
        EXPECT_EQ(std::memcmp(before.get(), &Model, sizeof Model), 0);
        EXPECT_EQ(LoadedPuzzleInfo, info);
    }
}

// Every shared puzzle: written as CWD it is its own file byte for byte, and
// written as .non it reads back to the same clues and installs the same
// tables.
TEST_F(PuzzleFilesTest, EverySharedPuzzleRoundTrips) {
    // Counts the CWD files found, so that a missing or empty directory fails the final check
    // instead of passing with nothing tested.
    int puzzles = 0;
    for (const std::string dir : {PLOMETA_PUZZLES_DIR, PLOMETA_CORPUS_DIR}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".cwd") continue;
            SCOPED_TRACE(entry.path().string());
            ++puzzles;
            // For each file, ModelClues turns the installed puzzle back into lists. WriteCwd must
            // reproduce the file's bytes, and both the .non and the XML writer must parse back to
            // equal lists.
            const Installed want = FromCwd(entry.path().string());
            const PuzzleClues clues = ModelClues();
            EXPECT_EQ(WriteCwd(clues), ReadBytes(entry.path().string()));

            const ParsedPuzzle non = ParsePuzzleText(WriteNon(clues), PuzzleFormat::Non);
            ASSERT_TRUE(non.clues) << non.failure;
            EXPECT_EQ(*non.clues, clues);
            const ParsedPuzzle xml = ParsePuzzleText(WriteXml(clues), PuzzleFormat::Xml);
            ASSERT_TRUE(xml.clues) << xml.failure;
            EXPECT_EQ(*xml.clues, clues);
            // The model is reset first, so the tables compared come from this install alone.
            ResetModel();
            ASSERT_EQ(InstallClues(*non.clues), std::nullopt);
            EXPECT_TRUE(Current() == want);
        }
    }
    EXPECT_GT(puzzles, 100);
}

TEST_F(PuzzleFilesTest, WritersKeepTheLayoutAndTheAttribution) {
    // A CWD file with zeros inside lists and blanks reads back without them.
    const std::string path =
        WriteFile("5\r\n5\r\n1 0 1\r\n1\r\n 1 \r\n0\r\n1\r\n\r\n2\r\n\r\n1\r\n1\r\n1\r\n", ".cwd");
    ASSERT_TRUE(ReadPuzzleFile(path, ReaderWording::OpenFile));
    PuzzleClues clues = ModelClues();
    EXPECT_EQ(WriteCwd(clues), "5\r\n5\r\n1 1\r\n1\r\n1\r\n0\r\n1\r\n\r\n2\r\n0\r\n1\r\n1\r\n1\r\n");

    clues.info = {"Заголовок \"1\"", "A & B", "© 2026", "free for all", "x"};
    // Keys come out in a fixed order, catalogue first, each text quoted with & and quotes escaped,
    // then the sizes; an empty list is written as 0.
    const std::string non = WriteNon(clues);
    EXPECT_EQ(
        non,
        "catalogue \"x\"\ntitle \"Заголовок &quot;1&quot;\"\nby \"A &amp; B\"\ncopyright \"© 2026\"\n"
        "license \"free for all\"\nwidth 5\nheight 5\n\nrows\n1,1\n1\n1\n0\n1\n\ncolumns\n2\n0\n1\n1\n1\n");
    // The written .non parses back to equal clues, info included.
    EXPECT_EQ(ParsePuzzleText(non, PuzzleFormat::Non).clues, clues);
    clues.info = {};
    // With empty info no attribution keys are written, so the text starts with the width.
    EXPECT_EQ(WriteNon(clues).substr(0, 8), "width 5\n");
}

// Saved as XML, a puzzle reads back with its title and attribution (text
// that looks like markup or an escape included) and its marks.
TEST_F(PuzzleFilesTest, XmlKeepsTheAttributionAndTheMarks) {
    // Marks are given per row, six rows of five like the clue lists: # is filled, x is crossed,
    // and . is unknown.
    PuzzleClues clues{6,
                      5,
                      {{3}, {1, 1}, {3}, {1, 1}, {1, 1}, {3}},
                      {{}, {6}, {1, 1, 1}, {1, 1, 1}, {1, 2}},
                      PuzzleInfo{"<b>Q</b> & A &amp; &#65; &copy", "Анна \"А\"", "© 2026", "", "set #7"},
                      {"#####", "x#..#", ".....", "x....", "....#", "xxxxx"}};
    const std::string text = WriteXml(clues);
    // The title is escaped twice: its & become &amp; as in .non text, and then the XML writer
    // escapes markup, so &amp; in the value ends up as &amp;amp;amp;.
    EXPECT_NE(text.find("<title>&lt;b&gt;Q&lt;/b&gt; &amp; A &amp;amp;amp; &amp;amp;#65; &amp;copy</title>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<solution type=\"saved\">\n<image>\n|XXXXX|\n|.X??X|\n|?????|\n|.????|\n|????X|\n"
                        "|.....|\n</image>\n</solution>"),
              std::string::npos)
        << text;
    // Parsing the text back gives the same clues, info and marks.
    EXPECT_EQ(ParsePuzzleText(text, PuzzleFormat::Xml).clues, clues);

    // Read from a file, the marks come with the puzzle; a file without any
    // has none, and neither has a CWD file.
    ASSERT_TRUE(ReadPuzzleFile(WriteFile(text, ".xml"), ReaderWording::OpenFile));
    EXPECT_EQ(LoadedPuzzleMarks, clues.marks);
    EXPECT_EQ(LoadedPuzzleInfo, clues.info);
    EXPECT_EQ(Model.Cells(1, 1), Unknown);  // a load still shows a clean picture
    clues.marks.clear();
    // Written again without marks and read through the .pbn extension, so the marks left by the
    // previous read must be cleared.
    ASSERT_TRUE(ReadPuzzleFile(WriteFile(WriteXml(clues), ".pbn"), ReaderWording::OpenFile));
    EXPECT_TRUE(LoadedPuzzleMarks.empty());
    // Set by hand so that the CWD read is seen clearing the marks.
    LoadedPuzzleMarks = {"#"};
    ASSERT_TRUE(ReadPuzzleFile(kPuzzles + "/letter_ve.cwd", ReaderWording::OpenFile));
    EXPECT_TRUE(LoadedPuzzleMarks.empty());

    // The marks are the model's cells, none while no cell is marked.
    EXPECT_TRUE(ModelMarks().empty());
    // Cells takes the column first and then the row, both from 1: (2, 1) is the second character
    // of the first row, and (5, 6) is the last character of the sixth row.
    Model.Cells(2, 1) = Filled;
    Model.Cells(5, 6) = Crossed;
    EXPECT_EQ(ModelMarks(), (std::vector<std::string>{".#...", ".....", ".....", ".....", ".....", "....x"}));
}

// The saved image in the format's other spellings, and images that do not
// fit: the puzzle is read all the same, without marks.
TEST(PuzzleTextTest, ReadsTheSavedImageOrIgnoresIt) {
    // Five empty rows and columns, so any image of the right size fits; colours, when given, come
    // before the clues.
    const auto file = [](const std::string& solutions, const std::string& colours = "") {
        return XmlPuzzle(colours +
                         "<clues type=\"rows\"><line/><line/><line/><line/><line/></clues>"
                         "<clues type=\"columns\"><line/><line/><line/><line/><line/></clues>" +
                         solutions);
    };
    // Expected marks when a saved image reads: only the first row has anything besides unknown,
    // and the last row is all crossed.
    const std::vector<std::string> marks = {"#x..#", ".....", ".....", ".....", "xxxxx"};
    // The last four image rows; each case supplies the first row, with or without a newline
    // between them.
    const std::string rest = "|?????|\n|?????|\n|?????|\n|.....|";
    // In the first case, the solution before the saved one is passed over. [X.] allows either
    // colour and reads as unknown, while [X] reads as filled. A wrong count of rows or columns, an
    // unknown char, an unclosed or empty set, or missing bars each give no marks, but the puzzle
    // still parses.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> marks;
    } cases[] = {
        {"rows on one line, sets of colours, a goal before it",
         file("<solution><image>|XXXXX|" + rest +
              "</image></solution><solution type=\"saved\"><image>"
              "|X.[X.]?[X]|" +
              rest + "</image></solution>"),
         marks},
        {"the colours' own chars",
         file("<solution type=\"saved\"><image>|#-??#||?????||?????||?????||-----|</image></solution>",
              "<color name=\"white\" char=\"-\">fff</color><color name=\"black\" char=\"#\">000</color>"),
         marks},
        {"only a goal", file("<solution type=\"goal\"><image>|X.??X|" + rest + "</image></solution>"), {}},
        {"a row short", file("<solution type=\"saved\"><image>|X.??|" + rest + "</image></solution>"), {}},
        {"a row long", file("<solution type=\"saved\"><image>|X.??XX|" + rest + "</image></solution>"), {}},
        {"a row missing", file("<solution type=\"saved\"><image>" + rest + "</image></solution>"), {}},
        {"a row more",
         file("<solution type=\"saved\"><image>|X.??X|" + rest + "|?????|</image></solution>"),
         {}},
        {"another char", file("<solution type=\"saved\"><image>|X.?aX|" + rest + "</image></solution>"), {}},
        {"an unclosed set",
         file("<solution type=\"saved\"><image>|X.?[X" + rest + "</image></solution>"),
         {}},
        {"an empty set", file("<solution type=\"saved\"><image>|X.[]?X|" + rest + "</image></solution>"), {}},
        {"no bars",
         file("<solution type=\"saved\"><image>X.??X\n?????\n?????\n?????\n.....</image></solution>"),
         {}},
        {"no image", file("<solution type=\"saved\"/>"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedPuzzle parsed = ParsePuzzleText(c.text, PuzzleFormat::Xml);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        EXPECT_EQ(parsed.clues->rows, 5);
        EXPECT_EQ(parsed.clues->marks, c.marks);
    }
}

// The same path is saved twice. The second save must replace the content, keep the 0640 mode set
// between the saves, and leave no other file whose name starts with the path.
TEST_F(PuzzleFilesTest, SavesThroughATemporaryFile) {
    const std::string path = TempPath(".non");
    ASSERT_EQ(SaveTextFile(path, "first"), std::nullopt);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(SaveTextFile(path, "second"), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "second");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        files += entry.path().string().rfind(path, 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1);  // no temporary file left beside it

    // A path under a directory that was never made; TempPath records the directory only so that
    // TearDown can remove it.
    const std::string nowhere = TempPath("") + "/x.cwd";
    EXPECT_EQ(SaveTextFile(nowhere, "x"), "Не удалось сохранить файл " + nowhere + ": такой папки нет.");
    // Saving to the temporary directory itself is refused as a folder.
    EXPECT_EQ(SaveTextFile(fs::temp_directory_path().string(), "x"),
              "Не удалось сохранить файл " + fs::temp_directory_path().string() + ": это папка.");
}

}  // namespace
}  // namespace plometa
