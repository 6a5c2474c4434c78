// The command line of the timing programs that go over puzzle files:
// "[--runs N] FILE...".  Each file is loaded into the model in turn (no run
// is made) and handed to `each` with its path and the number of runs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"

// Returns the exit status: 1 when a file could not be read, else 0.
template <class Each>
int ForEachPuzzleFile(int argc, char** argv, const char* program, Each each) {
    using namespace plometa;
    int runs = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            files.emplace_back(argv[i]);
        }
    }
    MemoryWindowSystem ws;
    InstallWindowSystem(&ws);
    int status = 0;
    for (const std::string& file : files) {
        ResetModel();
        Model.StopRequested = True;
        if (!ReadCwdFile(file, ReaderWording::StartUp)) {
            std::fprintf(stderr, "%s: cannot read %s\n", program, file.c_str());
            status = 1;
            continue;
        }
        each(file, runs);
    }
    InstallWindowSystem(nullptr);
    return status;
}
