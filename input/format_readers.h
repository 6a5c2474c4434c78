// The readers of the formats other than CWD: each turns a file's text into
// clue lists, or says what is wrong and where.  The checks every puzzle
// passes (sizes, totals, fit) are StageClues', not theirs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/puzzle_files.h"

namespace plometa {

ParsedPuzzle ParseNon(std::string_view text);
ParsedPuzzle ParseXml(std::string_view text);
ParsedPuzzle ParseNin(std::string_view text);

// Helpers the readers share.

// A clue larger than any line is held at this value while it is read (any
// run of digits is safe); StageClues refuses it.
constexpr int kClueTooBig = 32768;

// Appends a digit to a number held at kClueTooBig once it passes 32767.
int AddClueDigit(int value, char digit);

// "Ошибка в файле, строка N" (N counted from 1), the start of the readers'
// messages about one line of the file.
std::string AtFileLine(int line);

// How a line of the puzzle is named in messages: "строке 7", "столбцу 3"
// (dative, after "к"), and "строка 7", "столбец 3".
std::string ToPuzzleLine(bool row, int index);
std::string PuzzleLineName(bool row, int index);

// Splits text into lines: LF, CR LF and a lone CR each end one; a last line
// without an end counts.
std::vector<std::string_view> SplitLines(std::string_view text);

// The text without spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

extern const char* const ColourMessage;

}  // namespace plometa
