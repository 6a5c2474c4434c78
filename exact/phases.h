// Decision phases for the SAT stage, by belief propagation between rows and
// columns.
//
// In: the puzzle, the cells the search left at its top, and the encoding's
// variables.  Out: for every variable of the encoding its likely value (+1
// true, -1 false), which the SAT solver tries first.
//
// Rows and columns exchange, for a few rounds, the probability that each
// cell is filled.  A line's message is exact for the line alone: its
// arrangements are counted forward and backward, each weighted by the
// crossing lines' messages on its cells, and what the line adds to the
// message it was given is sent back.  The likely start of each block comes
// from the same count.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "exact/encoding.h"
#include "exact/puzzle.h"

namespace plometa::exact {

// The messages of belief propagation, kept between calls so that a caller
// that decides cells one after another (decimation.h) goes on from where the
// last exchange left them.
class Beliefs {
public:
    explicit Beliefs(const Puzzle& puzzle);
    ~Beliefs();
    Beliefs(const Beliefs&) = delete;
    Beliefs& operator=(const Beliefs&) = delete;

    // Up to `rounds` rounds of messages, rows then columns, against `cells`
    // (fewer when they settle).  False when `stop`, asked for every line,
    // returns true.
    bool Exchange(const Grid& cells, int rounds, const std::function<bool()>& stop);
    // The probability that a cell is filled, as its row counted it in the
    // last round (0.5 before any).
    double Filled(int cell) const { return filled_[std::size_t(cell)]; }
    // One more round, giving every variable of the encoding its likely value
    // (indexed by variable; entry 0 unused).
    std::vector<signed char> Phases(const Grid& cells, const Encoding& encoding);

private:
    struct Counts;
    void Pass(const Grid& cells, int line, const Encoding* encoding, std::vector<signed char>* phase);
    template <class Count>
    void Send(const Count& line, int l, int length, const Encoding* encoding,
              std::vector<signed char>* phase);

    const Puzzle& puzzle_;
    std::unique_ptr<Counts> counts_;  // the line counts' tables, large
    std::vector<double> message_[2];  // what each side tells the cell: [0] the rows, [1] the columns
    std::vector<std::uint8_t> state_;
    std::vector<double> prior_;
    std::vector<double> filled_;
    double change_ = 0;  // the largest change of a message in this round
};

// Indexed by variable (entry 0 unused); empty when `stop`, asked after every
// line, returns true.
std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const Grid& cells, const Encoding& encoding,
                                      int rounds, const std::function<bool()>& stop);

}  // namespace plometa::exact
