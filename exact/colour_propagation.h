// Propagation and probing over sets of colours: the colour search's state
// and its line logic, beside the black-and-white one (propagation.h), with
// which it shares the queue, the probe rounds and the skip of probes that
// would repeat themselves (propagation_core.h).
//
// In: a colour puzzle and the cells given, each the set of colours still
// open for it.  Out, as the search asks: the sets complete colour line logic
// narrows them to (a queue of changed lines, each solved by the colour line
// solver), or a contradiction; what probing finds (for every open cell, each
// colour still in its set tried: a colour whose probe fails is removed from
// the cell, and every other cell narrowed to the union of what the
// successful probes left it), and the probes' gains that rank cells for
// branching.  Every change goes on the undo trail as the cell and its set
// before, so that the search can take it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "exact/colour_line_solver.h"
#include "exact/colour_run.h"
#include "exact/exact_solver.h"
#include "exact/propagation_core.h"
#include "exact/puzzle.h"

namespace plometa::exact {

class ColourPropagator final : public CellView, public PropagationCore<ColourPropagator> {
public:
    // A branch of the search: the colours it keeps for the cell.
    using Branch = ColourSet;
    using CellGrid = ColourGrid;

    // Every line of `puzzle` must fit its length; no set given is empty.
    // skipProbes as for black and white.
    ColourPropagator(const Puzzle& puzzle, const ColourGrid& given, Listener* listener,
                     bool skipProbes = true);
    ~ColourPropagator() override;
    ColourPropagator(const ColourPropagator&) = delete;
    ColourPropagator& operator=(const ColourPropagator&) = delete;

    // Filled where a cell has one colour left, Crossed where it is the
    // background, else Unknown.
    i16 Cell(int column, int row) const override;

    const ColourGrid& Cells() const { return cells_; }

    // Narrows a cell to the colours of `keep` it has (some of them, not all):
    // both its lines are queued.
    void Decide(int cell, ColourSet keep);
    // Takes back every change after the first `mark` of the trail.
    void Undo(std::size_t mark);
    // The cell to branch on: first its colour whose probe decided the most,
    // then every other colour it has.
    void ChooseGuess(int& cell, Branch& first, Branch& second) const;

private:
    friend class PropagationCore<ColourPropagator>;

    void Narrow(int cell, ColourSet set);
    void Count(ColourSet set, int by);
    bool SolveLine(int line);
    bool Open(int cell) const { return !Decided(cells_[std::size_t(cell)]); }
    ProbeVerdict ProbeCell(int cell);
    bool ApplyProbes(int cell);
    int Probe(int cell, int colour);

    const Puzzle& puzzle_;
    int slots_;                                 // the background and the colours
    ColourGrid cells_;                          // row by row
    std::vector<ColourSet> before_;             // per trail entry: the cell's set before
    std::unique_ptr<ColourLineSolver> solver_;  // large tables: on the heap
    std::vector<ColourSet> line_;               // the line being solved
    // Probing one cell: the successful probes so far; the cells the first
    // of them changed, how many successful probes changed each and the
    // union of what they left it; the colours that failed; the cells to
    // narrow.  Per cell and colour, the last gains.
    int successes_ = 0;
    ProbeStamps probeStamps_;
    std::vector<int> candidates_;
    std::vector<int> hits_;
    std::vector<ColourSet> union_;
    std::vector<int> narrowed_;
    std::vector<int> gains_;
};

}  // namespace plometa::exact
