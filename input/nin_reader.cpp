// The .nin format: a first line "W H" (width, then height), then a line per
// row and a line per column, their clues separated by blanks ("0" or an empty
// line for an empty one).  Lines starting with "#" are comments; lines after
// the last column are not read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/format_readers.h"
#include "input/staging_checks.h"

namespace plometa {

namespace {

using Failure = std::optional<std::string>;

// The numbers of a line separated by blanks, or nothing when a piece is not a
// number.
std::optional<std::vector<int>> Numbers(std::string_view text) {
    std::vector<int> numbers;
    for (;;) {
        text = TrimBlanks(text);
        if (text.empty()) return numbers;
        const std::size_t end = text.find_first_of(" \t");
        int value = 0;
        if (ReadClueToken(text.substr(0, end), value) != ClueToken::Number) return std::nullopt;
        numbers.push_back(value);
        if (end == std::string_view::npos) return numbers;
        text.remove_prefix(end);
    }
}

bool IsComment(std::string_view line) { return !line.empty() && TrimBlanks(line).substr(0, 1) == "#"; }

}  // namespace

ParsedPuzzle ParseNin(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    std::size_t at = 0;
    while (at < lines.size() && (IsComment(lines[at]) || TrimBlanks(lines[at]).empty())) ++at;
    const std::string badHeader =
        " в первой строке должны стоять ширина и высота кроссворда, два числа через пробел.";
    if (at >= lines.size()) return {std::nullopt, "Ошибка в файле: файл пуст."};
    const std::optional<std::vector<int>> header = Numbers(lines[at]);
    ++at;
    if (!header || header->size() != 2)
        return {std::nullopt, AtFileLine(static_cast<int>(at)) + ":" + badHeader};

    PuzzleClues clues;
    clues.cols = (*header)[0];
    clues.rows = (*header)[1];
    if (clues.rows < 5 || clues.rows > MaxLines || clues.cols < 5 || clues.cols > MaxLines)
        return {std::nullopt, BadSizeMessage};
    for (const bool row : {true, false}) {
        const int count = row ? clues.rows : clues.cols;
        auto& lists = row ? clues.rowClues : clues.colClues;
        for (int i = 1; i <= count; ++i) {
            while (at < lines.size() && IsComment(lines[at])) ++at;
            if (at >= lines.size())
                return {std::nullopt,
                        "Ошибка в файле: файл кончился, а цифры к " + ToPuzzleLine(row, i) + " не заданы."};
            ++at;
            std::optional<std::vector<int>> numbers = Numbers(lines[at - 1]);
            if (!numbers)
                return {std::nullopt, AtFileLine(static_cast<int>(at)) + " (цифры к " + ToPuzzleLine(row, i) +
                                          "): встречаются не только цифры."};
            std::erase(*numbers, 0);
            lists.push_back(std::move(*numbers));
        }
    }
    return {std::move(clues), {}};
}

}  // namespace plometa
