// The .non format: key lines ("width 10", "title \"...\""), and the "rows"
// and "columns" sections, a line of comma-separated clues per row or column
// ("0" or an empty line for an empty one).  Lines with a key it does not
// know are ignored, as the format asks; a colour anywhere is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/format_readers.h"
#include "input/staging_checks.h"

namespace plometa {

namespace {

using Failure = std::optional<std::string>;

// A key's string value: the text between the first quote and the last, or
// the bare rest of the line (a licence code is written bare).
std::string StringValue(std::string_view rest) {
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        const std::size_t end = rest.rfind('"');
        if (end != std::string_view::npos) rest = rest.substr(0, end);
    }
    return DecodeHtmlEscapes(rest);
}

// One clue line of a section, into list; fileLine counts from 1.
Failure ReadClueLine(std::string_view text, std::vector<int>& list, int fileLine, bool row, int index) {
    list.clear();
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    const std::string where = AtFileLine(fileLine) + " (цифры к " + ToPuzzleLine(row, index) + "): ";
    for (const std::string_view piece : SplitClues(text, ',')) {
        int value = 0;
        switch (ReadClueToken(piece, value)) {
            case ClueToken::Number:
                if (value != 0) list.push_back(value);
                break;
            case ClueToken::Colour:
                return ColourMessage;
            case ClueToken::Bad:
                if (piece.empty()) return where + "пропущено число между запятыми.";
                return where + "встречаются не только цифры и запятые.";
        }
    }
    return std::nullopt;
}

struct NonReader {
    std::vector<std::string_view> lines;
    std::size_t at = 0;  // the next line to read
    std::optional<int> width;
    std::optional<int> height;
    std::optional<std::vector<std::vector<int>>> rows;
    std::optional<std::vector<std::vector<int>>> cols;
    PuzzleInfo info;

    Failure Size(std::string_view key, std::string_view rest, std::optional<int>& size) {
        int value = 0;
        if (ReadClueToken(rest, value) != ClueToken::Number)
            return AtFileLine(static_cast<int>(at)) + ": после " + std::string(key) + " должно стоять число.";
        size = value;
        return std::nullopt;
    }

    Failure Section(bool row) {
        const char* key = row ? "rows" : "columns";
        const std::optional<int>& size = row ? height : width;
        auto& lists = row ? rows : cols;
        if (lists) return AtFileLine(static_cast<int>(at)) + ": раздел " + key + " встречается второй раз.";
        if (!size)
            return AtFileLine(static_cast<int>(at)) + ": раздел " + key + " стоит раньше, чем " +
                   (row ? "height (число строк)." : "width (число столбцов).");
        if (*size < 5 || *size > MaxLines) return BadSizeMessage;
        lists.emplace(static_cast<std::size_t>(*size));
        for (int i = 1; i <= *size; ++i) {
            if (at >= lines.size())
                return "Ошибка в файле: файл кончился, а цифры к " + ToPuzzleLine(row, i) + " не заданы (" +
                       (row ? "строк в кроссворде " : "столбцов в кроссворде ") + std::to_string(*size) +
                       ").";
            ++at;
            if (Failure e = ReadClueLine(lines[at - 1], (*lists)[i - 1], static_cast<int>(at), row, i))
                return e;
        }
        return std::nullopt;
    }

    Failure Read() {
        while (at < lines.size()) {
            const std::string_view line = TrimBlanks(lines[at++]);
            const std::size_t blank = line.find_first_of(" \t");
            const std::string_view key = line.substr(0, blank);
            const std::string_view rest =
                blank == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(blank));
            Failure e;
            if (key == "width") {
                e = Size(key, rest, width);
            } else if (key == "height") {
                e = Size(key, rest, height);
            } else if (key == "rows") {
                e = Section(true);
            } else if (key == "columns") {
                e = Section(false);
            } else if (key == "color") {
                e = ColourMessage;
            } else if (key == "title") {
                info.title = StringValue(rest);
            } else if (key == "by") {
                info.author = StringValue(rest);
            } else if (key == "copyright") {
                info.copyright = StringValue(rest);
            } else if (key == "license") {
                info.license = StringValue(rest);
            } else if (key == "catalogue") {
                info.catalogue = StringValue(rest);
            }  // empty lines, "goal" and keys of other programs: nothing to read
            if (e) return e;
        }
        if (!rows) return "Ошибка в файле: нет раздела rows (цифр к строкам).";
        if (!cols) return "Ошибка в файле: нет раздела columns (цифр к столбцам).";
        return std::nullopt;
    }
};

}  // namespace

ParsedPuzzle ParseNon(std::string_view text) {
    NonReader reader;
    reader.lines = SplitLines(text);
    if (Failure e = reader.Read()) return {std::nullopt, *e};
    PuzzleClues clues;
    clues.rows = *reader.height;
    clues.cols = *reader.width;
    clues.rowClues = std::move(*reader.rows);
    clues.colClues = std::move(*reader.cols);
    clues.info = std::move(reader.info);
    return {std::move(clues), {}};
}

}  // namespace plometa
