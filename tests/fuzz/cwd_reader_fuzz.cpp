// Fuzz target for the CWD reader: the input bytes are the whole file.
//
// After every read: a failure showed exactly one error box and left the model
// as it was; a success showed nothing and installed a puzzle within the
// limits (sizes 5..100, MaxClues 2..30, equal totals, clues that fit, all
// cells unknown); no file stays open either way.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "input/builtin_puzzle.h"
#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"

namespace {

using namespace plometa;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "cwd_reader_fuzz: invariant broken: %s\n", what);
    std::abort();
}

struct Harness {
    MemoryWindowSystem ws;
    int fd = -1;
    std::string path;
    std::unique_ptr<PuzzleModel> before = std::make_unique<PuzzleModel>();

    Harness() {
        fd = memfd_create("cwd_reader_fuzz", 0);
        if (fd >= 0) {
            path = "/proc/self/fd/" + std::to_string(fd);
        } else {
            char name[] = "/tmp/cwd_reader_fuzz_XXXXXX";
            fd = mkstemp(name);
            Check(fd >= 0, "a scratch file can be made");
            path = name;
        }
        InstallWindowSystem(&ws);
        ResetModel();
        LoadBuiltInPuzzle();
    }

    void WriteInput(const std::uint8_t* data, std::size_t size) {
        Check(ftruncate(fd, 0) == 0, "the scratch file can be emptied");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            Check(n > 0, "the scratch file can be written");
            done += static_cast<std::size_t>(n);
        }
    }
};

// The lowest free descriptor number: it moves if a read leaves a file open.
int LowestFreeDescriptor() {
    const int probe = dup(0);
    if (probe >= 0) close(probe);
    return probe;
}

// The clues, one empty cell between neighbours, need no more than the line's
// length; a 0 inside a list ends the count but not the sum.
bool Fits(const ClueTable& clues, int line, int length) {
    int sum = 0;
    for (int k = 1; k <= Model.MaxClues; ++k) sum += clues(line, k);
    int n = 1;
    while (n < Model.MaxClues && clues(line, n) != 0) ++n;
    return sum + (n - 2) <= length;
}

void CheckInstalled() {
    Check(Model.RowCount >= 5 && Model.RowCount <= 100, "RowCount within 5..100");
    Check(Model.ColCount >= 5 && Model.ColCount <= 100, "ColCount within 5..100");
    Check(Model.MaxClues >= 2 && Model.MaxClues <= 30, "MaxClues within 2..30");
    Check(ClueTableTotal(Model.RowClues) == ClueTableTotal(Model.ColClues), "equal clue totals");
    for (int line = 1; line <= MaxLines; ++line) {
        for (int k = 1; k <= MaxSlots; ++k) {
            Check(Model.RowClues(line, k) >= 0 && Model.ColClues(line, k) >= 0, "no negative clue");
            if (line > Model.RowCount || k > MaxFileClues)
                Check(Model.RowClues(line, k) == 0, "row slot empty");
            if (line > Model.ColCount || k > MaxFileClues)
                Check(Model.ColClues(line, k) == 0, "column slot empty");
        }
        Check(Model.RowClues(line, Model.MaxClues - 1) == 0 && Model.ColClues(line, Model.MaxClues - 1) == 0,
              "a 0 in every line before slot MaxClues");
    }
    for (int i = 1; i <= Model.RowCount; ++i) Check(Fits(Model.RowClues, i, Model.ColCount), "rows fit");
    for (int j = 1; j <= Model.ColCount; ++j) Check(Fits(Model.ColClues, j, Model.RowCount), "columns fit");
    for (int c = 0; c <= MaxLines; ++c)
        for (int r = 0; r <= MaxLines; ++r) Check(Model.Cells(c, r) == Unknown, "all cells unknown");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness h;
    h.WriteInput(data, size);

    // Some solve progress that a failed read must leave alone.
    Model.Cells(1, 1) = Filled;
    Model.Cells(100, 100) = Crossed;
    Model.RowSet.Starts(1, 1) = 5;
    Model.ColSnapshot(2, 2) = Crossed;
    *h.before = Model;
    h.ws.messages.clear();
    const int freeDescriptor = LowestFreeDescriptor();

    const ReaderWording wording = size % 2 == 0 ? ReaderWording::OpenFile : ReaderWording::StartUp;
    const bool ok = ReadCwdFile(h.path, wording);

    Check(LowestFreeDescriptor() == freeDescriptor, "no file left open");
    if (ok) {
        Check(h.ws.messages.empty(), "no message on success");
        CheckInstalled();
    } else {
        Check(h.ws.messages.size() == 1, "exactly one message on failure");
        Check(h.ws.messages[0].icon == MessageIcon::Error && h.ws.messages[0].title == "Ошибка",
              "error icon and title");
        Check(!h.ws.messages[0].text.empty(), "a message text");
        Check(std::memcmp(h.before.get(), &Model, sizeof Model) == 0, "the model unchanged on failure");
    }
    return 0;
}
