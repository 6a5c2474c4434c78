#include "input/format_readers.h"
plometa::ParsedPuzzle plometa::ParseNon(std::string_view) { return {std::nullopt, "not yet"}; }
