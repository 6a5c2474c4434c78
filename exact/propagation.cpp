#include "exact/propagation.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "exact/encoding.h"

namespace plometa::exact {
namespace {

// The probes' implications kept at most (32 MB).
constexpr std::size_t MaxImplications = std::size_t{4} << 20;

// Line results kept: at first 2^10 slots (72 KB), growing to about 256 per
// line, at most 2^16 (4.7 MB).
constexpr int FirstCacheBits = 10;
int CacheBits(int lines) {
    const int bits = std::bit_width(unsigned(lines) * 256u);
    return bits < 16 ? bits : 16;
}

}  // namespace

Propagator::Propagator(const Puzzle& puzzle, const Grid& given, Listener* listener, bool skipProbes)
    : puzzle_(puzzle),
      skipProbes_(skipProbes),
      listener_(listener),
      rows_(puzzle.rows),
      cols_(puzzle.cols),
      cells_(given),
      cache_(FirstCacheBits, CacheBits(puzzle.LineCount())) {
    const std::size_t cellCount = cells_.size();
    bits_.assign(std::size_t(LineCount()), LineBits());
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            const std::uint8_t cell = cells_[std::size_t(r) * std::size_t(cols_) + std::size_t(c)];
            if (cell == CellUnknown) {
                ++unknown_;
                continue;
            }
            (cell == CellFilled ? filled_ : crossed_) += 1;
            bits_[std::size_t(r)].Set(c, cell);
            bits_[std::size_t(rows_ + c)].Set(r, cell);
        }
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
    lineVersion_.assign(std::size_t(LineCount()), 0);
    records_.assign(cellCount * 2, ProbeRecord{});
}

void Propagator::Enqueue(int line) {
    if (queued_[std::size_t(line)] != 0) return;
    queued_[std::size_t(line)] = 1;
    queue_[(queueHead_ + queueSize_) % queue_.size()] = line;
    ++queueSize_;
}

void Propagator::ClearQueue() {
    while (queueSize_ > 0) {
        queued_[std::size_t(queue_[queueHead_])] = 0;
        queueHead_ = (queueHead_ + 1) % queue_.size();
        --queueSize_;
    }
}

void Propagator::Assign(int cell, std::uint8_t value) {
    assert(cells_[std::size_t(cell)] == CellUnknown && value != CellUnknown);
    cells_[std::size_t(cell)] = value;
    const int row = cell / cols_;
    const int column = cell - row * cols_;
    bits_[std::size_t(row)].Set(column, value);
    bits_[std::size_t(rows_ + column)].Set(row, value);
    if (!probing_) Changed(row, column);
    trail_.push_back(cell);
    --unknown_;
    if (value == CellFilled) {
        ++filled_;
    } else {
        ++crossed_;
    }
}

// Decides a cell outside a line solve: both its lines are to be solved again.
void Propagator::Decide(int cell, std::uint8_t value) {
    Assign(cell, value);
    Enqueue(cell / cols_);
    Enqueue(rows_ + cell % cols_);
}

void Propagator::Undo(std::size_t mark) {
    while (trail_.size() > mark) {
        const int at = trail_.back();
        const int row = at / cols_;
        const int column = at - row * cols_;
        bits_[std::size_t(row)].Clear(column);
        bits_[std::size_t(rows_ + column)].Clear(row);
        if (!probing_) Changed(row, column);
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

bool Propagator::Poll(int line) {
    if (listener_ == nullptr) return false;
    Progress progress = Shown();
    progress.row = line < rows_;
    progress.line = progress.row ? line + 1 : line - rows_ + 1;
    return listener_->Poll(progress, *this);
}

Progress Propagator::Shown() const {
    Progress progress;
    progress.line = 1;
    progress.filled = filled_;
    progress.crossed = crossed_;
    progress.guesses = guesses;
    return progress;
}

std::vector<std::pair<int, int>> Propagator::Implications() {
    std::vector<std::pair<int, int>> implications;
    for (int cell = 0; cell < static_cast<int>(cells_.size()) && !stopped_; ++cell) {
        if (cells_[std::size_t(cell)] != CellUnknown) continue;
        for (const std::uint8_t value : {CellFilled, CellCrossed}) {
            const std::size_t mark = trail_.size();
            Decide(cell, value);
            if (Propagate() && implications.size() + (trail_.size() - mark) <= MaxImplications) {
                const int cause = Encoding::CellLiteral(cell, value);
                for (std::size_t i = mark + 1; i < trail_.size(); ++i) {
                    const int at = trail_[i];
                    implications.emplace_back(cause, Encoding::CellLiteral(at, cells_[std::size_t(at)]));
                }
            }
            Undo(mark);
        }
    }
    return implications;
}

// Solves one line; its newly decided cells go on the trail and queue the
// lines that cross them.
bool Propagator::SolveLine(int line) {
    const bool row = line < rows_;
    const int length = row ? cols_ : rows_;
    const LineBits in = bits_[std::size_t(line)];
    ++lines_;
    if (probing_) probeLines_[line >> 6] |= std::uint64_t{1} << (line & 63);
    LineCache::Slot* slot = &cache_.Find(line, in);
    if (!LineCache::Holds(*slot, line, in)) {
        const std::vector<std::uint8_t>& clues = puzzle_.clues[std::size_t(line)];
        slot = &cache_.Store(line, in);
        slot->out = LineBits();
        slot->fits =
            LineSolver::SolveBits(clues.data(), static_cast<int>(clues.size()), length, in, slot->out);
    }
    if (!slot->fits) return false;
    // The cells newly decided, word by word (the slot may be reused below).
    const LineBits out = slot->out;
    for (int w = 0; w < 2; ++w) {
        for (const std::uint8_t value : {CellFilled, CellCrossed}) {
            std::uint64_t fresh =
                value == CellFilled ? out.filled[w] & ~in.filled[w] : out.crossed[w] & ~in.crossed[w];
            while (fresh != 0) {
                const int p = w * 64 + std::countr_zero(fresh);
                fresh &= fresh - 1;
                Assign(puzzle_.CellOf(line, p), value);
                Enqueue(row ? rows_ + p : p);
            }
        }
    }
    return true;
}

// Solves queued lines until none is left.  False on a contradiction or a stop
// (stopped_ tells which); the queue is empty either way.
bool Propagator::Propagate() {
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
int Propagator::Probe(int cell, std::uint8_t value) {
    const std::size_t mark = trail_.size();
    // A probe's changes are all taken back: they do not count as changes.
    probing_ = true;
    for (std::uint64_t& word : probeLines_) word = 0;
    Decide(cell, value);
    const bool ok = Propagate();
    const int gain = static_cast<int>(trail_.size() - mark);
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
    probing_ = false;
    ProbeRecord& record = records_[std::size_t(cell) * 2 + (value == CellFilled)];
    record.time = clock_;
    for (int w = 0; w < 4; ++w) record.lines[w] = probeLines_[w];
    return ok ? gain : -1;
}

void Propagator::Changed(int row, int column) {
    lineVersion_[std::size_t(row)] = ++clock_;
    lineVersion_[std::size_t(rows_ + column)] = clock_;
}

// Both probes of the cell would do what they did last time: none of the
// lines they solved has changed since (nor have they failed: a failure
// decided the cell).
bool Propagator::Unchanged(int cell) const {
    for (int v = 0; v < 2; ++v) {
        const ProbeRecord& record = records_[std::size_t(cell) * 2 + std::size_t(v)];
        if (record.time == 0) return false;
        for (int w = 0; w < 4; ++w) {
            for (std::uint64_t bits = record.lines[w]; bits != 0; bits &= bits - 1) {
                if (lineVersion_[std::size_t(w * 64 + std::countr_zero(bits))] > record.time) return false;
            }
        }
    }
    return true;
}

// Probes every unknown cell both ways until a whole round decides nothing.
// False on a contradiction (or a stop).
bool Propagator::ProbeNode(std::size_t since) {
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
        if (skipProbes_ && Unchanged(cell)) continue;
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
void Propagator::ChooseGuess(int& cell, std::uint8_t& value) const {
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

}  // namespace plometa::exact
