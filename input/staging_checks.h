// The checks of the staged clue tables that every reader makes the same way,
// and the texts they share, so that a puzzle installs alike (and fails
// alike) whatever file it came from.
#pragma once

#include <string>

#include "input/cwd_reader.h"
#include "model/model.h"

namespace plometa {

// A size outside 5..100.
extern const char* const BadSizeMessage;

// Row and column totals that differ; the two callers' wordings differ by a
// period after the row total.
std::string SumMessage(int rowTotal, int colTotal, ReaderWording wording);

// The MaxClues of the staged tables: the smallest slot K at which every row
// and every column holds 0, plus 1.
i16 StagedMaxClues();

// Whether a line's clues, one empty cell between neighbours, fit its length.
// The sum runs over every visited slot; the count stops at the first 0.
bool ClueLineFits(const ClueTable& clues, int line, int maxClues, int length);

}  // namespace plometa
