/*
 * Backs plometa-solve's --list and --index. PrintPuzzleList writes one tab-separated line for each
 * entry of a file's collection, and ReadChosenPuzzle loads one puzzle through the program's usual
 * reading path. A file that is not an XML or .nonpack collection, or that comes with no index, is
 * read by ReadPuzzleFile as a single puzzle. Only an indexed collection is read whole by
 * ReadPuzzleCollection, and its chosen entry is handed to InstallParsedPuzzle. Field keeps free
 * text from splitting a line's columns.
 */
#include "puzzle_choice.h"

#include <cstdio>
#include <string_view>

#include "input/puzzle_collection.h"
#include "input/puzzle_files.h"

namespace plometa {

namespace {

// A field of a list line: tabs and line ends would break the line.
std::string Field(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

const char* Puzzles(std::size_t n) { return n == 1 ? "puzzle" : "puzzles"; }

}  // namespace

int PrintPuzzleList(const std::string& path) {
    const PuzzleCollection collection = ReadPuzzleCollection(path);
    if (!collection.failure.empty()) {
        std::fprintf(stderr, "plometa-solve: %s\n", collection.failure.c_str());
        return 1;
    }
    for (const CollectionEntry& entry : collection.entries) {
        std::string line =
            std::to_string(entry.index) + '\t' + Field(entry.title) + '\t' + Field(entry.author);
        // A row count of 0 marks an entry whose size the file does not give, and such an entry
        // gets "-" in both the size and the kind column; 15 rows and 20 columns in black and white
        // print "\t15x20\tbw".
        const bool known = entry.rows > 0;
        line += known ? '\t' + std::to_string(entry.rows) + 'x' + std::to_string(entry.cols) : "\t-";
        line += known ? (entry.colour ? "\tcolour" : "\tbw") : "\t-";
        // Only an entry without clues gets this sixth field, its reading failure; a usable entry's
        // line ends after the kind.
        if (!entry.parsed.clues) line += '\t' + Field(entry.parsed.failure);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

Choice ReadChosenPuzzle(const std::string& path, std::optional<int> index,
                        std::optional<PuzzleClues>* colour) {
    const PuzzleFormat format = FormatForPath(path);
    const bool collectionFormat = format == PuzzleFormat::Xml || format == PuzzleFormat::NonPack;
    // An unindexed collection still takes the single-file path, so its first puzzle is read as
    // before; only the note below tells of the others.
    if (!collectionFormat || !index) {
        // A file of one puzzle is read exactly as it always was.
        if (!ReadPuzzleFile(path, ReaderWording::StartUp, colour)) return Choice::Failed;
        // Index 1 of a single-puzzle file is accepted, and a higher index is refused only after
        // the file has been read.
        if (index && *index > 1) {
            std::fprintf(stderr, "plometa-solve: %s holds 1 puzzle: there is no puzzle %d\n", path.c_str(),
                         *index);
            return Choice::OutOfRange;
        }
        if (collectionFormat && !index) {
            // The collection is read a second time only to count its entries, and that count only
            // shapes the note on standard error.
            const std::size_t count = ReadPuzzleCollection(path).entries.size();
            if (count > 1)
                std::fprintf(
                    stderr,
                    "plometa-solve: %s holds %zu puzzles; this is the first, --index N picks another\n",
                    path.c_str(), count);
        }
        return Choice::Read;
    }
    const PuzzleCollection collection = ReadPuzzleCollection(path);
    if (!collection.failure.empty()) {
        // A collection that fails as a whole is passed on as a parsed puzzle with no clues, so its
        // failure takes the same message route as a single file's.
        InstallParsedPuzzle(ParsedPuzzle{std::nullopt, collection.failure}, colour);  // shows the message
        return Choice::Failed;
    }
    const std::size_t count = collection.entries.size();
    // Index 3 of a file of 2 puzzles is refused here with "holds 2 puzzles"; Puzzles picks the
    // singular for a count of 1.
    if (static_cast<std::size_t>(*index) > count) {
        std::fprintf(stderr, "plometa-solve: %s holds %zu %s: there is no puzzle %d\n", path.c_str(), count,
                     Puzzles(count), *index);
        return Choice::OutOfRange;
    }
    // Entries are numbered from 1, so index N is element N-1. The entry may itself have failed to
    // parse, and InstallParsedPuzzle's result decides between Read and Failed.
    return InstallParsedPuzzle(collection.entries[static_cast<std::size_t>(*index) - 1].parsed, colour)
               ? Choice::Read
               : Choice::Failed;
}

}  // namespace plometa
