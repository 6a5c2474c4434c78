/*
 * Chooses a reader by the file's name, parses the text into clue lists, checks them and, for a
 * black-and-white puzzle, stages them into the shared Staging copy, which InstallPuzzle then moves
 * into the model. A colour puzzle is checked whole by ColourFailure and never enters the model:
 * ReadPuzzleFile hands it to the caller through its colour pointer, or else StageClues refuses it
 * with ColourMessage. Each successful install also sets LoadedPuzzleInfo and LoadedPuzzleMarks,
 * which a CWD load clears. ModelClues and ModelMarks go the other way, turning the current model
 * back into clue lists and a picture. Failures travel as message strings, and of these functions
 * only ReadPuzzleFile shows one, through Ui().
 */
#include "input/puzzle_files.h"

#include <exception>
#include <string>

#include "input/file_access.h"
#include "input/format_readers.h"
#include "input/puzzle_collection.h"
#include "input/staging_checks.h"
#include "model/counted_word.h"
#include "model/window_system.h"

namespace plometa {

// The description of the puzzle last installed; ModelClues copies it back into the clues it
// builds.
PuzzleInfo LoadedPuzzleInfo;
// The picture rows that came with the puzzle last installed, set from clues.marks on install and
// cleared for a CWD file.
std::vector<std::string> LoadedPuzzleMarks;

const char* const ColourMessage = "Цветные кроссворды не поддерживаются.";

namespace {

constexpr const char* kTitle = "Ошибка";
// The largest value an i16 holds: StageLine casts each clue to i16, so larger numbers are refused
// before the cast.
constexpr int kMaxNumber = 32767;

// Only ASCII letters are lowered, so the result does not depend on the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The suffix must be given in lower case: "PUZ.NON" matches ".non", but a suffix ".NON" would
// match nothing.
bool EndsWithNoCase(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    const std::string_view end = path.substr(path.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (LowerAscii(end[i]) != suffix[i]) return false;
    return true;
}

// "1 клетка", "2 клетки", "5 клеток".
std::string Cells(int n) { return std::to_string(n) + " " + CountedWord(n, "клетка", "клетки", "клеток"); }

// Zeros are skipped by StageLine, so the count in the message leaves them out as well.
int NonZeroCount(const std::vector<int>& list) {
    int n = 0;
    for (const int clue : list) n += clue != 0 ? 1 : 0;
    return n;
}

// A line with more numbers than a file's line may hold.
std::string TooManyNumbersFailure(const std::vector<int>& list, bool row, int line) {
    return "Ошибка в файле. Слишком много определяющих цифр к " + ToPuzzleLine(row, line) + ": " +
           std::to_string(NonZeroCount(list)) + ", а можно не более 28.";
}

// Checks one line's list and stores it into clues(line, 1..) without zeros.
std::optional<std::string> StageLine(const std::vector<int>& list, ClueTable& clues, bool row, int line) {
    // k counts only the non-zero clues, so a "0" written for an empty line takes no slot and the
    // stored clues always start at slot 1.
    int k = 0;
    for (const int clue : list) {
        if (clue < 0)
            return "Ошибка в файле. Отрицательное число в цифрах к " + ToPuzzleLine(row, line) + ".";
        if (clue > kMaxNumber)
            return "Ошибка в файле. Слишком большое число (больше 32767) в цифрах к " +
                   ToPuzzleLine(row, line) + ".";
        if (clue == 0) continue;
        if (++k > MaxFileClues) return TooManyNumbersFailure(list, row, line);
        clues(line, k) = static_cast<i16>(clue);
    }
    return std::nullopt;
}

// The cells a line's clues need, one empty cell between neighbours.
int CellsNeeded(const std::vector<int>& list) {
    // Starting at -1 cancels the gap counted after the last block: {3,1,2} gives -1+4+2+3 = 8 =
    // 3+1+1+1+2; an empty or all-zero list ends at -1 and gives 0.
    int cells = -1;
    for (const int clue : list)
        if (clue > 0) cells += clue + 1;
    return cells < 0 ? 0 : cells;
}

// Sizes out of range, or fewer or more clue lists than lines.
std::optional<std::string> ShapeFailure(const PuzzleClues& clues) {
    // The sizes are checked before the list counts, and the counts before any line is indexed, so
    // the later loops over rows and cols stay within rowClues and colClues.
    if (clues.rows < 5 || clues.rows > MaxLines || clues.cols < 5 || clues.cols > MaxLines)
        return BadSizeMessage;
    if (static_cast<int>(clues.rowClues.size()) != clues.rows)
        return "Ошибка в файле: строк в кроссворде " + std::to_string(clues.rows) + ", а строк с цифрами " +
               std::to_string(clues.rowClues.size()) + ".";
    if (static_cast<int>(clues.colClues.size()) != clues.cols)
        return "Ошибка в файле: столбцов в кроссворде " + std::to_string(clues.cols) +
               ", а столбцов с цифрами " + std::to_string(clues.colClues.size()) + ".";
    return std::nullopt;
}

std::string FitFailure(bool row, int line, int needed, int length) {
    return row ? "Ошибка в файле, цифры к " + ToPuzzleLine(true, line) +
                     " не помещаются в строку: им нужно " + Cells(needed) + ", а в ней " +
                     std::to_string(length) + "."
               : "Ошибка в файле, цифры к " + ToPuzzleLine(false, line) +
                     " не помещаются в столбец: им нужно " + Cells(needed) + ", а в нём " +
                     std::to_string(length) + ".";
}

// The cells a colour line needs: its blocks, and one empty cell between
// neighbours of the same colour (neighbours of different colours may touch).
int ColourCellsNeeded(const std::vector<int>& list, const std::vector<int>& colours) {
    // The sum is kept in long long, so no list of numbers up to 32767 can overflow it; e.g.
    // {2,3,1} coloured {1,1,2} gives 2 + (3+1) + (1+0) = 7.
    long long cells = 0;
    for (std::size_t k = 0; k < list.size(); ++k)
        cells += list[k] + (k > 0 && colours[k] == colours[k - 1] ? 1 : 0);
    // Capped at 32768 so that the result fits an int however large the sum is, and is still
    // reported as too long.
    return cells > kMaxNumber ? kMaxNumber + 1 : static_cast<int>(cells);
}

// Each check of a colour puzzle's lines, per colour where the black-and-white
// one is about the whole: the sizes, the numbers, every line fitting with the
// gaps its same-coloured neighbours need, and, for every colour, the same
// total over the rows as over the columns.
std::optional<std::string> ColourFailure(const PuzzleClues& clues) {
    if (auto e = ShapeFailure(clues)) return e;
    const auto lines = [&](bool row) -> std::optional<std::string> {
        const auto& lists = row ? clues.rowClues : clues.colClues;
        const auto& colours = row ? clues.rowColours : clues.colColours;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const int line = static_cast<int>(i) + 1;
            for (const int clue : lists[i]) {
                if (clue < 0)
                    return "Ошибка в файле. Отрицательное число в цифрах к " + ToPuzzleLine(row, line) + ".";
                if (clue > kMaxNumber)
                    return "Ошибка в файле. Слишком большое число (больше 32767) в цифрах к " +
                           ToPuzzleLine(row, line) + ".";
            }
            // No limit on the count of numbers besides the line's length:
            // blocks of different colours may touch, so a line of 100 cells
            // can hold 100 of them, and the fit check below bounds them.
            const int length = row ? clues.cols : clues.rows;
            const int needed = ColourCellsNeeded(lists[i], colours[i]);
            if (needed > length) return FitFailure(row, line, needed, length);
        }
        return std::nullopt;
    };
    if (auto e = lines(true)) return e;
    if (auto e = lines(false)) return e;
    const auto totals = [](const std::vector<std::vector<int>>& lists,
                           const std::vector<std::vector<int>>& colours, std::size_t count) {
        // One slot per colour number, from 0 to count, filled by the colour each clue names.
        std::vector<long long> sum(count + 1, 0);
        for (std::size_t i = 0; i < lists.size(); ++i)
            for (std::size_t k = 0; k < lists[i].size(); ++k) sum[std::size_t(colours[i][k])] += lists[i][k];
        return sum;
    };
    const std::size_t count = clues.palette.size();
    const std::vector<long long> rowTotals = totals(clues.rowClues, clues.rowColours, count);
    const std::vector<long long> colTotals = totals(clues.colClues, clues.colColours, count);
    // The colours are compared in palette order, and only the first that differs is reported.
    for (std::size_t c = 1; c <= count; ++c)
        if (rowTotals[c] != colTotals[c])
            return "Ошибка в файле, сумма цифр цвета «" + clues.palette[c - 1].name +
                   "» по строкам не совпадает с суммой по столбцам. По строкам - " +
                   std::to_string(rowTotals[c]) + ". По столбцам - " + std::to_string(colTotals[c]) +
                   ". Выберите другой файл.";
    return std::nullopt;
}

}  // namespace

// Only the last part after '/' is examined, so a folder named "a.non" does not count; a name with
// none of these endings, or none at all, is taken as CWD.
PuzzleFormat FormatForPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (EndsWithNoCase(path, ".nonpack") || EndsWithNoCase(path, ".nonpack.gz")) return PuzzleFormat::NonPack;
    if (EndsWithNoCase(path, ".non")) return PuzzleFormat::Non;
    if (EndsWithNoCase(path, ".xml") || EndsWithNoCase(path, ".pbn")) return PuzzleFormat::Xml;
    if (EndsWithNoCase(path, ".nin")) return PuzzleFormat::Nin;
    return PuzzleFormat::Cwd;
}

// Writes into the shared Staging even when it fails part-way, leaving it partly filled; the model
// itself changes only when InstallClues goes on to InstallPuzzle.
std::optional<std::string> StageClues(const PuzzleClues& clues) {
    CwdStaging& s = Staging;
    // The model of the run is black and white: a colour puzzle never enters it.
    if (clues.IsColour()) return ColourMessage;
    if (auto e = ShapeFailure(clues)) return e;

    s.NewRowCount = static_cast<i16>(clues.rows);
    s.NewColCount = static_cast<i16>(clues.cols);
    // Both tables are emptied first because StageLine writes only the slots of non-zero clues, and
    // the slots of the previous puzzle would otherwise stay.
    s.NewRowClues = ClueTable{};
    s.NewColClues = ClueTable{};
    for (int i = 1; i <= clues.rows; ++i)
        if (auto e = StageLine(clues.rowClues[i - 1], s.NewRowClues, true, i)) return e;
    for (int j = 1; j <= clues.cols; ++j)
        if (auto e = StageLine(clues.colClues[j - 1], s.NewColClues, false, j)) return e;

    // Computed only once both tables are filled, since the fit checks below need it.
    s.NewMaxClues = StagedMaxClues();
    const int rowTotal = ClueTableTotal(s.NewRowClues);
    const int colTotal = ClueTableTotal(s.NewColClues);
    // The totals are compared before any line's fit, so a file wrong in both ways reports the sum.
    if (rowTotal != colTotal) return SumMessage(rowTotal, colTotal, ReaderWording::OpenFile);

    for (int i = 1; i <= clues.rows; ++i)
        if (!ClueLineFits(s.NewRowClues, i, s.NewMaxClues, clues.cols))
            return FitFailure(true, i, CellsNeeded(clues.rowClues[i - 1]), clues.cols);
    for (int j = 1; j <= clues.cols; ++j)
        if (!ClueLineFits(s.NewColClues, j, s.NewMaxClues, clues.rows))
            return FitFailure(false, j, CellsNeeded(clues.colClues[j - 1]), clues.rows);
    return std::nullopt;
}

std::optional<std::string> InstallClues(const PuzzleClues& clues) {
    if (auto failure = StageClues(clues)) return failure;
    // The description and marks are replaced only after staging has succeeded, together with the
    // model.
    InstallPuzzle();
    LoadedPuzzleInfo = clues.info;
    LoadedPuzzleMarks = clues.marks;
    return std::nullopt;
}

ParsedPuzzle ParsePuzzleText(std::string_view text, PuzzleFormat format) {
    ParsedPuzzle parsed;
    switch (format) {
        case PuzzleFormat::Non:
            parsed = ParseNon(text);
            break;
        case PuzzleFormat::Xml:
            parsed = ParseXml(text);
            break;
        case PuzzleFormat::Nin:
            parsed = ParseNin(text);
            break;
        case PuzzleFormat::NonPack:
            parsed = ParseFirstOfPack(text);
            break;
        case PuzzleFormat::Cwd:
            // A CWD text gets only this message here, with no colour check.
            return {std::nullopt, "Файлы CWD читает программа чтения CWD."};
    }
    // Every other format passes through the colour check, so a colour puzzle that fails it comes
    // back as a failure with no clues.
    return CheckColourPuzzle(std::move(parsed));
}

ParsedPuzzle CheckColourPuzzle(ParsedPuzzle parsed) {
    // A black-and-white puzzle is checked where it is installed; a colour one
    // never is, so it is checked here, whole.
    if (parsed.clues && parsed.clues->IsColour())
        if (auto failure = ColourFailure(*parsed.clues)) return {std::nullopt, *failure};
    return parsed;
}

ParsedPuzzle ParsePuzzleFile(const std::string& path, PuzzleFormat format) {
    std::string text;
    // A pack is read as a collection (larger, perhaps compressed) and gives its first puzzle.
    if (auto failure = format == PuzzleFormat::NonPack ? ReadCollectionText(path, text)
                                                       : ReadWholeFile(path, kMaxPuzzleFileBytes, text))
        return {std::nullopt, *failure};
    return ParsePuzzleText(text, format);
}

// When colour is not null, a colour puzzle (already checked by ParsePuzzleText) is moved into it
// and true is returned with the model untouched; when null, InstallClues refuses it with
// ColourMessage, which is shown.
bool ReadPuzzleFile(const std::string& path, ReaderWording wording, std::optional<PuzzleClues>* colour) {
    const PuzzleFormat format = FormatForPath(path);
    if (format == PuzzleFormat::Cwd) {
        if (!ReadCwdFile(path, wording)) return false;
        // A CWD file carries no description or marks, so those of the previous puzzle are cleared.
        LoadedPuzzleInfo = PuzzleInfo{};
        LoadedPuzzleMarks.clear();
        return true;
    }
    std::optional<std::string> failure;
    try {
        ParsedPuzzle parsed = ParsePuzzleFile(path, format);
        if (colour != nullptr && parsed.clues && parsed.clues->IsColour()) {
            *colour = std::move(parsed.clues);
            return true;
        }
        // The parse failure, or else the staging failure, is the one message shown.
        failure = parsed.clues ? InstallClues(*parsed.clues) : parsed.failure;
    } catch (const std::exception&) {  // e.g. out of memory: a failure like any other
        failure = "Ошибка при чтении файла: не хватает памяти.";
    }
    if (failure) {
        Ui().ShowMessage(MessageIcon::Error, kTitle, *failure);
        return false;
    }
    return true;
}

// One string per row, column by column: '#' for Filled, 'x' for Crossed, '.' for anything else;
// Model.Cells takes the column first.
std::vector<std::string> ModelMarks() {
    std::vector<std::string> marks;
    bool any = false;
    for (int row = 1; row <= Model.RowCount; ++row) {
        std::string& line = marks.emplace_back();
        for (int col = 1; col <= Model.ColCount; ++col) {
            const i16 cell = Model.Cells(col, row);
            line += cell == Filled ? '#' : cell == Crossed ? 'x' : '.';
            any = any || cell == Filled || cell == Crossed;
        }
    }
    // A picture with no marked cell gives no rows at all rather than rows of dots.
    return any ? marks : std::vector<std::string>{};
}

// Reverses StageLine: every non-zero slot up to MaxSlots is listed in order and zero slots are
// dropped; the marks, colours and palette are left empty.
PuzzleClues ModelClues() {
    PuzzleClues clues;
    clues.rows = Model.RowCount;
    clues.cols = Model.ColCount;
    const auto lists = [](const ClueTable& table, int count) {
        std::vector<std::vector<int>> out(static_cast<std::size_t>(count));
        for (int line = 1; line <= count; ++line)
            for (int k = 1; k <= MaxSlots; ++k)
                if (table(line, k) != 0) out[line - 1].push_back(table(line, k));
        return out;
    };
    clues.rowClues = lists(Model.RowClues, clues.rows);
    clues.colClues = lists(Model.ColClues, clues.cols);
    clues.info = LoadedPuzzleInfo;
    return clues;
}

}  // namespace plometa
