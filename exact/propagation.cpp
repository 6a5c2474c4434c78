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
    : PropagationCore(puzzle.rows, puzzle.cols, listener, skipProbes),
      puzzle_(puzzle),
      cells_(given),
      cache_(FirstCacheBits, CacheBits(puzzle.LineCount())),
      probeStamps_(given.size()) {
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
    probeValue_.assign(cellCount, CellUnknown);
    gainFilled_.assign(cellCount, 0);
    gainCrossed_.assign(cellCount, 0);
    agreed_.reserve(cellCount);
}

void Propagator::Assign(int cell, std::uint8_t value) {
    assert(cells_[std::size_t(cell)] == CellUnknown && value != CellUnknown);
    cells_[std::size_t(cell)] = value;
    const int row = cell / cols_;
    const int column = cell - row * cols_;
    bits_[std::size_t(row)].Set(column, value);
    bits_[std::size_t(rows_ + column)].Set(row, value);
    Changed(cell);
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
        Changed(at);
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
    Solving(line);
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
                Enqueue(Crossing(line, p));
            }
        }
    }
    return true;
}

// Sets one cell and propagates, then takes it all back.  Returns the cells it
// decided, or -1 on a contradiction (or a stop).
int Propagator::Probe(int cell, std::uint8_t value) {
    const std::size_t mark = trail_.size();
    Decide(cell, value);
    const bool ok = Propagate();
    const int gain = static_cast<int>(trail_.size() - mark);
    if (ok && value == CellFilled) {
        probeStamps_.Next();
        for (std::size_t i = mark; i < trail_.size(); ++i) {
            const std::size_t at = std::size_t(trail_[i]);
            probeStamps_.Mark(at);
            probeValue_[at] = cells_[at];
        }
    } else if (ok) {
        agreed_.clear();
        for (std::size_t i = mark; i < trail_.size(); ++i) {
            const std::size_t at = std::size_t(trail_[i]);
            if (probeStamps_.Marked(at) && probeValue_[at] == cells_[at]) agreed_.push_back(trail_[i]);
        }
    }
    Undo(mark);
    return ok ? gain : -1;
}

// Both ways: a cell that fails one way is the other, and the cells both ways
// agree on are what they agree.
ProbeVerdict Propagator::ProbeCell(int cell) {
    lastFilled_ = Probe(cell, CellFilled);
    if (stopped_) return ProbeVerdict::Fails;
    lastCrossed_ = Probe(cell, CellCrossed);
    if (stopped_ || (lastFilled_ < 0 && lastCrossed_ < 0)) return ProbeVerdict::Fails;
    if (lastFilled_ < 0 || lastCrossed_ < 0) return ProbeVerdict::Decides;
    // The gains rank the cells for branching; a cell decided here needs none.
    gainFilled_[std::size_t(cell)] = lastFilled_;
    gainCrossed_[std::size_t(cell)] = lastCrossed_;
    return agreed_.empty() ? ProbeVerdict::Quiet : ProbeVerdict::Decides;
}

bool Propagator::ApplyProbes(int cell) {
    if (lastFilled_ < 0 || lastCrossed_ < 0) {
        Decide(cell, lastFilled_ < 0 ? CellCrossed : CellFilled);
    } else {
        for (int at : agreed_) {
            if (cells_[std::size_t(at)] == CellUnknown) Decide(at, probeValue_[std::size_t(at)]);
        }
    }
    return Propagate();
}

// The unknown cell whose weaker probe decided the most (the stronger one
// breaks ties), and first the value whose probe decided more: its branch is
// the smaller one, and ends sooner in a solution or a contradiction.
// Some cell is always chosen: the caller has at least one unknown cell.
void Propagator::ChooseGuess(int& cell, Branch& first, Branch& second) const {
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
            first = f >= x ? CellFilled : CellCrossed;
        }
    }
    second = first == CellFilled ? CellCrossed : CellFilled;
}

}  // namespace plometa::exact
