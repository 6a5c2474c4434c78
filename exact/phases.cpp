#include "exact/phases.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace plometa::exact {
namespace {

// Probabilities are kept off 0 and 1 so that odds stay finite.
constexpr double Floor = 1e-4;
// Messages that change less than this in a round have settled.
constexpr double Settled = 1e-3;

double Clamp(double p) { return std::clamp(p, Floor, 1.0 - Floor); }

// One line's arrangements weighted cell by cell: the probability of each
// cell being filled and of each block starting at or before each cell.  A
// weight is a product of up to `length` factors down to 1e-4: double holds
// every one for lines up to 70 cells (1e-280), long double for longer ones.
template <class Real>
class LineCount {
public:
    // prior[q]: the crossing line's probability that cell q is filled;
    // decided cells count as certain.  False when no arrangement has weight.
    bool Count(const std::vector<std::uint8_t>& clues, const std::uint8_t* cells, const double* prior,
               int length) {
        const int n = static_cast<int>(clues.size());
        const int L = length;
        n_ = n;
        L_ = L;
        for (int q = 0; q < L; ++q) {
            double w1 = prior[q];
            double w0 = 1.0 - prior[q];
            if (cells[q] == CellFilled) w1 = 1, w0 = 0;
            if (cells[q] == CellCrossed) w1 = 0, w0 = 1;
            const double top = std::max(w1, w0);  // the likelier value weighs 1
            w1_[q] = w1 / top;
            w0_[q] = w0 / top;
        }
        // Products of w1 over a range, with the zeros counted apart.
        prod_[0] = 1;
        zeros_[0] = 0;
        for (int q = 0; q < L; ++q) {
            prod_[q + 1] = prod_[q] * (w1_[q] > 0 ? w1_[q] : Real{1});
            zeros_[q + 1] = zeros_[q] + (w1_[q] > 0 ? 0 : 1);
        }
        // Each block filled from each start, worked out once: the loops
        // below read it three times.
        for (int k = 1; k <= n; ++k) {
            const int c = clues[std::size_t(k - 1)];
            for (int s = 0; s + c <= L; ++s) ones_[k][s] = Ones(s, s + c);
        }
        F(0, 0) = 1;
        for (int p = 1; p <= L; ++p) F(0, p) = F(0, p - 1) * w0_[p - 1];
        for (int k = 1; k <= n; ++k) {
            const int c = clues[std::size_t(k - 1)];
            for (int p = 0; p <= L; ++p) {
                Real v = p >= 1 ? F(k, p - 1) * w0_[p - 1] : 0;
                if (p - c >= 0) v += Before(k, p - c) * ones_[k][p - c];
                F(k, p) = v;
            }
        }
        B(n + 1, L) = 1;
        for (int p = L - 1; p >= 0; --p) B(n + 1, p) = B(n + 1, p + 1) * w0_[p];
        for (int k = n; k >= 1; --k) {
            const int c = clues[std::size_t(k - 1)];
            B(k, L) = 0;
            for (int p = L - 1; p >= 0; --p) {
                Real v = w0_[p] * B(k, p + 1);
                if (p + c <= L) v += ones_[k][p] * After(k, p + c);
                B(k, p) = v;
            }
        }
        total_ = F(n, L);
        if (!(total_ > 0)) return false;
        for (int q = 0; q <= L; ++q) cover_[q] = 0;
        for (int k = 1; k <= n; ++k) {
            const int c = clues[std::size_t(k - 1)];
            Real below = 0;
            for (int s = 0; s < L; ++s) {
                Real w = 0;
                if (s + c <= L) w = Before(k, s) * ones_[k][s] * After(k, s + c) / total_;
                below += w;
                cdf_[k - 1][s] = static_cast<double>(below);
                if (w > 0) {
                    cover_[s] += w;
                    cover_[s + c] -= w;
                }
            }
        }
        Real run = 0;
        for (int q = 0; q < L; ++q) {
            run += cover_[q];
            filled_[q] = static_cast<double>(run);
        }
        return true;
    }
    double Filled(int q) const { return filled_[q]; }
    // P(block k, from 0, starts at or before p).
    double StartsBy(int k, int p) const { return cdf_[k][p]; }

private:
    Real& F(int k, int p) { return f_[k][p]; }
    Real& B(int k, int p) { return b_[k][p]; }
    Real Ones(int from, int to) const {
        return zeros_[to] - zeros_[from] > 0 ? Real{0} : prod_[to] / prod_[from];
    }
    // Blocks 1..k-1 before cell s, with an empty cell between.
    Real Before(int k, int s) { return s == 0 ? (k == 1 ? 1 : 0) : F(k - 1, s - 1) * w0_[s - 1]; }
    // Blocks k+1..n after a block ending before cell e, with an empty cell between.
    Real After(int k, int e) { return e == L_ ? (k == n_ ? 1 : 0) : w0_[e] * B(k + 1, e + 1); }

    int n_ = 0;
    int L_ = 0;
    Real w1_[MaxLines + 1];
    Real w0_[MaxLines + 1];
    Real prod_[MaxLines + 2];
    int zeros_[MaxLines + 2];
    Real ones_[MaxLineClues + 1][MaxLines + 1];  // block k filled from cell s
    Real f_[MaxLineClues + 2][MaxLines + 2];
    Real b_[MaxLineClues + 2][MaxLines + 2];
    Real cover_[MaxLines + 2];
    double filled_[MaxLines + 1];
    double cdf_[MaxLineClues + 1][MaxLines + 1];
    Real total_ = 0;
};

}  // namespace

struct Beliefs::Counts {
    LineCount<double> shortLine;
    LineCount<long double> longLine;
};

Beliefs::Beliefs(const Puzzle& puzzle)
    : puzzle_(puzzle),
      counts_(std::make_unique<Counts>()),
      state_(MaxLines),
      prior_(MaxLines),
      filled_(std::size_t(puzzle.CellCount()), 0.5) {
    message_[0].assign(std::size_t(puzzle.CellCount()), 0.5);
    message_[1].assign(std::size_t(puzzle.CellCount()), 0.5);
}

Beliefs::~Beliefs() = default;

// One line against the other side's messages: its count, the messages it
// sends back and, for a row, its cells' beliefs; with `phase`, the phases of
// its cells and starts too.
template <class Count>
void Beliefs::Send(const Count& line, int l, int length, const Encoding* encoding,
                   std::vector<signed char>* phase) {
    const int side = puzzle_.IsRow(l) ? 0 : 1;
    for (int q = 0; q < length; ++q) {
        const std::size_t cell = std::size_t(puzzle_.CellOf(l, q));
        const double m = Clamp(line.Filled(q));
        const double p = prior_[std::size_t(q)];
        // What this line adds: its odds over the odds it was given.
        const double odds = (m / (1 - m)) / (p / (1 - p));
        const double sent = Clamp(odds / (1 + odds));
        const double next = 0.5 * message_[side][cell] + 0.5 * sent;  // damped
        change_ = std::max(change_, std::abs(next - message_[side][cell]));
        message_[side][cell] = next;
        if (side == 0) {
            filled_[cell] = m;
            if (phase != nullptr) (*phase)[cell + 1] = m >= 0.5 ? 1 : -1;
        }
    }
    if (phase == nullptr) return;
    const std::vector<BlockVars>& blocks = encoding->Blocks()[std::size_t(l)];
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        for (int p = blocks[j].lo; p < blocks[j].hi; ++p) {
            (*phase)[std::size_t(blocks[j].first + p - blocks[j].lo)] =
                line.StartsBy(static_cast<int>(j), p) >= 0.5 ? 1 : -1;
        }
    }
}

void Beliefs::Pass(const Grid& cells, int l, const Encoding* encoding, std::vector<signed char>* phase) {
    const int side = puzzle_.IsRow(l) ? 0 : 1;
    const int length = puzzle_.Length(l);
    for (int q = 0; q < length; ++q) {
        const std::size_t cell = std::size_t(puzzle_.CellOf(l, q));
        state_[std::size_t(q)] = cells[cell];
        prior_[std::size_t(q)] = Clamp(message_[1 - side][cell]);
    }
    const std::vector<std::uint8_t>& clues = puzzle_.clues[std::size_t(l)];
    // Double first, as it is several times faster.  Past 70 cells the
    // weights can leave its range, but only where every arrangement goes
    // against dozens of cells the crossing lines are all but sure of (the
    // likeliest arrangement weighs 1 when it goes against none): then long
    // double counts the line again.
    if (counts_->shortLine.Count(clues, state_.data(), prior_.data(), length)) {
        Send(counts_->shortLine, l, length, encoding, phase);
    } else if (length > 70 && counts_->longLine.Count(clues, state_.data(), prior_.data(), length)) {
        Send(counts_->longLine, l, length, encoding, phase);
    }
}

bool Beliefs::Exchange(const Grid& cells, int rounds, const std::function<bool()>& stop) {
    for (int round = 0; round < rounds; ++round) {
        change_ = 0;
        for (int l = 0; l < puzzle_.LineCount(); ++l) {
            if (stop()) return false;
            Pass(cells, l, nullptr, nullptr);
        }
        if (change_ < Settled) break;
    }
    return true;
}

std::vector<signed char> Beliefs::Phases(const Grid& cells, const Encoding& encoding) {
    std::vector<signed char> phase(std::size_t(encoding.Variables()) + 1, -1);
    for (int l = 0; l < puzzle_.LineCount(); ++l) Pass(cells, l, &encoding, &phase);
    return phase;
}

std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const Grid& cells, const Encoding& encoding,
                                      int rounds, const std::function<bool()>& stop) {
    // Rounds until the messages settle, or `rounds` of them; then the phases.
    Beliefs beliefs(puzzle);
    if (!beliefs.Exchange(cells, rounds - 1, stop)) return {};
    return beliefs.Phases(cells, encoding);
}

}  // namespace plometa::exact
