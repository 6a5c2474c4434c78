#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input/format_readers.h"
#include "input/puzzle_files.h"

namespace plometa {

const char* const CwdColourMessage =
    "Цветной кроссворд нельзя сохранить в формате CWD: он только для чёрно-белых. Сохраните его как .non "
    "или XML.";

namespace {

// A line's clues separated by sep, or "0" for an empty line; zeros inside a
// list are left out.
std::string ClueLine(const std::vector<int>& list, char sep) {
    std::string line;
    for (const int clue : list) {
        if (clue == 0) continue;
        if (!line.empty()) line += sep;
        line += std::to_string(clue);
    }
    return line.empty() ? "0" : line;
}

// A .non string value: quoted, with the quote, the ampersand and line ends
// written as the HTML escapes the format allows (a value is one line).
std::string Quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') {
            out += "&quot;";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '\n') {
            out += "&#10;";
        } else if (c == '\r') {
            out += "&#13;";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A licence that is a code (letters, digits, ".", "+", "-") is written bare,
// as the format writes SPDX codes; anything else quoted.
std::string LicenceValue(std::string_view value) {
    for (const char c : value) {
        const bool code = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '+' || c == '-';
        if (!code) return Quoted(value);
    }
    return std::string(value);
}

// Text for an XML element.  The reader decodes HTML escapes in it after the
// XML ones (the archive's exports hold "&copy;" and the like), so an "&" that
// would start such an escape is escaped twice; characters XML 1.0 does not
// allow are left out.
std::string XmlText(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '&') {
            out += StartsWithHtmlEscape(value.substr(i)) ? "&amp;amp;" : "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
            out += c;
        }
    }
    return out;
}

// Text for an XML attribute value in double quotes (which the reader takes
// as it is, without HTML escapes).
std::string XmlAttribute(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out;
}

// The lists of one kind of line; in a colour puzzle each count names its colour.
std::string XmlClues(const char* type, const std::vector<std::vector<int>>& lists,
                     const std::vector<std::vector<int>>& colours,
                     const std::vector<PaletteColour>& palette) {
    std::string text = std::string("<clues type=\"") + type + "\">\n";
    for (std::size_t i = 0; i < lists.size(); ++i) {
        text += "<line>";
        for (std::size_t k = 0; k < lists[i].size(); ++k) {
            if (lists[i][k] == 0) continue;
            text += palette.empty() ? std::string("<count>")
                                    : "<count color=\"" +
                                          XmlAttribute(palette[std::size_t(colours[i][k] - 1)].name) + "\">";
            text += std::to_string(lists[i][k]) + "</count>";
        }
        text += "</line>\n";
    }
    return text + "</clues>\n";
}

// "ff8800".
std::string HexRgb(std::uint32_t rgb) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(6, '0');
    for (int i = 5; i >= 0; --i, rgb >>= 4) out[std::size_t(i)] = kDigits[rgb & 15];
    return out;
}

std::string XmlColour(const PaletteColour& colour) {
    return "<color name=\"" + XmlAttribute(colour.name) + "\" char=\"" +
           XmlAttribute(std::string_view(&colour.character, 1)) + "\">" + HexRgb(colour.rgb) + "</color>\n";
}

// How a .non clue calls each colour: by its character where that is a
// letter ("3a"), as nonogram-db's files do, otherwise by the first letter
// that no colour's character is.
std::vector<char> NonDesignations(const std::vector<PaletteColour>& palette) {
    const auto usable = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto taken = [&](char c) {
        for (const PaletteColour& colour : palette)
            if (colour.character == c) return true;
        return false;
    };
    std::vector<char> designations;
    for (const PaletteColour& colour : palette) {
        char d = colour.character;
        if (!usable(d)) {
            for (const char letter : kColourLetters)
                if (!taken(letter) &&
                    std::find(designations.begin(), designations.end(), letter) == designations.end()) {
                    d = letter;
                    break;
                }
        }
        designations.push_back(d);
    }
    return designations;
}

// A colour line of .non: "3a,1b", "0" when empty.
std::string NonColourLine(const std::vector<int>& list, const std::vector<int>& colours,
                          const std::vector<char>& designations) {
    std::string line;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k] == 0) continue;
        if (!line.empty()) line += ',';
        line += std::to_string(list[k]) + designations[std::size_t(colours[k] - 1)];
    }
    return line.empty() ? "0" : line;
}

std::string SaveFailure(const std::string& path, int error) {
    std::string reason;
    switch (error) {
        case EACCES:
        case EPERM:
            reason = "нет прав на запись";
            break;
        case ENOENT:
        case ENOTDIR:
            reason = "такой папки нет";
            break;
        case ENOSPC:
        case EDQUOT:
            reason = "на диске нет места";
            break;
        case EROFS:
            reason = "диск только для чтения";
            break;
        case EISDIR:
            reason = "это папка";
            break;
        default:
            reason = "ошибка записи (код " + std::to_string(error) + ")";
            break;
    }
    return "Не удалось сохранить файл " + path + ": " + reason + ".";
}

}  // namespace

std::string WriteCwd(const PuzzleClues& clues) {
    std::string text = std::to_string(clues.rows) + "\r\n" + std::to_string(clues.cols) + "\r\n";
    for (const auto& list : clues.rowClues) text += ClueLine(list, ' ') + "\r\n";
    text += "\r\n";
    for (const auto& list : clues.colClues) text += ClueLine(list, ' ') + "\r\n";
    return text;
}

std::string WriteNon(const PuzzleClues& clues) {
    const PuzzleInfo& info = clues.info;
    std::string text;
    if (!info.catalogue.empty()) text += "catalogue " + Quoted(info.catalogue) + "\n";
    if (!info.title.empty()) text += "title " + Quoted(info.title) + "\n";
    if (!info.author.empty()) text += "by " + Quoted(info.author) + "\n";
    if (!info.copyright.empty()) text += "copyright " + Quoted(info.copyright) + "\n";
    if (!info.license.empty()) text += "license " + LicenceValue(info.license) + "\n";
    // The colours as nonogram-db writes them; a name or character the clues
    // cannot carry goes on a line of its own, which other readers ignore.
    const std::vector<char> designations = NonDesignations(clues.palette);
    for (std::size_t c = 0; c < clues.palette.size(); ++c) {
        const PaletteColour& colour = clues.palette[c];
        const char d = designations[c];
        text += "color " + std::string(1, d) + " #" + HexRgb(colour.rgb) + "\n";
        if (colour.name != std::string(1, d) || colour.character != d)
            text += "colorname " + std::string(1, d) + " " + Quoted(colour.name) + " " +
                    std::string(1, colour.character) + "\n";
    }
    text += "width " + std::to_string(clues.cols) + "\nheight " + std::to_string(clues.rows) + "\n\nrows\n";
    const auto line = [&](const std::vector<std::vector<int>>& lists,
                          const std::vector<std::vector<int>>& colours, std::size_t i) {
        return (clues.IsColour() ? NonColourLine(lists[i], colours[i], designations)
                                 : ClueLine(lists[i], ',')) +
               "\n";
    };
    for (std::size_t i = 0; i < clues.rowClues.size(); ++i) text += line(clues.rowClues, clues.rowColours, i);
    text += "\ncolumns\n";
    for (std::size_t i = 0; i < clues.colClues.size(); ++i) text += line(clues.colClues, clues.colColours, i);
    return text;
}

std::string WriteXml(const PuzzleClues& clues) {
    const PuzzleInfo& info = clues.info;
    const bool colour = clues.IsColour();
    const PaletteColour& background = clues.background;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<puzzleset>\n<puzzle type=\"grid\" defaultcolor=\"";
    text += colour ? XmlAttribute(clues.palette[0].name) : std::string("black");
    if (colour && background.name != "white") text += "\" backgroundcolor=\"" + XmlAttribute(background.name);
    text += "\">\n";
    const auto element = [&text](const char* name, const std::string& value) {
        if (!value.empty()) text += std::string("<") + name + ">" + XmlText(value) + "</" + name + ">\n";
    };
    element("source", info.catalogue);
    element("title", info.title);
    element("author", info.author);
    element("copyright", info.copyright);
    if (colour) {
        text += XmlColour(background);
        for (const PaletteColour& c : clues.palette) text += XmlColour(c);
    } else {
        text +=
            "<color name=\"white\" char=\".\">fff</color>\n"
            "<color name=\"black\" char=\"X\">000</color>\n";
    }
    text += XmlClues("columns", clues.colClues, clues.colColours, clues.palette);
    text += XmlClues("rows", clues.rowClues, clues.rowColours, clues.palette);
    if (!colour && !clues.marks.empty()) {
        text += "<solution type=\"saved\">\n<image>\n";
        for (const std::string& row : clues.marks) {
            text += '|';
            for (const char mark : row) text += mark == '#' ? 'X' : mark == 'x' ? '.' : '?';
            text += "|\n";
        }
        text += "</image>\n</solution>\n";
    }
    return text + "</puzzle>\n</puzzleset>\n";
}

std::optional<std::string> SaveTextFile(const std::string& path, std::string_view text) {
    if (path.empty() || path.find('\0') != std::string::npos) return SaveFailure(path, ENOENT);

    // Through a link: the file it points at is replaced, not the link.
    std::string target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }

    // The new file gets the old one's permissions, or those a new file gets.
    mode_t mode = 0;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return SaveFailure(path, EISDIR);
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return SaveFailure(path, errno);
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno != EINTR) error = errno;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return SaveFailure(path, error);
    }
    return std::nullopt;
}

}  // namespace plometa
