#include "cluewindow/clue_line.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "model/counted_word.h"

namespace plometa::cluewindow {

namespace {

// The file formats allow no more numbers to a black-and-white line.
constexpr int MaxCluesPerLine = 28;

// "клетка" agreeing with n, as in "нужно 21 клетка", "нужно 17 клеток".
QString CellsWord(long long n) { return QString::fromUtf8(CountedWord(n, "клетка", "клетки", "клеток")); }

bool IsSeparator(QChar c) { return c == u',' || c.isSpace(); }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The pieces of a text between separators, where each starts.
struct Piece {
    QString text;
    int start;
};

std::vector<Piece> Pieces(const QString& text) {
    std::vector<Piece> pieces;
    for (int i = 0; i < text.size();) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && !IsSeparator(text[i])) ++i;
        pieces.push_back({text.mid(start, i - start), start});
    }
    return pieces;
}

// The value of a number of digits: leading zeros change nothing; a number
// of more than six digits fits no line and is read as a million.
int NumberValue(const QString& number) {
    const QString digits = number.mid(number.indexOf(QRegularExpression(QStringLiteral("[1-9]"))));
    return number.count(u'0') == number.size() ? 0 : digits.size() > 6 ? 1000000 : digits.toInt();
}

QString FitProblem(long long needed, int length, bool row) {
    return (row ? QStringLiteral("Цифры не помещаются в строку: им нужно %1 %2, а в строке %3.")
                : QStringLiteral("Цифры не помещаются в столбец: им нужно %1 %2, а в столбце %3."))
        .arg(needed)
        .arg(CellsWord(needed))
        .arg(length);
}

// The zero of an empty line: alone it leaves the line without clues (true);
// among other numbers it is the line's problem.
bool ZeroRead(CheckedLine& line) {
    if (line.clues.size() == 1) {
        line.clues.clear();  // the empty line
        line.colours.clear();
        return true;
    }
    line.problem = QStringLiteral("0 пишется только один, у пустой линии.");
    return false;
}

}  // namespace

CheckedLine CheckLine(const QString& text, int length, bool row) {
    CheckedLine line;
    const std::vector<Piece> numbers = Pieces(text);
    line.filled = !numbers.empty();

    long long needed = -1;  // the blocks and a cell between neighbours
    bool zero = false;
    for (const Piece& number : numbers) {
        if (!std::all_of(number.text.begin(), number.text.end(), IsDigit)) {
            line.problem =
                QStringLiteral("Здесь можно писать только цифры, разделяя их пробелами или запятыми.");
            return line;
        }
        const int value = NumberValue(number.text);
        if (value == 0) zero = true;
        line.clues.push_back(value);
        needed += value + 1;
    }
    if (zero) {
        ZeroRead(line);
        return line;
    }
    if (line.clues.size() > static_cast<std::size_t>(MaxCluesPerLine)) {
        line.problem =
            QStringLiteral("Больше %1 цифр к одной линии программа не понимает.").arg(MaxCluesPerLine);
        return line;
    }
    if (needed > length) line.problem = FitProblem(needed, length, row);
    return line;
}

CheckedLine CheckColourLine(const QString& text, int length, bool row, const QString& letters) {
    CheckedLine line;
    const std::vector<Piece> pieces = Pieces(text);
    line.filled = !pieces.empty();

    // Every piece is read, so that each shows its colour even while another
    // one is wrong; the first wrong piece tells the problem.
    bool zero = false;
    for (const Piece& piece : pieces) {
        ClueSpan span{piece.start, static_cast<int>(piece.text.size()), 0};
        int digits = 0;
        while (digits < piece.text.size() && IsDigit(piece.text[digits])) ++digits;
        const QString rest = piece.text.mid(digits);
        if (digits == 0 || rest.size() > 1) {
            if (line.problem.isEmpty()) {
                line.problem = QStringLiteral(
                    "Пишите число и сразу за ним букву его цвета (3a), разделяя их пробелами или запятыми.");
            }
        } else if (rest.isEmpty()) {
            span.colour = 1;
        } else if (const auto found = letters.indexOf(rest[0]); found >= 0) {
            span.colour = static_cast<int>(found) + 1;
        } else if (line.problem.isEmpty()) {
            line.problem =
                QStringLiteral("Цвета с буквой «%1» нет: добавьте его или исправьте букву.").arg(rest);
        }
        line.spans.push_back(span);
        if (span.colour == 0) continue;
        const int value = NumberValue(piece.text.left(digits));
        if (value == 0) zero = true;
        line.clues.push_back(value);
        line.colours.push_back(span.colour);
    }
    if (!line.problem.isEmpty()) return line;
    if (zero) {
        ZeroRead(line);
        return line;
    }
    // The blocks, and a cell between neighbours of the same colour.
    long long needed = 0;
    for (std::size_t k = 0; k < line.clues.size(); ++k) {
        needed += line.clues[k] + (k > 0 && line.colours[k] == line.colours[k - 1] ? 1 : 0);
    }
    if (needed > length) line.problem = FitProblem(needed, length, row);
    return line;
}

QString LineText(const std::vector<int>& clues) {
    if (clues.empty()) return QStringLiteral("0");
    QStringList parts;
    for (const int clue : clues) parts.append(QString::number(clue));
    return parts.join(u' ');
}

QString ColourLineText(const std::vector<int>& clues, const std::vector<int>& colours,
                       const QString& letters) {
    if (clues.empty()) return QStringLiteral("0");
    QStringList parts;
    for (std::size_t k = 0; k < clues.size(); ++k) {
        const int colour = k < colours.size() ? colours[k] : 1;
        QString part = QString::number(clues[k]);
        if (colour >= 1 && colour <= letters.size()) part += letters[colour - 1];
        parts.append(part);
    }
    return parts.join(u' ');
}

}  // namespace plometa::cluewindow
