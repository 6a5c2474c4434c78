// The help text of the about window: what the program is for, Japanese
// crosswords, solving tips, the program's limits, how to work with it, how to
// write a CWD file, an example file, and about the program.
#pragma once

#include <QString>
#include <span>

namespace plometa::mainwindow {

// One entry per line, at most 54 characters each.
std::span<const char* const> HelpLines();

// The lines joined by line feeds.
QString HelpText();

}  // namespace plometa::mainwindow
