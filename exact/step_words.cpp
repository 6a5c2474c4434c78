/*
 * Builds the phrases that explain solving steps: cell ranges, line names, the probe clause, the
 * clues of a line, the reason a line step holds, and the contradiction and end texts. Each
 * function builds a new string from its arguments alone and keeps no state. The header's templates
 * join these pieces. StepLineOf uses Range and ProbeClause, and callers append their own
 * conclusion after ProbeText.
 */
#include "exact/step_words.h"

namespace plometa::exact::words {

std::string Range(int first, int last, const char* dash) {
    std::string text = std::to_string(first);
    // A single cell gives just its number: Range(12, 12, "-") is "12", while Range(12, 15, "–") is
    // "12–15".
    if (last != first) text += dash + std::to_string(last);
    return text;
}

std::string LineName(bool row, int line, bool capital) {
    // The line number is printed as given, with no offset, and capital picks the sentence-start
    // form: LineName(true, 7, true) gives "Строка 7".
    std::string text = row ? (capital ? "Строка " : "строка ") : (capital ? "Столбец " : "столбец ");
    return text + std::to_string(line);
}

std::string ProbeClause(int column, int row, const std::string& assumed, bool impossibleRow,
                        int impossibleLine) {
    return "; probe (" + std::to_string(column) + "," + std::to_string(row) + ") " + assumed + " -> " +
           (impossibleRow ? "row " : "column ") + std::to_string(impossibleLine) + " impossible";
}

std::string ClueText(const std::vector<std::string>& clues) {
    // A line with no clues is spoken as the single clue 0.
    if (clues.empty()) return "(цифра 0)";
    // The count picks the singular or the plural word, then each clue follows after one space:
    // {"3", "1"} gives "(цифры 3 1)".
    std::string text = clues.size() == 1 ? "(цифра" : "(цифры";
    for (const std::string& clue : clues) text += " " + clue;
    return text + ")";
}

std::string LineReason(std::size_t clueCount) {
    if (clueCount == 0) return "закрашенных клеток нет";
    return std::string(clueCount == 1 ? "при любом положении блока" : "при любом расположении блоков") +
           ", согласном с уже отмеченными клетками";
}

std::string ProbeText(bool row, int line, int column, int probeRow, const std::string& assumption,
                      bool impossibleRow, int impossibleLine) {
    std::string impossible = LineName(impossibleRow, impossibleLine, false);
    // The ending follows the gender of the line's name, so rows and columns differ.
    impossible += impossibleRow ? " становится невозможной" : " становится невозможным";
    const std::string cell = "(" + std::to_string(column) + ", " + std::to_string(probeRow) + ")";
    // Ends open with "значит, " so the caller can append what the probe decides.
    return LineName(row, line, true) + ": если клетку " + cell + " " + assumption +
           ", то после выводов по строкам и столбцам " + impossible + "; значит, ";
}

std::string ContradictionText(bool row, int line, const std::string& clueText, std::size_t clueCount) {
    return "Отметки противоречат цифрам: " + std::string(row ? "в строке " : "в столбце ") +
           std::to_string(line) + " " + clueText +
           (clueCount == 0 ? " есть закрашенные клетки."
            : clueCount == 1 ? " блок нельзя поставить так, чтобы он совпал с отметками."
                             : " блоки нельзя расставить так, чтобы они совпали с отметками.");
}

std::string EndText(bool complete) {
    if (complete) return "Все клетки решены.";
    // Reached when nothing is left undecided by lines or probes, yet the grid is not complete.
    return "Ни одна строка или столбец сами по себе и ни одна проба клетки больше ничего не решают: "
           "дальше решает только перебор.";
}

}  // namespace plometa::exact::words
