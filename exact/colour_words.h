// Colours named in Russian words for the windows: "красный", "синий" where a
// colour is close to one of a table of common colours, else "цвет 3", its
// number in the palette.  Closeness is the distance in CIE L*a*b* (near
// enough to how far apart people see colours), within a threshold, so that
// an olive or a teal is not called by a name that does not fit it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plometa::exact {

// The word for 0xRRGGBB, or empty when no colour of the table is close.
std::string ColourWord(std::uint32_t rgb);

// The palette's colours (0xRRGGBB, in order) by their words: number k+1 for
// colours[k] where it has none ("цвет 3").  Colours that would share a word
// keep it with their numbers, "красный (цвет 2)", so that no two read alike.
std::vector<std::string> ColourWords(const std::vector<std::uint32_t>& colours);

}  // namespace plometa::exact
