// Propagation and probing: the search's state and its line logic.
//
// In: the puzzle and the cells given before the solver starts.  Out, as the
// search asks: the cells complete line logic decides (a queue of changed
// lines, each solved by the complete line solver, the results remembered),
// or a contradiction; the cells probing decides (every open cell tried both
// ways, the cells both ways agree on decided, a contradiction deciding the
// other value), the probes' gains that rank cells for branching, and at the
// top, the implications the probes found.  Every change goes on an undo
// trail, so that the search can take it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/line_cache.h"
#include "exact/line_solver.h"
#include "exact/puzzle.h"

// The probe stamp's type.  A test build narrows it to see the stamps wrap.
#ifndef PLOMETA_EXACT_PROBE_STAMP
#define PLOMETA_EXACT_PROBE_STAMP std::uint32_t
#endif

namespace plometa::exact {

class Propagator final : public CellView {
public:
    // Every line of `puzzle` must fit its length.  With skipProbes, a cell
    // whose probes read only lines unchanged since they last ran is not
    // probed again.
    Propagator(const Puzzle& puzzle, const Grid& given, Listener* listener, bool skipProbes = true);

    i16 Cell(int column, int row) const override {
        return cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
    }

    const Grid& Cells() const { return cells_; }
    int Unknown() const { return unknown_; }
    std::size_t TrailSize() const { return trail_.size(); }
    std::int64_t Lines() const { return lines_; }  // lines solved or found in the cache
    bool Stopped() const { return stopped_; }
    // What the listener is shown now.
    Progress Shown() const;

    // Queues a line to be solved.
    void Enqueue(int line);
    // Decides a cell outside a line solve: both its lines are queued.
    void Decide(int cell, std::uint8_t value);
    // Takes back every change after the first `mark` of the trail.
    void Undo(std::size_t mark);
    // Solves queued lines until none is left.  False on a contradiction or a
    // stop (Stopped tells which); the queue is empty either way.
    bool Propagate();
    // Probes every unknown cell both ways until a whole round decides
    // nothing; only cells in lines changed since trail mark `since` (all
    // when 0).  False on a contradiction (or a stop).
    bool ProbeNode(std::size_t since);
    // The cell to branch on and the value to try first.
    void ChooseGuess(int& cell, std::uint8_t& value) const;
    // What each probe decides from the cells as they stand (probed to the
    // end, so that no probe fails), as pairs of cell literals
    // (Encoding::CellLiteral): the first forces the second.  Only asked for
    // when the search hands over, so that a finished search pays nothing.
    std::vector<std::pair<int, int>> Implications();

    std::int64_t guesses = 0;  // the search's, shown to the listener

private:
    using Stamp = PLOMETA_EXACT_PROBE_STAMP;

    int LineCount() const { return rows_ + cols_; }
    void ClearQueue();
    void Assign(int cell, std::uint8_t value);
    bool SolveLine(int line);
    int Probe(int cell, std::uint8_t value);
    void Changed(int row, int column);
    bool Unchanged(int cell) const;
    bool Poll(int line);

    // When a probe last ran (clock_ then), and the lines it solved.
    struct ProbeRecord {
        std::uint64_t time = 0;  // 0: never
        std::uint64_t lines[4] = {0, 0, 0, 0};
    };

    const Puzzle& puzzle_;
    bool skipProbes_;
    Listener* listener_;
    int rows_;
    int cols_;
    bool stopped_ = false;
    Grid cells_;                  // row by row
    std::vector<LineBits> bits_;  // per line, the same cells as bit sets
    std::vector<int> queue_;      // ring of lines to solve
    std::vector<std::uint8_t> queued_;
    std::size_t queueHead_ = 0;
    std::size_t queueSize_ = 0;
    std::vector<int> trail_;  // cells decided, in order
    int unknown_ = 0;
    int filled_ = 0;
    int crossed_ = 0;
    std::int64_t lines_ = 0;
    LineCache cache_;
    // Probing: what a cell's first probe decided, and each cell's last gains.
    std::vector<Stamp> probeStamp_;
    std::vector<std::uint8_t> probeValue_;
    Stamp stamp_ = 0;
    std::vector<int> gainFilled_;
    std::vector<int> gainCrossed_;
    std::vector<int> agreed_;
    std::vector<std::uint8_t> touched_;  // per line: changed at this node
    // Which probes would repeat themselves: every change outside a probe
    // ticks the clock and stamps its two lines.
    bool probing_ = false;
    std::uint64_t clock_ = 0;
    std::vector<std::uint64_t> lineVersion_;  // per line
    std::vector<ProbeRecord> records_;        // per cell * 2 + (value == Filled)
    std::uint64_t probeLines_[4] = {0, 0, 0, 0};
};

}  // namespace plometa::exact
