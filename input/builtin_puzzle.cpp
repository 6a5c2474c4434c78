#include "input/builtin_puzzle.h"

namespace plometa {

void LoadBuiltInPuzzle() {}  // placeholder

}  // namespace plometa
