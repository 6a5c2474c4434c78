// The readers of collections: an XML puzzleset read puzzle by puzzle, a
// .nonpack split at its separator lines and each piece read as a .non, and
// a .nonpack.gz inflated first.  Every puzzle is parsed and checked on its
// own, so one bad puzzle costs only its own entry.

#include "input/puzzle_collection.h"

#include <zlib.h>

#include <charconv>
#include <exception>
#include <optional>
#include <utility>

#include "input/cwd_reader.h"
#include "input/file_access.h"
#include "input/format_readers.h"
#include "model/memory_window_system.h"
#include "model/model.h"
#include "model/window_system.h"

namespace plometa {

namespace {

bool IsGzip(std::string_view text) {
    return text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
           static_cast<unsigned char>(text[1]) == 0x8b;
}

// Inflates gzip data (members one after another, as gzip itself writes them
// when files are appended) into text, never beyond kMaxCollectionBytes.
std::optional<std::string> Inflate(std::string_view packed, std::string& text) {
    text.clear();
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return "Ошибка при чтении файла: не хватает памяти.";
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    char chunk[65536];
    std::optional<std::string> failure;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - stream.avail_out);
        if (text.size() > kMaxCollectionBytes) {
            failure = "Файл слишком большой для набора кроссвордов: распакованный, он больше " +
                      std::to_string(kMaxCollectionBytes >> 20) + " МБ.";
            break;
        }
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            if (inflateReset(&stream) != Z_OK) {
                failure = "Ошибка в файле: сжатые данные (gzip) повреждены.";
                break;
            }
            continue;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            failure = "Ошибка в файле: сжатые данные (gzip) обрываются на середине.";
            break;
        }
        if (status != Z_OK) {
            failure = "Ошибка в файле: сжатые данные (gzip) повреждены.";
            break;
        }
    }
    inflateEnd(&stream);
    return failure;
}

// A line that separates two puzzles of a .nonpack: four or more "=" alone.
bool IsSeparator(std::string_view line) {
    line = TrimBlanks(line);
    return line.size() >= 4 && line.find_first_not_of('=') == std::string_view::npos;
}

// The .non reader counts lines from the start of the text it is given; in a
// pack they are counted from the start of the file.
std::string ShiftLine(std::string message, int before) {
    const std::string prefix = AtFileLine(0).substr(0, AtFileLine(0).size() - 1);
    if (before == 0 || message.rfind(prefix, 0) != 0) return message;
    int line = 0;
    const char* begin = message.data() + prefix.size();
    const char* end = message.data() + message.size();
    const auto [rest, error] = std::from_chars(begin, end, line);
    if (error != std::errc{} || rest == begin) return message;
    return AtFileLine(line + before) + std::string(rest, end);
}

struct Piece {
    std::string_view text;
    int before = 0;  // lines of the file before it
};

// The pieces of a pack between its separators; a piece of blanks alone (after
// a last separator, say) is no puzzle.
std::vector<Piece> SplitPack(std::string_view text, bool firstOnly) {
    std::vector<Piece> pieces;
    const std::vector<std::string_view> lines = SplitLines(text);
    std::size_t start = 0;
    bool blank = true;
    const auto close = [&](std::size_t end) {
        if (!blank) {
            const char* from = lines[start].data();
            const char* to = lines[end - 1].data() + lines[end - 1].size();
            pieces.push_back(
                {std::string_view(from, static_cast<std::size_t>(to - from)), static_cast<int>(start)});
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSeparator(lines[i])) {
            close(i);
            if (firstOnly && !pieces.empty()) return pieces;
            start = i + 1;
            blank = true;
        } else if (!TrimBlanks(lines[i]).empty()) {
            blank = false;
        }
    }
    close(lines.size());
    return pieces;
}

constexpr const char* kEmptyPack = "Ошибка в файле: в наборе нет ни одного кроссворда.";

ParsedPuzzle ParsePiece(const Piece& piece) {
    ParsedPuzzle parsed = ParseNon(piece.text);
    if (!parsed.clues) parsed.failure = ShiftLine(std::move(parsed.failure), piece.before);
    return parsed;
}

// Fills an entry's description from its puzzle; a black-and-white puzzle is
// also checked as it would be on opening, so that the list shows the
// message before the puzzle is picked.
CollectionEntry MakeEntry(int index, ParsedPuzzle parsed) {
    CollectionEntry entry;
    entry.index = index;
    parsed = CheckColourPuzzle(std::move(parsed));
    if (parsed.clues) {
        const PuzzleClues& clues = *parsed.clues;
        entry.title = clues.info.title;
        entry.author = clues.info.author;
        entry.rows = clues.rows;
        entry.cols = clues.cols;
        entry.colour = clues.IsColour();
        if (!entry.colour)
            if (auto failure = StageClues(clues)) parsed = {std::nullopt, *failure};
    }
    entry.parsed = std::move(parsed);
    return entry;
}

PuzzleCollection FromPack(std::string_view text) {
    PuzzleCollection collection;
    for (const Piece& piece : SplitPack(text, false))
        collection.entries.push_back(
            MakeEntry(static_cast<int>(collection.entries.size()) + 1, ParsePiece(piece)));
    if (collection.entries.empty()) collection.failure = kEmptyPack;
    return collection;
}

PuzzleCollection FromXml(std::string_view text) {
    PuzzleCollection collection;
    XmlPuzzles puzzles = ParseXmlPuzzles(text);
    collection.failure = std::move(puzzles.failure);
    for (XmlPuzzles::Entry& puzzle : puzzles.entries) {
        CollectionEntry entry =
            MakeEntry(static_cast<int>(collection.entries.size()) + 1, std::move(puzzle.parsed));
        if (!entry.parsed.clues) {
            entry.title = std::move(puzzle.title);
            entry.author = std::move(puzzle.author);
        }
        collection.entries.push_back(std::move(entry));
    }
    return collection;
}

// A CWD file is read by its own reader, which installs what it reads: the
// model and everything around it are put back afterwards, and its message is
// caught rather than shown.
PuzzleCollection FromCwd(const std::string& path) {
    PuzzleCollection collection;
    const PuzzleModel model = Model;
    const CwdStaging staging = Staging;
    const PuzzleInfo info = LoadedPuzzleInfo;
    const std::vector<std::string> marks = LoadedPuzzleMarks;
    WindowSystem* const shown = &Ui();
    MemoryWindowSystem caught;
    InstallWindowSystem(&caught);
    ParsedPuzzle parsed;
    if (ReadCwdFile(path, ReaderWording::OpenFile)) {
        parsed.clues = ModelClues();
        parsed.clues->info = PuzzleInfo{};
    } else {
        parsed.failure =
            caught.messages.empty() ? CatchAllMessage(ReaderWording::OpenFile) : caught.messages.front().text;
    }
    InstallWindowSystem(shown);
    Model = model;
    Staging = staging;
    LoadedPuzzleInfo = info;
    LoadedPuzzleMarks = marks;
    collection.entries.push_back(MakeEntry(1, std::move(parsed)));
    return collection;
}

}  // namespace

bool IsCollectionPath(std::string_view path) { return FormatForPath(path) == PuzzleFormat::NonPack; }

std::optional<std::string> ReadCollectionText(const std::string& path, std::string& text) {
    if (auto failure = ReadWholeFile(path, kMaxCollectionBytes, text)) return failure;
    if (!IsGzip(text)) return std::nullopt;
    const std::string packed = std::move(text);
    return Inflate(packed, text);
}

ParsedPuzzle ParseFirstOfPack(std::string_view text) {
    const std::vector<Piece> pieces = SplitPack(text, true);
    if (pieces.empty()) return {std::nullopt, kEmptyPack};
    return ParsePiece(pieces.front());
}

PuzzleCollection ParsePuzzleCollectionText(std::string_view text, PuzzleFormat format) {
    if (format == PuzzleFormat::NonPack) {
        if (IsGzip(text)) {
            std::string inflated;
            if (auto failure = Inflate(text, inflated)) return {{}, *failure};
            return FromPack(inflated);
        }
        return FromPack(text);
    }
    if (format == PuzzleFormat::Xml) return FromXml(text);
    PuzzleCollection collection;
    collection.entries.push_back(MakeEntry(1, ParsePuzzleText(text, format)));
    return collection;
}

PuzzleCollection ReadPuzzleCollection(const std::string& path) {
    try {
        const PuzzleFormat format = FormatForPath(path);
        if (format == PuzzleFormat::Cwd) return FromCwd(path);
        std::string text;
        if (format == PuzzleFormat::NonPack) {
            if (auto failure = ReadCollectionText(path, text)) return {{}, *failure};
            return FromPack(text);
        }
        const std::size_t limit = format == PuzzleFormat::Xml ? kMaxCollectionBytes : kMaxPuzzleFileBytes;
        if (auto failure = ReadWholeFile(path, limit, text)) return {{}, *failure};
        return ParsePuzzleCollectionText(text, format);
    } catch (const std::exception&) {  // e.g. out of memory: a failure like any other
        return {{}, "Ошибка при чтении файла: не хватает памяти."};
    }
}

}  // namespace plometa
