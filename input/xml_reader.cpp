// The XML export of a puzzle archive (.xml, .pbn): the first <puzzle> of a
// <puzzleset>, its <clues type="rows"> and <clues type="columns">, a <line>
// per row or column holding a <count> per clue, and its title and
// attribution.  Black and white only.
//
// The file is parsed by pugixml, which reads only the buffer it is given: it
// loads no DTD and no external entity and expands only the five predefined
// entities and character references.  A file that declares entities of its
// own (the way to read other files or to blow up memory in readers that do
// expand them) is refused before it is parsed at all.

#include <algorithm>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "input/format_readers.h"

namespace plometa {

namespace {

using Failure = std::optional<std::string>;

bool DeclaresEntities(std::string_view text) {
    constexpr std::string_view kDeclaration = "<!entity";
    const auto it =
        std::search(text.begin(), text.end(), kDeclaration.begin(), kDeclaration.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    return it != text.end();
}

// The line of the file (from 1) at a byte offset.
int LineAt(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const std::string_view before = text.substr(0, static_cast<std::size_t>(offset));
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

// An element's text with entities decoded and runs of blanks made one space.
std::string ElementText(const pugi::xml_node& node) {
    const std::string decoded = DecodeHtmlEscapes(node.text().get());
    std::string out;
    for (const char c : decoded) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct XmlReader {
    std::string_view text;
    std::string defaultColour;

    std::string Where(const pugi::xml_node& node) const {
        const int line = LineAt(text, node.offset_debug());
        return line > 0 ? AtFileLine(line) : std::string("Ошибка в файле");
    }

    Failure Lines(const pugi::xml_node& clues, bool row, std::vector<std::vector<int>>& lists) const {
        for (const pugi::xml_node line : clues.children("line")) {
            const int index = static_cast<int>(lists.size()) + 1;
            std::vector<int>& list = lists.emplace_back();
            if (index > 1000) continue;  // far beyond any size; StageClues says so
            for (const pugi::xml_node count : line.children("count")) {
                const pugi::xml_attribute colour = count.attribute("color");
                if (colour && defaultColour != colour.value()) return std::string(ColourMessage);
                int value = 0;
                if (ReadClueToken(TrimBlanks(count.text().get()), value) != ClueToken::Number)
                    return Where(count) + " (цифры к " + ToPuzzleLine(row, index) +
                           "): в <count> должно стоять число.";
                if (value != 0) list.push_back(value);
            }
        }
        return std::nullopt;
    }

    Failure Read(const pugi::xml_document& doc, PuzzleClues& clues) {
        pugi::xml_node puzzle = doc.child("puzzleset").child("puzzle");
        if (!puzzle) puzzle = doc.child("puzzle");
        if (!puzzle) return "Ошибка в файле: в файле XML нет кроссворда (элемента <puzzle> в <puzzleset>).";
        const std::string_view type = puzzle.attribute("type").as_string("grid");
        if (type != "grid")
            return Where(puzzle) +
                   ": поддерживаются только кроссворды на прямоугольной сетке, а этот типа «" +
                   std::string(type) + "».";

        defaultColour = puzzle.attribute("defaultcolor").as_string("black");
        const std::string background = puzzle.attribute("backgroundcolor").as_string("white");
        for (const pugi::xml_node colour : puzzle.children("color")) {
            const std::string name = colour.attribute("name").as_string();
            if (name != defaultColour && name != background) return std::string(ColourMessage);
        }

        pugi::xml_node rows;
        pugi::xml_node cols;
        for (const pugi::xml_node clueSet : puzzle.children("clues")) {
            const std::string_view kind = clueSet.attribute("type").as_string();
            if (kind == "rows" && !rows) rows = clueSet;
            if (kind == "columns" && !cols) cols = clueSet;
        }
        if (!rows) return "Ошибка в файле: нет цифр к строкам (<clues type=\"rows\">).";
        if (!cols) return "Ошибка в файле: нет цифр к столбцам (<clues type=\"columns\">).";
        if (Failure e = Lines(rows, true, clues.rowClues)) return e;
        if (Failure e = Lines(cols, false, clues.colClues)) return e;
        clues.rows = static_cast<int>(clues.rowClues.size());
        clues.cols = static_cast<int>(clues.colClues.size());

        PuzzleInfo& info = clues.info;
        info.title = ElementText(puzzle.child("title"));
        info.author = ElementText(puzzle.child("author"));
        info.copyright = ElementText(puzzle.child("copyright"));
        std::string source = ElementText(puzzle.child("source"));
        if (source.empty()) source = ElementText(doc.child("puzzleset").child("source"));
        const std::string id = ElementText(puzzle.child("id"));
        info.catalogue = source.empty() || id.empty() ? source + id : source + " " + id;
        return std::nullopt;
    }
};

}  // namespace

ParsedPuzzle ParseXml(std::string_view text) {
    if (DeclaresEntities(text))
        return {std::nullopt,
                "Ошибка в файле: файл XML объявляет свои сущности (<!ENTITY>). Такие файлы не открываются: "
                "через сущности файл может прочитать другие файлы или занять всю память."};
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!parsed) {
        const int line = LineAt(text, parsed.offset);
        return {std::nullopt, (line > 0 ? AtFileLine(line) : std::string("Ошибка в файле")) +
                                  ": это не файл XML или он повреждён."};
    }
    PuzzleClues clues;
    XmlReader reader{text, {}};
    if (Failure e = reader.Read(doc, clues)) return {std::nullopt, *e};
    return {std::move(clues), {}};
}

}  // namespace plometa
