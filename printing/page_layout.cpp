// The page's layout: plain arithmetic on the puzzle's sizes and clue lists,
// so that a test can check it and the printer, the preview and every export
// share it.
#include <algorithm>
#include <cstddef>

#include "printing/page.h"

namespace plometa::printing {

namespace {

// The largest cell: beyond it a small puzzle only grows coarse on paper.
constexpr double MaxCell = 20.0;
// The lines under the grid: their font and line height, and the gap above.
constexpr double TextFont = 10.0;
constexpr double TextLine = TextFont * 1.4;
constexpr double TextGap = TextFont;
// An average digit's width in a sans-serif font, as a share of its size.
constexpr double DigitWidth = 0.6;
// An average character's width, as a share of the font size (bold
// Cyrillic, generously); the longest note's characters.
constexpr double CharacterWidth = 0.6;
constexpr double NoteCharacters = 40;
// A clue's number takes at most this share of its cell's width.
constexpr double NumberShare = 0.8;

std::size_t LongestList(const std::vector<std::vector<int>>& lists) {
    std::size_t longest = 1;  // an empty band would leave no room for a line's "nothing"
    for (const auto& list : lists) longest = std::max(longest, list.size());
    return longest;
}

int Digits(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

int WidestNumber(const PuzzleClues& puzzle) {
    int digits = 1;
    for (const auto* lists : {&puzzle.rowClues, &puzzle.colClues})
        for (const auto& list : *lists)
            for (int clue : list) digits = std::max(digits, Digits(clue));
    return digits;
}

// Characters of a line in UTF-8 (code points), for its width's estimate.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

PageLayout LayOut(const PuzzleClues& puzzle, double width, double height) {
    PageLayout layout;
    const double rowSlots = static_cast<double>(LongestList(puzzle.rowClues));
    const double colSlots = static_cast<double>(LongestList(puzzle.colClues));
    int lines = 2;  // the title (the file's name when the puzzle has none) and a note's line
    for (const std::string* line :
         {&puzzle.info.author, &puzzle.info.copyright, &puzzle.info.catalogue, &puzzle.info.license})
        if (!line->empty()) ++lines;
    const double textBlock = TextGap + lines * TextLine;
    const double across = rowSlots + std::max(puzzle.cols, 1);
    const double down = colSlots + std::max(puzzle.rows, 1);
    double cell = std::min({MaxCell, width / across, std::max(0.0, height - textBlock) / down});
    cell = std::max(cell, 1.0);
    layout.cell = cell;
    layout.cramped = cell < MinCell;
    layout.clueWidth = rowSlots * cell;
    layout.clueHeight = colSlots * cell;
    // Every clue has a cell of its own: the font is as large as a cell
    // allows for the widest number.
    layout.fontSize = std::min(0.62 * cell, NumberShare * cell / (DigitWidth * WidestNumber(puzzle)));

    // The lines under the grid as wide as their characters (a label such as
    // "Автор: " before each), and the note's line as wide as the longest
    // note, whether the page has one or not.
    double textWidth = NoteCharacters * CharacterWidth * TextFont;
    for (const std::string* line : {&puzzle.info.title, &puzzle.info.author, &puzzle.info.copyright,
                                    &puzzle.info.catalogue, &puzzle.info.license})
        textWidth =
            std::max(textWidth, (static_cast<double>(Characters(*line)) + 10) * CharacterWidth * TextFont);
    const double gridBlock = across * cell;
    layout.width = std::min(width, std::max(gridBlock, textWidth));
    layout.height = down * cell + textBlock;
    // Centred across the area; at its top.
    layout.left = (width - layout.width) / 2;
    layout.gridLeft = layout.left + layout.clueWidth;
    layout.gridTop = layout.clueHeight;
    layout.textTop = layout.gridTop + puzzle.rows * cell + TextGap;
    layout.textSize = TextFont;
    layout.lineHeight = TextLine;
    return layout;
}

}  // namespace

PageLayout LayOutPage(const PuzzleClues& puzzle, double width, double height, bool chooseOrientation) {
    PageLayout upright = LayOut(puzzle, width, height);
    if (!chooseOrientation) return upright;
    PageLayout turned = LayOut(puzzle, height, width);
    if (turned.cell > upright.cell + 1e-9) {
        turned.landscape = true;
        return turned;
    }
    return upright;
}

}  // namespace plometa::printing
