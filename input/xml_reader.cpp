#include "input/format_readers.h"
plometa::ParsedPuzzle plometa::ParseXml(std::string_view) { return {std::nullopt, "not yet"}; }
