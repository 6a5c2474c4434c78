// The completion check after a cell was marked by hand.
#pragma once

#include "model/model.h"

namespace plometa::picture {

// True when the picture, every unknown cell read as unknownAs, has in every
// row and every column exactly the runs of filled cells its clues give, in
// their order.
bool PictureMatchesClues(i16 unknownAs);

// The completion check (ProverkaNaEnd): completes the picture and declares
// the puzzle solved when the marked cells decide it.
void ProverkaNaEnd();

// What a completed picture gets, by the check above or the end of a run:
// "Да" on the panel, the picture drawn without crosses and locked against
// marking until it is cleared.  The completion check of a colour picture,
// whose cells are not the model's, ends with it too.
void CompletionActions();

}  // namespace plometa::picture
