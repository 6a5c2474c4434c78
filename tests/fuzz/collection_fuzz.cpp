// Fuzz target for the reader of collections (.nonpack, and .nonpack.gz: the
// input is inflated when it starts as gzip does): the input bytes are the
// whole file.  Every read either fails with a message and no entries or
// gives entries numbered from 1, each a puzzle or a message; a good
// black-and-white entry installs as a file of its own would, a bad one
// refuses with its message and leaves the model as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "input/builtin_puzzle.h"
#include "input/puzzle_collection.h"
#include "model/memory_window_system.h"
#include "model/model.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "collection_fuzz: broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plometa;
    static MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    LoadBuiltInPuzzle();
    const PuzzleCollection c = ParsePuzzleCollectionText(
        std::string_view(reinterpret_cast<const char*>(data), size), PuzzleFormat::NonPack);
    Check(c.failure.empty() != c.entries.empty(), "a failure or entries, never both");
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const CollectionEntry& e = c.entries[i];
        Check(e.index == static_cast<int>(i) + 1, "entries numbered from 1");
        Check(e.parsed.clues.has_value() == e.parsed.failure.empty(), "a puzzle or a message");
        if (e.parsed.clues)
            Check(e.rows == e.parsed.clues->rows && e.cols == e.parsed.clues->cols, "its size");
        if (e.colour) continue;
        ws.messages.clear();
        const i16 rows = Model.RowCount;
        const bool installed = InstallParsedPuzzle(e.parsed);
        Check(installed == e.parsed.clues.has_value(), "a listed good puzzle opens");
        Check(ws.messages.size() == (installed ? 0U : 1U), "one message for a bad one");
        if (!installed) Check(Model.RowCount == rows, "a bad one leaves the model");
    }
    InstallWindowSystem(nullptr);
    return 0;
}
