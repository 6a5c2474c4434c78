// The XML export of a puzzle archive (.xml, .pbn): the first <puzzle> of a
// <puzzleset> (or every one, for a collection), its <clues type="rows"> and <clues type="columns">, a <line>
// per row or column holding a <count> per clue, its title and attribution,
// and the marks of a <solution type="saved"> (a puzzle saved half solved).
// Colours: a <color name="red" char="r">F00</color> each (3 or 6 hex digits),
// the one named by backgroundcolor (default "white") the background, the one
// named by defaultcolor (default "black") that of a count without a color;
// a file with one colour besides the background is black and white, and only
// such a file's saved marks are read.
//
// The file is parsed by pugixml, which reads only the buffer it is given: it
// loads no DTD and no external entity and expands only the five predefined
// entities and character references.  A file whose document type
// declaration declares entities of its own (the way to read other files or
// to blow up memory in readers that do expand them) is refused all the same,
// judged on the declaration as pugixml parsed it, so that the file's
// encoding (UTF-16 among others) makes no difference and a comment that
// merely mentions one does not count.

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

// Whether the text of a document type declaration (what follows
// "<!DOCTYPE") declares an entity, general or parameter.  Comments,
// processing instructions and quoted literals are passed over: only a
// declaration itself counts.  Letter case is ignored, since a reader more
// lenient than pugixml might accept "<!entity".
bool DeclaresEntities(std::string_view doctype) {
    const auto startsWith = [&](std::size_t at, std::string_view word) {
        if (doctype.size() - at < word.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k) {
            const char c = doctype[at + k];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != word[k]) return false;
        }
        return true;
    };
    const auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t at = doctype.find(end, from);
        return at == std::string_view::npos ? doctype.size() : at + end.size();
    };
    std::size_t i = 0;
    while (i < doctype.size()) {
        const char c = doctype[i];
        if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else if (c == '"' || c == '\'') {
            i = skipPast(i + 1, std::string_view(&doctype[i], 1));
        } else if (startsWith(i, "<!ENTITY")) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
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
    std::vector<PaletteColour> palette;

    std::string Where(const pugi::xml_node& node) const {
        const int line = LineAt(text, node.offset_debug());
        return line > 0 ? AtFileLine(line) : std::string("Ошибка в файле");
    }

    // 1 + the palette index of the colour named name, or 0.
    int ColourNamed(std::string_view name) const {
        for (std::size_t c = 0; c < palette.size(); ++c)
            if (palette[c].name == name) return static_cast<int>(c) + 1;
        return 0;
    }

    Failure Lines(const pugi::xml_node& clues, bool row, std::vector<std::vector<int>>& lists,
                  std::vector<std::vector<int>>& colours) const {
        for (const pugi::xml_node line : clues.children("line")) {
            const int index = static_cast<int>(lists.size()) + 1;
            std::vector<int>& list = lists.emplace_back();
            std::vector<int>& listColours = colours.emplace_back();
            if (index > 1000) continue;  // far beyond any size; StageClues says so
            for (const pugi::xml_node count : line.children("count")) {
                // Where a count is, only when it is wrong: finding its line reads the file up to it.
                const auto where = [&] {
                    return Where(count) + " (цифры к " + ToPuzzleLine(row, index) + "): ";
                };
                const std::string_view name = count.attribute("color").as_string(defaultColour.c_str());
                const int colour = ColourNamed(name);
                if (colour == 0) return UnknownColourMessage(where(), name);
                int value = 0;
                if (ReadClueToken(TrimBlanks(count.text().get()), value) != ClueToken::Number)
                    return where() + "в <count> должно стоять число.";
                if (value == 0) continue;
                list.push_back(value);
                listColours.push_back(colour);
            }
        }
        return std::nullopt;
    }

    // The <color> elements: the background, and the palette in their order.
    // A file that defines no colour of its counts is black on white.
    Failure Colours(const pugi::xml_node& puzzle, PuzzleClues& clues) {
        const std::string background = puzzle.attribute("backgroundcolor").as_string("white");
        clues.background = PaletteColour{background, '.', 0xffffff};
        for (const pugi::xml_node element : puzzle.children("color")) {
            // Only where it is needed: finding an element's line reads the file up to it,
            // and a file may repeat its background without end.
            const auto where = [&] { return Where(element); };
            PaletteColour colour{element.attribute("name").as_string(), 0, 0};
            const std::string rgb = ElementText(element);
            if (!ReadRgb(rgb, colour.rgb)) return BadRgbMessage(where(), colour.name, rgb);
            const std::string_view character = element.attribute("char").as_string();
            if (character.size() > 1)
                return where() + ": цвет «" + colour.name + "» должен обозначаться одним знаком, а не «" +
                       std::string(character) + "».";
            if (character.size() == 1) colour.character = character[0];
            if (colour.name == background) {
                if (colour.character == 0) colour.character = '.';
                clues.background = colour;
            } else if (Failure e = AddPaletteColour(palette, colour, where())) {
                return e;
            }
        }
        if (palette.empty()) palette.push_back(PaletteColour{defaultColour, 'X', 0});
        return std::nullopt;
    }

    Failure Read(const pugi::xml_document& doc, const pugi::xml_node& puzzle, PuzzleClues& clues) {
        const std::string_view type = puzzle.attribute("type").as_string("grid");
        if (type != "grid")
            return Where(puzzle) +
                   ": поддерживаются только кроссворды на прямоугольной сетке, а этот типа «" +
                   std::string(type) + "».";

        defaultColour = puzzle.attribute("defaultcolor").as_string("black");
        if (Failure e = Colours(puzzle, clues)) return e;

        pugi::xml_node rows;
        pugi::xml_node cols;
        for (const pugi::xml_node clueSet : puzzle.children("clues")) {
            const std::string_view kind = clueSet.attribute("type").as_string();
            if (kind == "rows" && !rows) rows = clueSet;
            if (kind == "columns" && !cols) cols = clueSet;
        }
        if (!rows) return "Ошибка в файле: нет цифр к строкам (<clues type=\"rows\">).";
        if (!cols) return "Ошибка в файле: нет цифр к столбцам (<clues type=\"columns\">).";
        if (Failure e = Lines(rows, true, clues.rowClues, clues.rowColours)) return e;
        if (Failure e = Lines(cols, false, clues.colClues, clues.colColours)) return e;
        clues.palette = std::move(palette);
        if (Failure e = FinishPalette(clues)) return e;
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

        for (const pugi::xml_node solution : puzzle.children("solution"))
            if (!clues.IsColour() && std::string_view(solution.attribute("type").as_string()) == "saved") {
                clues.marks =
                    SavedMarks(puzzle, solution.child("image").text().get(), clues.rows, clues.cols);
                break;
            }
        return std::nullopt;
    }

    // The char a colour is drawn with in images, or fallback.
    static char ColourChar(const pugi::xml_node& puzzle, const std::string& name, char fallback) {
        for (const pugi::xml_node colour : puzzle.children("color"))
            if (name == colour.attribute("name").as_string()) {
                const std::string_view c = colour.attribute("char").as_string();
                return c.size() == 1 ? c[0] : fallback;
            }
        return fallback;
    }

    // The image of a saved solution as marks: a row "|X.?|" a line, the
    // colours' chars for decided cells, "?" for an unknown one and "[X.]" for
    // one that may be either (unknown too).  An image that does not fit the
    // puzzle, or holds anything else, gives no marks: the puzzle itself is
    // fine, and a person would rather have it without them than not at all.
    std::vector<std::string> SavedMarks(const pugi::xml_node& puzzle, std::string_view image, int rows,
                                        int cols) const {
        const char black = ColourChar(puzzle, defaultColour, 'X');
        const char white = ColourChar(puzzle, puzzle.attribute("backgroundcolor").as_string("white"), '.');
        if (black == white || black == '?' || white == '?' || black == '|' || white == '|') return {};
        const auto mark = [&](char c) { return c == black ? '#' : c == white ? 'x' : c == '?' ? '.' : '\0'; };
        std::vector<std::string> marks;
        std::string* row = nullptr;  // the row being read, between its bars
        for (std::size_t i = 0; i < image.size(); ++i) {
            const char c = image[i];
            const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            if (row == nullptr) {
                if (blank) continue;
                if (c != '|' || static_cast<int>(marks.size()) == rows) return {};
                row = &marks.emplace_back();
            } else if (c == '|') {
                if (static_cast<int>(row->size()) != cols) return {};
                row = nullptr;
            } else if (c == '[') {
                const std::size_t end = image.find(']', i);
                if (end == std::string_view::npos) return {};
                bool canBlack = false;
                bool canWhite = false;
                for (std::size_t k = i + 1; k < end; ++k) {
                    canBlack = canBlack || image[k] == black;
                    canWhite = canWhite || image[k] == white;
                    if (image[k] != black && image[k] != white) return {};
                }
                if (!canBlack && !canWhite) return {};
                *row += canBlack && canWhite ? '.' : canBlack ? '#' : 'x';
                i = end;
            } else if (mark(c) != '\0' && static_cast<int>(row->size()) < cols) {
                *row += mark(c);
            } else {
                return {};
            }
        }
        if (row != nullptr || static_cast<int>(marks.size()) != rows) return {};
        return marks;
    }
};

// Loads the document, or says why it cannot be read at all.
Failure LoadDocument(std::string_view text, pugi::xml_document& doc) {
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed) {
        const int line = LineAt(text, parsed.offset);
        return (line > 0 ? AtFileLine(line) : std::string("Ошибка в файле")) +
               ": это не файл XML или он повреждён.";
    }
    for (const pugi::xml_node node : doc.children())
        if (node.type() == pugi::node_doctype && DeclaresEntities(node.value()))
            return "Ошибка в файле: файл XML объявляет свои сущности (<!ENTITY>). Такие файлы не "
                   "открываются: через сущности файл может прочитать другие файлы или занять всю память.";
    return std::nullopt;
}

constexpr const char* kNoPuzzle =
    "Ошибка в файле: в файле XML нет кроссворда (элемента <puzzle> в <puzzleset>).";

ParsedPuzzle ParseXmlPuzzle(std::string_view text, const pugi::xml_document& doc,
                            const pugi::xml_node& puzzle) {
    PuzzleClues clues;
    XmlReader reader{text, {}, {}};
    if (Failure e = reader.Read(doc, puzzle, clues)) return {std::nullopt, *e};
    return {std::move(clues), {}};
}

}  // namespace

ParsedPuzzle ParseXml(std::string_view text) {
    pugi::xml_document doc;
    if (Failure e = LoadDocument(text, doc)) return {std::nullopt, *e};
    pugi::xml_node puzzle = doc.child("puzzleset").child("puzzle");
    if (!puzzle) puzzle = doc.child("puzzle");
    if (!puzzle) return {std::nullopt, kNoPuzzle};
    return ParseXmlPuzzle(text, doc, puzzle);
}

XmlPuzzles ParseXmlPuzzles(std::string_view text) {
    XmlPuzzles out;
    pugi::xml_document doc;
    if (Failure e = LoadDocument(text, doc)) {
        out.failure = *e;
        return out;
    }
    const auto add = [&](const pugi::xml_node& puzzle) {
        XmlPuzzles::Entry& entry = out.entries.emplace_back();
        entry.parsed = ParseXmlPuzzle(text, doc, puzzle);
        // A bad puzzle is still named in a list, as far as its elements say.
        entry.title = ElementText(puzzle.child("title"));
        entry.author = ElementText(puzzle.child("author"));
    };
    for (const pugi::xml_node puzzle : doc.child("puzzleset").children("puzzle")) add(puzzle);
    if (out.entries.empty() && doc.child("puzzle")) add(doc.child("puzzle"));
    if (out.entries.empty()) out.failure = kNoPuzzle;
    return out;
}

}  // namespace plometa
