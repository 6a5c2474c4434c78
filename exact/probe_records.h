// What the explainers of black-and-white and of colour puzzles share in
// looking for a step: the table of remembered line results, the queue of
// lines of a probe's line logic, and the records of probes known to fail.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "exact/explain.h"

namespace plometa::exact::probing {

// Remembered line results, direct-mapped by a hash: a new result replaces
// its slot.  The table starts as zeroed memory from the system (the slots
// never used cost nothing), so a slot's epoch 0 marks it unused.
template <class Slot, int Bits>
class SlotTable {
    static_assert(std::is_trivially_copyable_v<Slot>);

public:
    SlotTable() {
        if (slots_ == nullptr) throw std::bad_alloc();
    }
    Slot& operator[](std::uint64_t hash) { return slots_[(hash >> 32) & ((std::size_t{1} << Bits) - 1)]; }

private:
    struct Free {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    std::unique_ptr<Slot[], Free> slots_{
        static_cast<Slot*>(std::calloc(std::size_t{1} << Bits, sizeof(Slot)))};
};

// The lines waiting for a probe's line logic, each once, in the order their
// cells changed: a cell's row, then its column.
class LineQueue {
public:
    void Reset(int lineCount) {
        queued_.assign(std::size_t(lineCount), 0);
        lines_.clear();
    }
    void AddCell(int index, int rows, int cols) {
        for (int line : {index / cols, rows + index % cols}) {
            if (!queued_[std::size_t(line)]) {
                queued_[std::size_t(line)] = 1;
                lines_.push_back(line);
            }
        }
    }
    // solve(line) on the queued lines in order, lines it queues included,
    // until it returns false: that line, or -1 when the lines settle.  The
    // queue is empty after.
    template <class Solve>
    int Drain(Solve solve) {
        int impossible = -1;
        for (std::size_t next = 0; next < lines_.size(); ++next) {
            const int line = lines_[next];
            queued_[std::size_t(line)] = 0;
            if (!solve(line)) {
                impossible = line;
                break;
            }
        }
        for (int line : lines_) queued_[std::size_t(line)] = 0;
        lines_.clear();
        return impossible;
    }

private:
    std::vector<int> lines_;
    std::vector<std::uint8_t> queued_;
};

// Probes known to fail from the cells of the last probing, per cell and
// value assumed (a key the explainer gives), with the lines that probe's
// line logic read.  A failed probe fails again from narrower cells as long
// as none of them lies in those lines, for its line logic reads the same
// lines in the same states.  A failed probe also stands for the probe of
// every cell its line logic decided, with that value: the line logic of
// that one finds no more than the same cells.
template <class Cell>
class ProbeRecords {
public:
    // Forgets everything: a new puzzle, with keys 0..keys - 1.
    void Reset(std::size_t keys) {
        fails_.assign(keys, 0);
        reads_.assign(keys, LineSet{});
        base_.clear();
    }

    bool Failed(std::size_t key) const { return fails_[key] != 0; }

    // Before a probing from grid: keeps what is known of the probes that can
    // still be known, all of it when every cell only narrowed since the last
    // probing (narrowed(then, now) tells of a changed cell) except the
    // probes that read a line with a changed cell; nothing otherwise.
    template <class Narrowed>
    void Update(const std::vector<Cell>& grid, int rows, int cols, Narrowed narrowed) {
        LineSet changed{};
        bool grew = base_.size() == grid.size();
        for (std::size_t i = 0; grew && i < grid.size(); ++i) {
            if (base_[i] == grid[i]) continue;
            grew = narrowed(base_[i], grid[i]);
            AddLine(changed, int(i) / cols);
            AddLine(changed, rows + int(i) % cols);
        }
        for (std::size_t k = 0; k < fails_.size(); ++k) {
            if (!fails_[k]) continue;
            bool read = !grew;
            for (std::size_t w = 0; w < changed.size(); ++w) read = read || (reads_[k][w] & changed[w]) != 0;
            if (read) fails_[k] = 0;
        }
        base_ = grid;
    }

    // After a probe whose line logic settled, with the cells it set (trail):
    // it and every probe it stands for fail.  keyOf(index) is the key of the
    // probe a cell of the trail stands for, or a negative number for none.
    template <class KeyOf>
    void RecordFailure(const std::vector<int>& trail, int rows, int cols, KeyOf keyOf) {
        LineSet read{};
        for (int index : trail) {
            AddLine(read, index / cols);
            AddLine(read, rows + index % cols);
        }
        for (int index : trail) {
            const long key = keyOf(index);
            if (key < 0 || fails_[std::size_t(key)]) continue;
            fails_[std::size_t(key)] = 1;
            reads_[std::size_t(key)] = read;
        }
    }

private:
    using LineSet = std::array<std::uint64_t, 4>;  // up to 256 lines
    static void AddLine(LineSet& set, int line) {
        set[std::size_t(line >> 6)] |= std::uint64_t{1} << (line & 63);
    }

    std::vector<std::uint8_t> fails_;
    std::vector<LineSet> reads_;
    std::vector<Cell> base_;  // empty: nothing known
};

// Makes step (Step or ColourStep) the probe of cell index (row by row) that
// made line impossible (lines from 0, rows first): the probed cell and the
// impossible line.  Returns the line to name the cell in, across the
// impossible one (from 0), and the cell's place in it (from 1).
template <class StepType>
std::pair<int, int> MakeProbe(StepType& step, int index, int impossible, int rows, int cols) {
    const int column = index % cols;
    const int row = index / cols;
    step.kind = Step::Kind::Probe;
    step.probeColumn = column + 1;
    step.probeRow = row + 1;
    step.impossibleRow = impossible < rows;
    step.impossibleLine = step.impossibleRow ? impossible + 1 : impossible - rows + 1;
    return step.impossibleRow ? std::pair{rows + column, row + 1} : std::pair{row, column + 1};
}

}  // namespace plometa::exact::probing
