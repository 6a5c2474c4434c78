// The CWD puzzle file reader: checks a file line by line into a staging copy
// and replaces the loaded puzzle only when every check has passed.
#pragma once

#include <string>

#include "model/model.h"

namespace plometa {

// Two callers word two messages differently: the open-file window and the
// start-up load from the command line.
enum class ReaderWording { OpenFile, StartUp };

// The staging state, program-wide like the model.
struct CwdStaging {
    std::string PuzzleFilePath;
    std::string LineBuffer;
    i16 NewRowCount = 0;
    i16 NewColCount = 0;
    ClueTable NewRowClues{};
    ClueTable NewColClues{};
    i16 NewMaxClues = 0;
};
extern CwdStaging Staging;

// Reads the file at path.  On success the puzzle has been installed and the
// result is true; on failure the message box has been shown (title "Ошибка",
// error icon), the model is untouched and the result is false.
bool ReadCwdFile(const std::string& path, ReaderWording wording);

// The caller's catch-all message: the text shown for a file that is missing,
// cannot be read, ends early or holds a number above 32767.  The start-up
// wording is also the start-up failure message.
const char* CatchAllMessage(ReaderWording wording);

// Copies the staging state into the model and clears the solver's working
// tables and all cells.
void InstallPuzzle();

}  // namespace plometa
