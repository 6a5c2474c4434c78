#include "input/cwd_reader.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "input/file_access.h"
#include "input/staging_checks.h"
#include "model/window_system.h"

namespace plometa {

CwdStaging Staging;

namespace {

constexpr const char* kTitle = "Ошибка";
constexpr const char* kNotOnlyDigits = "Ошибка в файле. Встречаются не только цифры.";
constexpr const char* kRowFitStart = "Ошибка в файле в строке 1, либо в строке ";
constexpr const char* kColFitStart = "Ошибка в файле в строке 2, либо в строке ";

// How the checks of a clue line word their failures for rows and for columns.
struct ClueLineWording {
    const char* manySpaces;
    const char* tooManyNumbers;
};
constexpr ClueLineWording kRowWording = {
    "Ошибка в файле, некоторые цифры разделены более чем одним пробелом. Отредактируйте файл и повторите "
    "попытку.",
    "Ошибка в файле. Возможно слишком много определяющих цифр к одной из строк."};
constexpr ClueLineWording kColWording = {
    "Ошибка в файле, цифры разделены более чем одним пробелом. Отредактируйте файл и повторите попытку.",
    "Ошибка в файле. Возможно слишком много определяющих цифр к одному из столбцов."};

// The largest number a header or a clue may hold, and the value an accumulator
// is held at once a number has passed it (so that any run of digits is safe).
constexpr int kMaxNumber = 32767;
constexpr int kTooBig = kMaxNumber + 1;

// A header or clue line longer than this is not a line of a puzzle file (the
// largest sensible clue line has 28 numbers): the read stops there and ends
// with the catch-all message, as for any other damaged file, instead of
// buffering an unbounded line.  The separator line is skipped whatever its
// length, since its content is never looked at.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

enum class LineRead { Ok, End, TooLong };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int AddDigit(int value, char digit) {
    value = value * 10 + (digit - '0');
    return value > kMaxNumber ? kTooBig : value;
}

// Reads the next line into out, without its end.  CR LF, LF and a lone CR
// each end one line; a last line without an end still counts.  End means no
// further line could be read (end of file, or a read error).  TooLong leaves the rest of the line unread.
LineRead ReadLine(std::FILE* f, std::string& out) {
    out.clear();
    int c = std::getc(f);
    if (c == EOF) return LineRead::End;
    for (; c != EOF; c = std::getc(f)) {
        if (c == '\n') return LineRead::Ok;
        if (c == '\r') {
            const int next = std::getc(f);
            if (next != '\n' && next != EOF) std::ungetc(next, f);
            return LineRead::Ok;
        }
        if (out.size() >= kMaxLineBytes) return LineRead::TooLong;
        out.push_back(static_cast<char>(c));
    }
    return std::ferror(f) ? LineRead::End : LineRead::Ok;
}

// Consumes the rest of the current line.  False on a read error.
bool SkipRestOfLine(std::FILE* f) {
    for (int c = std::getc(f); c != EOF; c = std::getc(f)) {
        if (c == '\n') return true;
        if (c == '\r') {
            const int next = std::getc(f);
            if (next != '\n' && next != EOF) std::ungetc(next, f);
            return true;
        }
    }
    return !std::ferror(f);
}

using Failure = std::optional<std::string>;

// A header line: spaces and digits only; its value is its digits in order.
Failure ReadHeaderLine(std::FILE* f, i16& value, const char* catchAll) {
    if (ReadLine(f, Staging.LineBuffer) != LineRead::Ok) return catchAll;
    int v = 0;
    for (const char c : Staging.LineBuffer) {
        if (c == ' ') continue;
        if (!IsDigit(c)) return kNotOnlyDigits;
        v = AddDigit(v, c);
    }
    if (v > kMaxNumber) return catchAll;
    value = static_cast<i16>(v);
    return std::nullopt;
}

// A clue line of a row or a column, stored into clues(line, 1..).
Failure ReadClueLine(std::FILE* f, ClueTable& clues, int line, const ClueLineWording& wording,
                     const char* catchAll) {
    if (ReadLine(f, Staging.LineBuffer) != LineRead::Ok) return catchAll;

    std::string_view text = Staging.LineBuffer;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string numbers(text);
    numbers.push_back(' ');  // every number, the last one too, ends in one space

    if (numbers.find("  ") != std::string::npos) return wording.manySpaces;

    int k = 0;
    int accumulator = 0;
    for (const char c : numbers) {
        if (c == ' ') {
            ++k;
            if (k > MaxFileClues) return wording.tooManyNumbers;
            if (accumulator > kMaxNumber) return catchAll;
            clues(line, k) = static_cast<i16>(accumulator);
            accumulator = 0;
        } else if (IsDigit(c)) {
            accumulator = AddDigit(accumulator, c);
        } else {
            return kNotOnlyDigits;
        }
    }
    return std::nullopt;
}

bool ZeroInEveryLine(int k) {
    for (int line = 1; line <= MaxLines; ++line)
        if (Staging.NewRowClues(line, k) != 0 || Staging.NewColClues(line, k) != 0) return false;
    return true;
}

// Reads and checks the file into the staging state.  The file is closed on
// every way out.  Returns the failure's text, or nothing when every check has
// passed and the puzzle may be installed.
Failure ReadIntoStaging(const std::string& path, ReaderWording wording) {
    const char* catchAll = CatchAllMessage(wording);
    CwdStaging& s = Staging;

    if (path.empty() || path.find('\0') != std::string::npos) return catchAll;
    FileHandle file = OpenRegularFile(path);
    if (!file) return catchAll;
    std::FILE* f = file.get();

    if (Failure e = ReadHeaderLine(f, s.NewRowCount, catchAll)) return e;
    if (Failure e = ReadHeaderLine(f, s.NewColCount, catchAll)) return e;
    if (s.NewRowCount > MaxLines || s.NewColCount > MaxLines || s.NewRowCount < 5 || s.NewColCount < 5)
        return BadSizeMessage;

    s.NewRowClues = ClueTable{};
    s.NewColClues = ClueTable{};

    for (int i = 1; i <= s.NewRowCount; ++i)
        if (Failure e = ReadClueLine(f, s.NewRowClues, i, kRowWording, catchAll)) return e;

    switch (ReadLine(f, s.LineBuffer)) {  // the separator: content ignored
        case LineRead::Ok:
            break;
        case LineRead::End:
            return catchAll;
        case LineRead::TooLong:
            if (!SkipRestOfLine(f)) return catchAll;
            break;
    }

    for (int j = 1; j <= s.NewColCount; ++j)
        if (Failure e = ReadClueLine(f, s.NewColClues, j, kColWording, catchAll)) return e;

    file.reset();  // nothing after the last column line is read

    const int rowTotal = ClueTableTotal(s.NewRowClues);
    const int colTotal = ClueTableTotal(s.NewColClues);

    s.NewMaxClues = StagedMaxClues();

    if (rowTotal != colTotal) return SumMessage(rowTotal, colTotal, wording);

    for (int i = 1; i <= s.NewRowCount; ++i)
        if (!ClueLineFits(s.NewRowClues, i, s.NewMaxClues, s.NewColCount))
            return kRowFitStart + std::to_string(i + 2) + ".";
    for (int j = 1; j <= s.NewColCount; ++j)
        if (!ClueLineFits(s.NewColClues, j, s.NewMaxClues, s.NewRowCount))
            return kColFitStart + std::to_string(s.NewRowCount + j + 3) + ".";

    return std::nullopt;
}

}  // namespace

const char* const BadSizeMessage = "Слишком большой или слишком маленький кроссворд, выберите другой файл";

std::string SumMessage(int rowTotal, int colTotal, ReaderWording wording) {
    std::string text =
        "Ошибка в файле, сумма цифр по строкам не совпадает с суммой цифр по столбцам. По строкам - " +
        std::to_string(rowTotal);
    text += wording == ReaderWording::OpenFile ? ". По столбцам - " : " По столбцам - ";
    text += std::to_string(colTotal) + ". Выберите другой файл.";
    return text;
}

i16 StagedMaxClues() {
    int k = 1;
    while (k < MaxSlots && !ZeroInEveryLine(k)) ++k;
    return static_cast<i16>(k + 1);
}

bool ClueLineFits(const ClueTable& clues, int line, int maxClues, int length) {
    int sum = 0;
    for (int k = 1; k <= maxClues; ++k) sum += clues(line, k);
    int n = 1;
    while (n < maxClues && clues(line, n) != 0) ++n;
    return (length - sum) - (n - 2) >= 0;
}

const char* CatchAllMessage(ReaderWording wording) {
    if (wording == ReaderWording::StartUp)
        return "Неверные параметры запуска. Возможно, открываемый файл содержит ошибки.";
    return "Ошибка при операциях с файлом, в частности возможно файл не имеет формат CWD, или содержит более "
           "28 "
           "цифр к какому-либо столбцу или строке. Если в файле есть полностью пустые полоски, то возможно, "
           "к "
           "ним не проставлены нулевые значения. Перечитайте руководство! Проверьте целостность и "
           "существование файла по заданному пути!";
}

bool ReadCwdFile(const std::string& path, ReaderWording wording) {
    Failure failure;
    try {
        failure = ReadIntoStaging(path, wording);
    } catch (const std::exception&) {  // e.g. out of memory: a failure like any other
        failure = CatchAllMessage(wording);
    }
    if (failure) {
        Ui().ShowMessage(MessageIcon::Error, kTitle, *failure);
        return false;
    }
    InstallPuzzle();
    return true;
}

void InstallPuzzle() {
    Model.RowSet = StartWorkingSet{};
    Model.ColSet = StartWorkingSet{};
    Model.RowSnapshot = GridTable{};
    Model.ColSnapshot = GridTable{};

    Model.MaxClues = Staging.NewMaxClues;
    Model.RowCount = Staging.NewRowCount;
    Model.ColCount = Staging.NewColCount;

    Model.RowClues = Staging.NewRowClues;
    Model.ColClues = Staging.NewColClues;

    Model.Cells = GridTable{};
}

}  // namespace plometa
