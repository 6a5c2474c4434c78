#include "exact/phases.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "exact/colour_run.h"

namespace plometa::exact {
namespace {

// Probabilities are kept off 0 and 1 so that odds stay finite.
constexpr double Floor = 1e-4;
// Messages that change less than this in a round have settled.
constexpr double Settled = 1e-3;

double Clamp(double p) { return std::clamp(p, Floor, 1.0 - Floor); }

// A line's cells' weights, per value (0 the background, then the colours;
// black and white has colour 1 only), the likeliest value of a cell weighing 1.
using Weights = double[MaxColours + 1][MaxLines + 1];

// One line's arrangements weighted cell by cell: the probability of each
// cell having each of the line's colours and of each block starting at or
// before each cell.  A weight is a product of up to `length` factors down to
// 1e-4: double holds every one for lines up to 70 cells (1e-280), long
// double for longer ones.
template <class Real>
class LineCount {
public:
    // colours: each block's colour, nullptr for black and white (colour 1,
    // a gap between any two blocks).  False when no arrangement has weight.
    template <bool Colour>
    bool Count(const Weights& weight, const std::uint8_t* lengths, const std::uint8_t* colours, int n,
               int length) {
        const int L = length;
        n_ = n;
        L_ = L;
        // The line's colours, and the gap each block needs before it (one
        // cell after a block of its own colour; before the first block the
        // line's start stands for a gap).
        for (int i = 0; i < present_; ++i) inLine_[colourList_[i]] = false;
        present_ = 0;
        for (int k = 1; k <= n; ++k) {
            const int colour = colours != nullptr ? colours[k - 1] : 1;
            colourOf_[k] = colour;
            gap_[k] = colours == nullptr || k == 1 || colour == colourOf_[k - 1] ? 1 : 0;
            if (!inLine_[colour]) {
                inLine_[colour] = true;
                colourList_[present_++] = colour;
            }
        }
        gap_[n + 1] = 1;
        for (int q = 0; q < L; ++q) w0_[q] = weight[0][q];
        // Per colour, products of its weights over a range, with the zeros
        // counted apart.
        for (int i = 0; i < present_; ++i) {
            const int v = colourList_[i];
            Real* w = w_[v];
            Real* prod = prod_[v];
            int* zeros = zeros_[v];
            prod[0] = 1;
            zeros[0] = 0;
            for (int q = 0; q < L; ++q) {
                w[q] = weight[v][q];
                prod[q + 1] = prod[q] * (w[q] > 0 ? w[q] : Real{1});
                zeros[q + 1] = zeros[q] + (w[q] > 0 ? 0 : 1);
            }
        }
        // Each block in its colour from each start, worked out once: the
        // loops below read it three times.
        for (int k = 1; k <= n; ++k) {
            const int c = lengths[k - 1];
            const int colour = Colour ? colourOf_[k] : 1;
            for (int s = 0; s + c <= L; ++s) ones_[k][s] = Ones(colour, s, s + c);
        }
        F(0, 0) = 1;
        for (int p = 1; p <= L; ++p) F(0, p) = F(0, p - 1) * w0_[p - 1];
        for (int k = 1; k <= n; ++k) {
            const int c = lengths[k - 1];
            for (int p = 0; p <= L; ++p) {
                Real v = p >= 1 ? F(k, p - 1) * w0_[p - 1] : 0;
                if (p - c >= 0) v += Before<Colour>(k, p - c) * ones_[k][p - c];
                F(k, p) = v;
            }
        }
        B(n + 1, L) = 1;
        for (int p = L - 1; p >= 0; --p) B(n + 1, p) = B(n + 1, p + 1) * w0_[p];
        for (int k = n; k >= 1; --k) {
            const int c = lengths[k - 1];
            B(k, L) = 0;
            for (int p = L - 1; p >= 0; --p) {
                Real v = w0_[p] * B(k, p + 1);
                if (p + c <= L) v += ones_[k][p] * After<Colour>(k, p + c);
                B(k, p) = v;
            }
        }
        total_ = F(n, L);
        if (!(total_ > 0)) return false;
        for (int i = 0; i < present_; ++i)
            std::fill(cover_[colourList_[i]], cover_[colourList_[i]] + L + 1, 0);
        for (int k = 1; k <= n; ++k) {
            const int c = lengths[k - 1];
            Real* cover = cover_[Colour ? colourOf_[k] : 1];
            Real below = 0;
            for (int s = 0; s < L; ++s) {
                Real w = 0;
                if (s + c <= L) w = Before<Colour>(k, s) * ones_[k][s] * After<Colour>(k, s + c) / total_;
                below += w;
                cdf_[k - 1][s] = static_cast<double>(below);
                if (w > 0) {
                    cover[s] += w;
                    cover[s + c] -= w;
                }
            }
        }
        for (int i = 0; i < present_; ++i) {
            const int v = colourList_[i];
            Real run = 0;
            for (int q = 0; q < L; ++q) {
                run += cover_[v][q];
                filled_[v][q] = static_cast<double>(run);
            }
        }
        return true;
    }
    // Black and white: the probability that cell q is filled.
    double Filled(int q) const { return filled_[1][q]; }
    // The probability that cell q has the colour (0 the background).
    double Share(int colour, int q) const {
        if (colour != 0) return inLine_[colour] ? filled_[colour][q] : 0;
        double some = 0;
        for (int i = 0; i < present_; ++i) some += filled_[colourList_[i]][q];
        return std::max(0.0, 1 - some);
    }
    // P(block k, from 0, starts at or before p).
    double StartsBy(int k, int p) const { return cdf_[k][p]; }

private:
    Real& F(int k, int p) { return f_[k][p]; }
    Real& B(int k, int p) { return b_[k][p]; }
    Real Ones(int colour, int from, int to) const {
        return zeros_[colour][to] - zeros_[colour][from] > 0 ? Real{0}
                                                             : prod_[colour][to] / prod_[colour][from];
    }
    // Blocks 1..k-1 before cell s, with an empty cell between where block k needs one.
    // Black and white (Colour false) always has the gap.
    template <bool Colour>
    Real Before(int k, int s) {
        if (Colour && gap_[k] == 0) return F(k - 1, s);
        return s == 0 ? (k == 1 ? 1 : 0) : F(k - 1, s - 1) * w0_[s - 1];
    }
    // Blocks k+1..n after a block ending before cell e, with an empty cell
    // between where block k + 1 needs one.
    template <bool Colour>
    Real After(int k, int e) {
        if (Colour && gap_[k + 1] == 0) return B(k + 1, e);
        return e == L_ ? (k == n_ ? 1 : 0) : w0_[e] * B(k + 1, e + 1);
    }

    int n_ = 0;
    int L_ = 0;
    int colourOf_[MaxColourLineClues + 2];
    int gap_[MaxColourLineClues + 2];
    bool inLine_[MaxColours + 1] = {};
    int colourList_[MaxColours + 1];
    int present_ = 0;
    Real w0_[MaxLines + 1];
    Real w_[MaxColours + 1][MaxLines + 1];
    Real prod_[MaxColours + 1][MaxLines + 2];
    int zeros_[MaxColours + 1][MaxLines + 2];
    Real ones_[MaxColourLineClues + 1][MaxLines + 1];  // block k filled from cell s
    Real f_[MaxColourLineClues + 2][MaxLines + 2];
    Real b_[MaxColourLineClues + 2][MaxLines + 2];
    Real cover_[MaxColours + 1][MaxLines + 2];
    double filled_[MaxColours + 1][MaxLines + 1];
    double cdf_[MaxColourLineClues + 1][MaxLines + 1];
    Real total_ = 0;
};

}  // namespace

struct Beliefs::Counts {
    Weights weight;
    LineCount<double> shortLine;
    LineCount<long double> longLine;
};

Beliefs::Beliefs(const Puzzle& puzzle)
    : puzzle_(puzzle),
      counts_(std::make_unique<Counts>()),
      values_(puzzle.colourCount > 0 ? puzzle.colourCount + 1 : 1),
      sets_(MaxLines),
      prior_(std::size_t(MaxLines) * std::size_t(values_)) {
    const std::size_t cells = std::size_t(puzzle.CellCount());
    if (values_ == 1) {
        filled_.assign(cells, 0.5);
        message_[0].assign(cells, 0.5);
    } else {
        colour_.assign(cells * std::size_t(values_), 1.0 / values_);
        message_[0] = colour_;
    }
    message_[1] = message_[0];
}

Beliefs::~Beliefs() = default;

int Beliefs::Likeliest(int cell, ColourSet set) const {
    int best = -1;
    for (int v = 0; v < values_; ++v) {
        if ((set & ColourBit(v)) != 0 && (best < 0 || Colour(cell, v) > Colour(cell, best))) best = v;
    }
    return best;
}

bool Beliefs::Weigh(const Grid& cells, int l) {
    const int side = puzzle_.IsRow(l) ? 0 : 1;
    Weights& weight = counts_->weight;
    for (int q = 0; q < puzzle_.Length(l); ++q) {
        const std::size_t cell = std::size_t(puzzle_.CellOf(l, q));
        // Decided cells count as certain.
        const double p = Clamp(message_[1 - side][cell]);
        prior_[std::size_t(q)] = p;
        double w1 = p;
        double w0 = 1.0 - p;
        if (cells[cell] == CellFilled) w1 = 1, w0 = 0;
        if (cells[cell] == CellCrossed) w1 = 0, w0 = 1;
        const double top = std::max(w1, w0);  // the likelier value weighs 1
        weight[1][q] = w1 / top;
        weight[0][q] = w0 / top;
    }
    return true;
}

// A colour puzzle comes to the SAT stage straight from line logic, which
// leaves most lines decided: those tell nothing (a decided cell counts as
// certain whatever its messages say), and are left out.
bool Beliefs::Weigh(const std::vector<ColourSet>& cells, int l) {
    bool open = false;
    for (int q = 0; q < puzzle_.Length(l) && !open; ++q)
        open = !Decided(cells[std::size_t(puzzle_.CellOf(l, q))]);
    const int side = puzzle_.IsRow(l) ? 0 : 1;
    if (!open) {
        // Its cells' beliefs are their colours.
        for (int q = 0; q < puzzle_.Length(l) && side == 0; ++q) {
            const std::size_t cell = std::size_t(puzzle_.CellOf(l, q));
            for (int v = 0; v < values_; ++v)
                colour_[cell * std::size_t(values_) + std::size_t(v)] = cells[cell] == ColourBit(v) ? 1 : 0;
        }
        return false;
    }
    Weights& weight = counts_->weight;
    for (int q = 0; q < puzzle_.Length(l); ++q) {
        const std::size_t cell = std::size_t(puzzle_.CellOf(l, q));
        const ColourSet set = cells[cell];
        sets_[std::size_t(q)] = set;
        double* prior = &prior_[std::size_t(q) * std::size_t(values_)];
        // A colour the cell can no longer have weighs nothing.
        double top = 0;
        for (int v = 0; v < values_; ++v) {
            prior[v] = (set & ColourBit(v)) != 0
                           ? Clamp(message_[1 - side][cell * std::size_t(values_) + std::size_t(v)])
                           : 0;
            top = std::max(top, prior[v]);
        }
        for (int v = 0; v < values_; ++v) weight[v][q] = top > 0 ? prior[v] / top : 0;
    }
    return true;
}

// One line against the other side's messages: its count, the messages it
// sends back and, for a row, its cells' beliefs; with `phase`, the phases of
// its cells and starts too.
template <class Count>
void Beliefs::Send(const Count& line, int l, int length, const Encoding* encoding,
                   std::vector<signed char>* phase) {
    if (values_ == 1) {
        SendFilled(line, l, length, phase);
    } else {
        SendColours(line, l, length, encoding, phase);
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

template <class Count>
void Beliefs::SendFilled(const Count& line, int l, int length, std::vector<signed char>* phase) {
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
}

template <class Count>
void Beliefs::SendColours(const Count& line, int l, int length, const Encoding* encoding,
                          std::vector<signed char>* phase) {
    const int side = puzzle_.IsRow(l) ? 0 : 1;
    for (int q = 0; q < length; ++q) {
        // As SendFilled over the cell's colours: what this line adds to each is
        // its probability over the one it was given, normalised.
        const std::size_t cell = std::size_t(puzzle_.CellOf(l, q));
        const ColourSet set = sets_[std::size_t(q)];
        const double* prior = &prior_[std::size_t(q) * std::size_t(values_)];
        double m[MaxColours + 1];
        double sent[MaxColours + 1];
        double mass = 0;
        double sentMass = 0;
        for (int v = 0; v < values_; ++v) {
            const bool can = (set & ColourBit(v)) != 0;
            m[v] = can ? Clamp(line.Share(v, q)) : 0;
            sent[v] = can ? m[v] / prior[v] : 0;
            mass += m[v];
            sentMass += sent[v];
        }
        double* message = &message_[side][cell * std::size_t(values_)];
        // A decided cell's messages are never read: they would only keep
        // the round going while they settle.
        for (int v = 0; v < values_ && !Decided(set); ++v) {
            const double next = sent[v] > 0 ? 0.5 * message[v] + 0.5 * sent[v] / sentMass : 0;
            change_ = std::max(change_, std::abs(next - message[v]));
            message[v] = next;
        }
        if (side != 0) continue;
        for (int v = 0; v < values_; ++v) colour_[cell * std::size_t(values_) + std::size_t(v)] = m[v] / mass;
        if (phase == nullptr || Decided(set)) continue;
        const int best = Likeliest(int(cell), set);
        for (int c = 1; c < values_; ++c) {
            const int literal = encoding->ColourLiteral(int(cell), c);
            if (literal != Encoding::True && literal != Encoding::False)
                (*phase)[std::size_t(literal)] = c == best ? 1 : -1;
        }
    }
}

template <class Cells>
void Beliefs::Pass(const Cells& cells, int l, const Encoding* encoding, std::vector<signed char>* phase) {
    const int length = puzzle_.Length(l);
    if (!Weigh(cells, l)) return;
    const std::vector<std::uint8_t>& lengths = puzzle_.clues[std::size_t(l)];
    const std::uint8_t* colours = values_ > 1 ? puzzle_.colours[std::size_t(l)].data() : nullptr;
    const int n = static_cast<int>(lengths.size());
    // Double first, as it is several times faster.  Past 70 cells the
    // weights can leave its range, but only where every arrangement goes
    // against dozens of cells the crossing lines are all but sure of (the
    // likeliest arrangement weighs 1 when it goes against none): then long
    // double counts the line again.
    auto count = [&](auto& line) {
        return colours != nullptr
                   ? line.template Count<true>(counts_->weight, lengths.data(), colours, n, length)
                   : line.template Count<false>(counts_->weight, lengths.data(), nullptr, n, length);
    };
    if (count(counts_->shortLine)) {
        Send(counts_->shortLine, l, length, encoding, phase);
    } else if (length > 70 && count(counts_->longLine)) {
        Send(counts_->longLine, l, length, encoding, phase);
    }
}

template <class Cells>
bool Beliefs::Rounds(const Cells& cells, int rounds, const std::function<bool()>& stop) {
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

template <class Cells>
std::vector<signed char> Beliefs::AllPhases(const Cells& cells, const Encoding& encoding) {
    std::vector<signed char> phase(std::size_t(encoding.Variables()) + 1, -1);
    for (int l = 0; l < puzzle_.LineCount(); ++l) Pass(cells, l, &encoding, &phase);
    return phase;
}

bool Beliefs::Exchange(const Grid& cells, int rounds, const std::function<bool()>& stop) {
    return Rounds(cells, rounds, stop);
}

bool Beliefs::Exchange(const std::vector<ColourSet>& cells, int rounds, const std::function<bool()>& stop) {
    return Rounds(cells, rounds, stop);
}

std::vector<signed char> Beliefs::Phases(const Grid& cells, const Encoding& encoding) {
    return AllPhases(cells, encoding);
}

std::vector<signed char> Beliefs::Phases(const std::vector<ColourSet>& cells, const Encoding& encoding) {
    return AllPhases(cells, encoding);
}

namespace {

// Rounds until the messages settle, or `rounds` of them; then the phases.
template <class Cells>
std::vector<signed char> PhasesAfterRounds(const Puzzle& puzzle, const Cells& cells, const Encoding& encoding,
                                           int rounds, const std::function<bool()>& stop) {
    Beliefs beliefs(puzzle);
    if (!beliefs.Exchange(cells, rounds - 1, stop)) return {};
    return beliefs.Phases(cells, encoding);
}

}  // namespace

std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const Grid& cells, const Encoding& encoding,
                                      int rounds, const std::function<bool()>& stop) {
    return PhasesAfterRounds(puzzle, cells, encoding, rounds, stop);
}

std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const std::vector<ColourSet>& cells,
                                      const Encoding& encoding, int rounds,
                                      const std::function<bool()>& stop) {
    return PhasesAfterRounds(puzzle, cells, encoding, rounds, stop);
}

}  // namespace plometa::exact
