// The harness of the reader fuzz targets: the input bytes are the whole file,
// read from a model holding a loaded puzzle with some solve progress.
//
// After every read: a failure showed exactly one error box and left the model
// as it was; a success showed nothing and installed a puzzle within the
// limits (sizes 5..100, MaxClues 2..30, equal totals, clues that fit, all
// cells unknown); no file stays open either way.
#pragma once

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
#include "model/memory_window_system.h"
#include "model/model.h"

namespace plometa::fuzzing {

class ReaderHarness {
public:
    // suffix: the file name's ending the reader goes by.  The scratch file is
    // a memory file (a file on disk is many times slower to rewrite), named
    // with the suffix through a link to it.
    ReaderHarness(const char* target, const std::string& suffix) : target_(target) {
        fd_ = memfd_create(target, 0);
        if (fd_ >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd_);
        } else {
            std::string name = "/tmp/" + std::string(target) + "_XXXXXX";
            fd_ = mkstemp(name.data());
            Check(fd_ >= 0, "a scratch file can be made");
            path_ = name;
            unlink_ = true;
        }
        if (!suffix.empty()) {
            const std::string link = "/tmp/" + std::string(target) + "_" + std::to_string(getpid()) + suffix;
            unlink(link.c_str());
            Check(symlink(path_.c_str(), link.c_str()) == 0, "a link to the scratch file can be made");
            link_ = link;
        }
        InstallWindowSystem(&ws_);
        ResetModel();
        LoadBuiltInPuzzle();
    }
    ~ReaderHarness() {
        if (!link_.empty()) unlink(link_.c_str());
        if (unlink_) unlink(path_.c_str());
    }

    void Check(bool condition, const char* what) const {
        if (condition) return;
        std::fprintf(stderr, "%s: invariant broken: %s\n", target_, what);
        std::abort();
    }

    // Writes the input to the scratch file, calls read(path) and checks what
    // it did.  Returns read's result.
    template <class Read>
    bool Run(const std::uint8_t* data, std::size_t size, Read read) {
        WriteInput(data, size);

        // Some solve progress that a failed read must leave alone.
        Model.Cells(1, 1) = Filled;
        Model.Cells(100, 100) = Crossed;
        Model.RowSet.Starts(1, 1) = 5;
        Model.ColSnapshot(2, 2) = Crossed;
        *before_ = Model;
        ws_.messages.clear();
        const int freeDescriptor = LowestFreeDescriptor();

        const bool ok = read(link_.empty() ? path_ : link_);

        Check(LowestFreeDescriptor() == freeDescriptor, "no file left open");
        if (ok) {
            Check(ws_.messages.empty(), "no message on success");
            CheckInstalled();
        } else {
            Check(ws_.messages.size() == 1, "exactly one message on failure");
            Check(ws_.messages[0].icon == MessageIcon::Error && ws_.messages[0].title == "Ошибка",
                  "error icon and title");
            Check(!ws_.messages[0].text.empty(), "a message text");
            Check(std::memcmp(before_.get(), &Model, sizeof Model) == 0, "the model unchanged on failure");
        }
        return ok;
    }

private:
    void WriteInput(const std::uint8_t* data, std::size_t size) {
        Check(ftruncate(fd_, 0) == 0, "the scratch file can be emptied");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            Check(n > 0, "the scratch file can be written");
            done += static_cast<std::size_t>(n);
        }
    }

    // The lowest free descriptor number: it moves if a read leaves a file open.
    static int LowestFreeDescriptor() {
        const int probe = dup(0);
        if (probe >= 0) close(probe);
        return probe;
    }

    // The clues, one empty cell between neighbours, need no more than the
    // line's length; a 0 inside a list ends the count but not the sum.
    static bool Fits(const ClueTable& clues, int line, int length) {
        int sum = 0;
        for (int k = 1; k <= Model.MaxClues; ++k) sum += clues(line, k);
        int n = 1;
        while (n < Model.MaxClues && clues(line, n) != 0) ++n;
        return sum + (n - 2) <= length;
    }

    void CheckInstalled() const {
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
            Check(Model.RowClues(line, Model.MaxClues - 1) == 0 &&
                      Model.ColClues(line, Model.MaxClues - 1) == 0,
                  "a 0 in every line before slot MaxClues");
        }
        for (int i = 1; i <= Model.RowCount; ++i) Check(Fits(Model.RowClues, i, Model.ColCount), "rows fit");
        for (int j = 1; j <= Model.ColCount; ++j)
            Check(Fits(Model.ColClues, j, Model.RowCount), "columns fit");
        for (int c = 0; c <= MaxLines; ++c)
            for (int r = 0; r <= MaxLines; ++r) Check(Model.Cells(c, r) == Unknown, "all cells unknown");
    }

    const char* target_;
    MemoryWindowSystem ws_;
    int fd_ = -1;
    std::string path_;
    std::string link_;  // the scratch file's name with the suffix
    bool unlink_ = false;
    std::unique_ptr<PuzzleModel> before_ = std::make_unique<PuzzleModel>();
};

}  // namespace plometa::fuzzing
