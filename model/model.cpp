#include "model/model.h"

namespace plometa {

PuzzleModel Model;

void ResetModel() { Model = PuzzleModel{}; }

int ClueCount(const ClueTable& clues, int line) {
    int n = 0;
    while (n < Model.MaxClues && n < MaxSlots && clues(line, n + 1) != 0) ++n;
    return n;
}

}  // namespace plometa
