#include "exact/colour_explain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "exact/probe_records.h"
#include "exact/step_words.h"

namespace plometa::exact {

namespace {

// Colours removed from the cells of a line by its solving.
int Removed(const ColourSet* in, const ColourSet* out, int length) {
    int n = 0;
    for (int p = 0; p < length; ++p) n += std::popcount(in[p]) - std::popcount(out[p]);
    return n;
}

}  // namespace

struct ColourExplainer::State {
    // The puzzle's clues as last read: a new puzzle forgets what was remembered.
    int rows = 0;
    int cols = 0;
    int colourCount = 0;
    std::vector<std::vector<std::uint8_t>> clues;
    std::vector<std::vector<std::uint8_t>> colours;

    ColourGrid grid;
    // The probe's working copy, and its trail (the cells set, which the
    // grid holds as they were).
    ColourGrid work;
    std::vector<int> trail;
    probing::LineQueue queue;

    // Probes known to fail, per cell and colour assumed (index *
    // (colourCount + 1) + colour).
    probing::ProbeRecords<ColourSet> records;

    ColourLineSolver solver;
    ColourSet buffer[MaxLines];

    // Remembered line results; a new puzzle only counts a new epoch.
    struct Slot {
        std::uint32_t epoch;  // 0 in a slot never used
        std::int32_t line;
        bool fits;
        ColourSet in[MaxLines];
        ColourSet out[MaxLines];
    };
    probing::SlotTable<Slot, 12> cache;
    std::uint32_t epoch = 1;

    int LineCount() const { return rows + cols; }
    int Length(int line) const { return line < rows ? cols : rows; }
    int Index(int line, int p) const { return line < rows ? line * cols + p : p * cols + (line - rows); }
    int Values() const { return colourCount + 1; }

    void Load(const Puzzle& puzzle) {
        if (puzzle.rows != rows || puzzle.cols != cols || puzzle.colourCount != colourCount ||
            puzzle.clues != clues || puzzle.colours != colours) {
            rows = puzzle.rows;
            cols = puzzle.cols;
            colourCount = puzzle.colourCount;
            clues = puzzle.clues;
            colours = puzzle.colours;
            ++epoch;
            records.Reset(std::size_t(rows * cols * Values()));
        }
        queue.Reset(LineCount());
    }

    // The line's cells of cells, before (in) and after (out) the colour line
    // solver; false when no arrangement fits (out is then in).
    bool SolveLine(const ColourGrid& cells, int line, const ColourSet*& in, const ColourSet*& out) {
        const int length = Length(line);
        const std::size_t stride = line < rows ? 1 : std::size_t(cols);
        const ColourSet* cell = cells.data() + Index(line, 0);
        std::uint64_t h = std::uint64_t(line + 1) * 0x9E3779B97F4A7C15u;
        for (int p = 0; p < length; ++p, cell += stride) {
            buffer[p] = *cell;
            h = (h ^ *cell) * 0xBF58476D1CE4E5B9u;
            h ^= h >> 29;
        }
        Slot& slot = cache[h];
        if (slot.epoch != epoch || slot.line != line || !std::equal(buffer, buffer + length, slot.in)) {
            slot.epoch = epoch;
            slot.line = line;
            std::copy(buffer, buffer + length, slot.in);
            const auto& lengths = clues[std::size_t(line)];
            slot.fits = solver.Solve(lengths.data(), colours[std::size_t(line)].data(), int(lengths.size()),
                                     buffer, length);
            std::copy(slot.fits ? buffer : slot.in, (slot.fits ? buffer : slot.in) + length, slot.out);
        }
        in = slot.in;
        out = slot.out;
        return slot.fits;
    }

    // Whether a probe that failed from the last probing's cells, leaving
    // trail, fails from the cells now (work equal to grid): its cells,
    // narrowed to what the grid now allows, leave every cell a colour, and
    // the changed lines it read, with its cells on them, are possible and
    // settled.
    bool StillFails(const probing::ProbeRecords<ColourSet>::Trail& probe,
                    const probing::ProbeRecords<ColourSet>::LineSet& lines) {
        bool fails = true;
        for (const auto& [index, value] : probe) {
            const ColourSet both = grid[std::size_t(index)] & value;
            fails = fails && both != 0;
            work[std::size_t(index)] = both;
        }
        for (int line = 0; fails && line < LineCount(); ++line) {
            if (!probing::ProbeRecords<ColourSet>::Has(lines, line)) continue;
            const ColourSet* in = nullptr;
            const ColourSet* out = nullptr;
            fails = SolveLine(work, line, in, out) && std::equal(in, in + Length(line), out);
        }
        for (const auto& cell : probe) work[std::size_t(cell.first)] = grid[std::size_t(cell.first)];
        return fails;
    }

    // Sets a cell of the working copy, remembering it and queueing its lines.
    void SetWork(int index, ColourSet value) {
        work[std::size_t(index)] = value;
        trail.push_back(index);
        queue.AddCell(index, rows, cols);
    }

    // Colour line logic on the working copy from the queued lines, in queue
    // order: the first line found impossible, or -1 when the lines settle.
    int Propagate() {
        return queue.Drain([&](int line) {
            const ColourSet* in = nullptr;
            const ColourSet* out = nullptr;
            if (!SolveLine(work, line, in, out)) return false;
            // The slot may be replaced by a later line: the cells first.
            const int length = Length(line);
            std::array<ColourSet, MaxLines> fresh{};
            std::copy(out, out + length, fresh.begin());
            for (int p = 0; p < length; ++p) {
                const int index = Index(line, p);
                if (work[std::size_t(index)] != fresh[std::size_t(p)]) SetWork(index, fresh[std::size_t(p)]);
            }
            return true;
        });
    }

    // Puts the working copy back as the grid holds it.
    void Undo() {
        for (int index : trail) work[std::size_t(index)] = grid[std::size_t(index)];
        trail.clear();
    }

    void FillLineFields(ColourStep& step, int line) const {
        step.row = line < rows;
        step.line = step.row ? line + 1 : line - rows + 1;
        for (std::uint8_t clue : clues[std::size_t(line)]) step.clues.push_back(clue);
        for (std::uint8_t colour : colours[std::size_t(line)]) step.clueColours.push_back(colour);
    }
};

ColourExplainer::ColourExplainer() : state_(std::make_unique<State>()) {}
ColourExplainer::~ColourExplainer() = default;

ColourStep ColourExplainer::Next(const Puzzle& puzzle, const ColourGrid& cells) {
    ColourStep step;
    State& s = *state_;
    s.Load(puzzle);
    s.grid = cells;

    // Every line alone: the first that fits nothing is a contradiction;
    // otherwise the line that removes the most colours, the first in order
    // at equal counts (for black and white, the most cells decided).
    int best = -1;
    int bestCount = 0;
    for (int line = 0; line < s.LineCount(); ++line) {
        const ColourSet* in = nullptr;
        const ColourSet* out = nullptr;
        if (!s.SolveLine(s.grid, line, in, out)) {
            step.kind = ColourStep::Kind::Contradiction;
            s.FillLineFields(step, line);
            return step;
        }
        const int count = Removed(in, out, s.Length(line));
        if (count > bestCount) {
            best = line;
            bestCount = count;
        }
    }
    if (best >= 0) {
        step.kind = ColourStep::Kind::Line;
        s.FillLineFields(step, best);
        const ColourSet* in = nullptr;
        const ColourSet* out = nullptr;
        s.SolveLine(s.grid, best, in, out);
        for (int p = 0; p < s.Length(best); ++p) {
            if (in[p] != out[p]) step.cells.push_back({p + 1, in[p], out[p]});
        }
        return step;
    }

    // Every line settled: probe each open cell, rows from the top and each
    // row from the left, its colours in the palette's order and the
    // background last (for black and white: filled before crossed); the
    // first assumption that makes a line impossible takes its colour from
    // the cell.
    bool complete = true;
    s.work = s.grid;
    s.records.Update(
        s.grid, s.rows, s.cols, [](ColourSet then, ColourSet now) { return (now & ~then) == 0; },
        [&](const auto& trail, const auto& lines) { return s.StillFails(trail, lines); });
    for (int index = 0; index < s.rows * s.cols; ++index) {
        const ColourSet set = s.grid[std::size_t(index)];
        if (Decided(set)) continue;
        complete = false;
        for (int value = 1; value <= s.colourCount + 1; ++value) {
            const int assumed = value % (s.colourCount + 1);
            if ((set & ColourBit(assumed)) == 0 ||
                s.records.Failed(std::size_t(index * s.Values() + assumed)))
                continue;
            s.SetWork(index, ColourBit(assumed));
            const int impossible = s.Propagate();
            if (impossible < 0) {
                s.records.RecordFailure(s.trail, s.work, s.rows, s.cols, [&](int i) {
                    const ColourSet set = s.work[std::size_t(i)];
                    return Decided(set) ? long(i) * s.Values() + ColourOf(set) : -1L;
                });
            }
            s.Undo();
            if (impossible < 0) continue;
            const auto [line, place] = probing::MakeProbe(step, index, impossible, s.rows, s.cols);
            s.FillLineFields(step, line);
            step.cells.push_back({place, set, set & ~ColourBit(assumed)});
            step.assumed = assumed;
            return step;
        }
    }
    step.complete = complete;
    return step;
}

void ApplyColourStep(const Puzzle& puzzle, const ColourStep& step, ColourGrid& cells) {
    const int line = step.row ? step.line - 1 : puzzle.rows + step.line - 1;
    for (const ColourStep::Cell& cell : step.cells)
        cells[std::size_t(puzzle.CellOf(line, cell.position - 1))] = cell.after;
}

namespace {

using words::Run;
using words::Runs;

// What a step says of a cell: its one colour left (decided), or the colours
// it lost.
struct Said {
    bool decided;
    ColourSet colours;
    bool operator==(const Said&) const = default;
};

std::vector<Run<Said>> RunsOf(const ColourStep& step) {
    std::vector<std::pair<int, Said>> said;
    for (const ColourStep::Cell& cell : step.cells) {
        const bool decided = Decided(cell.after);
        said.emplace_back(cell.position, Said{decided, decided ? cell.after : cell.before & ~cell.after});
    }
    return Runs(said);
}

// The colours of a set in order, the background first.
std::vector<int> ColoursOf(ColourSet set) {
    std::vector<int> colours;
    for (; set != 0; set &= set - 1) colours.push_back(std::countr_zero(set));
    return colours;
}

}  // namespace

std::string ColourStepLine(const ColourStep& step, std::string_view letters) {
    const auto name = [&](int colour) {
        if (colour == 0) return std::string("crossed");
        return std::size_t(colour) <= letters.size() ? std::string(1, letters[std::size_t(colour - 1)])
                                                     : std::to_string(colour);
    };
    return words::StepLineOf(
        step, RunsOf(step),
        [&](const Said& said) {
            if (said.decided) {
                const int colour = ColourOf(said.colours);
                return colour == 0 ? name(0) : "colour " + name(colour);
            }
            std::string lost = "not ";
            for (int colour : ColoursOf(said.colours)) {
                if (lost.size() > 4) lost += "/";
                lost += name(colour);
            }
            return lost;
        },
        step.assumed == 0 ? name(0) : "colour " + name(step.assumed));
}

namespace {

// "«red»", by its name in the palette.
std::string ColourName(const std::vector<PaletteColour>& palette, int colour) {
    const std::string name = std::size_t(colour) <= palette.size() && colour > 0
                                 ? palette[std::size_t(colour - 1)].name
                                 : std::to_string(colour);
    return "«" + name + "»";
}

// "«red»", "«red» и «blue»", "«red», «blue» и «spot»".
std::string ColourNames(const std::vector<PaletteColour>& palette, const std::vector<int>& colours) {
    std::string text;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (i > 0) text += i + 1 == colours.size() ? " и " : ", ";
        text += ColourName(palette, colours[i]);
    }
    return text;
}

// "клетки 4–6 цвета «red», клетка 7 пустая, клетка 9 не цвета «blue»": the
// cells by what is said of them, in the order first said.
std::string CellsText(const ColourStep& step, const std::vector<PaletteColour>& palette) {
    const std::vector<Run<Said>> runs = RunsOf(step);
    std::vector<Said> order;
    for (const Run<Said>& run : runs) {
        if (std::find(order.begin(), order.end(), run.value) == order.end()) order.push_back(run.value);
    }
    std::string text;
    for (const Said& said : order) {
        int count = 0;
        std::string part = words::CellsPhrase(
            runs, [&](const Said& v) { return v == said; }, count);
        const bool one = count == 1;
        std::vector<int> colours = ColoursOf(said.colours);
        if (said.decided) {
            part +=
                colours[0] == 0 ? (one ? " пустая" : " пустые") : " цвета " + ColourName(palette, colours[0]);
        } else {
            const bool background = colours[0] == 0;
            if (background) {
                part += one ? " не пустая" : " не пустые";
                colours.erase(colours.begin());
            }
            if (!colours.empty())
                part += std::string(background ? " и" : "") + " не цвета " + ColourNames(palette, colours);
        }
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

// "(цифры 2 «red», 1 «blue»)".
std::string CluesText(const ColourStep& step, const std::vector<PaletteColour>& palette) {
    std::vector<std::string> clues;
    for (std::size_t k = 0; k < step.clues.size(); ++k) {
        clues.push_back(std::to_string(step.clues[k]) + " " + ColourName(palette, step.clueColours[k]) +
                        (k + 1 < step.clues.size() ? "," : ""));
    }
    return words::ClueText(clues);
}

}  // namespace

std::string ColourStepText(const ColourStep& step, const std::vector<PaletteColour>& palette) {
    switch (step.kind) {
        case ColourStep::Kind::Line:
            return words::LineName(step.row, step.line, true) + " " + CluesText(step, palette) + ": " +
                   words::LineReason(step.clues.size()) + ", " + CellsText(step, palette) + ".";
        case ColourStep::Kind::Probe:
            return words::ProbeText(step.row, step.line, step.probeColumn, step.probeRow,
                                    step.assumed == 0
                                        ? "оставить пустой"
                                        : "закрасить цветом " + ColourName(palette, step.assumed),
                                    step.impossibleRow, step.impossibleLine) +
                   CellsText(step, palette) + ".";
        case ColourStep::Kind::Contradiction:
            return words::ContradictionText(step.row, step.line, CluesText(step, palette), step.clues.size());
        case ColourStep::Kind::None:
            break;
    }
    return words::EndText(step.complete);
}

ColourWalk WalkColourFromEmpty(const Puzzle& puzzle, Listener* listener) {
    ColourWalk walk;
    walk.cells = FullColourGrid(puzzle);
    ColourExplainer explainer;
    // The listener sees a cell with its colour filled, the background crossed.
    GridTable shown{};
    const words::GridView view(shown);
    words::WalkSteps(
        walk, listener, view, [&](const ColourGrid& cells) { return explainer.Next(puzzle, cells); },
        [&](const ColourStep& step, Progress& progress) {
            ApplyColourStep(puzzle, step, walk.cells);
            for (const ColourStep::Cell& cell : step.cells) {
                if (!Decided(cell.after) || Decided(cell.before)) continue;
                const bool filled = cell.after != BackgroundBit;
                (filled ? progress.filled : progress.crossed) += 1;
                const int p = cell.position;
                (step.row ? shown(p, step.line) : shown(step.line, p)) = filled ? Filled : Crossed;
            }
        });
    return walk;
}

Grade GradeColourPuzzle(const Puzzle& puzzle, Listener* listener) {
    const ColourWalk walk = WalkColourFromEmpty(puzzle, listener);
    Grade grade = words::GradeOfWalk(walk);
    if (walk.stopped) return grade;
    grade.answer = CompleteColour(puzzle, FullColourGrid(puzzle), listener).answer;
    return grade;
}

}  // namespace plometa::exact
