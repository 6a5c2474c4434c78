// Colour puzzles in files: .non in the two dialects met in the wild and
// webpbn's XML, what each reads to and what each is refused for, the writers'
// round trips, and the shared colour puzzles reading alike from .non and XML
// and agreeing with the pictures they were made from.  The model of the run
// stays black and white: installing a colour puzzle is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "input/puzzle_files.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "reader_cases.h"

namespace plometa {
namespace {

namespace fs = std::filesystem;
using Lists = std::vector<std::vector<int>>;

const std::string kColour = "Цветные кроссворды не поддерживаются.";
const std::string kSize = "Слишком большой или слишком маленький кроссворд, выберите другой файл";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One 5 × 5 picture in two colours, a and b ('.' the background):
//   a a b . .
//   . . . . .
//   b . . . a
//   a . a . a
//   . b b b .
// Neighbours of different colours touch (row 1, column 1), and the same
// colour keeps its gap (row 4, column 3).
const Lists kRows = {{2, 1}, {}, {1, 1}, {1, 1, 1}, {3}};
const Lists kRowColours = {{1, 2}, {}, {2, 1}, {1, 1, 1}, {2}};
const Lists kCols = {{1, 1, 1}, {1, 1}, {1, 1, 1}, {1}, {2}};
const Lists kColColours = {{1, 2, 1}, {1, 2}, {2, 1, 2}, {2}, {1}};

const std::string kDbRows = "rows\n2a,1b\n0\n1b,1a\n1,1a,1\n3b\n";
const std::string kDbCols = "columns\n1a,1b,1a\n1a,1b\n1b,1a,1b\n1b\n2a\n";
const std::string kDb = "color a #ff0000\ncolor b #00F\nwidth 5\nheight 5\n" + kDbRows + kDbCols +
                        "goal \"aab0000000b000aa0a0a0bbb0\"\n";

const std::string kNonnyLines =
    "rows\nred 2 blue 1\n0\nblue 1 red 1\n1 1 1\nblue 3\n\ncolumns\n1 blue 1 red 1\nred 1 blue 1\n"
    "blue 1 red 1 blue 1\nblue 1\n2\n";
const std::string kNonny =
    "title \"Two\"\nwidth 5\nheight 5\n\ncolor red FF0000 r\ncolor blue 0000FF B\n\n" + kNonnyLines;

std::string Xml(const std::string& colours, const std::string& attributes = " defaultcolor=\"red\"") {
    return "<?xml version=\"1.0\"?>\n<puzzleset><puzzle type=\"grid\"" + attributes + ">\n" + colours +
           "<clues type=\"rows\">"
           "<line><count>2</count><count color=\"blue\">1</count></line><line/>"
           "<line><count color=\"blue\">1</count><count>1</count></line>"
           "<line><count>1</count><count>1</count><count>1</count></line>"
           "<line><count color=\"blue\">3</count></line></clues>\n"
           "<clues type=\"columns\">"
           "<line><count>1</count><count color=\"blue\">1</count><count>1</count></line>"
           "<line><count>1</count><count color=\"blue\">1</count></line>"
           "<line><count color=\"blue\">1</count><count>1</count><count color=\"blue\">1</count></line>"
           "<line><count color=\"blue\">1</count></line><line><count>2</count></line></clues>\n"
           "<solution type=\"saved\"><image>|rrB..||.....||B...r||r.r.r||.BBB.|</image></solution>\n"
           "</puzzle></puzzleset>\n";
}

struct Good {
    const char* name;
    PuzzleFormat format;
    std::string text;
    std::vector<PaletteColour> palette;
    PaletteColour background = {"white", '.', 0xffffff};
};

std::vector<Good> GoodFiles() {
    const std::vector<PaletteColour> db = {{"a", 'a', 0xff0000}, {"b", 'b', 0x0000ff}};
    const std::vector<PaletteColour> named = {{"red", 'r', 0xff0000}, {"blue", 'B', 0x0000ff}};
    return {
        {"non: nonogram-db's colours, a bare number of the first colour, a goal", PuzzleFormat::Non, kDb, db},
        {"non: the colours after the sections", PuzzleFormat::Non,
         "width 5\nheight 5\n" + kDbRows + kDbCols + "color a #FF0000\ncolor b #0000ff\n", db},
        {"non: Nonny's names, a line starting with one, numbers before any name", PuzzleFormat::Non, kNonny,
         named},
        {"non: colorname lines give names and characters back", PuzzleFormat::Non,
         "color a #ff0000\ncolorname a \"red\" r\ncolor b #0000ff\ncolorname b \"blue\" B\nwidth 5\nheight "
         "5\n" +
             kDbRows + kDbCols,
         named},
        {"non: a colour named as the background is",
         PuzzleFormat::Non,
         "width 5\nheight 5\ncolor white FFFFFF w\ncolor blue 0000FF B\n" +
             std::regex_replace(kNonnyLines, std::regex("red"), "white"),
         {{"white", 'w', 0xffffff}, {"blue", 'B', 0x0000ff}},
         {"background1", '.', 0xffffff}},
        {"xml: colours, a default, a background of its own, a char given for none",
         PuzzleFormat::Xml,
         Xml("<color name=\"paper\" char=\"-\">ffe</color><color name=\"red\" char=\"r\"> F00 </color>"
             "<color name=\"blue\">0000ff</color>",
             " defaultcolor=\"red\" backgroundcolor=\"paper\""),
         {{"red", 'r', 0xff0000}, {"blue", 'a', 0x0000ff}},
         {"paper", '-', 0xffffee}},
        {"xml: no background defined", PuzzleFormat::Xml,
         Xml("<color name=\"red\" char=\"r\">ff0000</color><color name=\"blue\" char=\"B\">00f</color>"),
         named},
    };
}

TEST(ColourFilesTest, ReadsEachDialectAndFeature) {
    for (const Good& c : GoodFiles()) {
        SCOPED_TRACE(c.name);
        const ParsedPuzzle parsed = ParsePuzzleText(c.text, c.format);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        const PuzzleClues& clues = *parsed.clues;
        EXPECT_TRUE(clues.IsColour());
        EXPECT_EQ(clues.rows, 5);
        EXPECT_EQ(clues.cols, 5);
        EXPECT_EQ(clues.rowClues, kRows);
        EXPECT_EQ(clues.rowColours, kRowColours);
        EXPECT_EQ(clues.colClues, kCols);
        EXPECT_EQ(clues.colColours, kColColours);
        EXPECT_EQ(clues.palette, c.palette);
        EXPECT_EQ(clues.background, c.background);
        EXPECT_TRUE(clues.marks.empty());  // marks are black and white
    }
}

// The writers and the readers agree: .non keeps everything but a background
// of its own, XML everything.
TEST(ColourFilesTest, RoundTripsThroughBothWriters) {
    for (const Good& c : GoodFiles()) {
        SCOPED_TRACE(c.name);
        const ParsedPuzzle parsed = ParsePuzzleText(c.text, c.format);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        const ParsedPuzzle xml = ParsePuzzleText(WriteXml(*parsed.clues), PuzzleFormat::Xml);
        ASSERT_TRUE(xml.clues) << xml.failure;
        EXPECT_EQ(*xml.clues, *parsed.clues);
        const ParsedPuzzle non = ParsePuzzleText(WriteNon(*parsed.clues), PuzzleFormat::Non);
        ASSERT_TRUE(non.clues) << non.failure;
        PuzzleClues want = *parsed.clues;
        want.background.rgb = 0xffffff;  // .non has no background of its own
        want.background.character = '.';
        if (c.format == PuzzleFormat::Xml) want.background.name = "white";
        EXPECT_EQ(*non.clues, want);
    }
}

// Blocks of different colours may touch: a line of 100 cells holds 100
// blocks, far more numbers than a black-and-white line may have.
TEST(ColourFilesTest, ALineHoldsAsManyBlocksAsCells) {
    std::string row, columns;
    for (int i = 0; i < 100; ++i) {
        const std::string block = i % 2 == 0 ? "1a" : "1b";
        row += (i > 0 ? "," : "") + block;
        columns += block + "\n";
    }
    const std::string text = "color a #ff0000\ncolor b #0000ff\nwidth 100\nheight 5\nrows\n" + row +
                             "\n0\n0\n0\n0\ncolumns\n" + columns;
    const ParsedPuzzle parsed = ParsePuzzleText(text, PuzzleFormat::Non);
    ASSERT_TRUE(parsed.clues) << parsed.failure;
    EXPECT_EQ(parsed.clues->rowClues[0].size(), 100u);
    const ParsedPuzzle xml = ParsePuzzleText(WriteXml(*parsed.clues), PuzzleFormat::Xml);
    ASSERT_TRUE(xml.clues) << xml.failure;
    EXPECT_EQ(xml.clues->rowColours, parsed.clues->rowColours);
}

TEST(ColourFilesTest, WritesNonogramDbsDialect) {
    PuzzleClues clues = *ParsePuzzleText(kDb, PuzzleFormat::Non).clues;
    EXPECT_EQ(WriteNon(clues), "color a #ff0000\ncolor b #0000ff\nwidth 5\nheight 5\n\n" +
                                   kDbRows.substr(0, 5) + "2a,1b\n0\n1b,1a\n1a,1a,1a\n3b\n\n" + kDbCols);
    // Characters a clue cannot carry are replaced by free letters there, and
    // kept beside the names.
    clues.palette = {{"red", '0', 0xff0000}, {"b", 'b', 0x0000ff}};
    const std::string text = WriteNon(clues);
    EXPECT_NE(text.find("color a #ff0000\ncolorname a \"red\" 0\ncolor b #0000ff\nwidth"), std::string::npos)
        << text;
    EXPECT_EQ(ParsePuzzleText(text, PuzzleFormat::Non).clues->palette, clues.palette);
}

// One colour besides the background is black and white, as such files
// always were.
TEST(ColourFilesTest, OneColourIsBlackAndWhite) {
    const std::string rows = "rows\n1a\n1a\n1a\n1a\n1a\n";
    for (const std::string& text : std::vector<std::string>{
             "color a #000000\nwidth 5\nheight 5\n" + rows + "columns\n1\n1\n1\n1\n1\n",
             "color black 000000 X\nwidth 5\nheight 5\nrows\nblack 1\n1\n1\n1\n1\ncolumns\n1\n1\n1\n1\nblack "
             "1\n"}) {
        const ParsedPuzzle parsed = ParsePuzzleText(text, PuzzleFormat::Non);
        ASSERT_TRUE(parsed.clues) << parsed.failure;
        EXPECT_FALSE(parsed.clues->IsColour());
        EXPECT_TRUE(parsed.clues->rowColours.empty());
        EXPECT_EQ(parsed.clues->rowClues, Lists(5, {1}));
        EXPECT_EQ(StageClues(*parsed.clues), std::nullopt);
    }
}

using test::Bad;

TEST(ColourFilesTest, SaysWhatIsWrong) {
    std::string many;
    for (int i = 0; i < 33; ++i) many += "color c" + std::to_string(i) + " 102030 " + char('A' + i) + "\n";
    const std::string tooManyXml = [] {
        std::string colours;
        for (int i = 0; i < 33; ++i) colours += "<color name=\"c" + std::to_string(i) + "\">fff</color>\n";
        return Xml(colours);
    }();
    const std::string redBlue = "color red FF0000 r\ncolor blue 0000FF B\n";
    const std::string size = "width 5\nheight 5\n";
    const Bad cases[] = {
        {"non: a letter no colour line defines", PuzzleFormat::Non,
         "color a #ff0000\ncolor b #0000ff\n" + size + "rows\n2a,1b\n0\n1b,1c\n1\n3b\n" + kDbCols,
         "Ошибка в файле, строка 8 (цифры к строке 3): цвет «c» не задан."},
        {"non: a name no colour line defines", PuzzleFormat::Non,
         redBlue + size + "rows\nred 2 green 1\n0\n0\n0\n0\ncolumns\n0\n0\n0\n0\n0\n",
         "Ошибка в файле, строка 6 (цифры к строке 1): цвет «green» не задан."},
        {"non: a value that is not RGB", PuzzleFormat::Non, "color a #ff00\n",
         "Ошибка в файле, строка 1: у цвета «a» неверный код RGB «#ff00»: нужно 3 или 6 шестнадцатеричных "
         "цифр, например #ff0000."},
        {"non: a colour line without a value", PuzzleFormat::Non, "\ncolor a\n",
         "Ошибка в файле, строка 2: после color должны стоять обозначение цвета и его код RGB, например "
         "«color "
         "a #ff0000»."},
        {"non: a character of two letters", PuzzleFormat::Non, "color red FF0000 rr\n",
         "Ошибка в файле, строка 1: цвет «red» должен обозначаться одним знаком, а не «rr»."},
        {"non: a colour twice", PuzzleFormat::Non, redBlue + "color red 00FF00 g\n",
         "Ошибка в файле, строка 3: цвет «red» задан второй раз."},
        {"non: 33 colours", PuzzleFormat::Non, many,
         "Ошибка в файле, строка 33: цветов больше 32, а можно не более 32 (не считая фона)."},
        {"non: a character used twice", PuzzleFormat::Non,
         "color red FF0000 r\ncolor blue 0000FF r\n" + size + kNonnyLines,
         "Ошибка в файле: знак «r» обозначает два цвета: «red» и «blue»."},
        {"non: the background's character", PuzzleFormat::Non,
         "color red FF0000 .\ncolor blue 0000FF B\n" + size + kNonnyLines,
         "Ошибка в файле: знак «.» обозначает два цвета: «white» и «red»."},
        {"non: a colour's totals differ", PuzzleFormat::Non,
         "color a #ff0000\ncolor b #0000ff\n" + size + kDbRows + "columns\n1a,1b,1a\n1a\n1b,1a,1b\n1b\n2a\n",
         "Ошибка в файле, сумма цифр цвета «b» по строкам не совпадает с суммой по столбцам. По строкам - 5. "
         "По "
         "столбцам - 4. Выберите другой файл."},
        {"non: the same colour needs its gap", PuzzleFormat::Non,
         "color a #ff0000\ncolor b #0000ff\n" + size + "rows\n3a,2a\n0\n0\n0\n0\n" + kDbCols,
         "Ошибка в файле, цифры к строке 1 не помещаются в строку: им нужно 6 клеток, а в ней 5."},
        {"non: a column too long", PuzzleFormat::Non,
         "color a #ff0000\ncolor b #0000ff\n" + size + kDbRows +
             "columns\n1a,1b,1a\n1a,1b\n1b,1a,1b\n1b\n2a,1a,1a\n",
         "Ошибка в файле, цифры к столбцу 5 не помещаются в столбец: им нужно 6 клеток, а в нём 5."},
        {"non: a size out of range", PuzzleFormat::Non,
         "color a #ff0000\ncolor b #0000ff\nwidth 4\nheight 5\n" + kDbRows + kDbCols, kSize},
        {"xml: a count of a colour not defined", PuzzleFormat::Xml,
         Xml("<color name=\"red\" char=\"r\">f00</color><color name=\"green\">0f0</color>"),
         "Ошибка в файле, строка 3 (цифры к строке 1): цвет «blue» не задан."},
        {"xml: a value that is not RGB", PuzzleFormat::Xml,
         Xml("<color name=\"red\" char=\"r\">f00</color>\n<color name=\"blue\">blue</color>"),
         "Ошибка в файле, строка 4: у цвета «blue» неверный код RGB «blue»: нужно 3 или 6 шестнадцатеричных "
         "цифр, например #ff0000."},
        {"xml: 33 colours", PuzzleFormat::Xml, tooManyXml,
         "Ошибка в файле, строка 35: цветов больше 32, а можно не более 32 (не считая фона)."},
        {"xml: a character used twice", PuzzleFormat::Xml,
         Xml("<color name=\"red\" char=\"r\">f00</color><color name=\"blue\" char=\"r\">00f</color>"),
         "Ошибка в файле: знак «r» обозначает два цвета: «red» и «blue»."},
        {"xml: a character of two letters", PuzzleFormat::Xml,
         Xml("<color name=\"red\" char=\"rr\">f00</color><color name=\"blue\">00f</color>"),
         "Ошибка в файле, строка 3: цвет «red» должен обозначаться одним знаком, а не «rr»."},
        {"xml: four rows", PuzzleFormat::Xml,
         "<puzzleset><puzzle defaultcolor=\"a\"><color name=\"a\">f00</color><color name=\"b\">00f</color>"
         "<clues type=\"rows\"><line/><line/><line/><line/></clues><clues "
         "type=\"columns\"><line/><line/><line/>"
         "<line/><line/></clues></puzzle></puzzleset>",
         kSize},
    };
    test::ExpectRefused(cases);
}

// The model of the run holds black and white only: a colour puzzle read
// whole is refused where it would be installed, with the message files of
// colour always had, and the model stays as it was.
TEST(ColourFilesTest, NeverEntersTheModel) {
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    ResetModel();
    const ParsedPuzzle parsed = ParsePuzzleText(kDb, PuzzleFormat::Non);
    ASSERT_TRUE(parsed.clues);
    EXPECT_EQ(StageClues(*parsed.clues), kColour);
    const std::unique_ptr<PuzzleModel> before = std::make_unique<PuzzleModel>(Model);
    EXPECT_EQ(InstallClues(*parsed.clues), kColour);

    const fs::path path =
        fs::temp_directory_path() / ("plometa_colour_test_" + std::to_string(::getpid()) + ".non");
    std::ofstream(path, std::ios::binary) << kNonny;
    EXPECT_FALSE(ReadPuzzleFile(path.string(), ReaderWording::OpenFile));
    // Asked for, the colour puzzle comes back whole instead, without a message.
    std::optional<PuzzleClues> colour;
    EXPECT_TRUE(ReadPuzzleFile(path.string(), ReaderWording::StartUp, &colour));
    fs::remove(path);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour, ParsePuzzleText(kNonny, PuzzleFormat::Non).clues);
    ASSERT_EQ(ws.messages.size(), 1u);
    EXPECT_EQ(ws.messages[0].text, kColour);
    EXPECT_EQ(std::memcmp(before.get(), &Model, sizeof Model), 0);
    InstallWindowSystem(nullptr);
}

// A picture of the shared sets (one row a line, a colour's character, '.' the
// background) as the clues it gives: per line, the runs and their characters.
struct Runs {
    std::vector<std::vector<int>> lengths;
    std::vector<std::string> characters;
};
Runs PictureRuns(const std::vector<std::string>& picture, bool rows) {
    Runs runs;
    const std::size_t count = rows ? picture.size() : picture.at(0).size();
    const std::size_t length = rows ? picture.at(0).size() : picture.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& lengths = runs.lengths.emplace_back();
        auto& characters = runs.characters.emplace_back();
        char previous = '.';
        for (std::size_t p = 0; p < length; ++p) {
            const char c = rows ? picture[i][p] : picture[p][i];
            if (c != '.' && c == previous) {
                ++lengths.back();
            } else if (c != '.') {
                lengths.push_back(1);
                characters += c;
            }
            previous = c;
        }
    }
    return runs;
}

Runs ClueRuns(const PuzzleClues& clues, bool rows) {
    Runs runs;
    runs.lengths = rows ? clues.rowClues : clues.colClues;
    for (const auto& line : rows ? clues.rowColours : clues.colColours) {
        auto& characters = runs.characters.emplace_back();
        for (const int colour : line) characters += clues.palette.at(std::size_t(colour - 1)).character;
    }
    return runs;
}

// Every shared colour puzzle: its .non and its XML read to the same clues,
// colours and characters, the clues its picture gives, and each writes back
// to itself; the real ones in Nonny's dialect read and round trip too.
TEST(ColourFilesTest, SharedColourPuzzlesReadAlikeInEitherFormat) {
    const fs::path dir = fs::path(PLOMETA_SHARED_DIR) / "colour";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no shared colour puzzles at " << dir;
    int puzzles = 0;
    const auto roundTrips = [](const PuzzleClues& clues) {
        const ParsedPuzzle non = ParsePuzzleText(WriteNon(clues), PuzzleFormat::Non);
        ASSERT_TRUE(non.clues) << non.failure;
        EXPECT_EQ(*non.clues, clues);
        const ParsedPuzzle xml = ParsePuzzleText(WriteXml(clues), PuzzleFormat::Xml);
        ASSERT_TRUE(xml.clues) << xml.failure;
        PuzzleClues want = clues;
        want.info.license.clear();  // XML has no place for it
        EXPECT_EQ(*xml.clues, want);
    };
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".non") continue;
        SCOPED_TRACE(entry.path().string());
        ++puzzles;
        fs::path other = entry.path();
        const ParsedPuzzle non = ParsePuzzleFile(entry.path().string(), PuzzleFormat::Non);
        const ParsedPuzzle xml = ParsePuzzleFile(other.replace_extension(".xml").string(), PuzzleFormat::Xml);
        ASSERT_TRUE(non.clues) << non.failure;
        ASSERT_TRUE(xml.clues) << xml.failure;
        ASSERT_TRUE(non.clues->IsColour());
        EXPECT_EQ(non.clues->rows, xml.clues->rows);
        EXPECT_EQ(non.clues->cols, xml.clues->cols);
        EXPECT_EQ(non.clues->rowClues, xml.clues->rowClues);
        EXPECT_EQ(non.clues->colClues, xml.clues->colClues);
        EXPECT_EQ(non.clues->rowColours, xml.clues->rowColours);
        EXPECT_EQ(non.clues->colColours, xml.clues->colColours);
        ASSERT_EQ(non.clues->palette.size(), xml.clues->palette.size());
        for (std::size_t c = 0; c < non.clues->palette.size(); ++c) {
            EXPECT_EQ(non.clues->palette[c].character, xml.clues->palette[c].character);
            EXPECT_EQ(non.clues->palette[c].rgb, xml.clues->palette[c].rgb);
        }

        std::vector<std::string> picture;
        std::istringstream sol(ReadBytes(other.replace_extension(".sol").string()));
        for (std::string row; std::getline(sol, row);)
            if (!row.empty()) picture.push_back(row);
        for (const bool rows : {true, false}) {
            const Runs want = PictureRuns(picture, rows);
            const Runs got = ClueRuns(*non.clues, rows);
            EXPECT_EQ(got.lengths, want.lengths);
            EXPECT_EQ(got.characters, want.characters);
        }
        roundTrips(*non.clues);
        roundTrips(*xml.clues);
    }
    EXPECT_GE(puzzles, 60);

    for (const char* name : {"nonny_tree.non", "nonny_rainbow.non"}) {
        SCOPED_TRACE(name);
        const ParsedPuzzle real = ParsePuzzleFile((dir / "real" / name).string(), PuzzleFormat::Non);
        ASSERT_TRUE(real.clues) << real.failure;
        EXPECT_GE(real.clues->palette.size(), 3u);
        roundTrips(*real.clues);
    }
    const ParsedPuzzle tree = ParsePuzzleFile((dir / "real" / "nonny_tree.non").string(), PuzzleFormat::Non);
    EXPECT_EQ(tree.clues->palette,
              (std::vector<PaletteColour>{
                  {"black", 'X', 0x000000}, {"brown", '@', 0x804000}, {"green", '#', 0x00b000}}));
    EXPECT_EQ(tree.clues->colClues[1], (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(tree.clues->colColours[1], (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(tree.clues->colColours[0], (std::vector<int>{1}));  // a bare number: the first colour
    // 2 × 2, as Nonny's test puzzle is, is below the smallest size.
    EXPECT_EQ(ParsePuzzleFile((dir / "real" / "nonny_test.non").string(), PuzzleFormat::Non).failure, kSize);
}

}  // namespace
}  // namespace plometa
