// Fuzz target for the CWD reader: the input bytes are the whole file, read
// with either caller's wording; reader_harness.h checks every read.

#include <cstddef>
#include <cstdint>

#include "input/cwd_reader.h"
#include "reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plometa;
    static fuzzing::ReaderHarness harness("cwd_reader_fuzz", "");
    const ReaderWording wording = size % 2 == 0 ? ReaderWording::OpenFile : ReaderWording::StartUp;
    harness.Run(data, size, [wording](const std::string& path) { return ReadCwdFile(path, wording); });
    return 0;
}
