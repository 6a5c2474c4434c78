// What propagation and probing do alike for black and white (propagation.h)
// and for colour (colour_propagation.h): the ring of lines waiting to be
// solved, the loop that solves them, the undo trail's cells, the probe
// rounds (every open cell probed, round and round the grid until a whole
// round decides nothing), and the skip of a cell whose probes would repeat
// themselves.
//
// A propagator derives from PropagationCore<Itself> and gives it, as
// members the core may call:
//   bool SolveLine(int line)       narrows the line's cells (false: no arrangement)
//   bool Open(int cell) const      the cell is still undecided
//   ProbeVerdict ProbeCell(int cell)   probes the cell every way, each undone
//   bool ApplyProbes(int cell)     decides what the probes found, and propagates
// and reports each change of a cell outside a probe with Changed(cell); it
// keeps unknown_, filled_ and crossed_, the figures the listener is shown.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "exact/exact_solver.h"

// The probe stamp's type.  A test build narrows it to see the stamps wrap.
#ifndef PLOMETA_EXACT_PROBE_STAMP
#define PLOMETA_EXACT_PROBE_STAMP std::uint32_t
#endif

namespace plometa::exact {

// Lines waiting to be solved, each at most once, first in first out.
class LineQueue {
public:
    explicit LineQueue(int lines) : ring_(std::size_t(lines), 0), queued_(std::size_t(lines), 0) {}

    bool Empty() const { return size_ == 0; }
    void Push(int line) {
        if (queued_[std::size_t(line)] != 0) return;
        queued_[std::size_t(line)] = 1;
        ring_[(head_ + size_) % ring_.size()] = line;
        ++size_;
    }
    int Pop() {
        const int line = ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        --size_;
        queued_[std::size_t(line)] = 0;
        return line;
    }
    void Clear() {
        while (size_ > 0) Pop();
    }

private:
    std::vector<int> ring_;
    std::vector<std::uint8_t> queued_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

// Marks per cell that tell "this probe touched it" without clearing them
// between probes: a probe takes the next stamp.
class ProbeStamps {
public:
    using Stamp = PLOMETA_EXACT_PROBE_STAMP;

    explicit ProbeStamps(std::size_t cells) : stamps_(cells, 0) {}
    // A stamp that comes round again would match a cell stamped a whole
    // cycle ago: on the wrap every stamp starts again from 0.
    void Next() {
        if (++now_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), Stamp{0});
            now_ = 1;
        }
    }
    void Mark(std::size_t cell) { stamps_[cell] = now_; }
    bool Marked(std::size_t cell) const { return stamps_[cell] == now_; }

private:
    std::vector<Stamp> stamps_;
    Stamp now_ = 0;
};

// What probing one cell found.
enum class ProbeVerdict {
    Fails,    // every way contradicts (or the listener stopped it)
    Quiet,    // nothing to decide
    Decides,  // something to decide: ApplyProbes
};

template <class Derived>
class PropagationCore {
public:
    int Unknown() const { return unknown_; }
    std::size_t TrailSize() const { return trail_.size(); }
    std::int64_t Lines() const { return lines_; }  // lines solved or found in the cache
    bool Stopped() const { return stopped_; }

    // Queues a line to be solved.
    void Enqueue(int line) { queue_.Push(line); }

    // What the listener is shown now.
    Progress Shown() const {
        Progress progress;
        progress.line = 1;
        progress.filled = filled_;
        progress.crossed = crossed_;
        progress.guesses = guesses;
        return progress;
    }

    // Solves queued lines until none is left.  False on a contradiction or a
    // stop (Stopped tells which); the queue is empty either way.
    bool Propagate() {
        while (!queue_.Empty()) {
            const int line = queue_.Pop();
            if (Poll(line)) {
                stopped_ = true;
                queue_.Clear();
                return false;
            }
            if (!Self().SolveLine(line)) {
                queue_.Clear();
                return false;
            }
        }
        return true;
    }

    // Probing gives up once the propagator has solved `lines` lines in all:
    // the cells stay as they stand, all it decided holds, but another probe
    // might decide more.  Cut() tells whether it gave up.
    void LimitProbing(std::int64_t lines) { probeLimit_ = lines; }
    bool Cut() const { return cut_; }

    // Probes every open cell until a whole round decides nothing; only cells
    // in lines changed since trail mark `since` (all when 0).  False on a
    // contradiction (or a stop).
    bool ProbeNode(std::size_t since) {
        const int count = rows_ * cols_;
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
            if (lines_ >= probeLimit_) {
                cut_ = true;
                break;
            }
            if (!Self().Open(cell)) continue;
            if (!touched_[std::size_t(cell / cols_)] && !touched_[std::size_t(rows_ + cell % cols_)])
                continue;
            if (skipProbes_ && Unchanged(cell)) continue;
            // A probe's changes are all taken back: they do not count as changes.
            probing_ = true;
            for (std::uint64_t& word : probeLines_) word = 0;
            const ProbeVerdict verdict = Self().ProbeCell(cell);
            probing_ = false;
            ProbeRecord& record = records_[std::size_t(cell)];
            record.time = clock_;
            for (int w = 0; w < 4; ++w) record.lines[w] = probeLines_[w];
            if (stopped_ || verdict == ProbeVerdict::Fails) return false;
            if (verdict == ProbeVerdict::Quiet) continue;
            quietSince = 0;
            if (!Self().ApplyProbes(cell)) return false;
            markTouched();
        }
        return true;
    }

    std::int64_t guesses = 0;  // the search's, shown to the listener

protected:
    PropagationCore(int rows, int cols, Listener* listener, bool skipProbes)
        : rows_(rows),
          cols_(cols),
          listener_(listener),
          skipProbes_(skipProbes),
          queue_(rows + cols),
          touched_(std::size_t(rows + cols), 0),
          lineVersion_(std::size_t(rows + cols), 0),
          records_(std::size_t(rows) * std::size_t(cols)) {
        trail_.reserve(std::size_t(rows) * std::size_t(cols));
    }

    int LineCount() const { return rows_ + cols_; }
    // The line crossing a line at place p.
    int Crossing(int line, int p) const { return line < rows_ ? rows_ + p : p; }

    // A line is solved (or found in a cache): counted, and remembered as
    // read by the probe running, if any.
    void Solving(int line) {
        ++lines_;
        if (probing_) probeLines_[line >> 6] |= std::uint64_t{1} << (line & 63);
    }

    // A cell changed or changed back: outside a probe, which probes would
    // repeat themselves changes with it.  Every such change ticks the clock
    // and stamps the cell's two lines.
    void Changed(int cell) {
        if (probing_) return;
        const int row = cell / cols_;
        lineVersion_[std::size_t(row)] = ++clock_;
        lineVersion_[std::size_t(rows_ + cell - row * cols_)] = clock_;
    }

    int rows_;
    int cols_;
    Listener* listener_;
    bool skipProbes_;
    bool stopped_ = false;
    LineQueue queue_;
    std::vector<int> trail_;  // cells changed, in order
    int unknown_ = 0;         // cells undecided
    int filled_ = 0;          // cells decided filled (in colour: down to one colour)
    int crossed_ = 0;         // cells decided crossed (in colour: down to the background)
    std::int64_t lines_ = 0;

private:
    // When a cell's probes last ran (clock_ then), and the lines they solved.
    struct ProbeRecord {
        std::uint64_t time = 0;  // 0: never
        std::uint64_t lines[4] = {0, 0, 0, 0};
    };

    Derived& Self() { return static_cast<Derived&>(*this); }

    bool Poll(int line) {
        if (listener_ == nullptr) return false;
        Progress progress = Shown();
        progress.row = line < rows_;
        progress.line = progress.row ? line + 1 : line - rows_ + 1;
        return listener_->Poll(progress, Self());
    }

    // The cell's probes would do what they did last time: none of the lines
    // they solved has changed since (nor have they failed: a failure changed
    // the cell).
    bool Unchanged(int cell) const {
        const ProbeRecord& record = records_[std::size_t(cell)];
        if (record.time == 0) return false;
        for (int w = 0; w < 4; ++w) {
            for (std::uint64_t bits = record.lines[w]; bits != 0; bits &= bits - 1) {
                if (lineVersion_[std::size_t(w * 64 + std::countr_zero(bits))] > record.time) return false;
            }
        }
        return true;
    }

    std::vector<std::uint8_t> touched_;  // per line: changed at this node
    std::int64_t probeLimit_ = std::numeric_limits<std::int64_t>::max();
    bool cut_ = false;
    bool probing_ = false;
    std::uint64_t clock_ = 0;
    std::vector<std::uint64_t> lineVersion_;  // per line: the clock at its last change
    std::vector<ProbeRecord> records_;        // per cell
    std::uint64_t probeLines_[4] = {0, 0, 0, 0};
};

}  // namespace plometa::exact
