#include "input/cwd_reader.h"

namespace plometa {

CwdStaging Staging;

bool ReadCwdFile(const std::string&, ReaderWording) { return false; }  // placeholder

void InstallPuzzle() {}

}  // namespace plometa
