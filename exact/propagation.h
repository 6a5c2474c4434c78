// Propagation and probing: the search's state and its line logic.
//
// In: the puzzle and the cells given before the solver starts.  Out, as the
// search asks: the cells complete line logic decides (a queue of changed
// lines, each solved by the complete line solver, the results remembered),
// or a contradiction; the cells probing decides (every open cell tried both
// ways, the cells both ways agree on decided, a contradiction deciding the
// other value), the probes' gains that rank cells for branching, and at the
// top, the implications the probes found.  Every change goes on an undo
// trail, so that the search can take it back.  The queue, the probe rounds
// and the skip of probes that would repeat themselves are the core's
// (propagation_core.h), which the colour propagator shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "exact/exact_solver.h"
#include "exact/line_cache.h"
#include "exact/line_solver.h"
#include "exact/propagation_core.h"
#include "exact/puzzle.h"

namespace plometa::exact {

class Propagator final : public CellView, public PropagationCore<Propagator> {
public:
    // A branch of the search: the value a cell takes.
    using Branch = std::uint8_t;
    using CellGrid = Grid;

    // Every line of `puzzle` must fit its length.  With skipProbes, a cell
    // whose probes read only lines unchanged since they last ran is not
    // probed again.
    Propagator(const Puzzle& puzzle, const Grid& given, Listener* listener, bool skipProbes = true);

    i16 Cell(int column, int row) const override {
        return cells_[std::size_t(row - 1) * std::size_t(cols_) + std::size_t(column - 1)];
    }

    const Grid& Cells() const { return cells_; }

    // Decides a cell outside a line solve: both its lines are queued.
    void Decide(int cell, std::uint8_t value);
    // Takes back every change after the first `mark` of the trail.
    void Undo(std::size_t mark);
    // The cell to branch on, the value to try first and the other one.
    void ChooseGuess(int& cell, Branch& first, Branch& second) const;
    // What each probe decides from the cells as they stand (probed to the
    // end, so that no probe fails), as pairs of cell literals
    // (Encoding::CellLiteral): the first forces the second.  Only asked for
    // when the search hands over, so that a finished search pays nothing.
    std::vector<std::pair<int, int>> Implications();

private:
    friend class PropagationCore<Propagator>;

    void Assign(int cell, std::uint8_t value);
    bool SolveLine(int line);
    bool Open(int cell) const { return cells_[std::size_t(cell)] == CellUnknown; }
    ProbeVerdict ProbeCell(int cell);
    bool ApplyProbes(int cell);
    int Probe(int cell, std::uint8_t value);

    const Puzzle& puzzle_;
    Grid cells_;                  // row by row
    std::vector<LineBits> bits_;  // per line, the same cells as bit sets
    LineCache cache_;
    // Probing: what a cell's first probe decided, the cells both probes
    // agree on, the gains of the cell probed last and each cell's last gains.
    ProbeStamps probeStamps_;
    std::vector<std::uint8_t> probeValue_;
    std::vector<int> agreed_;
    int lastFilled_ = 0;
    int lastCrossed_ = 0;
    std::vector<int> gainFilled_;
    std::vector<int> gainCrossed_;
};

}  // namespace plometa::exact
