#include "exact/explain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "exact/line_solver.h"
#include "exact/probe_records.h"
#include "exact/step_words.h"
#include "model/counted_word.h"

namespace plometa::exact {

namespace {

// A line's cells as bit sets, the key of the remembered line results.
struct LineState {
    std::array<std::uint64_t, 2> filled{};
    std::array<std::uint64_t, 2> crossed{};
    bool operator==(const LineState&) const = default;
};

LineState StateOf(const std::uint8_t* cells, int length) {
    LineState s;
    for (int p = 0; p < length; ++p) {
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        if (cells[p] == CellFilled) s.filled[std::size_t(p >> 6)] |= bit;
        if (cells[p] == CellCrossed) s.crossed[std::size_t(p >> 6)] |= bit;
    }
    return s;
}

std::uint8_t CellOf(const LineState& s, int p) {
    const std::uint64_t bit = std::uint64_t{1} << (p & 63);
    if (s.filled[std::size_t(p >> 6)] & bit) return CellFilled;
    return s.crossed[std::size_t(p >> 6)] & bit ? CellCrossed : CellUnknown;
}

int Decided(const LineState& s) {
    int n = 0;
    for (std::size_t w = 0; w < 2; ++w) n += std::popcount(s.filled[w]) + std::popcount(s.crossed[w]);
    return n;
}

// The line solver on the part of a line that is still open.  The cells up to
// the last crossed cell before the first unknown one are all decided, so in
// every arrangement they hold exactly their runs, which must be the first
// clues; likewise at the other end.  The solver then sees only the middle
// (in a grid half solved, a small part of most lines).  A line whose ends
// break its clues, or with no unknown cell, goes to the solver whole, which
// finds the fault.
bool SolveOpenPart(LineSolver& solver, const std::uint8_t* clues, int n, std::uint8_t* cells, int length) {
    int from = 0;  // cells [0, from) hold clues [0, first)
    int first = 0;
    int run = 0;
    int k = 0;
    int p = 0;
    for (; p < length && cells[p] != CellUnknown; ++p) {
        if (cells[p] == CellFilled) {
            ++run;
            continue;
        }
        if (run > 0 && (k == n || clues[k++] != run)) return solver.Solve(clues, n, cells, length);
        run = 0;
        from = p + 1;
        first = k;
    }
    if (p == length) return solver.Solve(clues, n, cells, length);
    int to = length;  // cells [to, length) hold clues [last, n)
    int last = n;
    run = 0;
    k = n;
    for (p = length - 1; cells[p] != CellUnknown; --p) {
        if (cells[p] == CellFilled) {
            ++run;
            continue;
        }
        if (run > 0 && (k == 0 || clues[--k] != run)) return solver.Solve(clues, n, cells, length);
        run = 0;
        to = p;
        last = k;
    }
    if (first > last) return solver.Solve(clues, n, cells, length);
    return solver.Solve(clues + first, last - first, cells + from, to - from);
}

// For every block, the first and the last start (cells from 1) it takes in
// the arrangements that agree with the line's decided cells; (0, 0) when
// there is none.  A forward and a backward table, as in the line solver.
std::vector<std::pair<int, int>> StartRanges(const std::uint8_t* clues, int n, const std::uint8_t* cells,
                                             int L) {
    std::vector<std::pair<int, int>> starts(std::size_t(n), {0, 0});
    if (n == 0) return starts;
    auto filled = [&](int p) { return cells[p - 1] == CellFilled; };
    auto crossed = [&](int p) { return cells[p - 1] == CellCrossed; };
    // head[k][p + 1]: blocks 1..k fit in cells 1..p, every other cell there empty.
    // tail[k][p]: blocks k..n fit in cells p..L likewise (p up to L + 2).
    std::vector<std::vector<std::uint8_t>> head(std::size_t(n + 2),
                                                std::vector<std::uint8_t>(std::size_t(L + 3)));
    std::vector<std::vector<std::uint8_t>> tail(std::size_t(n + 2),
                                                std::vector<std::uint8_t>(std::size_t(L + 3)));
    std::vector<int> run(std::size_t(L + 2), 0);  // cells not crossed in a row ending at p
    for (int p = 1; p <= L; ++p) run[std::size_t(p)] = crossed(p) ? 0 : run[std::size_t(p - 1)] + 1;
    auto blockFits = [&](int k, int s) {  // block k at start s, alone
        const int len = clues[k - 1];
        const int e = s + len - 1;
        return s >= 1 && e <= L && run[std::size_t(e)] >= len && (s == 1 || !filled(s - 1)) &&
               (e == L || !filled(e + 1));
    };
    auto before = [&](int k, int s) {
        return s <= 2 ? k == 1 : head[std::size_t(k - 1)][std::size_t(s - 1)] != 0;
    };
    auto after = [&](int k, int e) {
        return e >= L - 1 ? k == n : tail[std::size_t(k + 1)][std::size_t(e + 2)] != 0;
    };
    head[0][0] = 1;
    head[0][1] = 1;
    for (int p = 1; p <= L; ++p) head[0][std::size_t(p + 1)] = head[0][std::size_t(p)] && !filled(p);
    for (int k = 1; k <= n; ++k) {
        const int len = clues[k - 1];
        for (int p = 1; p <= L; ++p) {
            const int s = p - len + 1;
            head[std::size_t(k)][std::size_t(p + 1)] =
                (head[std::size_t(k)][std::size_t(p)] && !filled(p)) || (blockFits(k, s) && before(k, s));
        }
    }
    tail[std::size_t(n + 1)][std::size_t(L + 1)] = 1;
    tail[std::size_t(n + 1)][std::size_t(L + 2)] = 1;
    for (int p = L; p >= 1; --p)
        tail[std::size_t(n + 1)][std::size_t(p)] = tail[std::size_t(n + 1)][std::size_t(p + 1)] && !filled(p);
    for (int k = n; k >= 1; --k) {
        const int len = clues[k - 1];
        for (int p = L; p >= 1; --p) {
            tail[std::size_t(k)][std::size_t(p)] = (tail[std::size_t(k)][std::size_t(p + 1)] && !filled(p)) ||
                                                   (blockFits(k, p) && after(k, p + len - 1));
        }
    }
    for (int k = 1; k <= n; ++k) {
        const int len = clues[k - 1];
        for (int s = 1; s + len - 1 <= L; ++s) {
            if (blockFits(k, s) && before(k, s) && after(k, s + len - 1)) {
                auto& [first, last] = starts[std::size_t(k - 1)];
                if (first == 0) first = s;
                last = s;
            }
        }
    }
    return starts;
}

i16 ModelValue(std::uint8_t cell) {
    return cell == CellFilled ? Filled : cell == CellCrossed ? Crossed : Unknown;
}

}  // namespace

struct Explainer::State {
    using Records = probing::ProbeRecords<std::uint8_t>;
    // The puzzle as read: line i < rows is row i + 1, the others columns.
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<std::uint8_t>> clues;
    std::vector<std::uint8_t> clueFault;  // per line: a clue longer than the line, which nothing fits

    // The cells, row by row from 0; the probe's working copy and its trail.
    std::vector<std::uint8_t> grid;
    std::vector<std::uint8_t> work;
    std::vector<int> trail;
    probing::LineQueue queue;

    // Probes known to fail, per cell and assumed value (index * 2, + 1 for
    // crossed).
    probing::ProbeRecords<std::uint8_t> records;

    LineSolver solver;
    std::uint8_t buffer[MaxLines];

    // Remembered line results; a new puzzle only counts a new epoch.
    struct Slot {
        LineState in;
        LineState out;
        std::uint32_t epoch;  // 0 in a slot never used
        std::int32_t line;
        bool fits;
    };
    probing::SlotTable<Slot, 17> cache;
    std::uint32_t epoch = 1;

    int LineCount() const { return rows + cols; }
    int Length(int line) const { return line < rows ? cols : rows; }
    int Index(int line, int p) const {  // p from 0
        return line < rows ? line * cols + p : p * cols + (line - rows);
    }

    // Reads the puzzle; forgets remembered results when its clues changed.
    void Load(const PuzzleModel& model) {
        const int r = std::clamp<int>(model.RowCount, 0, MaxLines);
        const int c = std::clamp<int>(model.ColCount, 0, MaxLines);
        std::vector<std::vector<std::uint8_t>> read;
        std::vector<std::uint8_t> fault(std::size_t(r + c), 0);
        for (int line = 0; line < r + c; ++line) {
            const bool row = line < r;
            const ClueTable& table = row ? model.RowClues : model.ColClues;
            const int number = row ? line + 1 : line - r + 1;
            const int length = row ? c : r;
            std::vector<std::uint8_t> list;
            for (int k = 1; k <= MaxSlots; ++k) {
                const int clue = table(number, k);
                if (clue == 0) continue;
                if (clue < 0 || clue > length) {
                    fault[std::size_t(line)] = 1;
                    continue;
                }
                list.push_back(std::uint8_t(clue));
            }
            read.push_back(std::move(list));
        }
        Adopt(r, c, std::move(read), std::move(fault));
    }
    void Load(const Puzzle& puzzle) {
        const int r = std::clamp(puzzle.rows, 0, MaxLines);
        const int c = std::clamp(puzzle.cols, 0, MaxLines);
        std::vector<std::vector<std::uint8_t>> read(std::size_t(r + c));
        std::vector<std::uint8_t> fault(std::size_t(r + c), 0);
        for (int line = 0; line < r + c && line < puzzle.LineCount(); ++line) {
            for (const std::uint8_t clue : puzzle.clues[std::size_t(line)]) {
                if (clue > (line < r ? c : r)) {
                    fault[std::size_t(line)] = 1;
                } else if (clue != 0) {
                    read[std::size_t(line)].push_back(clue);
                }
            }
        }
        Adopt(r, c, std::move(read), std::move(fault));
    }
    void Adopt(int r, int c, std::vector<std::vector<std::uint8_t>> read, std::vector<std::uint8_t> fault) {
        if (r != rows || c != cols || read != clues || fault != clueFault) {
            rows = r;
            cols = c;
            clues = std::move(read);
            clueFault = std::move(fault);
            ++epoch;
            records.Reset(std::size_t(2 * r * c));
        }
        queue.Reset(LineCount());
    }

    void ReadCells(const GridTable& cells) {
        grid.assign(std::size_t(rows * cols), CellUnknown);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const i16 v = cells(c + 1, r + 1);
                grid[std::size_t(r * cols + c)] = v == Filled    ? CellFilled
                                                  : v == Crossed ? CellCrossed
                                                                 : CellUnknown;
            }
        }
    }

    // Copies the line's cells into buffer; returns them as bit sets.
    LineState Gather(const std::vector<std::uint8_t>& cells, int line) {
        const int length = Length(line);
        const std::uint8_t* cell = cells.data() + Index(line, 0);
        const std::size_t stride = line < rows ? 1 : std::size_t(cols);
        LineState in;
        for (int p = 0; p < length; ++p, cell += stride) {
            buffer[p] = *cell;
            const std::uint64_t bit = std::uint64_t{1} << (p & 63);
            if (*cell == CellFilled) in.filled[std::size_t(p >> 6)] |= bit;
            if (*cell == CellCrossed) in.crossed[std::size_t(p >> 6)] |= bit;
        }
        return in;
    }

    // The line's cells before (in) and after (out) complete line logic;
    // false when no arrangement fits.
    bool SolveLine(const std::vector<std::uint8_t>& cells, int line, LineState& in, LineState& out) {
        const int length = Length(line);
        in = Gather(cells, line);
        std::uint64_t h = std::uint64_t(line + 1) * 0x9E3779B97F4A7C15u;
        for (std::size_t w = 0; w < 2; ++w) {
            h = (h ^ in.filled[w]) * 0xBF58476D1CE4E5B9u;
            h = (h ^ in.crossed[w]) * 0x94D049BB133111EBu;
        }
        Slot& slot = cache[h];
        if (slot.epoch != epoch || slot.line != line || !(slot.in == in)) {
            const auto& list = clues[std::size_t(line)];
            slot.epoch = epoch;
            slot.line = line;
            slot.in = in;
            slot.fits = !clueFault[std::size_t(line)] &&
                        SolveOpenPart(solver, list.data(), int(list.size()), buffer, length);
            slot.out = slot.fits ? StateOf(buffer, length) : in;
        }
        out = slot.out;
        return slot.fits;
    }

    // Whether a probe that failed from the last probing's cells, leaving
    // trail, fails from the cells now (work equal to grid): its cells agree
    // with them, and the changed lines it read, with its cells on them, are
    // possible and settled.
    bool StillFails(const Records::Trail& probe, const Records::LineSet& lines) {
        bool fails = true;
        for (const auto& [index, value] : probe) {
            const std::uint8_t now = grid[std::size_t(index)];
            fails = fails && (now == CellUnknown || now == value);
            work[std::size_t(index)] = value;
        }
        for (int line = 0; fails && line < LineCount(); ++line) {
            if (!Records::Has(lines, line)) continue;
            LineState in;
            LineState out;
            fails = SolveLine(work, line, in, out) && out == in;
        }
        for (const auto& cell : probe) work[std::size_t(cell.first)] = grid[std::size_t(cell.first)];
        return fails;
    }

    // Sets a cell of the working copy, remembering it and queueing its lines.
    void SetWork(int index, std::uint8_t value) {
        work[std::size_t(index)] = value;
        trail.push_back(index);
        queue.AddCell(index, rows, cols);
    }

    // Line logic on the working copy from the queued lines, in queue order:
    // the first line found impossible, or -1 when the lines settle.
    int Propagate() {
        return queue.Drain([&](int line) {
            LineState in;
            LineState out;
            if (!SolveLine(work, line, in, out)) return false;
            for (std::size_t w = 0; w < 2; ++w) {
                for (std::uint64_t fresh = (out.filled[w] | out.crossed[w]) & ~(in.filled[w] | in.crossed[w]);
                     fresh != 0; fresh &= fresh - 1) {
                    const int p = int(w) * 64 + std::countr_zero(fresh);
                    SetWork(Index(line, p), CellOf(out, p));
                }
            }
            return true;
        });
    }

    // Reads the puzzle and the cells and solves every line: a Contradiction in
    // step for the first line nothing fits; otherwise the line that decides
    // the most cells, the first in order at equal counts, or -1 for none.
    template <class Source>
    int Scan(const Source& source, const GridTable& cells, Step& step) {
        Load(source);
        ReadCells(cells);
        int best = -1;
        int bestCount = 0;
        for (int line = 0; line < LineCount(); ++line) {
            LineState in;
            LineState out;
            if (!SolveLine(grid, line, in, out)) {
                step.kind = Step::Kind::Contradiction;
                FillLineFields(step, line);
                return -1;
            }
            const int count = Decided(out) - Decided(in);
            if (count > bestCount) {
                best = line;
                bestCount = count;
            }
        }
        return best;
    }

    void FillLineFields(Step& step, int line) const {
        step.row = line < rows;
        step.line = step.row ? line + 1 : line - rows + 1;
        for (std::uint8_t clue : clues[std::size_t(line)]) step.clues.push_back(clue);
    }
};

namespace {

// The block that alone decides a line step's cells: every cell filled and
// inside the cells one block covers in every arrangement (from its latest
// start to its earliest end).
void FindBlock(Step& step, const std::vector<std::pair<int, int>>& starts) {
    for (const auto& [p, v] : step.cells) {
        if (v != Filled) return;
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const int len = step.clues[k];
        const int from = starts[k].second;
        const int to = starts[k].first + len - 1;
        if (starts[k].first == 0 || from > to) continue;
        const bool inside = std::all_of(step.cells.begin(), step.cells.end(), [&](const auto& cell) {
            return cell.first >= from && cell.first <= to;
        });
        if (inside) {
            step.block = int(k) + 1;
            step.blockLength = len;
            step.blockFirst = from;
            step.blockLast = to;
            return;
        }
    }
}

}  // namespace

Explainer::Explainer() : state_(std::make_unique<State>()) {}
Explainer::~Explainer() = default;

Step Explainer::Check(const PuzzleModel& model, const GridTable& cells) { return CheckOf(model, cells); }
Step Explainer::Check(const Puzzle& puzzle, const GridTable& cells) { return CheckOf(puzzle, cells); }
Step Explainer::Next(const PuzzleModel& model, const GridTable& cells) { return NextOf(model, cells); }
Step Explainer::Next(const Puzzle& puzzle, const GridTable& cells) { return NextOf(puzzle, cells); }

template <class Source>
Step Explainer::CheckOf(const Source& source, const GridTable& cells) {
    Step step;
    state_->Scan(source, cells, step);
    return step;
}

template <class Source>
Step Explainer::NextOf(const Source& source, const GridTable& cells) {
    Step step;
    State& s = *state_;
    const int best = s.Scan(source, cells, step);
    if (step.kind == Step::Kind::Contradiction) return step;
    if (best >= 0) {
        step.kind = Step::Kind::Line;
        s.FillLineFields(step, best);
        LineState in;
        LineState out;
        s.SolveLine(s.grid, best, in, out);
        const int length = s.Length(best);
        for (int p = 0; p < length; ++p) {
            if (CellOf(in, p) == CellUnknown && CellOf(out, p) != CellUnknown)
                step.cells.emplace_back(p + 1, ModelValue(CellOf(out, p)));
        }
        s.Gather(s.grid, best);
        const auto& list = s.clues[std::size_t(best)];
        FindBlock(step, StartRanges(list.data(), int(list.size()), s.buffer, length));
        return step;
    }

    // Every line settled: probe each unknown cell, rows from the top and each
    // row from the left, filled before crossed; the first assumption that
    // makes a line impossible decides its cell the other way.
    bool complete = true;
    s.work = s.grid;
    s.records.Update(
        s.grid, s.rows, s.cols, [](std::uint8_t then, std::uint8_t) { return then == CellUnknown; },
        [&](const State::Records::Trail& trail, const State::Records::LineSet& lines) {
            return s.StillFails(trail, lines);
        });
    for (int index = 0; index < s.rows * s.cols; ++index) {
        if (s.grid[std::size_t(index)] != CellUnknown) continue;
        complete = false;
        for (std::uint8_t assumed : {CellFilled, CellCrossed}) {
            if (s.records.Failed(std::size_t(index) * 2 + (assumed == CellCrossed ? 1 : 0))) continue;
            s.SetWork(index, assumed);
            const int impossible = s.Propagate();
            if (impossible < 0) {
                s.records.RecordFailure(s.trail, s.work, s.rows, s.cols, [&](int i) {
                    return long(i) * 2 + (s.work[std::size_t(i)] == CellCrossed ? 1 : 0);
                });
            }
            for (int i : s.trail) s.work[std::size_t(i)] = CellUnknown;
            s.trail.clear();
            if (impossible < 0) continue;
            const auto [line, place] = probing::MakeProbe(step, index, impossible, s.rows, s.cols);
            s.FillLineFields(step, line);
            step.cells.emplace_back(place, ModelValue(assumed == CellFilled ? CellCrossed : CellFilled));
            step.assumed = ModelValue(assumed);
            return step;
        }
    }
    step.complete = complete;
    return step;
}

namespace {

Explainer& ThreadExplainer() {
    thread_local Explainer explainer;
    return explainer;
}

}  // namespace

Step NextStep(const PuzzleModel& model, const GridTable& cells) {
    return ThreadExplainer().Next(model, cells);
}

Step CheckCells(const PuzzleModel& model, const GridTable& cells) {
    return ThreadExplainer().Check(model, cells);
}

void ApplyStep(const Step& step, GridTable& cells) {
    for (const auto& [p, v] : step.cells) {
        if (step.row) {
            cells(p, step.line) = v;
        } else {
            cells(step.line, p) = v;
        }
    }
}

namespace {

using words::Run;
using words::Runs;

std::string Clues(const std::vector<int>& clues) {
    std::vector<std::string> texts;
    for (int clue : clues) texts.push_back(std::to_string(clue));
    return words::ClueText(texts);
}

// "клетки 12–15 и 18 закрашены, а клетка 20 пустая".
std::string CellsText(const std::vector<std::pair<int, i16>>& cells) {
    const std::vector<Run<i16>> runs = Runs(cells);
    int count = 0;
    std::string filled = words::CellsPhrase(
        runs, [](i16 v) { return v == Filled; }, count);
    if (count > 0) filled += count == 1 ? " закрашена" : " закрашены";
    std::string crossed = words::CellsPhrase(
        runs, [](i16 v) { return v == Crossed; }, count);
    if (count > 0) crossed += count == 1 ? " пустая" : " пустые";
    if (filled.empty()) return crossed;
    if (crossed.empty()) return filled;
    return filled + ", а " + crossed;
}

}  // namespace

std::string StepText(const Step& step) {
    const std::string line = words::LineName(step.row, step.line, true);
    switch (step.kind) {
        case Step::Kind::Line: {
            if (step.block != 0) {
                std::string text = line + ": блок " + std::to_string(step.block) + " (длина " +
                                   std::to_string(step.blockLength) +
                                   ") при любом положении занимает клетки " +
                                   words::Range(step.blockFirst, step.blockLast, "–");
                const auto runs = Runs(step.cells);
                const bool whole =
                    runs.size() == 1 && runs[0].first == step.blockFirst && runs[0].last == step.blockLast;
                if (!whole) text += ", так что " + CellsText(step.cells);
                return text + ".";
            }
            return line + " " + Clues(step.clues) + ": " + words::LineReason(step.clues.size()) + ", " +
                   CellsText(step.cells) + ".";
        }
        case Step::Kind::Probe:
            return words::ProbeText(step.row, step.line, step.probeColumn, step.probeRow,
                                    step.assumed == Filled ? "закрасить" : "оставить пустой",
                                    step.impossibleRow, step.impossibleLine) +
                   CellsText(step.cells) + ".";
        case Step::Kind::Contradiction:
            return words::ContradictionText(step.row, step.line, Clues(step.clues), step.clues.size());
        case Step::Kind::None:
            break;
    }
    return words::EndText(step.complete);
}

namespace {

// "1 шаг", "3 шага", "12 шагов".
std::string StepsText(int n) { return std::to_string(n) + " " + CountedWord(n, "шаг", "шага", "шагов"); }

}  // namespace

namespace {

template <class Source>
Walk WalkFrom(const Source& source, Listener* listener) {
    Walk walk;
    Explainer explainer;
    const words::GridView view(walk.cells);
    words::WalkSteps(
        walk, listener, view, [&](const GridTable& cells) { return explainer.Next(source, cells); },
        [&](const Step& step, Progress& progress) {
            ApplyStep(step, walk.cells);
            for (const auto& [p, v] : step.cells) (v == Filled ? progress.filled : progress.crossed) += 1;
        });
    return walk;
}

// The exact solver from the empty grid: a copy of the model with no cell decided.
Answer AnswerFromEmpty(const PuzzleModel& model, Listener* listener) {
    auto empty = std::make_unique<PuzzleModel>(model);
    empty->Cells = GridTable{};
    return Complete(*empty, listener).answer;
}
Answer AnswerFromEmpty(const Puzzle& puzzle, Listener* listener) {
    return Complete(puzzle, Grid(std::size_t(std::max(0, puzzle.CellCount())), CellUnknown), listener).answer;
}

template <class Source>
Grade GradeFrom(const Source& source, Listener* listener) {
    const Walk walk = WalkFrom(source, listener);
    Grade grade = words::GradeOfWalk(walk);
    if (walk.stopped) return grade;
    grade.answer = AnswerFromEmpty(source, listener);
    return grade;
}

}  // namespace

Walk WalkFromEmpty(const PuzzleModel& model, Listener* listener) { return WalkFrom(model, listener); }
Walk WalkFromEmpty(const Puzzle& puzzle, Listener* listener) { return WalkFrom(puzzle, listener); }
Grade GradePuzzle(const PuzzleModel& model, Listener* listener) { return GradeFrom(model, listener); }
Grade GradePuzzle(const Puzzle& puzzle, Listener* listener) { return GradeFrom(puzzle, listener); }

std::string GradeLine(const Grade& grade) {
    const char* hardest = grade.hardest == Grade::Hardest::Line    ? "line"
                          : grade.hardest == Grade::Hardest::Probe ? "probe"
                                                                   : "search";
    return std::string("grade ") + hardest + "; line " + std::to_string(grade.lines) + ", probe " +
           std::to_string(grade.probes) + "; " + AnswerText(grade.answer);
}

std::string GradeText(const Grade& grade) {
    std::string text;
    switch (grade.hardest) {
        case Grade::Hardest::Line:
            text = "Решается выводами по строкам и столбцам: " + StepsText(grade.lines) + ".";
            break;
        case Grade::Hardest::Probe:
            text = "Решается выводами по строкам и столбцам (" + StepsText(grade.lines) +
                   ") и пробами клеток (" + StepsText(grade.probes) + ").";
            break;
        case Grade::Hardest::Search:
            text = "Выводов по строкам и столбцам и проб клеток не хватает: без перебора не решить.";
            break;
    }
    switch (grade.answer) {
        case Answer::Unique:
            return text + " Решение единственное.";
        case Answer::Multiple:
            return text + " Решений несколько.";
        case Answer::None:
            return text + " Решений нет.";
        case Answer::Stopped:
            break;
    }
    return text + " Проверка прервана.";
}

std::string StepLine(const Step& step) {
    return words::StepLineOf(
        step, Runs(step.cells), [](i16 v) { return v == Filled ? "filled" : "crossed"; },
        step.assumed == Filled ? "filled" : "crossed");
}

}  // namespace plometa::exact
