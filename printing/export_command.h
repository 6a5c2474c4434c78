// The windowed program's command line for a page without a window:
//   plometa --export OUT.pdf|OUT.png|OUT.svg [--solution] [--dpi N] PUZZLE
// reads the puzzle as the program opens it (every format, colour included),
// writes its page, blank or with the solution, and ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plometa::printing {

constexpr const char* ExportUsage =
    "usage: plometa [FILE]\n"
    "       plometa --export OUT.pdf|OUT.png|OUT.svg [--solution] [--dpi N] PUZZLE\n";

struct ExportOptions {
    std::string output;  // the page's file; its suffix says the format
    std::string puzzle;  // the puzzle's file
    bool solution = false;
    int dpi = 150;
};

// Whether the arguments (after the program's name) ask for an export: then
// the program makes no window and needs no display.
bool WantsExport(const std::vector<std::string>& args);

// The export's options, or nullopt with why not in error (then the usage
// goes to standard error and the exit status is 2).
std::optional<ExportOptions> ParseExportArguments(const std::vector<std::string>& args, std::string& error);

// Reads the puzzle and writes its page; with solution, the exact solver's
// (stopped when stop says so).  Returns the exit status: 0 when the file is
// written, 1 when it is not (the puzzle does not read, has no solution, the
// solver was stopped, the file cannot be written), with the messages in
// errors, one a line.  Needs a QGuiApplication; installs its own window
// system for the puzzle readers' messages while it reads.
int RunExport(const ExportOptions& options, const std::function<bool()>& stop,
              std::vector<std::string>& errors);

}  // namespace plometa::printing
