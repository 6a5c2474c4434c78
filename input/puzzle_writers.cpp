#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/format_readers.h"
#include "input/puzzle_files.h"

namespace plometa {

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

std::string XmlClues(const char* type, const std::vector<std::vector<int>>& lists) {
    std::string text = std::string("<clues type=\"") + type + "\">\n";
    for (const auto& list : lists) {
        text += "<line>";
        for (const int clue : list)
            if (clue != 0) text += "<count>" + std::to_string(clue) + "</count>";
        text += "</line>\n";
    }
    return text + "</clues>\n";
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
    text += "width " + std::to_string(clues.cols) + "\nheight " + std::to_string(clues.rows) + "\n\nrows\n";
    for (const auto& list : clues.rowClues) text += ClueLine(list, ',') + "\n";
    text += "\ncolumns\n";
    for (const auto& list : clues.colClues) text += ClueLine(list, ',') + "\n";
    return text;
}

std::string WriteXml(const PuzzleClues& clues) {
    const PuzzleInfo& info = clues.info;
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<puzzleset>\n"
        "<puzzle type=\"grid\" defaultcolor=\"black\">\n";
    const auto element = [&text](const char* name, const std::string& value) {
        if (!value.empty()) text += std::string("<") + name + ">" + XmlText(value) + "</" + name + ">\n";
    };
    element("source", info.catalogue);
    element("title", info.title);
    element("author", info.author);
    element("copyright", info.copyright);
    text +=
        "<color name=\"white\" char=\".\">fff</color>\n"
        "<color name=\"black\" char=\"X\">000</color>\n";
    text += XmlClues("columns", clues.colClues);
    text += XmlClues("rows", clues.rowClues);
    if (!clues.marks.empty()) {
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
