#pragma once

namespace plometa {

// Writes the built-in 32 x 27 puzzle into the model: sizes, MaxClues 7 and
// the clue lists, and nothing else.
void LoadBuiltInPuzzle();

}  // namespace plometa
