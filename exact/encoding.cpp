/*
 * Builds a CNF of the puzzle as one flat list of literals, each clause ended by 0. Each block's
 * start is order-encoded: a literal stands for "starts at or before p" over the starts its line
 * solver allows, with constants outside that span. LineOrder ties these literals together within
 * and between blocks. A callback ties them to the cell literals: one per cell in black and white,
 * or one per cell and colour. Build and BuildColour number the cell variables first, then Lines
 * numbers the block variables line by line; decided cells become unit clauses or constants.
 */
#include "exact/encoding.h"

#include <cstddef>

#include "exact/colour_run.h"

namespace plometa::exact {

// True when the block starts at or before p. No start is allowed before lo, so False there; from
// hi on the block has surely started, so True. Between them there is one variable per p in
// lo..hi-1: with lo 2 and hi 5, p 2, 3 and 4 map to first, first + 1 and first + 2.
int Encoding::StartLiteral(int line, int block, int p) const {
    const BlockVars& b = blocks_[std::size_t(line)][std::size_t(block)];
    if (p < b.lo) return False;
    if (p >= b.hi) return True;
    return b.first + (p - b.lo);
}

void Encoding::Clause(std::initializer_list<int> literals) {
    // A True literal satisfies the clause, which is then dropped; otherwise the False literals are
    // left out.
    for (int lit : literals) {
        if (lit == True) return;  // satisfied as it stands
    }
    for (int lit : literals) {
        if (lit != False) clauses_.push_back(lit);
    }
    clauses_.push_back(0);  // all false: the empty clause, which no assignment satisfies
}

void Encoding::LineOrder(int l, const std::uint8_t* lengths, const std::uint8_t* colours, int n, int length,
                         const std::uint8_t* starts) {
    std::vector<BlockVars>& blocks = blocks_[std::size_t(l)];
    blocks.resize(std::size_t(n));
    for (int j = 0; j < n; ++j) {
        const std::uint8_t* can = starts + std::size_t(j) * std::size_t(length);
        BlockVars& b = blocks[std::size_t(j)];
        // lo and hi are the first and the last start allowed by row j of the starts table, which
        // has n rows of `length` flags.
        b.lo = 0;
        while (!can[b.lo]) ++b.lo;  // some start exists: the line has an arrangement
        b.hi = length - 1;
        while (!can[b.hi]) --b.hi;
        // Variables are numbered from 1, after those already given out. There are hi - lo of them,
        // since "at or before hi" is True.
        b.first = variables_ + 1;
        variables_ += b.hi - b.lo;
    }
    for (int j = 0; j < n; ++j) {
        const BlockVars& b = blocks[std::size_t(j)];
        const std::uint8_t* can = starts + std::size_t(j) * std::size_t(length);
        const int c = lengths[j];
        for (int p = b.lo; p < b.hi; ++p)
            Clause({-X(l, n, j, p), X(l, n, j, p + 1)});  // at or before p: before p + 1
        if (j + 1 < n) {
            // The next block starts after this one and a gap.
            const int gap = colours == nullptr || colours[j] == colours[j + 1] ? 1 : 0;
            const BlockVars& next = blocks[std::size_t(j + 1)];
            for (int p = next.lo; p < next.hi; ++p) Clause({-X(l, n, j + 1, p), X(l, n, j, p - c - gap)});
        }
        for (int s = b.lo + 1; s <= b.hi; ++s) {
            // Starting exactly at s means "by s" and not "by s - 1". Forbidding that pair removes
            // s alone.
            if (!can[s]) Clause({X(l, n, j, s - 1), -X(l, n, j, s)});  // no arrangement starts it at s
        }
    }
}

bool Encoding::Lines(const Puzzle& puzzle, const std::function<bool()>& stop, const LineStarts& startsOf,
                     const LineCells& cellClauses) {
    clauses_.clear();
    // Every line's blocks are rebuilt and earlier clauses dropped. variables_ keeps the count the
    // caller set before this call.
    blocks_.assign(std::size_t(puzzle.LineCount()), {});
    std::vector<std::uint8_t> starts;
    for (int l = 0; l < puzzle.LineCount(); ++l) {
        // On stop, or when startsOf fails, the clauses are cleared and false is returned.
        if (stop()) {
            clauses_.clear();
            return false;
        }
        const int length = puzzle.Length(l);
        const int n = static_cast<int>(puzzle.clues[std::size_t(l)].size());
        starts.assign(std::size_t(n) * std::size_t(length), 0);
        if (!startsOf(l, starts.data())) {
            clauses_.clear();
            return false;
        }
        LineOrder(l, puzzle.clues[std::size_t(l)].data(),
                  colours_ > 0 ? puzzle.colours[std::size_t(l)].data() : nullptr, n, length, starts.data());
        // Must follow LineOrder, since it reads blocks_[l].
        cellClauses(l, n, length);
    }
    return true;
}

bool Encoding::Build(const Puzzle& puzzle, const Grid& cells, LineSolver& lineSolver,
                     const std::function<bool()>& stop) {
    // Cell variables take the first CellCount numbers, and block variables follow them.
    variables_ = puzzle.CellCount();
    colours_ = 0;
    std::vector<std::uint8_t> line(MaxLines);
    auto startsOf = [&](int l, std::uint8_t* starts) {
        const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(l)];
        const int length = puzzle.Length(l);
        // The line's cells are copied into one buffer in line order, so rows and columns look
        // alike to the line solver.
        for (int p = 0; p < length; ++p) line[std::size_t(p)] = cells[std::size_t(puzzle.CellOf(l, p))];
        return lineSolver.Starts(clues.data(), int(clues.size()), line.data(), length, starts);
    };
    auto cellClauses = [&](int l, int n, int length) {
        const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(l)];
        auto x = [&](int j, int p) { return X(l, n, j, p); };
        for (int q = 0; q < length; ++q) {
            const int cell = CellLiteral(puzzle.CellOf(l, q), CellFilled);
            // Covered: filled.
            for (int j = 0; j < n; ++j) {
                const BlockVars& b = blocks_[std::size_t(l)][std::size_t(j)];
                const int c = clues[std::size_t(j)];
                // Block j covers q only when it has started by q and not by q - c. Outside lo..hi
                // + c - 1 it never covers q.
                if (q < b.lo || q > b.hi + c - 1) continue;
                Clause({-x(j, q), x(j, q - c), cell});
            }
            // Filled: the last block started at or before q (block j, or no
            // block when j = -1) reaches q.
            for (int j = -1; j < n; ++j) {
                // Skips impossible cases: block j never started by q, or block j + 1 surely
                // started.
                if (x(j, q) == False || x(j + 1, q) == True) continue;
                if (j < 0) {
                    // When no block has started by q, the cell cannot be filled.
                    Clause({x(0, q), -cell});
                } else {
                    // If block j is the last started by q and the cell is filled, then block j
                    // must have started after q - c, so that it still reaches q.
                    Clause({-x(j, q), x(j + 1, q), -cell, -x(j, q - clues[std::size_t(j)])});
                }
            }
        }
    };
    if (!Lines(puzzle, stop, startsOf, cellClauses)) return false;
    // The decided cells.
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        // Decided cells are fixed by unit clauses.
        if (cells[std::size_t(i)] != CellUnknown) Clause({CellLiteral(i, cells[std::size_t(i)])});
    }
    return true;
}

bool Encoding::BuildColour(const Puzzle& puzzle, const std::vector<ColourSet>& cells,
                           ColourLineSolver& lineSolver, const std::function<bool()>& stop) {
    colours_ = puzzle.colourCount;
    // Each cell takes one literal per colour 1..colours_. It is False when the cell cannot have
    // that colour, True when the cell's set is decided, and otherwise a fresh variable. The
    // background has no literal.
    variables_ = 0;
    colourLiterals_.assign(std::size_t(puzzle.CellCount()) * std::size_t(colours_), False);
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        const ColourSet set = cells[std::size_t(i)];
        for (int c = 1; c <= colours_; ++c) {
            if ((set & ColourBit(c)) == 0) continue;
            colourLiterals_[std::size_t(i) * std::size_t(colours_) + std::size_t(c - 1)] =
                Decided(set) ? True : ++variables_;
        }
    }
    std::vector<ColourSet> line(MaxLines);
    auto startsOf = [&](int l, std::uint8_t* starts) {
        const std::vector<std::uint8_t>& lengths = puzzle.clues[std::size_t(l)];
        const int length = puzzle.Length(l);
        for (int p = 0; p < length; ++p) line[std::size_t(p)] = cells[std::size_t(puzzle.CellOf(l, p))];
        return lineSolver.Starts(lengths.data(), puzzle.colours[std::size_t(l)].data(), int(lengths.size()),
                                 line.data(), length, starts);
    };
    auto cellClauses = [&](int l, int n, int length) {
        const std::vector<std::uint8_t>& lengths = puzzle.clues[std::size_t(l)];
        const std::vector<std::uint8_t>& colours = puzzle.colours[std::size_t(l)];
        auto x = [&](int j, int p) { return X(l, n, j, p); };
        for (int q = 0; q < length; ++q) {
            const int cell = puzzle.CellOf(l, q);
            const ColourSet set = cells[std::size_t(cell)];
            // Covered by block j: its colour.
            for (int j = 0; j < n; ++j) {
                const BlockVars& b = blocks_[std::size_t(l)][std::size_t(j)];
                const int len = lengths[std::size_t(j)];
                if (q < b.lo || q > b.hi + len - 1) continue;
                // Covered by block j: the cell has the block's colour.
                Clause({-x(j, q), x(j, q - len), ColourLiteral(cell, colours[std::size_t(j)])});
            }
            // Colour c: the last block started at or before q (block j, or
            // no block when j = -1) has colour c and reaches q.
            for (int c = 1; c <= colours_; ++c) {
                if ((set & ColourBit(c)) == 0) continue;  // forbidden below
                const int has = ColourLiteral(cell, c);
                for (int j = -1; j < n; ++j) {
                    if (x(j, q) == False || x(j + 1, q) == True) continue;
                    // When the last block started is absent or of another colour, the cell is not
                    // colour c.
                    if (j < 0 || colours[std::size_t(j)] != c) {
                        Clause({-x(j, q), x(j + 1, q), -has});
                    } else {
                        // When it has colour c, block j must still cover q.
                        Clause({-x(j, q), x(j + 1, q), -has, -x(j, q - lengths[std::size_t(j)])});
                    }
                }
            }
        }
    };
    if (!Lines(puzzle, stop, startsOf, cellClauses)) return false;
    ColourCells(puzzle, cells);
    return true;
}

void Encoding::ColourCells(const Puzzle& puzzle, const std::vector<ColourSet>& cells) {
    for (int i = 0; i < puzzle.CellCount(); ++i) {
        const ColourSet set = cells[std::size_t(i)];
        // A decided cell's only colour is already the constant True.
        if (Decided(set)) continue;  // its colours are constants
        for (int c = 1; c <= colours_; ++c) {
            // At most one colour per undecided cell, stated for every pair.
            for (int d = c + 1; d <= colours_; ++d) Clause({-ColourLiteral(i, c), -ColourLiteral(i, d)});
        }
        // A cell that may be background may have no colour true; a cell that may not needs at
        // least one.
        if ((set & BackgroundBit) != 0) continue;
        // One of its colours.
        for (int c = 1; c <= colours_; ++c) {
            // Pushed directly rather than through Clause: each colour in an undecided cell's set
            // has its own variable, so there is no constant to drop.
            if ((set & ColourBit(c)) != 0) clauses_.push_back(ColourLiteral(i, c));
        }
        clauses_.push_back(0);
    }
}

}  // namespace plometa::exact
