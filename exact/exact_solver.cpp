#include "exact/exact_solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/line_cache.h"
#include "exact/line_solver.h"

namespace plometa::exact {
namespace {

// The search state: the grid, the clue lists, the queue of lines to solve and
// the undo trail.  Lines are numbered from 0: rows first, then columns.
class Solver final : public CellView {
public:
    Solver(const PuzzleModel& model, Listener* listener);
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

    Listener* listener_;
    int rows_;
    int cols_;
    bool impossible_;  // no grid, or a clue list no line can hold
    bool stopped_ = false;
    std::vector<std::uint8_t> cells_;  // row by row
    std::vector<LineBits> bits_;       // per line, the same cells as bit sets
    std::vector<std::uint8_t> clues_;  // every line's clues, one after the other
    std::vector<int> clueStart_;       // per line: where its clues begin in clues_
    std::vector<int> clueCount_;
    std::vector<int> queue_;  // ring of lines to solve
    std::vector<std::uint8_t> queued_;
    std::size_t queueHead_ = 0;
    std::size_t queueSize_ = 0;
    std::vector<int> trail_;  // cells decided, in order
    int unknown_ = 0;
    int filled_ = 0;
    int crossed_ = 0;
    std::int64_t guesses_ = 0;
    LineSolver lineSolver_;
    LineCache cache_;
    std::uint8_t line_[MaxLines];
    // Probing: what a cell's first probe decided, and each cell's last gains.
    std::vector<std::uint32_t> probeStamp_;
    std::vector<std::uint8_t> probeValue_;
    std::uint32_t stamp_ = 0;
    std::vector<int> gainFilled_;
    std::vector<int> gainCrossed_;
    std::vector<int> agreed_;
    std::vector<std::uint8_t> touched_;  // per line: changed at this node
};

// Line results kept: about 256 per line, at most 2^16 (6 MB).
int CacheBits(int lines) {
    const int bits = std::bit_width(unsigned(lines) * 256u);
    return bits < 16 ? bits : 16;
}

Solver::Solver(const PuzzleModel& model, Listener* listener)
    : listener_(listener),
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
        // Counted as ClueCount counts, but against this model's MaxClues.
        int count = 0;
        while (count < model.MaxClues && count < MaxSlots && table(number, count + 1) != 0) ++count;
        clueStart_.push_back(static_cast<int>(clues_.size()));
        clueCount_.push_back(count);
        int room = -1;
        for (int k = 1; k <= count; ++k) {
            const int clue = table(number, k);
            if (clue < 1 || clue > length) {
                impossible_ = true;
            } else {
                clues_.push_back(static_cast<std::uint8_t>(clue));
            }
            room += clue + 1;
        }
        if (room > length || count > MaxLineClues) impossible_ = true;
    }
    queue_.assign(std::size_t(LineCount()), 0);
    queued_.assign(std::size_t(LineCount()), 0);
    trail_.reserve(cellCount);
    probeStamp_.assign(cellCount, 0);
    probeValue_.assign(cellCount, CellUnknown);
    gainFilled_.assign(cellCount, 0);
    gainCrossed_.assign(cellCount, 0);
    agreed_.reserve(cellCount);
    touched_.assign(std::size_t(LineCount()), 0);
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

// Solves one line; its newly decided cells go on the trail and queue the
// lines that cross them.
bool Solver::SolveLine(int line) {
    const bool row = line < rows_;
    const int length = row ? cols_ : rows_;
    const LineBits in = bits_[std::size_t(line)];
    LineCache::Slot& slot = cache_.Find(line, in);
    if (!LineCache::Holds(slot, line, in)) {
        for (int p = 0; p < length; ++p) line_[p] = in.Get(p);
        const int count = clueCount_[std::size_t(line)];
        LineCache::Fill(slot, line, in);
        slot.fits = lineSolver_.Solve(clues_.data() + clueStart_[std::size_t(line)], count, line_, length);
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
    if (ok && value == CellFilled) {
        ++stamp_;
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
        if (ok) ok = ProbeNode(stack.empty() ? 0 : stack.back().mark);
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
                // The second solution is kept too, so that a caller can show
                // where the two differ (the drawing window does).
                for (int r = 0; r < rows_; ++r) {
                    for (int c = 0; c < cols_; ++c) result.second(c + 1, r + 1) = cells_[Index(c, r)];
                }
                result.answer = Answer::Multiple;
                break;
            }
            ok = false;  // look for a second one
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
    result.guesses = guesses_;
    if (result.answer != Answer::Unique && result.answer != Answer::Multiple) result.solution = {};
    if (result.answer != Answer::Multiple) result.second = {};
    return result;
}

}  // namespace

Result Complete(const PuzzleModel& model, Listener* listener) {
    Solver solver(model, listener);
    return solver.Run();
}

}  // namespace plometa::exact
