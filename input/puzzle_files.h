// Puzzle files of every format Plometa reads and writes, and puzzles given
// as plain clue lists (typed or drawn in a window).  Each way in ends in the
// same step as the CWD reader: the clues are checked into the staging copy
// and installed by InstallPuzzle only when every check has passed, so the
// model always holds one whole puzzle and the run afterwards is the same
// whatever the puzzle came from.
//
// CWD files go to ReadCwdFile exactly as before; the other formats are read
// into PuzzleClues by a small reader each and then checked by StageClues.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/cwd_reader.h"
#include "model/puzzle_clues.h"

namespace plometa {

enum class PuzzleFormat {
    Cwd,      // the program's own format (and every name the others do not claim)
    Non,      // .non: width/height, rows/columns sections, key lines
    Xml,      // .xml, .pbn: the XML export of a puzzle archive (first puzzle of a puzzleset)
    Nin,      // .nin: "W H", a line per row, a line per column
    NonPack,  // .nonpack, .nonpack.gz: .non puzzles between lines of "====" (read singly: the first)
};

// The reader a file goes to, by its extension in any letter case: ".non",
// ".xml" and ".pbn", ".nin", ".nonpack" and ".nonpack.gz"; every other name
// (".cwd" among them) is CWD.
PuzzleFormat FormatForPath(std::string_view path);

// The title and attribution of the puzzle installed last: set by every
// successful read or install through this file's functions (empty for a CWD
// file and for the built-in puzzle), so that saving as .non keeps them.
extern PuzzleInfo LoadedPuzzleInfo;

// The marks of the puzzle installed last (empty where its file had none), set
// by every successful read or install through this file's functions.
extern std::vector<std::string> LoadedPuzzleMarks;

// Checks clue lists as the CWD reader checks a file (sizes 5..100, at most 28
// numbers a line, numbers up to 32767, equal totals of rows and columns,
// every line's clues fitting its length) and, when every check passes, fills
// the staging copy (Staging) as the CWD reader would for the same puzzle
// written as a CWD file (a 0 in a list is left out, a negative number
// refused).  A colour puzzle is refused with ColourMessage: the model is
// black and white.  On failure: the Russian message naming what is wrong and where
// (the CWD reader's texts for sizes and totals), and the staging copy may hold
// anything; the model is never touched.
std::optional<std::string> StageClues(const PuzzleClues& clues);

// StageClues and, when it passes, InstallPuzzle and LoadedPuzzleInfo =
// clues.info.  On failure the message, nothing installed, nothing shown.
std::optional<std::string> InstallClues(const PuzzleClues& clues);

// Reads a puzzle file of any format, chosen by FormatForPath.  CWD files go
// to ReadCwdFile(path, wording) unchanged.  The others are refused as the CWD
// reader refuses (only regular files; a FIFO or a device at once), parsed,
// and installed through StageClues.  On success the puzzle is installed and
// the result is true; on failure the message box has been shown (title
// "Ошибка", error icon), the model is untouched and the result is false.
// Given colour, a colour puzzle is not refused but read into it, whole and
// checked, the model untouched (the command line solves it without the
// model); colour is left empty for any other puzzle.
bool ReadPuzzleFile(const std::string& path, ReaderWording wording,
                    std::optional<PuzzleClues>* colour = nullptr);

// Parses a file of a format other than CWD into clue lists, without
// installing anything.  A colour puzzle comes whole, already checked as
// StageClues checks black and white, per colour (sizes, every line fitting
// with a cell between neighbours of the same colour, the same total of each
// colour over the rows as over the columns); a black-and-white one is checked
// when it is staged.  On failure: the message (a file that cannot be read,
// one over 4 MB, or what its reader found wrong).  ReadPuzzleFile uses it.
struct ParsedPuzzle {
    std::optional<PuzzleClues> clues;
    std::string failure;  // when clues is empty
};
ParsedPuzzle ParsePuzzleFile(const std::string& path, PuzzleFormat format);

// The same for a file's text already read (the fuzzers and the tests).
ParsedPuzzle ParsePuzzleText(std::string_view text, PuzzleFormat format);

// The model's cells as marks (PuzzleClues::marks), or none when no cell is
// marked.
std::vector<std::string> ModelMarks();

// The model's puzzle as clue lists: zeros inside a list are dropped ("1 0 1"
// reads "1 1"), an empty line gives an empty list; info is LoadedPuzzleInfo.
PuzzleClues ModelClues();

// The puzzle as the text of a file: CWD with CR LF line ends, exactly the
// layout the CWD reader reads (single spaces, "0" for an empty line, an empty
// separator line), black and white only (a caller refuses a colour puzzle
// with CwdColourMessage); .non with LF line ends and the title and
// attribution keys that info has, a colour puzzle in nonogram-db's way
// ("color a #ff0000" lines, clues "3a,1b"; a name or character that a clue
// cannot carry on a "colorname a \"red\" #" line).  Neither keeps marks.
std::string WriteCwd(const PuzzleClues& clues);
std::string WriteNon(const PuzzleClues& clues);
extern const char* const CwdColourMessage;
// The XML export format (one puzzle in a puzzleset) with LF line ends: the
// title and attribution (the catalogue as <source>; the format has no
// licence), the colours (black on white, or the background and the palette
// with the first as defaultcolor, each count naming its colour), the clues,
// and, for black and white, the marks when there are any, as the format's
// saved solution (<solution type="saved">, "X" filled, "." crossed, "?"
// unknown).
std::string WriteXml(const PuzzleClues& clues);

// Writes the text to path (through a temporary file in the same folder,
// renamed over the target, so that a failed write never leaves half a file).
// On failure: a Russian message naming the file and the reason.
std::optional<std::string> SaveTextFile(const std::string& path, std::string_view text);

}  // namespace plometa
