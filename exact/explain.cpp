#include "exact/explain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "exact/line_solver.h"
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
    // The puzzle as read: line i < rows is row i + 1, the others columns.
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<std::uint8_t>> clues;
    std::vector<std::uint8_t> clueFault;  // per line: a clue longer than the line, which nothing fits

    // The cells, row by row from 0; the probe's working copy and its trail.
    std::vector<std::uint8_t> grid;
    std::vector<std::uint8_t> work;
    std::vector<int> trail;
    std::vector<int> queue;
    std::vector<std::uint8_t> queued;

    // Probes known to fail from the cells of the last probing (probeBase),
    // per cell and assumed value (index * 2, + 1 for crossed): the lines
    // that probe's line logic read.  A failed probe fails again from more
    // cells as long as none of them lies in those lines, for its line logic
    // reads the same lines in the same states.  A failed probe also stands
    // for the probe of every cell its line logic decided, with that value:
    // the line logic of that one finds no more than the same cells.
    using LineSet = std::array<std::uint64_t, 4>;
    std::vector<std::uint8_t> fails;
    std::vector<LineSet> reads;
    std::vector<std::uint8_t> probeBase;  // empty: nothing known

    LineSolver solver;
    std::uint8_t buffer[MaxLines];

    // Remembered line results, direct-mapped: a new result replaces its slot.
    // The table starts as zeroed memory from the system (the slots never
    // used cost nothing), and a new puzzle only counts a new epoch.
    struct Slot {
        LineState in;
        LineState out;
        std::uint32_t epoch;  // 0 in a slot never used
        std::int32_t line;
        bool fits;
    };
    static_assert(std::is_trivially_copyable_v<Slot>);
    struct Free {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    static constexpr int CacheBits = 17;
    std::unique_ptr<Slot[], Free> cache{
        static_cast<Slot*>(std::calloc(std::size_t{1} << CacheBits, sizeof(Slot)))};
    std::uint32_t epoch = 1;

    State() {
        if (cache == nullptr) throw std::bad_alloc();
    }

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
        if (r != rows || c != cols || read != clues || fault != clueFault) {
            rows = r;
            cols = c;
            clues = std::move(read);
            clueFault = std::move(fault);
            ++epoch;
            fails.assign(std::size_t(2 * r * c), 0);
            reads.assign(std::size_t(2 * r * c), LineSet{});
            probeBase.clear();
        }
        queued.assign(std::size_t(LineCount()), 0);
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
        Slot& slot = cache[(h >> 32) & ((std::size_t{1} << CacheBits) - 1)];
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

    // Sets a cell of the working copy, remembering it and queueing its lines.
    void SetWork(int index, std::uint8_t value) {
        work[std::size_t(index)] = value;
        trail.push_back(index);
        for (int line : {index / cols, rows + index % cols}) {
            if (!queued[std::size_t(line)]) {
                queued[std::size_t(line)] = 1;
                queue.push_back(line);
            }
        }
    }

    // Line logic on the working copy from the queued lines, in queue order:
    // the first line found impossible, or -1 when the lines settle.
    int Propagate() {
        int impossible = -1;
        for (std::size_t next = 0; next < queue.size() && impossible < 0; ++next) {
            const int line = queue[next];
            queued[std::size_t(line)] = 0;
            LineState in;
            LineState out;
            if (!SolveLine(work, line, in, out)) {
                impossible = line;
                break;
            }
            for (std::size_t w = 0; w < 2; ++w) {
                for (std::uint64_t fresh = (out.filled[w] | out.crossed[w]) & ~(in.filled[w] | in.crossed[w]);
                     fresh != 0; fresh &= fresh - 1) {
                    const int p = int(w) * 64 + std::countr_zero(fresh);
                    SetWork(Index(line, p), CellOf(out, p));
                }
            }
        }
        for (int line : queue) queued[std::size_t(line)] = 0;
        queue.clear();
        return impossible;
    }

    // Reads the puzzle and the cells and solves every line: a Contradiction in
    // step for the first line nothing fits; otherwise the line that decides
    // the most cells, the first in order at equal counts, or -1 for none.
    int Scan(const PuzzleModel& model, const GridTable& cells, Step& step) {
        Load(model);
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

    static void AddLine(LineSet& set, int line) {
        set[std::size_t(line >> 6)] |= std::uint64_t{1} << (line & 63);
    }

    // Keeps what is known of the probes that can still be known: all of it
    // when the cells only grew since the last probing, except the probes
    // that read a line with a new cell; nothing when a cell was taken back.
    void UpdateProbeRecords() {
        LineSet changed{};
        bool grew = probeBase.size() == grid.size();
        for (std::size_t i = 0; grew && i < grid.size(); ++i) {
            if (probeBase[i] == grid[i]) continue;
            grew = probeBase[i] == CellUnknown;
            AddLine(changed, int(i) / cols);
            AddLine(changed, rows + int(i) % cols);
        }
        for (std::size_t k = 0; k < fails.size(); ++k) {
            if (!fails[k]) continue;
            bool read = !grew;
            for (std::size_t w = 0; w < changed.size(); ++w) read = read || (reads[k][w] & changed[w]) != 0;
            if (read) fails[k] = 0;
        }
        probeBase = grid;
    }

    // After a probe whose line logic settled: it and every probe it stands for fail.
    void RecordFailure() {
        LineSet read{};
        for (int index : trail) {
            AddLine(read, index / cols);
            AddLine(read, rows + index % cols);
        }
        for (int index : trail) {
            const std::size_t k = std::size_t(index) * 2 + (work[std::size_t(index)] == CellCrossed ? 1 : 0);
            if (fails[k]) continue;
            fails[k] = 1;
            reads[k] = read;
        }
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

Step Explainer::Check(const PuzzleModel& model, const GridTable& cells) {
    Step step;
    state_->Scan(model, cells, step);
    return step;
}

Step Explainer::Next(const PuzzleModel& model, const GridTable& cells) {
    Step step;
    State& s = *state_;
    const int best = s.Scan(model, cells, step);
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
    s.UpdateProbeRecords();
    for (int index = 0; index < s.rows * s.cols; ++index) {
        if (s.grid[std::size_t(index)] != CellUnknown) continue;
        complete = false;
        for (std::uint8_t assumed : {CellFilled, CellCrossed}) {
            if (s.fails[std::size_t(index) * 2 + (assumed == CellCrossed ? 1 : 0)]) continue;
            s.SetWork(index, assumed);
            const int impossible = s.Propagate();
            if (impossible < 0) s.RecordFailure();
            for (int i : s.trail) s.work[std::size_t(i)] = CellUnknown;
            s.trail.clear();
            if (impossible < 0) continue;
            const int column = index % s.cols;
            const int row = index / s.cols;
            step.kind = Step::Kind::Probe;
            // The cell is named in its line across the impossible one.
            const bool impossibleRow = impossible < s.rows;
            s.FillLineFields(step, impossibleRow ? s.rows + column : row);
            step.cells.emplace_back(impossibleRow ? row + 1 : column + 1,
                                    ModelValue(assumed == CellFilled ? CellCrossed : CellFilled));
            step.probeColumn = column + 1;
            step.probeRow = row + 1;
            step.assumed = ModelValue(assumed);
            step.impossibleRow = impossibleRow;
            step.impossibleLine = impossibleRow ? impossible + 1 : impossible - s.rows + 1;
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

// The runs of equal value among a step's cells: (first, last, value).
struct Run {
    int first;
    int last;
    i16 value;
};

std::vector<Run> Runs(const std::vector<std::pair<int, i16>>& cells) {
    std::vector<Run> runs;
    for (const auto& [p, v] : cells) {
        if (!runs.empty() && runs.back().value == v && runs.back().last + 1 == p) {
            runs.back().last = p;
        } else {
            runs.push_back({p, p, v});
        }
    }
    return runs;
}

std::string Range(const Run& run, const char* dash) {
    std::string text = std::to_string(run.first);
    if (run.last != run.first) text += dash + std::to_string(run.last);
    return text;
}

std::string LineName(bool row, int line, bool capital) {
    std::string text = row ? (capital ? "Строка " : "строка ") : (capital ? "Столбец " : "столбец ");
    return text + std::to_string(line);
}

// "(цифра 0)", "(цифра 5)", "(цифры 3 1 2)".
std::string ClueText(const std::vector<int>& clues) {
    if (clues.empty()) return "(цифра 0)";
    std::string text = clues.size() == 1 ? "(цифра" : "(цифры";
    for (int clue : clues) text += " " + std::to_string(clue);
    return text + ")";
}

// "клетки 12–15 и 18 закрашены", "клетка 20 пустая".
std::string CellsOfValue(const std::vector<Run>& runs, i16 value) {
    std::vector<std::string> ranges;
    int count = 0;
    for (const Run& run : runs) {
        if (run.value != value) continue;
        ranges.push_back(Range(run, "–"));
        count += run.last - run.first + 1;
    }
    if (count == 0) return {};
    std::string text = count == 1 ? "клетка " : "клетки ";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) text += i + 1 == ranges.size() ? " и " : ", ";
        text += ranges[i];
    }
    if (value == Filled) return text + (count == 1 ? " закрашена" : " закрашены");
    return text + (count == 1 ? " пустая" : " пустые");
}

std::string CellsText(const std::vector<std::pair<int, i16>>& cells) {
    const std::vector<Run> runs = Runs(cells);
    const std::string filled = CellsOfValue(runs, Filled);
    const std::string crossed = CellsOfValue(runs, Crossed);
    if (filled.empty()) return crossed;
    if (crossed.empty()) return filled;
    return filled + ", а " + crossed;
}

}  // namespace

std::string StepText(const Step& step) {
    const std::string line = LineName(step.row, step.line, true);
    switch (step.kind) {
        case Step::Kind::Line: {
            if (step.block != 0) {
                std::string text = line + ": блок " + std::to_string(step.block) + " (длина " +
                                   std::to_string(step.blockLength) +
                                   ") при любом положении занимает клетки " +
                                   Range({step.blockFirst, step.blockLast, Filled}, "–");
                const auto runs = Runs(step.cells);
                const bool whole =
                    runs.size() == 1 && runs[0].first == step.blockFirst && runs[0].last == step.blockLast;
                if (!whole) text += ", так что " + CellsText(step.cells);
                return text + ".";
            }
            std::string reason = step.clues.empty()       ? "закрашенных клеток нет"
                                 : step.clues.size() == 1 ? "при любом положении блока"
                                                          : "при любом расположении блоков";
            if (!step.clues.empty()) reason += ", согласном с уже отмеченными клетками";
            return line + " " + ClueText(step.clues) + ": " + reason + ", " + CellsText(step.cells) + ".";
        }
        case Step::Kind::Probe: {
            const bool fill = step.assumed == Filled;
            std::string impossible = LineName(step.impossibleRow, step.impossibleLine, false);
            impossible += step.impossibleRow ? " становится невозможной" : " становится невозможным";
            const std::string cell =
                "(" + std::to_string(step.probeColumn) + ", " + std::to_string(step.probeRow) + ")";
            return line + ": если клетку " + cell + (fill ? " закрасить" : " оставить пустой") +
                   ", то после выводов по строкам и столбцам " + impossible + "; значит, " +
                   CellsText(step.cells) + ".";
        }
        case Step::Kind::Contradiction:
            return "Отметки противоречат цифрам: " + std::string(step.row ? "в строке " : "в столбце ") +
                   std::to_string(step.line) + " " + ClueText(step.clues) +
                   (step.clues.empty() ? " есть закрашенные клетки."
                    : step.clues.size() == 1
                        ? " блок нельзя поставить так, чтобы он совпал с отметками."
                        : " блоки нельзя расставить так, чтобы они совпали с отметками.");
        case Step::Kind::None:
            break;
    }
    if (step.complete) return "Все клетки решены.";
    return "Ни одна строка или столбец сами по себе и ни одна проба клетки больше ничего не решают: "
           "дальше решает только перебор.";
}

namespace {

// The cells decided so far, for the listener.
class GridView : public CellView {
public:
    explicit GridView(const GridTable& cells) : cells_(cells) {}
    i16 Cell(int column, int row) const override { return cells_(column, row); }

private:
    const GridTable& cells_;
};

// "1 шаг", "3 шага", "12 шагов".
std::string StepsText(int n) { return std::to_string(n) + " " + CountedWord(n, "шаг", "шага", "шагов"); }

}  // namespace

Walk WalkFromEmpty(const PuzzleModel& model, Listener* listener) {
    Walk walk;
    Explainer explainer;
    Progress progress;
    const GridView view(walk.cells);
    for (;;) {
        if (listener != nullptr && listener->Poll(progress, view)) {
            walk.stopped = true;
            return walk;
        }
        Step step = explainer.Next(model, walk.cells);
        if (step.kind != Step::Kind::Line && step.kind != Step::Kind::Probe) {
            walk.last = std::move(step);
            return walk;
        }
        ApplyStep(step, walk.cells);
        progress.row = step.row;
        progress.line = step.line;
        for (const auto& [p, v] : step.cells) (v == Filled ? progress.filled : progress.crossed) += 1;
        walk.steps.push_back(std::move(step));
    }
}

Grade GradePuzzle(const PuzzleModel& model, Listener* listener) {
    Grade grade;
    const Walk walk = WalkFromEmpty(model, listener);
    for (const Step& step : walk.steps) (step.kind == Step::Kind::Line ? grade.lines : grade.probes) += 1;
    if (walk.last.complete) grade.hardest = grade.probes > 0 ? Grade::Hardest::Probe : Grade::Hardest::Line;
    if (walk.stopped) return grade;
    // The exact solver reads the model's cells: a copy with none decided.
    auto empty = std::make_unique<PuzzleModel>(model);
    empty->Cells = GridTable{};
    grade.answer = Complete(*empty, listener).answer;
    return grade;
}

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
    const std::string line = (step.row ? "row " : "column ") + std::to_string(step.line);
    switch (step.kind) {
        case Step::Kind::Line:
        case Step::Kind::Probe: {
            std::string text = line + (step.cells.size() == 1 ? ": cell " : ": cells ");
            // "cells 1-3, 5 filled, 7 crossed": the value after the last of
            // the runs in a row that share it.
            const std::vector<Run> runs = Runs(step.cells);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (i > 0) text += ", ";
                text += Range(runs[i], "-");
                if (i + 1 == runs.size() || runs[i + 1].value != runs[i].value)
                    text += runs[i].value == Filled ? " filled" : " crossed";
            }
            if (step.kind == Step::Kind::Line) return text + "; line";
            return text + "; probe (" + std::to_string(step.probeColumn) + "," +
                   std::to_string(step.probeRow) + ") " + (step.assumed == Filled ? "filled" : "crossed") +
                   " -> " + (step.impossibleRow ? "row " : "column ") + std::to_string(step.impossibleLine) +
                   " impossible";
        }
        case Step::Kind::Contradiction:
            return line + ": impossible";
        case Step::Kind::None:
            break;
    }
    return step.complete ? "complete" : "none";
}

}  // namespace plometa::exact
