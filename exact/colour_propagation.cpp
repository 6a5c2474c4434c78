#include "exact/colour_propagation.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace plometa::exact {

ColourPropagator::ColourPropagator(const Puzzle& puzzle, const ColourGrid& given, Listener* listener,
                                   bool skipProbes)
    : PropagationCore(puzzle.rows, puzzle.cols, listener, skipProbes),
      puzzle_(puzzle),
      slots_(puzzle.colourCount + 1),
      cells_(given),
      solver_(std::make_unique<ColourLineSolver>()),
      line_(std::size_t(std::max(puzzle.rows, puzzle.cols)), 0),
      probeStamps_(given.size()),
      hits_(given.size(), 0),
      union_(given.size(), 0),
      gains_(given.size() * std::size_t(slots_), 0) {
    assert(given.size() == std::size_t(puzzle.CellCount()));
    unknown_ = puzzle.CellCount();
    for (const ColourSet set : cells_) Count(set, 1);
    before_.reserve(given.size());
}

ColourPropagator::~ColourPropagator() = default;

i16 ColourPropagator::Cell(int column, int row) const {
    const ColourSet set = cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
    if (!Decided(set)) return plometa::Unknown;
    return set == BackgroundBit ? plometa::Crossed : plometa::Filled;
}

// A set counted in (by 1) or out (by -1) of the decided cells.
void ColourPropagator::Count(ColourSet set, int by) {
    if (!Decided(set)) return;
    unknown_ -= by;
    (set == BackgroundBit ? crossed_ : filled_) += by;
}

// The cell down to `set`, a part of its set, on the trail.
void ColourPropagator::Narrow(int cell, ColourSet set) {
    ColourSet& at = cells_[std::size_t(cell)];
    assert(set != 0 && (set & ~at) == 0 && set != at);
    trail_.push_back(cell);
    before_.push_back(at);
    Count(at, -1);
    Count(set, 1);
    at = set;
    Changed(cell);
}

void ColourPropagator::Decide(int cell, ColourSet keep) {
    Narrow(cell, cells_[std::size_t(cell)] & keep);
    Enqueue(cell / cols_);
    Enqueue(rows_ + cell % cols_);
}

void ColourPropagator::Undo(std::size_t mark) {
    while (trail_.size() > mark) {
        const int at = trail_.back();
        ColourSet& set = cells_[std::size_t(at)];
        Count(set, -1);
        set = before_.back();
        Count(set, 1);
        Changed(at);
        trail_.pop_back();
        before_.pop_back();
    }
}

// Solves one line; its narrowed cells go on the trail and queue the lines
// that cross them.
bool ColourPropagator::SolveLine(int line) {
    Solving(line);
    const int length = puzzle_.Length(line);
    for (int p = 0; p < length; ++p) line_[std::size_t(p)] = cells_[std::size_t(puzzle_.CellOf(line, p))];
    const std::vector<std::uint8_t>& lengths = puzzle_.clues[std::size_t(line)];
    const std::vector<std::uint8_t>& colours = puzzle_.colours[std::size_t(line)];
    if (!solver_->Solve(lengths.data(), colours.data(), int(lengths.size()), line_.data(), length))
        return false;
    for (int p = 0; p < length; ++p) {
        const int at = puzzle_.CellOf(line, p);
        if (line_[std::size_t(p)] == cells_[std::size_t(at)]) continue;
        Narrow(at, line_[std::size_t(p)]);
        Enqueue(Crossing(line, p));
    }
    return true;
}

// The cell down to one colour and propagated, then all taken back.  Returns
// the changes it made, or -1 on a contradiction (or a stop).  A successful
// probe adds what it left each cell to the union of the earlier ones, for
// the cells every one of them changed.
int ColourPropagator::Probe(int cell, int colour) {
    const std::size_t mark = trail_.size();
    Decide(cell, ColourBit(colour));
    const bool ok = Propagate();
    const int gain = static_cast<int>(trail_.size() - mark);
    if (ok && ++successes_ == 1) {
        for (std::size_t i = mark; i < trail_.size(); ++i) {
            const std::size_t at = std::size_t(trail_[i]);
            if (probeStamps_.Marked(at)) continue;  // changed twice
            probeStamps_.Mark(at);
            candidates_.push_back(trail_[i]);
            hits_[at] = 1;
            union_[at] = cells_[at];
        }
    } else if (ok) {
        for (std::size_t i = mark; i < trail_.size(); ++i) {
            const std::size_t at = std::size_t(trail_[i]);
            if (!probeStamps_.Marked(at) || hits_[at] != successes_ - 1) continue;
            hits_[at] = successes_;
            union_[at] |= cells_[at];
        }
    }
    Undo(mark);
    return ok ? gain : -1;
}

// Every colour the cell has: those that fail leave it, and the cells that
// every successful probe narrowed are narrowed to the union of what they
// left (the cell itself to the colours that did not fail).
ProbeVerdict ColourPropagator::ProbeCell(int cell) {
    const ColourSet set = cells_[std::size_t(cell)];
    successes_ = 0;
    candidates_.clear();
    probeStamps_.Next();
    for (ColourSet rest = set; rest != 0; rest &= rest - 1) {
        const int colour = std::countr_zero(rest);
        const int gain = Probe(cell, colour);
        if (stopped_) return ProbeVerdict::Fails;
        if (gain >= 0) gains_[std::size_t(cell) * std::size_t(slots_) + std::size_t(colour)] = gain;
    }
    if (successes_ == 0) return ProbeVerdict::Fails;
    narrowed_.clear();
    for (const int at : candidates_) {
        if (hits_[std::size_t(at)] == successes_ && union_[std::size_t(at)] != cells_[std::size_t(at)])
            narrowed_.push_back(at);
    }
    return narrowed_.empty() ? ProbeVerdict::Quiet : ProbeVerdict::Decides;
}

bool ColourPropagator::ApplyProbes(int) {
    for (const int at : narrowed_) Decide(at, union_[std::size_t(at)]);
    return Propagate();
}

// As for black and white: the open cell whose weakest probe decided the
// most (the strongest breaks ties), its strongest colour first.
void ColourPropagator::ChooseGuess(int& cell, Branch& first, Branch& second) const {
    bool chosen = false;
    std::int64_t best = 0;
    for (int at = 0; at < static_cast<int>(cells_.size()); ++at) {
        const ColourSet set = cells_[std::size_t(at)];
        if (Decided(set)) continue;
        const int* gains = &gains_[std::size_t(at) * std::size_t(slots_)];
        std::int64_t low = -1;
        std::int64_t high = -1;
        int strongest = 0;
        for (ColourSet rest = set; rest != 0; rest &= rest - 1) {
            const int colour = std::countr_zero(rest);
            const std::int64_t gain = gains[colour];
            if (low < 0 || gain < low) low = gain;
            if (gain > high) {
                high = gain;
                strongest = colour;
            }
        }
        const std::int64_t score = low * 100000 + high;
        if (!chosen || score > best) {
            chosen = true;
            best = score;
            cell = at;
            first = ColourBit(strongest);
        }
    }
    second = cells_[std::size_t(cell)] & ~first;
}

}  // namespace plometa::exact
