// plometa-solve and collections: the list of a file's puzzles (--list) and
// the puzzle a run takes (--index N, or the first).
#pragma once

#include <optional>
#include <string>

#include "model/puzzle_clues.h"

namespace plometa {

// --list: a line per puzzle of the file, tab-separated: its number (from 1),
// title, author, size ("15x20", rows then columns), "colour" or "bw", and for
// a puzzle that cannot be used its message; "-" for a size and a kind the
// file does not tell.  Exit status: 0 when the file reads (bad puzzles
// included), 1 when it does not (the message on standard error).
int PrintPuzzleList(const std::string& path);

enum class Choice { Read, Failed, OutOfRange };

// Reads the puzzle a run takes from the file, as ReadPuzzleFile reads a
// file's (a colour one through colour, a failure as a message box): the
// index-th of its puzzles (from 1) when index is given, else the first.
// With no index, a file of several puzzles gets a note on standard error
// saying how many it holds; standard output is untouched.  OutOfRange: the
// file holds fewer puzzles (said on standard error).
Choice ReadChosenPuzzle(const std::string& path, std::optional<int> index,
                        std::optional<PuzzleClues>* colour);

}  // namespace plometa
