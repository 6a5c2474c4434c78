// Files that hold many puzzles: a webpbn XML export with several `puzzle`
// elements in its `puzzleset`, and a `.nonpack` (`.non` puzzles one after
// another, a line of four `=` between them), also gzip-compressed
// (`.nonpack.gz`).  Every other file is a collection of one.
//
// In: a file's path (or its text, for the tests and fuzzers).
// Out: its entries in file order, each parsed on its own: a bad puzzle is an
// entry with its message, and the good ones around it stay readable.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/puzzle_files.h"

namespace plometa {

struct CollectionEntry {
    int index = 0;  // from 1, in file order
    std::string title;
    std::string author;
    int rows = 0;
    int cols = 0;
    bool colour = false;
    ParsedPuzzle parsed;  // the puzzle, or why it cannot be used
};

struct PuzzleCollection {
    std::vector<CollectionEntry> entries;
    // The file itself could not be read or holds no puzzle at all: the
    // message, and no entries.
    std::string failure;

    bool IsCollection() const { return entries.size() > 1; }
};

// Whether a path names a collection format by its name alone (.nonpack,
// .nonpack.gz); an XML file is one only when it holds several puzzles.
bool IsCollectionPath(std::string_view path);

// Reads every puzzle of the file at path, whatever its format (a file of one
// puzzle gives one entry).  A black-and-white entry is checked as opening it
// would check it, through the staging copy: call it from one thread at a
// time (a CWD file is read by its reader, the model put back afterwards).
PuzzleCollection ReadPuzzleCollection(const std::string& path);

// The same for a file's text already read (the tests and fuzzers); a
// .nonpack's text may still be gzip-compressed.  A CWD text is not read here.
PuzzleCollection ParsePuzzleCollectionText(std::string_view text, PuzzleFormat format);

// The largest collection read, before and after inflating: a few thousand
// puzzles of the largest size in .non or XML take a few megabytes each
// thousand, and a limit keeps a small .gz from inflating without end.
constexpr std::size_t kMaxCollectionBytes = std::size_t{64} << 20;

// The text of a collection file of at most kMaxCollectionBytes, inflated when
// it is gzip-compressed (told by its first bytes, whatever its name).  On
// failure the message.
std::optional<std::string> ReadCollectionText(const std::string& path, std::string& text);

// The first puzzle of a .nonpack's text (already inflated).
ParsedPuzzle ParseFirstOfPack(std::string_view text);

}  // namespace plometa
