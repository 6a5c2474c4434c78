#include "model/model.h"

#include <initializer_list>

namespace plometa {

PuzzleModel Model;

void ResetModel() { Model = PuzzleModel{}; }

bool WorkingSetsClear() {
    for (const StartWorkingSet* set : {&Model.RowSet, &Model.ColSet}) {
        for (int k = 0; k <= MaxSlots; ++k) {
            for (int p = 0; p <= MaxLines; ++p) {
                if (set->Starts(k, p) || set->StartsKept(k, p) || set->StartsWork(k, p) ||
                    set->StartsOther(k, p) || set->CoverLengths(p, k)) {
                    return false;
                }
            }
            if (set->OtherLengths(k) || set->OtherStarts(k)) return false;
        }
    }
    return true;
}

int ClueCount(const ClueTable& clues, int line) {
    const int limit = Model.MaxClues < MaxSlots ? Model.MaxClues : MaxSlots;
    assert(line >= 0 && line <= MaxLines);
    const i16* slots = &clues.v[line][1];  // slots 1..limit of the line
    int n = 0;
    while (n < limit && slots[n] != 0) ++n;
    return n;
}

int ClueTableTotal(const ClueTable& clues) {
    int total = 0;
    for (int line = 1; line <= MaxLines; ++line)
        for (int k = 1; k <= MaxSlots; ++k) total += clues(line, k);
    return total;
}

}  // namespace plometa
