#include "input/format_readers.h"
plometa::ParsedPuzzle plometa::ParseNin(std::string_view) { return {std::nullopt, "not yet"}; }
