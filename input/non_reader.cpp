// The .non format: key lines ("width 10", "title \"...\""), and the "rows"
// and "columns" sections, a line of comma-separated clues per row or column.
// Lines with a key it does not know are ignored, as the format asks; a colour
// anywhere is refused.
//
// Its two descriptions differ on empty lines: the original writes an empty
// row or column as "0" and ignores blank lines everywhere, the later one lets
// a blank line stand for an empty row or column.  A section is therefore
// taken as every line up to the next key line: when its non-blank lines are
// as many as the puzzle's rows (or columns) they are the clues and blank
// lines are ignored; otherwise its first lines are, one per row, blank ones
// empty, and only blank lines may follow them.  Both readings agree on every
// file that both descriptions allow.  "rows N" and "columns N" are the
// original's other names of "height N" and "width N".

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

// A line that starts with a letter holds a key, and ends a section.
bool IsKeyLine(std::string_view line) {
    line = TrimBlanks(line);
    return !line.empty() && ((line[0] >= 'a' && line[0] <= 'z') || (line[0] >= 'A' && line[0] <= 'Z'));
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
        // Which of two different sizes the author meant is anyone's guess: the
        // sections may fit either.  The same size again is harmless.
        if (size && *size != value)
            return AtFileLine(static_cast<int>(at)) + ": " +
                   (&size == &width ? "число столбцов" : "число строк") + " (" + std::string(key) +
                   ") задано второй раз и по-другому: было " + std::to_string(*size) + ", стало " +
                   std::to_string(value) + ".";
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
        const std::size_t count = static_cast<std::size_t>(*size);

        std::size_t end = at;
        std::vector<std::size_t> filled;  // the section's non-blank lines
        for (; end < lines.size() && !IsKeyLine(lines[end]); ++end)
            if (!TrimBlanks(lines[end]).empty()) filled.push_back(end);
        std::vector<std::size_t> chosen = filled;
        if (filled.size() != count) {
            const std::string noun = row ? "строк" : "столбцов";
            const std::string total = " (" + noun + " в кроссворде " + std::to_string(count) + ").";
            if (end - at < count) {
                const std::string missing = "цифры к " + ToPuzzleLine(row, static_cast<int>(end - at) + 1);
                if (end == lines.size())
                    return "Ошибка в файле: файл кончился, а " + missing + " не заданы" + total;
                return AtFileLine(static_cast<int>(end) + 1) + ": раздел " + key + " кончился, а " + missing +
                       " не заданы" + total;
            }
            chosen.clear();
            for (std::size_t i = 0; i < count; ++i) chosen.push_back(at + i);
            for (std::size_t i = at + count; i < end; ++i)
                if (!TrimBlanks(lines[i]).empty())
                    return AtFileLine(static_cast<int>(i) + 1) + ": в разделе " + key +
                           " строк с цифрами больше, чем " + noun + " в кроссворде (" +
                           std::to_string(count) + ").";
        }
        lists.emplace(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t line = chosen[i];
            if (Failure e = ReadClueLine(lines[line], (*lists)[i], static_cast<int>(line) + 1, row,
                                         static_cast<int>(i) + 1))
                return e;
        }
        at = end;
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
                e = rest.empty() ? Section(true) : Size(key, rest, height);
            } else if (key == "columns") {
                e = rest.empty() ? Section(false) : Size(key, rest, width);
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
