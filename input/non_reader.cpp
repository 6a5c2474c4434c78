// The .non format: key lines ("width 10", "title \"...\""), and the "rows"
// and "columns" sections, a line of comma-separated clues per row or column.
// Lines with a key it does not know are ignored, as the format asks.
//
// Colour puzzles come in two dialects.  nonogram-db's: "color a #ff0000"
// lines, clues such as "3a,1b,2" (a number without a letter is of the first
// colour).  Nonny's: "color red FF0000 #" lines (a name, the value, the
// character pictures use), clues such as "red 1 yellow 2 1" (a name colours
// the numbers after it up to the next name; numbers before any name are of the
// first colour), and a clue line may start with a colour's name.  Both are
// read alike: a colour line gives a designation (what the clues call it),
// its value and, where it has one, its character; a "colorname a \"red\" #"
// line, which other readers ignore, gives a designation its full name and
// character back (the writer's way to keep them).  The clue lines are read
// once the whole file is, so that the colours may come after them.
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

// The words of a piece of a clue line, split at blanks.
std::vector<std::string_view> Words(std::string_view piece) {
    std::vector<std::string_view> words;
    while (!piece.empty()) {
        const std::size_t end = piece.find_first_of(" \t");
        if (end != 0) words.push_back(piece.substr(0, end));
        if (end == std::string_view::npos) break;
        piece.remove_prefix(end + 1);
    }
    return words;
}

struct NonReader {
    std::vector<std::string_view> lines;
    std::size_t at = 0;  // the next line to read
    std::optional<int> width;
    std::optional<int> height;
    // Per row (per column): the file line (from 0) of its clues.
    std::optional<std::vector<std::size_t>> rowLines;
    std::optional<std::vector<std::size_t>> colLines;
    PuzzleInfo info;
    std::vector<PaletteColour> palette;
    std::vector<std::string> designations;  // per colour of palette: its name in the clues

    // 1 + the palette index of the colour a clue calls name, or 0.
    int ColourCalled(std::string_view name) const {
        for (std::size_t c = 0; c < designations.size(); ++c)
            if (designations[c] == name) return static_cast<int>(c) + 1;
        return 0;
    }

    // A line that starts with a letter holds a key, and ends a section; a
    // colour's name at its start is a clue line of Nonny's.
    bool IsKeyLine(std::string_view line) const {
        line = TrimBlanks(line);
        if (line.empty() || !((line[0] >= 'a' && line[0] <= 'z') || (line[0] >= 'A' && line[0] <= 'Z')))
            return false;
        return palette.empty() || ColourCalled(line.substr(0, line.find_first_of(" \t,"))) == 0;
    }

    // One clue line of a section, into list and colours; fileLine counts from 1.
    Failure ReadClueLine(std::string_view text, std::vector<int>& list, std::vector<int>& colours,
                         int fileLine, bool row, int index) const {
        list.clear();
        colours.clear();
        text = TrimBlanks(text);
        if (text.empty()) return std::nullopt;
        const std::string where = AtFileLine(fileLine) + " (цифры к " + ToPuzzleLine(row, index) + "): ";
        int current = 1;  // the colour of a bare number
        for (const std::string_view piece : SplitClues(text, ',')) {
            if (piece.empty()) return where + "пропущено число между запятыми.";
            // Without colours a clue line holds numbers and commas only, as before.
            const std::vector<std::string_view> words =
                palette.empty() ? std::vector<std::string_view>{piece} : Words(piece);
            for (const std::string_view word : words) {
                int value = 0;
                const ClueToken token = ReadClueToken(word, value);
                std::size_t digits = 0;
                while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
                int colour = current;
                if (token == ClueToken::Bad && digits == 0 && !palette.empty()) {
                    current = ColourCalled(word);  // Nonny's name before its numbers
                    if (current == 0) return UnknownColourMessage(where, word);
                    continue;
                }
                if (token == ClueToken::Bad && (palette.empty() || digits == 0))
                    return where + "встречаются не только цифры и запятые.";
                if (token != ClueToken::Number) {
                    colour = ColourCalled(word.substr(digits));  // nonogram-db's "3a"
                    if (colour == 0) return UnknownColourMessage(where, word.substr(digits));
                }
                if (value == 0) continue;
                list.push_back(value);
                colours.push_back(colour);
            }
        }
        return std::nullopt;
    }

    // "color a #ff0000" or "color red FF0000 #".
    Failure Colour(std::string_view rest) {
        const std::string where = AtFileLine(static_cast<int>(at));
        const std::vector<std::string_view> words = Words(rest);
        if (words.size() != 2 && words.size() != 3)
            return where +
                   ": после color должны стоять обозначение цвета и его код RGB, например «color a "
                   "#ff0000».";
        PaletteColour colour{std::string(words[0]), 0, 0};
        if (!ReadRgb(words[1], colour.rgb)) return BadRgbMessage(where, colour.name, words[1]);
        const std::string_view character = words.size() == 3 ? words[2] : words[0];
        if (character.size() == 1) {
            colour.character = character[0];
        } else if (words.size() == 3) {
            return where + ": цвет «" + colour.name + "» должен обозначаться одним знаком, а не «" +
                   std::string(character) + "».";
        }
        if (Failure e = AddPaletteColour(palette, colour, where)) return e;
        designations.push_back(colour.name);
        return std::nullopt;
    }

    // "colorname a \"red\" #": the full name and the character of colour a.
    void ColourName(std::string_view rest) {
        const std::size_t blank = rest.find_first_of(" \t");
        const int colour = ColourCalled(rest.substr(0, blank));
        if (colour == 0 || blank == std::string_view::npos) return;
        rest = TrimBlanks(rest.substr(blank));
        const std::size_t open = rest.find('"');
        const std::size_t close = open == 0 ? rest.find('"', 1) : std::string_view::npos;
        if (close == std::string_view::npos) return;
        PaletteColour& named = palette[std::size_t(colour - 1)];
        named.name = DecodeHtmlEscapes(rest.substr(1, close - 1));
        const std::string_view character = TrimBlanks(rest.substr(close + 1));
        if (character.size() == 1) named.character = character[0];
    }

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
        auto& lists = row ? rowLines : colLines;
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
        lists = std::move(chosen);
        at = end;
        return std::nullopt;
    }

    // The clue lines of a section, into lists and colours.
    Failure ReadSection(bool row, std::vector<std::vector<int>>& lists,
                        std::vector<std::vector<int>>& colours) const {
        const std::vector<std::size_t>& chosen = row ? *rowLines : *colLines;
        lists.resize(chosen.size());
        colours.resize(chosen.size());
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const std::size_t line = chosen[i];
            if (Failure e = ReadClueLine(lines[line], lists[i], colours[i], static_cast<int>(line) + 1, row,
                                         static_cast<int>(i) + 1))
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
                e = rest.empty() ? Section(true) : Size(key, rest, height);
            } else if (key == "columns") {
                e = rest.empty() ? Section(false) : Size(key, rest, width);
            } else if (key == "color") {
                e = Colour(rest);
            } else if (key == "colorname") {
                ColourName(rest);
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
        if (!rowLines) return "Ошибка в файле: нет раздела rows (цифр к строкам).";
        if (!colLines) return "Ошибка в файле: нет раздела columns (цифр к столбцам).";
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
    if (Failure e = reader.ReadSection(true, clues.rowClues, clues.rowColours)) return {std::nullopt, *e};
    if (Failure e = reader.ReadSection(false, clues.colClues, clues.colColours)) return {std::nullopt, *e};
    clues.info = std::move(reader.info);
    clues.palette = std::move(reader.palette);
    if (clues.palette.empty()) {
        clues.rowColours.clear();
        clues.colColours.clear();
    }
    if (Failure e = FinishPalette(clues)) return {std::nullopt, *e};
    return {std::move(clues), {}};
}

}  // namespace plometa
