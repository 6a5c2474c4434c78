// What the explanations of black-and-white and of colour puzzles share: the
// walk from the open grid step after step, and the words of their steps
// (cells grouped into ranges, line names, the probe's clause, the endings),
// so that both speak alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/explain.h"
#include "model/model.h"

namespace plometa::exact::words {

// Neighbouring cells of a step that say the same: first..last, and what.
template <class Value>
struct Run {
    int first;
    int last;
    Value value;
};

template <class Value>
std::vector<Run<Value>> Runs(const std::vector<std::pair<int, Value>>& cells) {
    std::vector<Run<Value>> runs;
    for (const auto& [p, v] : cells) {
        if (!runs.empty() && runs.back().value == v && runs.back().last + 1 == p) {
            runs.back().last = p;
        } else {
            runs.push_back({p, p, v});
        }
    }
    return runs;
}

// "12", "12–15" (with the dash given).
std::string Range(int first, int last, const char* dash);

// "Строка 7", "столбец 3".
std::string LineName(bool row, int line, bool capital);

// "; probe (3,9) filled -> row 9 impossible".
std::string ProbeClause(int column, int row, const std::string& assumed, bool impossibleRow,
                        int impossibleLine);

// A step (Step or ColourStep) on one line, as the command line prints it:
// "row 7: cells 1-3, 5 filled, 7 crossed; line", each run of its cells with
// word(value) after the last of the runs in a row that share it, the
// probe's clause with the value assumed; "row 4: impossible"; "none" or
// "complete".
template <class StepType, class Value, class Word>
std::string StepLineOf(const StepType& step, const std::vector<Run<Value>>& runs, Word word,
                       const std::string& assumed) {
    const std::string line = (step.row ? "row " : "column ") + std::to_string(step.line);
    switch (step.kind) {
        case Step::Kind::Line:
        case Step::Kind::Probe: {
            int count = 0;
            for (const auto& run : runs) count += run.last - run.first + 1;
            std::string text = line + (count == 1 ? ": cell " : ": cells ");
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (i > 0) text += ", ";
                text += Range(runs[i].first, runs[i].last, "-");
                if (i + 1 == runs.size() || !(runs[i + 1].value == runs[i].value))
                    text += std::string(" ") + word(runs[i].value);
            }
            if (step.kind == Step::Kind::Line) return text + "; line";
            return text + ProbeClause(step.probeColumn, step.probeRow, assumed, step.impossibleRow,
                                      step.impossibleLine);
        }
        case Step::Kind::Contradiction:
            return line + ": impossible";
        case Step::Kind::None:
            break;
    }
    return step.complete ? "complete" : "none";
}

// "клетки 12–15 и 18" ("клетка 20"), of the runs where keep(value) holds,
// with how many cells they hold; empty with none.
template <class Value, class Keep>
std::string CellsPhrase(const std::vector<Run<Value>>& runs, Keep keep, int& count) {
    std::vector<std::string> ranges;
    count = 0;
    for (const auto& run : runs) {
        if (!keep(run.value)) continue;
        ranges.push_back(Range(run.first, run.last, "–"));
        count += run.last - run.first + 1;
    }
    if (count == 0) return {};
    std::string text = count == 1 ? "клетка " : "клетки ";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) text += i + 1 == ranges.size() ? " и " : ", ";
        text += ranges[i];
    }
    return text;
}

// "(цифра 0)" for an empty line, else "(цифра" or "(цифры" and the clues as
// given, ")".
std::string ClueText(const std::vector<std::string>& clues);

// Why a line step holds: "закрашенных клеток нет", "при любом положении
// блока, согласном с уже отмеченными клетками", ...
std::string LineReason(std::size_t clueCount);

// "Строка 3: если клетку (4, 3) закрасить, то после выводов по строкам и
// столбцам столбец 4 становится невозможным; значит, " (what follows is the
// caller's).
std::string ProbeText(bool row, int line, int column, int probeRow, const std::string& assumption,
                      bool impossibleRow, int impossibleLine);

// "Отметки противоречат цифрам: в строке 4 (цифры 3 1) блоки нельзя ...".
std::string ContradictionText(bool row, int line, const std::string& clueText, std::size_t clueCount);

// The text of a None step.
std::string EndText(bool complete);

// The cells decided so far, for the listener.
class GridView : public CellView {
public:
    explicit GridView(const GridTable& cells) : cells_(cells) {}
    i16 Cell(int column, int row) const override { return cells_(column, row); }

private:
    const GridTable& cells_;
};

// The walk from walk.cells as they stand: before every step the listener (may
// be nullptr) is asked, with the line of the step before and view; next(cells)
// gives the step, and mark(step, progress) marks its cells in walk.cells and
// counts what it decided in progress.
template <class Walk, class Next, class Mark>
void WalkSteps(Walk& walk, Listener* listener, const CellView& view, Next next, Mark mark) {
    Progress progress;
    for (;;) {
        if (listener != nullptr && listener->Poll(progress, view)) {
            walk.stopped = true;
            return;
        }
        auto step = next(walk.cells);
        if (step.kind != Step::Kind::Line && step.kind != Step::Kind::Probe) {
            walk.last = std::move(step);
            return;
        }
        mark(step, progress);
        progress.row = step.row;
        progress.line = step.line;
        walk.steps.push_back(std::move(step));
    }
}

// The grade of a walk, without the exact solver's answer.
template <class Walk>
Grade GradeOfWalk(const Walk& walk) {
    Grade grade;
    for (const auto& step : walk.steps) (step.kind == Step::Kind::Line ? grade.lines : grade.probes) += 1;
    if (walk.last.complete) grade.hardest = grade.probes > 0 ? Grade::Hardest::Probe : Grade::Hardest::Line;
    return grade;
}

}  // namespace plometa::exact::words
