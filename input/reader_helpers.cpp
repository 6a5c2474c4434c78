#include <string>
#include <string_view>
#include <vector>

#include "input/format_readers.h"

namespace plometa {

int AddClueDigit(int value, char digit) {
    value = value * 10 + (digit - '0');
    return value >= kClueTooBig ? kClueTooBig : value;
}

std::string AtFileLine(int line) { return "Ошибка в файле, строка " + std::to_string(line); }

std::string ToPuzzleLine(bool row, int index) {
    return (row ? "строке " : "столбцу ") + std::to_string(index);
}

std::string PuzzleLineName(bool row, int index) {
    return (row ? "строка " : "столбец ") + std::to_string(index);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace plometa
