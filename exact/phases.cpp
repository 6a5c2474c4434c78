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
// it for lines up to 70 cells (1e-280), long double for longer ones.  Double
// is several times faster, and most lines are short.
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

std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const Grid& cells, const Encoding& encoding,
                                      int rounds, const std::function<bool()>& stop) {
    const std::size_t count = std::size_t(puzzle.CellCount());
    // What each side tells the cell: [0] the rows, [1] the columns.
    std::vector<double> message[2] = {std::vector<double>(count, 0.5), std::vector<double>(count, 0.5)};
    auto shortLine = std::make_unique<LineCount<double>>();
    auto longLine = std::make_unique<LineCount<long double>>();
    std::vector<std::uint8_t> state(MaxLines);
    std::vector<double> prior(MaxLines);
    std::vector<signed char> phase(std::size_t(encoding.Variables()) + 1, -1);
    double change = 0;  // the largest change of a message in this round

    // The messages and phases from one line's count.
    auto send = [&](const auto& line, int l, int length, int side, bool last) {
        for (int q = 0; q < length; ++q) {
            const std::size_t cell = std::size_t(puzzle.CellOf(l, q));
            const double m = Clamp(line.Filled(q));
            const double p = prior[std::size_t(q)];
            // What this line adds: its odds over the odds it was given.
            const double odds = (m / (1 - m)) / (p / (1 - p));
            const double sent = Clamp(odds / (1 + odds));
            const double next = 0.5 * message[side][cell] + 0.5 * sent;  // damped
            change = std::max(change, std::abs(next - message[side][cell]));
            message[side][cell] = next;
            if (last && side == 0) phase[cell + 1] = m >= 0.5 ? 1 : -1;
        }
        if (!last) return;
        const std::vector<BlockVars>& blocks = encoding.Blocks()[std::size_t(l)];
        for (std::size_t j = 0; j < blocks.size(); ++j) {
            for (int p = blocks[j].lo; p < blocks[j].hi; ++p) {
                phase[std::size_t(blocks[j].first + p - blocks[j].lo)] =
                    line.StartsBy(static_cast<int>(j), p) >= 0.5 ? 1 : -1;
            }
        }
    };
    // One line against the other side's messages; with `last`, the phases of
    // its cells and starts too.
    auto pass = [&](int l, bool last) {
        const int side = puzzle.IsRow(l) ? 0 : 1;
        const int length = puzzle.Length(l);
        for (int q = 0; q < length; ++q) {
            const std::size_t cell = std::size_t(puzzle.CellOf(l, q));
            state[std::size_t(q)] = cells[cell];
            prior[std::size_t(q)] = Clamp(message[1 - side][cell]);
        }
        const std::vector<std::uint8_t>& clues = puzzle.clues[std::size_t(l)];
        if (length <= 70) {
            if (shortLine->Count(clues, state.data(), prior.data(), length))
                send(*shortLine, l, length, side, last);
        } else {
            if (longLine->Count(clues, state.data(), prior.data(), length))
                send(*longLine, l, length, side, last);
        }
    };
    // Rounds until the messages settle, or `rounds` of them; then the phases.
    for (int round = 0; round + 1 < rounds; ++round) {
        change = 0;
        for (int l = 0; l < puzzle.LineCount(); ++l) {
            if (stop()) return {};
            pass(l, false);
        }
        if (change < Settled) break;
    }
    for (int l = 0; l < puzzle.LineCount(); ++l) pass(l, true);
    return phase;
}

}  // namespace plometa::exact
