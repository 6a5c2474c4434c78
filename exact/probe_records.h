// What the explainers of black-and-white and of colour puzzles share in
// looking for a step: the table of remembered line results, the queue of
// lines of a probe's line logic, and the records of probes known to fail.
#pragma once

#include <algorithm>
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
// value assumed (a key the explainer gives).  A probe fails (its line logic
// settles) when the cells it ends with, the probing's cells and its trail
// together, are a state every line agrees with.  A failed probe also stands
// for the probe of every cell its line logic decided, with that value: the
// line logic of that one finds no more than the same cells.
//
// Line logic only narrows, and an impossible line stays impossible from
// narrower cells, so a probe fails from any narrower cells that its end
// state still contains and that every line still agrees with.  When the
// cells narrow, a probe's end state changes only in the lines with a
// changed cell; if those lines, with its trail on them, are still possible
// and line logic finds nothing more in them, the probe still fails and
// need not run again.  The lines it read with no changed cell are as they
// were, and the lines it did not read hold no cell of its trail, so they
// are the probing's own, which every line already agrees with.
template <class Cell>
class ProbeRecords {
public:
    using LineSet = std::array<std::uint64_t, 4>;     // up to 256 lines
    using Trail = std::vector<std::pair<int, Cell>>;  // a probe's cells, each once, as it left them

    // Forgets everything: a new puzzle, with keys 0..keys - 1.
    void Reset(std::size_t keys) {
        group_.assign(keys, -1);
        groups_.clear();
        live_.clear();
        base_.clear();
    }

    bool Failed(std::size_t key) const { return group_[key] >= 0 && groups_[std::size_t(group_[key])].live; }

    // Before a probing from grid: keeps what is known of the probes that can
    // still be known.  Nothing when a cell widened since the last probing
    // (narrowed(then, now) tells of a changed cell); otherwise every failed
    // probe whose trail lies on no line with a changed cell, and every other
    // one for which stillFails(trail, lines) says so, lines being the changed
    // lines its trail lies on.
    template <class Narrowed, class StillFails>
    void Update(const std::vector<Cell>& grid, int rows, int cols, Narrowed narrowed, StillFails stillFails) {
        LineSet changed{};
        bool grew = base_.size() == grid.size();
        for (std::size_t i = 0; grew && i < grid.size(); ++i) {
            if (base_[i] == grid[i]) continue;
            grew = narrowed(base_[i], grid[i]);
            AddLine(changed, int(i) / cols);
            AddLine(changed, rows + int(i) % cols);
        }
        std::size_t kept = 0;
        for (const int g : live_) {
            Group& group = groups_[std::size_t(g)];
            LineSet lines{};
            bool touched = false;
            for (std::size_t w = 0; w < changed.size(); ++w) {
                lines[w] = group.reads[w] & changed[w];
                touched = touched || lines[w] != 0;
            }
            group.live = grew && (!touched || stillFails(group.trail, lines));
            if (group.live) {
                live_[kept++] = g;
            } else {
                Trail().swap(group.trail);  // a dead probe's cells are never read again
            }
        }
        live_.resize(kept);
        if (live_.empty()) {  // nothing to keep: the dead probes go too
            groups_.clear();
            std::fill(group_.begin(), group_.end(), -1);
        }
        base_ = grid;
    }

    // After a probe whose line logic settled, with the cells it set (trail,
    // a cell as often as it changed) and the working cells it left (work):
    // it and every probe it stands for fail.  keyOf(index) is the key of the
    // probe a cell of the trail stands for, or a negative number for none.
    template <class KeyOf>
    void RecordFailure(const std::vector<int>& trail, const std::vector<Cell>& work, int rows, int cols,
                       KeyOf keyOf) {
        Group group;
        group.live = true;
        for (int index : trail) {
            AddLine(group.reads, index / cols);
            AddLine(group.reads, rows + index % cols);
        }
        seen_.resize(work.size(), 0);
        for (int index : trail) {
            if (seen_[std::size_t(index)]) continue;
            seen_[std::size_t(index)] = 1;
            group.trail.emplace_back(index, work[std::size_t(index)]);
        }
        for (const auto& cell : group.trail) seen_[std::size_t(cell.first)] = 0;
        const int g = int(groups_.size());
        groups_.push_back(std::move(group));
        live_.push_back(g);
        for (const auto& cell : groups_.back().trail) {
            const long key = keyOf(cell.first);
            if (key >= 0 && !Failed(std::size_t(key))) group_[std::size_t(key)] = g;
        }
    }

    static bool Has(const LineSet& set, int line) {
        return (set[std::size_t(line >> 6)] >> (line & 63) & 1) != 0;
    }

private:
    struct Group {
        LineSet reads{};  // the lines of its trail's cells: what its line logic read
        Trail trail;
        bool live = false;
    };

    static void AddLine(LineSet& set, int line) {
        set[std::size_t(line >> 6)] |= std::uint64_t{1} << (line & 63);
    }

    std::vector<int> group_;  // per key: the failed probe it belongs to, -1 for none
    std::vector<Group> groups_;
    std::vector<int> live_;  // the groups still failing
    std::vector<std::uint8_t> seen_;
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
