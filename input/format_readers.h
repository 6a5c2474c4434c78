// The readers of the formats other than CWD: each turns a file's text into
// clue lists, or says what is wrong and where.  The checks every puzzle
// passes (sizes, totals, fit) are StageClues', not theirs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/puzzle_files.h"

namespace plometa {

ParsedPuzzle ParseNon(std::string_view text);
ParsedPuzzle ParseXml(std::string_view text);
ParsedPuzzle ParseNin(std::string_view text);

// Every <puzzle> of an XML file's <puzzleset>, each read on its own (a bad one
// gives its message, the others stay usable), with the title and author its
// elements give even when it is bad.  failure: the file is no XML, declares
// entities, or holds no puzzle; then there are no entries.
struct XmlPuzzles {
    struct Entry {
        ParsedPuzzle parsed;
        std::string title;
        std::string author;
    };
    std::vector<Entry> entries;
    std::string failure;
};
XmlPuzzles ParseXmlPuzzles(std::string_view text);

// A parsed colour puzzle checked whole (as ParsePuzzleText checks it); a
// black-and-white one or a failure passes unchanged.
ParsedPuzzle CheckColourPuzzle(ParsedPuzzle parsed);

// Helpers the readers share.

// A clue larger than any line is held at this value while it is read (any
// run of digits is safe); StageClues refuses it.
constexpr int kClueTooBig = 32768;

// Appends a digit to a number held at kClueTooBig once it passes 32767.
int AddClueDigit(int value, char digit);

// "Ошибка в файле, строка N" (N counted from 1), the start of the readers'
// messages about one line of the file.
std::string AtFileLine(int line);

// How a line of the puzzle is named in messages after "к": "строке 7",
// "столбцу 3".
std::string ToPuzzleLine(bool row, int index);

// Splits text into lines: LF, CR LF and a lone CR each end one; a last line
// without an end counts; a UTF-8 byte order mark before the first is skipped.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text without spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// Replaces the HTML escapes a title or an author may hold ("&amp;", "&quot;",
// "&lt;", "&gt;", "&apos;", "&copy;", "&#169;", "&#xA9;") by their characters
// (UTF-8); any other "&" stays as it is.
std::string DecodeHtmlEscapes(std::string_view text);

// Whether text begins with an escape DecodeHtmlEscapes replaces.
bool StartsWithHtmlEscape(std::string_view text);

// The text of a clue line split at the separator: its pieces without blanks
// at either end.
std::vector<std::string_view> SplitClues(std::string_view text, char separator);

// How a piece of a clue line reads.
enum class ClueToken { Number, Colour, Bad };
// A number (digits only, value held at kClueTooBig), a number followed by a
// colour's letter ("3b"), or anything else.
ClueToken ReadClueToken(std::string_view piece, int& value);

extern const char* const ColourMessage;

// Colours.

// The characters given to colours that have none, in this order.
inline constexpr std::string_view kColourLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// "#ff0000", "ff0000" or "f00" (hex digits in any letter case) as 0xRRGGBB;
// false for anything else.
bool ReadRgb(std::string_view text, std::uint32_t& rgb);

// "<where>: у цвета «NAME» неверный код RGB «TEXT» ...".
std::string BadRgbMessage(const std::string& where, const std::string& name, std::string_view text);

// "<where>цвет «NAME» не задан." (where ends with ": " or is empty).
std::string UnknownColourMessage(const std::string& where, std::string_view name);

// Appends a colour to a palette being read, or says what is wrong: one colour
// too many, or a name given twice.  where starts the message ("Ошибка в
// файле, строка 4").
std::optional<std::string> AddPaletteColour(std::vector<PaletteColour>& palette, PaletteColour colour,
                                            const std::string& where);

// Ends the reading of a palette: a palette of one colour is black and white
// (it and the clues' colours are dropped, as for a file with none); a
// background named as a colour is renamed "background1"; a colour
// the file gave no character gets the first letter no other colour and not
// the background uses; a character that stands for two colours is refused.
std::optional<std::string> FinishPalette(PuzzleClues& clues);

}  // namespace plometa
