// Fuzz target for the reader of one puzzle format other than CWD, chosen at
// build time by the file name ending PLOMETA_FUZZ_SUFFIX (".non", ".xml",
// ".nin"): the input bytes are the whole file, read as the program reads it;
// reader_harness.h checks every read.  A puzzle read is also written as .non
// and read back: the same clues and attribution.

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/puzzle_files.h"
#include "reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plometa;
    static fuzzing::ReaderHarness harness("puzzle_file_fuzz", PLOMETA_FUZZ_SUFFIX);
    const bool read = harness.Run(
        data, size, [](const std::string& path) { return ReadPuzzleFile(path, ReaderWording::OpenFile); });
    if (!read) return 0;
    const PuzzleClues clues = ModelClues();
    const ParsedPuzzle back = ParsePuzzleText(WriteNon(clues), PuzzleFormat::Non);
    harness.Check(back.clues.has_value() && *back.clues == clues, "written as .non, read back the same");
    return 0;
}
