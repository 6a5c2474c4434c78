// plometa-solve --batch: every puzzle of every file given, solved on worker
// threads, one tab-separated line a puzzle as it finishes, then a summary.
// Each puzzle is solved by the exact solver on its own puzzle and grid; the
// model and the readers' globals are touched only by the main thread, which
// reads the files before the workers start.
#pragma once

namespace plometa::batch {

// Whether the command line asks for a batch (--batch among the options).
bool IsBatchCommand(int argc, char** argv);

// The whole command: arguments, reading, solving, printing.  The exit
// status: 0 every puzzle decided, 1 otherwise, 2 bad arguments, 130 after
// Ctrl+C (or SIGTERM).
int RunBatch(int argc, char** argv);

}  // namespace plometa::batch
