/*
 * Names a colour by the nearest entry of a fixed table in CIE L*a*b*. LabOf turns 0xRRGGBB into
 * L*a*b* through linear sRGB and XYZ. ColourWord finds the table entry at the least Euclidean
 * distance and keeps its word only within Threshold. ColourWords names a whole palette, falling
 * back to a colour's position when it has no word and adding that position where a word repeats.
 */
#include "exact/colour_words.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <map>

namespace plometa::exact {
namespace {

struct Lab {
    double l, a, b;
};

// Undoes the sRGB transfer curve for one 0..255 channel: 128 gives 0.502, which is above 0.04045,
// so the result is ((0.502 + 0.055) / 1.055)^2.4 ≈ 0.216.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The L*a*b* companding step: a cube root above 216/24389, and below it the linear segment that
// meets the cube root there.
double LabPart(double t) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

// sRGB under D65.
Lab LabOf(std::uint32_t rgb) {
    const double r = Linear(int((rgb >> 16) & 0xff));
    const double g = Linear(int((rgb >> 8) & 0xff));
    const double b = Linear(int(rgb & 0xff));
    // X and Z are divided by the D65 white's, so white (r = g = b = 1) comes out at about L* 100,
    // a* 0, b* 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = LabPart(x);
    const double fy = LabPart(y);
    const double fz = LabPart(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

struct Named {
    std::uint32_t rgb;
    const char* word;
};

// A word may stand for several shades, so that each shade's neighbours are
// near one of them.
constexpr Named Table[] = {
    {0x000000, "чёрный"},         {0xffffff, "белый"},         {0x808080, "серый"},
    {0xb0b0b0, "серый"},          {0x505050, "серый"},         {0xff0000, "красный"},
    {0xd01010, "красный"},        {0x8b0000, "тёмно-красный"}, {0xff8000, "оранжевый"},
    {0xffa500, "оранжевый"},      {0xffff00, "жёлтый"},        {0xffd700, "жёлтый"},
    {0x00ff00, "зелёный"},        {0x00a000, "зелёный"},       {0x006400, "тёмно-зелёный"},
    {0x90ee90, "светло-зелёный"}, {0x0000ff, "синий"},         {0x1e40c0, "синий"},
    {0x000080, "тёмно-синий"},    {0x87ceeb, "голубой"},       {0x00bfff, "голубой"},
    {0x800080, "фиолетовый"},     {0x8a2be2, "фиолетовый"},    {0xffc0cb, "розовый"},
    {0xff69b4, "розовый"},        {0x8b4513, "коричневый"},    {0xa0522d, "коричневый"},
    {0xf5f5dc, "бежевый"},        {0xf5deb3, "бежевый"},       {0x40e0d0, "бирюзовый"},
};

// Farther than this from every colour of the table, a colour has no word.
constexpr double Threshold = 20.0;

}  // namespace

std::string ColourWord(std::uint32_t rgb) {
    const Lab lab = LabOf(rgb);
    double best = std::numeric_limits<double>::max();
    const char* word = nullptr;
    for (const Named& named : Table) {
        const Lab other = LabOf(named.rgb);
        const double distance = std::hypot(lab.l - other.l, lab.a - other.a, lab.b - other.b);
        // Strict comparison: on a tie the earlier table entry keeps the word.
        if (distance < best) {
            best = distance;
            word = named.word;
        }
    }
    // The distance is CIE76 ΔE. A colour more than 20 from its nearest entry gets the empty
    // string.
    return best <= Threshold ? std::string(word) : std::string();
}

std::vector<std::string> ColourWords(const std::vector<std::uint32_t>& colours) {
    std::vector<std::string> words;
    // Counts only non-empty words, so a colour without a word never takes a suffix.
    std::map<std::string, int> uses;
    for (const std::uint32_t rgb : colours) {
        words.push_back(ColourWord(rgb));
        if (!words.back().empty()) ++uses[words.back()];
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string number = "цвет " + std::to_string(k + 1);
        if (words[k].empty()) {
            words[k] = number;
        } else if (uses[words[k]] > 1) {
            // If the first two colours both get "красный" and the third gets no word, the result
            // is "красный (цвет 1)", "красный (цвет 2)", "цвет 3".
            words[k] += " (" + number + ")";
        }
    }
    return words;
}

}  // namespace plometa::exact
