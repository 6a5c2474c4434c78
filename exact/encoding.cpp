#include "exact/encoding.h"

#include <cstddef>

namespace plometa::exact {

int Encoding::StartLiteral(int line, int block, int p) const {
    const BlockVars& b = blocks_[std::size_t(line)][std::size_t(block)];
    if (p < b.lo) return False;
    if (p >= b.hi) return True;
    return b.first + (p - b.lo);
}

void Encoding::Clause(std::initializer_list<int> literals) {
    for (int lit : literals) {
        if (lit == True) return;  // satisfied as it stands
    }
    for (int lit : literals) {
        if (lit != False) clauses_.push_back(lit);
    }
    clauses_.push_back(0);  // all false: the empty clause, which no assignment satisfies
}

bool Encoding::Build(const Puzzle& puzzle, const Grid& cells, LineSolver& lineSolver,
                     const std::function<bool()>& stop) {
    variables_ = puzzle.CellCount();
    clauses_.clear();
    blocks_.assign(std::size_t(puzzle.LineCount()), {});
    std::vector<std::uint8_t> line(MaxLines);
    std::vector<std::uint8_t> starts;
    for (int l = 0; l < puzzle.LineCount(); ++l) {
        if (stop()) {
            clauses_.clear();
            return false;
        }
        const int length = puzzle.Length(l);
        const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(l)];
        const int n = static_cast<int>(clues.size());
        for (int p = 0; p < length; ++p) line[std::size_t(p)] = cells[std::size_t(puzzle.CellOf(l, p))];
        starts.assign(std::size_t(n) * std::size_t(length), 0);
        if (!lineSolver.Starts(clues.data(), n, line.data(), length, starts.data())) {
            clauses_.clear();
            return false;
        }
        std::vector<BlockVars>& blocks = blocks_[std::size_t(l)];
        blocks.resize(std::size_t(n));
        for (int j = 0; j < n; ++j) {
            const std::uint8_t* can = starts.data() + std::size_t(j) * std::size_t(length);
            BlockVars& b = blocks[std::size_t(j)];
            b.lo = 0;
            while (!can[b.lo]) ++b.lo;  // some start exists: the line has an arrangement
            b.hi = length - 1;
            while (!can[b.hi]) --b.hi;
            b.first = variables_ + 1;
            variables_ += b.hi - b.lo;
        }
        auto x = [&](int j, int p) {
            if (j < 0) return True;  // "no block before the first" has always started
            if (j >= n) return False;
            return StartLiteral(l, j, p);
        };
        for (int j = 0; j < n; ++j) {
            const BlockVars& b = blocks[std::size_t(j)];
            const std::uint8_t* can = starts.data() + std::size_t(j) * std::size_t(length);
            const int c = clues[std::size_t(j)];
            for (int p = b.lo; p < b.hi; ++p)
                Clause({-x(j, p), x(j, p + 1)});  // at or before p: before p + 1
            if (j + 1 < n) {
                // The next block starts after this one and a gap.
                const BlockVars& next = blocks[std::size_t(j + 1)];
                for (int p = next.lo; p < next.hi; ++p) Clause({-x(j + 1, p), x(j, p - c - 1)});
            }
            for (int s = b.lo + 1; s <= b.hi; ++s) {
                if (!can[s]) Clause({x(j, s - 1), -x(j, s)});  // no arrangement starts it at s
            }
        }
        for (int q = 0; q < length; ++q) {
            const int cell = CellLiteral(puzzle.CellOf(l, q), CellFilled);
            // Covered: filled.
            for (int j = 0; j < n; ++j) {
                const BlockVars& b = blocks[std::size_t(j)];
                const int c = clues[std::size_t(j)];
                if (q < b.lo || q > b.hi + c - 1) continue;
                Clause({-x(j, q), x(j, q - c), cell});
            }
            // Filled: the last block started at or before q (block j, or no
            // block when j = -1) reaches q.
            for (int j = -1; j < n; ++j) {
                if (x(j, q) == False || x(j + 1, q) == True) continue;
                if (j < 0) {
                    Clause({x(0, q), -cell});
                } else {
                    Clause({-x(j, q), x(j + 1, q), -cell, -x(j, q - clues[std::size_t(j)])});
                }
            }
        }
    }
    // The decided cells.
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        if (cells[std::size_t(i)] != CellUnknown) Clause({CellLiteral(i, cells[std::size_t(i)])});
    }
    return true;
}

}  // namespace plometa::exact
