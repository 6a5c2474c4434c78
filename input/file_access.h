// Opening and reading puzzle files: only regular files, never more than a
// puzzle file can sensibly hold.  Shared by the readers of every format.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace plometa {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Why a file could not be opened.
enum class OpenFailure { None, Missing, NoAccess, NotRegular, Other };

// Opens a puzzle file for reading, or gives nothing (and, when why is given,
// the reason).  Only a regular file is a puzzle file: a FIFO, a device or a
// folder is refused.  The open itself does not wait (a FIFO without a writer
// would block it for ever); once the file is known to be regular, reads block
// as usual.
FileHandle OpenRegularFile(const std::string& path, OpenFailure* why = nullptr);

// The largest file the readers of other formats read whole: far more than
// any puzzle of at most 100 × 100 cells needs, even an XML export with its
// solution and notes.
constexpr std::size_t kMaxPuzzleFileBytes = std::size_t{4} << 20;

// Reads a whole regular file of at most limit bytes into text.  On failure:
// the Russian message naming the file and the reason (missing, no access, not
// a regular file, too large, a read error); text then holds anything.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, std::string& text);

}  // namespace plometa
