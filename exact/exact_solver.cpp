#include "exact/exact_solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/encoding.h"
#include "exact/line_cache.h"
#include "exact/line_solver.h"
#include "exact/puzzle.h"
#include "exact/sat_stage.h"

// The probe stamp's type.  A test build narrows it to see the stamps wrap.
#ifndef PLOMETA_EXACT_PROBE_STAMP
#define PLOMETA_EXACT_PROBE_STAMP std::uint32_t
#endif

namespace plometa::exact {
namespace {

// The search state: the grid, the clue lists, the queue of lines to solve and
// the undo trail.  Lines are numbered from 0: rows first, then columns.
class Solver final : public CellView {
public:
    Solver(const PuzzleModel& model, Listener* listener, const Options& options);
    Result Run();

    i16 Cell(int column, int row) const override { return cells_[Index(column - 1, row - 1)]; }

private:
    struct Frame {
        std::size_t mark;     // trail length before the guess
        int cell;             // the cell guessed
        std::uint8_t second;  // the value left to try
        bool secondTried;
    };

    std::size_t Index(int column, int row) const {
        return std::size_t(row) * std::size_t(cols_) + std::size_t(column);
    }
    int LineCount() const { return rows_ + cols_; }

    void Enqueue(int line);
    void ClearQueue();
    void Assign(int cell, std::uint8_t value);
    void Decide(int cell, std::uint8_t value);
    void Undo(std::size_t mark);
    bool SolveLine(int line);
    bool Propagate();
    bool ProbeNode(std::size_t since);
    int Probe(int cell, std::uint8_t value);
    void ChooseGuess(int& cell, std::uint8_t& value) const;
    bool Poll(int line);
    void Record(int cell, std::uint8_t value, std::size_t mark);
    void HandOver(Result& result, std::size_t top, int solutions);

    using Stamp = PLOMETA_EXACT_PROBE_STAMP;

    Listener* listener_;
    Options options_;
    Puzzle puzzle_;
    int rows_;
    int cols_;
    bool impossible_;  // no grid, or a clue list no line can hold
    bool stopped_ = false;
    std::vector<std::uint8_t> cells_;  // row by row
    std::vector<LineBits> bits_;       // per line, the same cells as bit sets
    Grid given_;                       // the cells as the model gave them
    std::vector<int> queue_;           // ring of lines to solve
    std::vector<std::uint8_t> queued_;
    std::size_t queueHead_ = 0;
    std::size_t queueSize_ = 0;
    std::vector<int> trail_;  // cells decided, in order
    int unknown_ = 0;
    int filled_ = 0;
    int crossed_ = 0;
    std::int64_t guesses_ = 0;
    std::int64_t lines_ = 0;  // lines solved (or found in the cache): the search's work
    LineSolver lineSolver_;
    LineCache cache_;
    std::uint8_t line_[MaxLines];
    // Probing: what a cell's first probe decided, and each cell's last gains.
    std::vector<Stamp> probeStamp_;
    std::vector<std::uint8_t> probeValue_;
    Stamp stamp_ = 0;
    std::vector<int> gainFilled_;
    std::vector<int> gainCrossed_;
    std::vector<int> agreed_;
    std::vector<std::uint8_t> touched_;  // per line: changed at this node
    // At the top: what each cell's latest probes decided, for the SAT stage.
    bool recording_ = false;
    std::vector<std::vector<int>> implied_;  // per cell * 2 + (value == Filled)
    std::size_t impliedTotal_ = 0;
};

// The probes' implications kept at most, in cells (16 MB).
constexpr std::size_t MaxImplied = std::size_t{4} << 20;

// Line results kept: about 256 per line, at most 2^16 (6 MB).
int CacheBits(int lines) {
    const int bits = std::bit_width(unsigned(lines) * 256u);
    return bits < 16 ? bits : 16;
}

Solver::Solver(const PuzzleModel& model, Listener* listener, const Options& options)
    : listener_(listener),
      options_(options),
      rows_(model.RowCount >= 1 && model.RowCount <= MaxLines ? model.RowCount : 0),
      cols_(model.ColCount >= 1 && model.ColCount <= MaxLines ? model.ColCount : 0),
      impossible_(rows_ == 0 || cols_ == 0),  // no grid to fill
      cache_(CacheBits(rows_ + cols_)) {
    const std::size_t cellCount = std::size_t(rows_) * std::size_t(cols_);
    cells_.assign(cellCount, CellUnknown);
    bits_.assign(std::size_t(LineCount()), LineBits());
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const i16 v = model.Cells(c + 1, r + 1);
            std::uint8_t& cell = cells_[Index(c, r)];
            if (v == Filled) {
                cell = CellFilled;
                ++filled_;
            } else if (v == Crossed) {
                cell = CellCrossed;
                ++crossed_;
            }
            given_.push_back(cell);
            if (cell != CellUnknown) {
                bits_[std::size_t(r)].Set(c, cell);
                bits_[std::size_t(rows_ + c)].Set(r, cell);
            } else {
                ++unknown_;
            }
        }
    }
    for (int line = 0; line < LineCount(); ++line) {
        const bool row = line < rows_;
        const ClueTable& table = row ? model.RowClues : model.ColClues;
        const int number = row ? line + 1 : line - rows_ + 1;
        const int length = row ? cols_ : rows_;
        // Every slot up to this model's MaxClues, read as written without
        // its zeros: "1 0 1" is "1 1", and "0" an empty line.
        std::vector<std::uint8_t>& clues = puzzle_.clues.emplace_back();
        int room = -1;
        for (int k = 1; k <= model.MaxClues && k <= MaxSlots; ++k) {
            const int clue = table(number, k);
            if (clue == 0) continue;
            if (clue < 1 || clue > length) {
                impossible_ = true;
            } else {
                clues.push_back(static_cast<std::uint8_t>(clue));
            }
            room += clue + 1;
        }
        if (room > length || int(clues.size()) > MaxLineClues) impossible_ = true;
    }
    puzzle_.rows = rows_;
    puzzle_.cols = cols_;
    queue_.assign(std::size_t(LineCount()), 0);
    queued_.assign(std::size_t(LineCount()), 0);
    trail_.reserve(cellCount);
    probeStamp_.assign(cellCount, 0);
    probeValue_.assign(cellCount, CellUnknown);
    gainFilled_.assign(cellCount, 0);
    gainCrossed_.assign(cellCount, 0);
    agreed_.reserve(cellCount);
    touched_.assign(std::size_t(LineCount()), 0);
    implied_.resize(cellCount * 2);
}

void Solver::Enqueue(int line) {
    if (queued_[std::size_t(line)] != 0) return;
    queued_[std::size_t(line)] = 1;
    queue_[(queueHead_ + queueSize_) % queue_.size()] = line;
    ++queueSize_;
}

void Solver::ClearQueue() {
    while (queueSize_ > 0) {
        queued_[std::size_t(queue_[queueHead_])] = 0;
        queueHead_ = (queueHead_ + 1) % queue_.size();
        --queueSize_;
    }
}

void Solver::Assign(int cell, std::uint8_t value) {
    assert(cells_[std::size_t(cell)] == CellUnknown && value != CellUnknown);
    cells_[std::size_t(cell)] = value;
    const int row = cell / cols_;
    const int column = cell - row * cols_;
    bits_[std::size_t(row)].Set(column, value);
    bits_[std::size_t(rows_ + column)].Set(row, value);
    trail_.push_back(cell);
    --unknown_;
    if (value == CellFilled) {
        ++filled_;
    } else {
        ++crossed_;
    }
}

// Decides a cell outside a line solve: both its lines are to be solved again.
void Solver::Decide(int cell, std::uint8_t value) {
    Assign(cell, value);
    Enqueue(cell / cols_);
    Enqueue(rows_ + cell % cols_);
}

void Solver::Undo(std::size_t mark) {
    while (trail_.size() > mark) {
        const int at = trail_.back();
        const int row = at / cols_;
        const int column = at - row * cols_;
        bits_[std::size_t(row)].Clear(column);
        bits_[std::size_t(rows_ + column)].Clear(row);
        std::uint8_t& cell = cells_[std::size_t(at)];
        if (cell == CellFilled) {
            --filled_;
        } else {
            --crossed_;
        }
        cell = CellUnknown;
        ++unknown_;
        trail_.pop_back();
    }
}

bool Solver::Poll(int line) {
    if (listener_ == nullptr) return false;
    Progress progress;
    progress.row = line < rows_;
    progress.line = progress.row ? line + 1 : line - rows_ + 1;
    progress.filled = filled_;
    progress.crossed = crossed_;
    progress.guesses = guesses_;
    return listener_->Poll(progress, *this);
}

// Keeps what the probe of cell = value decided (the cells on the trail from
// mark), in place of what its earlier probe decided.
void Solver::Record(int cell, std::uint8_t value, std::size_t mark) {
    std::vector<int>& list = implied_[std::size_t(cell) * 2 + (value == CellFilled)];
    impliedTotal_ -= list.size();
    list.clear();
    if (impliedTotal_ + (trail_.size() - mark) > MaxImplied) return;
    for (std::size_t i = mark + 1; i < trail_.size(); ++i) {
        const int at = trail_[i];
        list.push_back(Encoding::CellLiteral(at, cells_[std::size_t(at)]));
    }
    impliedTotal_ += list.size();
}

// Solves one line; its newly decided cells go on the trail and queue the
// lines that cross them.
bool Solver::SolveLine(int line) {
    const bool row = line < rows_;
    const int length = row ? cols_ : rows_;
    const LineBits in = bits_[std::size_t(line)];
    ++lines_;
    LineCache::Slot& slot = cache_.Find(line, in);
    if (!LineCache::Holds(slot, line, in)) {
        for (int p = 0; p < length; ++p) line_[p] = in.Get(p);
        const std::vector<std::uint8_t>& clues = puzzle_.clues[std::size_t(line)];
        LineCache::Fill(slot, line, in);
        slot.fits = lineSolver_.Solve(clues.data(), static_cast<int>(clues.size()), line_, length);
        slot.out = LineBits();
        if (slot.fits) {
            for (int p = 0; p < length; ++p) slot.out.Set(p, line_[p]);
        }
    }
    if (!slot.fits) return false;
    // The cells newly decided, word by word (the slot may be reused below).
    const LineBits out = slot.out;
    for (int w = 0; w < 2; ++w) {
        for (const std::uint8_t value : {CellFilled, CellCrossed}) {
            std::uint64_t fresh =
                value == CellFilled ? out.filled[w] & ~in.filled[w] : out.crossed[w] & ~in.crossed[w];
            while (fresh != 0) {
                const int p = w * 64 + std::countr_zero(fresh);
                fresh &= fresh - 1;
                Assign(row ? static_cast<int>(Index(p, line)) : static_cast<int>(Index(line - rows_, p)),
                       value);
                Enqueue(row ? rows_ + p : p);
            }
        }
    }
    return true;
}

// Solves queued lines until none is left.  False on a contradiction or a stop
// (stopped_ tells which); the queue is empty either way.
bool Solver::Propagate() {
    while (queueSize_ > 0) {
        const int line = queue_[queueHead_];
        queueHead_ = (queueHead_ + 1) % queue_.size();
        --queueSize_;
        queued_[std::size_t(line)] = 0;
        if (Poll(line)) {
            stopped_ = true;
            ClearQueue();
            return false;
        }
        if (!SolveLine(line)) {
            ClearQueue();
            return false;
        }
    }
    return true;
}

// Sets one cell and propagates, then takes it all back.  Returns the cells it
// decided, or -1 on a contradiction (or a stop).
int Solver::Probe(int cell, std::uint8_t value) {
    const std::size_t mark = trail_.size();
    Decide(cell, value);
    const bool ok = Propagate();
    const int gain = static_cast<int>(trail_.size() - mark);
    if (ok && recording_) Record(cell, value, mark);
    if (ok && value == CellFilled) {
        // A stamp that comes round again would match a cell stamped a whole
        // cycle ago: on the wrap every stamp starts again from 0.
        if (++stamp_ == 0) {
            std::fill(probeStamp_.begin(), probeStamp_.end(), Stamp{0});
            stamp_ = 1;
        }
        for (std::size_t i = mark; i < trail_.size(); ++i) {
            const std::size_t at = std::size_t(trail_[i]);
            probeStamp_[at] = stamp_;
            probeValue_[at] = cells_[at];
        }
    } else if (ok) {
        agreed_.clear();
        for (std::size_t i = mark; i < trail_.size(); ++i) {
            const std::size_t at = std::size_t(trail_[i]);
            if (probeStamp_[at] == stamp_ && probeValue_[at] == cells_[at]) agreed_.push_back(trail_[i]);
        }
    }
    Undo(mark);
    return ok ? gain : -1;
}

// Probes every unknown cell both ways until a whole round decides nothing.
// False on a contradiction (or a stop).
bool Solver::ProbeNode(std::size_t since) {
    const int count = static_cast<int>(cells_.size());
    // Only cells in lines that changed since `since` are probed (all cells
    // when it is 0): elsewhere the probes would mostly repeat the parent's.
    std::fill(touched_.begin(), touched_.end(), since == 0 ? 1 : 0);
    std::size_t seen = since;
    auto markTouched = [&] {
        for (; seen < trail_.size(); ++seen) {
            const int at = trail_[seen];
            touched_[std::size_t(at / cols_)] = 1;
            touched_[std::size_t(rows_ + at % cols_)] = 1;
        }
    };
    markTouched();
    // Round and round the grid, until a whole round after the last change.
    int quietSince = 0;  // cells probed since the last change
    for (int cell = 0; quietSince < count && unknown_ > 0; cell = cell + 1 == count ? 0 : cell + 1) {
        ++quietSince;
        if (cells_[std::size_t(cell)] != CellUnknown) continue;
        if (!touched_[std::size_t(cell / cols_)] && !touched_[std::size_t(rows_ + cell % cols_)]) continue;
        const int gainFilled = Probe(cell, CellFilled);
        if (stopped_) return false;
        const int gainCrossed = Probe(cell, CellCrossed);
        if (stopped_) return false;
        if (gainFilled < 0 && gainCrossed < 0) return false;
        if (gainFilled < 0 || gainCrossed < 0) {
            Decide(cell, gainFilled < 0 ? CellCrossed : CellFilled);
        } else {
            // The gains rank the cells for branching; a cell decided here needs none.
            gainFilled_[std::size_t(cell)] = gainFilled;
            gainCrossed_[std::size_t(cell)] = gainCrossed;
            if (agreed_.empty()) continue;
            for (int at : agreed_) {
                if (cells_[std::size_t(at)] == CellUnknown) Decide(at, probeValue_[std::size_t(at)]);
            }
        }
        quietSince = 0;
        if (!Propagate()) return false;
        markTouched();
    }
    return true;
}

// The unknown cell whose weaker probe decided the most (the stronger one
// breaks ties), and first the value whose probe decided more: its branch is
// the smaller one, and ends sooner in a solution or a contradiction.
// Some cell is always chosen: the caller has at least one unknown cell.
void Solver::ChooseGuess(int& cell, std::uint8_t& value) const {
    bool chosen = false;
    std::int64_t best = 0;
    for (int at = 0; at < static_cast<int>(cells_.size()); ++at) {
        if (cells_[std::size_t(at)] != CellUnknown) continue;
        const std::int64_t f = gainFilled_[std::size_t(at)];
        const std::int64_t x = gainCrossed_[std::size_t(at)];
        const std::int64_t score = std::min(f, x) * 100000 + std::max(f, x);
        if (!chosen || score > best) {
            chosen = true;
            best = score;
            cell = at;
            value = f >= x ? CellFilled : CellCrossed;
        }
    }
}

Result Solver::Run() {
    Result result;
    if (impossible_) {
        result.answer = Answer::None;
        return result;
    }
    for (int line = 0; line < LineCount(); ++line) Enqueue(line);
    std::vector<Frame> stack;
    int solutions = 0;
    bool ok = Propagate();
    for (;;) {
        if (!stack.empty() && lines_ >= options_.searchBudget) {
            HandOver(result, stack.front().mark, solutions);
            break;
        }
        recording_ = stack.empty();
        if (ok) ok = ProbeNode(stack.empty() ? 0 : stack.back().mark);
        recording_ = false;
        if (stopped_) {
            result.answer = Answer::Stopped;
            break;
        }
        if (ok && unknown_ == 0) {
            if (++solutions == 1) {
                for (int r = 0; r < rows_; ++r) {
                    for (int c = 0; c < cols_; ++c) result.solution(c + 1, r + 1) = cells_[Index(c, r)];
                }
            } else {
                result.answer = Answer::Multiple;
                break;
            }
            ok = false;  // look for a second one
        }
        if (ok && lines_ >= options_.searchBudget) {
            HandOver(result, stack.empty() ? trail_.size() : stack.front().mark, solutions);
            break;
        }
        if (ok) {
            Frame frame{trail_.size(), 0, CellUnknown, false};
            std::uint8_t value = CellFilled;
            ChooseGuess(frame.cell, value);
            frame.second = value == CellFilled ? CellCrossed : CellFilled;
            stack.push_back(frame);
            ++guesses_;
            Decide(frame.cell, value);
            ok = Propagate();
            continue;
        }
        // Back to the latest guess whose other value is still to be tried.
        while (!stack.empty() && stack.back().secondTried) {
            Undo(stack.back().mark);
            stack.pop_back();
        }
        if (stack.empty()) {
            result.answer = solutions == 1 ? Answer::Unique : Answer::None;
            break;
        }
        Frame& frame = stack.back();
        Undo(frame.mark);
        frame.secondTried = true;
        Decide(frame.cell, frame.second);
        ok = Propagate();
    }
    result.guesses += guesses_;
    if (result.answer != Answer::Unique && result.answer != Answer::Multiple) result.solution = {};
    return result;
}

// The search gives up: the puzzle goes to the SAT stage from the cells as
// they were at the top (the trail up to `top`), with the first solution when
// the search has one.
void Solver::HandOver(Result& result, std::size_t top, int solutions) {
    Undo(top);
    std::vector<std::pair<int, int>> implications;
    if (options_.implications) {
        for (std::size_t i = 0; i < implied_.size(); ++i) {
            const int cause =
                Encoding::CellLiteral(static_cast<int>(i / 2), i % 2 ? CellFilled : CellCrossed);
            for (int effect : implied_[i]) implications.emplace_back(cause, effect);
            std::vector<int>().swap(implied_[i]);
        }
    }
    Grid first;
    if (solutions == 1) {
        first.resize(cells_.size());
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c)
                first[Index(c, r)] = static_cast<std::uint8_t>(result.solution(c + 1, r + 1));
        }
    }
    SatInput input;
    input.puzzle = &puzzle_;
    input.given = &given_;
    input.top = &cells_;
    input.implications = &implications;
    input.first = solutions == 1 ? &first : nullptr;
    Progress progress;
    progress.line = 1;
    progress.filled = filled_;
    progress.crossed = crossed_;
    progress.guesses = guesses_;
    const SatOutcome outcome = RunSatStage(input, options_, listener_, *this, progress);
    result.answer = outcome.answer;
    result.guesses = outcome.conflicts;
    if (outcome.answer == Answer::Unique || outcome.answer == Answer::Multiple) {
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c) result.solution(c + 1, r + 1) = outcome.solution[Index(c, r)];
        }
    }
}

}  // namespace

Result Complete(const PuzzleModel& model, Listener* listener, const Options& options) {
    Solver solver(model, listener, options);
    return solver.Run();
}

}  // namespace plometa::exact
