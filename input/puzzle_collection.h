// Files that hold many puzzles: a webpbn XML export with several `puzzle`
// elements in its `puzzleset`, and a `.nonpack` (`.non` puzzles one after
// another, a line of four `=` between them), also gzip-compressed
// (`.nonpack.gz`).  Every other file is a collection of one.
//
// In: a file's path (or its text, for the tests and fuzzers).
// Out: its entries in file order, each parsed on its own: a bad puzzle is an
// entry with its message, and the good ones around it stay readable.
#pragma once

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
// puzzle gives one entry).
PuzzleCollection ReadPuzzleCollection(const std::string& path);

}  // namespace plometa
