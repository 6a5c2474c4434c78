#include "input/puzzle_files.h"

#include <exception>
#include <string>

#include "input/file_access.h"
#include "input/format_readers.h"
#include "input/staging_checks.h"
#include "model/counted_word.h"
#include "model/window_system.h"

namespace plometa {

PuzzleInfo LoadedPuzzleInfo;
std::vector<std::string> LoadedPuzzleMarks;

const char* const ColourMessage = "Цветные кроссворды не поддерживаются.";

namespace {

constexpr const char* kTitle = "Ошибка";
constexpr int kMaxNumber = 32767;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithNoCase(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    const std::string_view end = path.substr(path.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (LowerAscii(end[i]) != suffix[i]) return false;
    return true;
}

// "1 клетка", "2 клетки", "5 клеток".
std::string Cells(int n) { return std::to_string(n) + " " + CountedWord(n, "клетка", "клетки", "клеток"); }

int NonZeroCount(const std::vector<int>& list) {
    int n = 0;
    for (const int clue : list) n += clue != 0 ? 1 : 0;
    return n;
}

// Checks one line's list and stores it into clues(line, 1..) without zeros.
std::optional<std::string> StageLine(const std::vector<int>& list, ClueTable& clues, bool row, int line) {
    int k = 0;
    for (const int clue : list) {
        if (clue < 0)
            return "Ошибка в файле. Отрицательное число в цифрах к " + ToPuzzleLine(row, line) + ".";
        if (clue > kMaxNumber)
            return "Ошибка в файле. Слишком большое число (больше 32767) в цифрах к " +
                   ToPuzzleLine(row, line) + ".";
        if (clue == 0) continue;
        if (++k > MaxFileClues)
            return "Ошибка в файле. Слишком много определяющих цифр к " + ToPuzzleLine(row, line) + ": " +
                   std::to_string(NonZeroCount(list)) + ", а можно не более 28.";
        clues(line, k) = static_cast<i16>(clue);
    }
    return std::nullopt;
}

// The cells a line's clues need, one empty cell between neighbours.
int CellsNeeded(const std::vector<int>& list) {
    int cells = -1;
    for (const int clue : list)
        if (clue > 0) cells += clue + 1;
    return cells < 0 ? 0 : cells;
}

}  // namespace

PuzzleFormat FormatForPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (EndsWithNoCase(path, ".non")) return PuzzleFormat::Non;
    if (EndsWithNoCase(path, ".xml") || EndsWithNoCase(path, ".pbn")) return PuzzleFormat::Xml;
    if (EndsWithNoCase(path, ".nin")) return PuzzleFormat::Nin;
    return PuzzleFormat::Cwd;
}

std::optional<std::string> StageClues(const PuzzleClues& clues) {
    CwdStaging& s = Staging;
    if (clues.rows < 5 || clues.rows > MaxLines || clues.cols < 5 || clues.cols > MaxLines)
        return BadSizeMessage;
    if (static_cast<int>(clues.rowClues.size()) != clues.rows)
        return "Ошибка в файле: строк в кроссворде " + std::to_string(clues.rows) + ", а строк с цифрами " +
               std::to_string(clues.rowClues.size()) + ".";
    if (static_cast<int>(clues.colClues.size()) != clues.cols)
        return "Ошибка в файле: столбцов в кроссворде " + std::to_string(clues.cols) +
               ", а столбцов с цифрами " + std::to_string(clues.colClues.size()) + ".";

    s.NewRowCount = static_cast<i16>(clues.rows);
    s.NewColCount = static_cast<i16>(clues.cols);
    s.NewRowClues = ClueTable{};
    s.NewColClues = ClueTable{};
    for (int i = 1; i <= clues.rows; ++i)
        if (auto e = StageLine(clues.rowClues[i - 1], s.NewRowClues, true, i)) return e;
    for (int j = 1; j <= clues.cols; ++j)
        if (auto e = StageLine(clues.colClues[j - 1], s.NewColClues, false, j)) return e;

    s.NewMaxClues = StagedMaxClues();
    const int rowTotal = ClueTableTotal(s.NewRowClues);
    const int colTotal = ClueTableTotal(s.NewColClues);
    if (rowTotal != colTotal) return SumMessage(rowTotal, colTotal, ReaderWording::OpenFile);

    for (int i = 1; i <= clues.rows; ++i)
        if (!ClueLineFits(s.NewRowClues, i, s.NewMaxClues, clues.cols))
            return "Ошибка в файле, цифры к " + ToPuzzleLine(true, i) + " не помещаются в строку: им нужно " +
                   Cells(CellsNeeded(clues.rowClues[i - 1])) + ", а в ней " + std::to_string(clues.cols) +
                   ".";
    for (int j = 1; j <= clues.cols; ++j)
        if (!ClueLineFits(s.NewColClues, j, s.NewMaxClues, clues.rows))
            return "Ошибка в файле, цифры к " + ToPuzzleLine(false, j) +
                   " не помещаются в столбец: им нужно " + Cells(CellsNeeded(clues.colClues[j - 1])) +
                   ", а в нём " + std::to_string(clues.rows) + ".";
    return std::nullopt;
}

std::optional<std::string> InstallClues(const PuzzleClues& clues) {
    if (auto failure = StageClues(clues)) return failure;
    InstallPuzzle();
    LoadedPuzzleInfo = clues.info;
    LoadedPuzzleMarks = clues.marks;
    return std::nullopt;
}

ParsedPuzzle ParsePuzzleText(std::string_view text, PuzzleFormat format) {
    switch (format) {
        case PuzzleFormat::Non:
            return ParseNon(text);
        case PuzzleFormat::Xml:
            return ParseXml(text);
        case PuzzleFormat::Nin:
            return ParseNin(text);
        case PuzzleFormat::Cwd:
            break;
    }
    return {std::nullopt, "Файлы CWD читает программа чтения CWD."};
}

ParsedPuzzle ParsePuzzleFile(const std::string& path, PuzzleFormat format) {
    std::string text;
    if (auto failure = ReadWholeFile(path, kMaxPuzzleFileBytes, text)) return {std::nullopt, *failure};
    return ParsePuzzleText(text, format);
}

bool ReadPuzzleFile(const std::string& path, ReaderWording wording) {
    const PuzzleFormat format = FormatForPath(path);
    if (format == PuzzleFormat::Cwd) {
        if (!ReadCwdFile(path, wording)) return false;
        LoadedPuzzleInfo = PuzzleInfo{};
        LoadedPuzzleMarks.clear();
        return true;
    }
    std::optional<std::string> failure;
    try {
        ParsedPuzzle parsed = ParsePuzzleFile(path, format);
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
    return any ? marks : std::vector<std::string>{};
}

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
