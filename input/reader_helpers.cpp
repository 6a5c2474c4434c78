/*
 * Shared helpers for the format readers: splitting a file's text into lines and clue pieces,
 * reading clue numbers and colour tokens with numbers clamped at kClueTooBig, decoding HTML
 * escapes in values, parsing RGB codes, and building the Russian error texts. The palette helpers
 * are called in order: AddPaletteColour once per colour a reader meets, then FinishPalette once
 * the clues are filled, to turn a single-colour puzzle into black and white and give every colour
 * its own name and character.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/format_readers.h"

namespace plometa {

// Saturates at kClueTooBig, so a long run of digits stays at that value and is refused later by
// size checks instead of growing; for example, 12 then '7' gives 127.
int AddClueDigit(int value, char digit) {
    value = value * 10 + (digit - '0');
    return value >= kClueTooBig ? kClueTooBig : value;
}

std::string AtFileLine(int line) { return "Ошибка в файле, строка " + std::to_string(line); }

// Dative form for messages, "строке 3" or "столбцу 3"; the index is written as given.
std::string ToPuzzleLine(bool row, int index) {
    return (row ? "строке " : "столбцу ") + std::to_string(index);
}

// Accepts LF, CR LF and a lone CR as line ends; "a\r\nb" traces as: the CR at 1 ends "a", the LF
// is skipped, start becomes 3, and "b" is added after the loop.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // A byte order mark is dropped only at the very start of the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is consumed as one break; without this it would produce an extra empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A final line without an end is kept; a trailing break adds no empty line, and empty text
    // gives no lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

namespace {

// Encodes one code point as UTF-8; callers pass only what EscapedCode accepts (nonzero, at most
// 0x10FFFF, no surrogates), so 0xA9 becomes C2 A9.
void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character an escape names (the text between "&" and ";"), or 0.
unsigned long EscapedCode(std::string_view name) {
    if (name == "amp") return '&';
    if (name == "quot") return '"';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "apos") return '\'';
    if (name == "copy") return 0xA9;
    if (name.size() < 2 || name[0] != '#') return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    name.remove_prefix(hex ? 2 : 1);
    // At most six digits keeps the value small enough that the loop below cannot overflow.
    if (name.empty() || name.size() > 6) return 0;
    unsigned long code = 0;
    for (const char c : name) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return 0;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // 0 means "no escape", so "&#0;", a surrogate or a code over 0x10FFFF stays as literal text.
    return code > 0x10FFFF || surrogate ? 0 : code;
}

}  // namespace

namespace {

// The length of the escape text begins with, and the character it names in
// code; 0 where it begins with none.  The longest escape ("&#x10FFFF;") ends
// within ten characters of its "&": looking further would make a value full
// of "&" cost the square of its length.
std::size_t EscapeAt(std::string_view text, unsigned long& code) {
    if (text.empty() || text[0] != '&') return 0;
    // The nine characters after "&" are enough for "#x10FFFF;", whose ";" sits at 8, giving a
    // length of 10.
    const std::string_view name = text.substr(1, 9);
    const std::size_t end = name.find(';');
    if (end == std::string_view::npos) return 0;
    code = EscapedCode(name.substr(0, end));
    // The length counts the "&" and the ";" around the name.
    return code != 0 ? end + 2 : 0;
}

}  // namespace

// The XML writer uses this to write such an "&" escaped twice, so that decoding restores it.
bool StartsWithHtmlEscape(std::string_view text) {
    unsigned long code = 0;
    return EscapeAt(text, code) != 0;
}

// Unknown or malformed escapes are copied as they stand; "&copy;" becomes the UTF-8 of U+00A9.
std::string DecodeHtmlEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned long code = 0;
        if (const std::size_t length = EscapeAt(text.substr(i), code)) {
            AppendUtf8(out, code);
            // One less than the length, because the loop itself adds one.
            i += length - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every piece is trimmed and empty pieces are kept: "1,,2" gives "1", "", "2", and empty text
// gives one empty piece.
std::vector<std::string_view> SplitClues(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(TrimBlanks(text.substr(0, at)));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

// Digits, optionally followed by exactly one letter: "12" is Number, "3a" is Colour with value 3,
// and "a" or "3ab" is Bad; on Bad, value may hold a partial number.
ClueToken ReadClueToken(std::string_view piece, int& value) {
    value = 0;
    std::size_t i = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) value = AddClueDigit(value, piece[i]);
    if (i == 0) return ClueToken::Bad;
    if (i == piece.size()) return ClueToken::Number;
    const char c = piece[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter && i + 1 == piece.size() ? ClueToken::Colour : ClueToken::Bad;
}

// An optional "#", then 3 or 6 hex digits in either case; on failure rgb is left as it was.
bool ReadRgb(std::string_view text, std::uint32_t& rgb) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6) return false;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        // "f80" is "ff8800": each digit stands for itself twice.
        value = text.size() == 3 ? value << 8 | static_cast<std::uint32_t>(digit * 17)
                                 : value << 4 | static_cast<std::uint32_t>(digit);
    }
    rgb = value;
    return true;
}

std::string BadRgbMessage(const std::string& where, const std::string& name, std::string_view text) {
    return where + ": у цвета «" + name + "» неверный код RGB «" + std::string(text) +
           "»: нужно 3 или 6 шестнадцатеричных цифр, например #ff0000.";
}

// The location is joined without a separator, so the caller's where must end with its own
// punctuation.
std::string UnknownColourMessage(const std::string& where, std::string_view name) {
    return where + "цвет «" + std::string(name) + "» не задан.";
}

std::optional<std::string> AddPaletteColour(std::vector<PaletteColour>& palette, PaletteColour colour,
                                            const std::string& where) {
    // A repeated name is refused before the size limit, and the palette is left unchanged on
    // either failure.
    for (const PaletteColour& other : palette)
        if (other.name == colour.name) return where + ": цвет «" + colour.name + "» задан второй раз.";
    if (static_cast<int>(palette.size()) == MaxPaletteColours)
        return where + ": цветов больше " + std::to_string(MaxPaletteColours) + ", а можно не более " +
               std::to_string(MaxPaletteColours) + " (не считая фона).";
    palette.push_back(std::move(colour));
    return std::nullopt;
}

std::optional<std::string> FinishPalette(PuzzleClues& clues) {
    // A single colour is treated as black and white: the palette and both colour grids are
    // cleared.
    if (clues.palette.size() == 1) {
        clues.palette.clear();
        clues.rowColours.clear();
        clues.colColours.clear();
    }
    if (clues.palette.empty()) return std::nullopt;
    // A colour may have the background's name (a white among the colours,
    // say): the background then takes one no colour has, so that every name
    // says one colour.
    const auto named = [&](const std::string& name) {
        return std::any_of(clues.palette.begin(), clues.palette.end(),
                           [&](const PaletteColour& c) { return c.name == name; });
    };
    // For example, a colour named "white" with a white background renames the background to
    // "background1", or to the first such name that is still free.
    for (int n = 1; named(clues.background.name); ++n)
        clues.background.name = "background" + std::to_string(n);
    const auto taken = [&](char c) {
        if (c == clues.background.character) return true;
        for (const PaletteColour& colour : clues.palette)
            if (colour.character == c) return true;
        return false;
    };
    // A colour without a character gets the first letter of kColourLetters that the background and
    // no colour already use; letters assigned here count for the colours after it.
    for (PaletteColour& colour : clues.palette)
        for (std::size_t i = 0; colour.character == 0 && i < kColourLetters.size(); ++i)
            if (!taken(kColourLetters[i])) colour.character = kColourLetters[i];
    // Each character must belong to one colour only, the background included; the first clash
    // found is reported.
    for (std::size_t i = 0; i < clues.palette.size(); ++i) {
        const PaletteColour& colour = clues.palette[i];
        const auto twice = [&](const std::string& other) {
            return "Ошибка в файле: знак «" + std::string(1, colour.character) + "» обозначает два цвета: «" +
                   other + "» и «" + colour.name + "».";
        };
        if (colour.character == clues.background.character) return twice(clues.background.name);
        for (std::size_t k = 0; k < i; ++k)
            if (clues.palette[k].character == colour.character) return twice(clues.palette[k].name);
    }
    return std::nullopt;
}

}  // namespace plometa
