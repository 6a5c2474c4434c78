#include "cluewindow/clue_line.h"

#include <QRegularExpression>
#include <QStringList>

#include "model/counted_word.h"

namespace plometa::cluewindow {

namespace {

// The file formats allow no more numbers to a line.
constexpr int MaxCluesPerLine = 28;

// "клетка" agreeing with n, as in "нужно 21 клетка", "нужно 17 клеток".
QString CellsWord(long long n) { return QString::fromUtf8(CountedWord(n, "клетка", "клетки", "клеток")); }

bool IsSeparator(QChar c) { return c == u',' || c.isSpace(); }

}  // namespace

CheckedLine CheckLine(const QString& text, int length, bool row) {
    CheckedLine line;
    QStringList numbers;
    QString current;
    for (const QChar c : text) {
        if (IsSeparator(c)) {
            if (!current.isEmpty()) numbers.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty()) numbers.append(current);
    line.filled = !numbers.isEmpty();

    long long needed = -1;  // the blocks and a cell between neighbours
    bool zero = false;
    for (const QString& number : numbers) {
        for (const QChar c : number) {
            if (c < u'0' || c > u'9') {
                line.problem =
                    QStringLiteral("Здесь можно писать только цифры, разделяя их пробелами или запятыми.");
                return line;
            }
        }
        // Leading zeros change nothing; a number of more than six digits
        // fits no line and is read as a million.
        const QString digits = number.mid(number.indexOf(QRegularExpression(QStringLiteral("[1-9]"))));
        const int value = number.count(u'0') == number.size() ? 0
                          : digits.size() > 6                 ? 1000000
                                                              : digits.toInt();
        if (value == 0) zero = true;
        line.clues.push_back(value);
        needed += value + 1;
    }
    if (zero) {
        if (line.clues.size() == 1) {
            line.clues.clear();  // the empty line
            return line;
        }
        line.problem = QStringLiteral("0 пишется только один, у пустой линии.");
        return line;
    }
    if (line.clues.size() > static_cast<std::size_t>(MaxCluesPerLine)) {
        line.problem =
            QStringLiteral("Больше %1 цифр к одной линии программа не понимает.").arg(MaxCluesPerLine);
        return line;
    }
    if (needed > length) {
        line.problem =
            (row ? QStringLiteral("Цифры не помещаются в строку: им нужно %1 %2, а в строке %3.")
                 : QStringLiteral("Цифры не помещаются в столбец: им нужно %1 %2, а в столбце %3."))
                .arg(needed)
                .arg(CellsWord(needed))
                .arg(length);
    }
    return line;
}

QString LineText(const std::vector<int>& clues) {
    if (clues.empty()) return QStringLiteral("0");
    QStringList parts;
    for (const int clue : clues) parts.append(QString::number(clue));
    return parts.join(u' ');
}

}  // namespace plometa::cluewindow
