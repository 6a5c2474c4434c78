// Decision phases for the SAT stage, by belief propagation between rows and
// columns.
//
// In: the puzzle, the cells the search left at its top (black and white, or
// each cell's set of colours still possible), and the encoding's variables.
// Out: for every variable of the encoding its likely value (+1 true, -1
// false), which the SAT solver tries first.
//
// Rows and columns exchange, for a few rounds, what each believes of each
// cell: the probability that it is filled, or in a colour puzzle the
// probability of each of its colours, the background among them.  A line's
// message is exact for the line alone: its arrangements are counted forward
// and backward, each weighted by the crossing lines' messages on its cells,
// and what the line adds to the message it was given is sent back.  The
// likely start of each block comes from the same count.  A cell variable of
// the colour encoding is true for the cell's likeliest colour only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "exact/colour_line_solver.h"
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
    // returns true.  The second form for a colour puzzle.
    bool Exchange(const Grid& cells, int rounds, const std::function<bool()>& stop);
    bool Exchange(const std::vector<ColourSet>& cells, int rounds, const std::function<bool()>& stop);
    // The probability that a cell is filled, as its row counted it in the
    // last round (0.5 before any).
    double Filled(int cell) const { return filled_[std::size_t(cell)]; }
    // In a colour puzzle, the probability that a cell has the colour (0 the
    // background), as its row counted it in the last round; over the cell's
    // colours they sum to 1 (each alike before any round).
    double Colour(int cell, int colour) const {
        return colour_[std::size_t(cell) * std::size_t(values_) + std::size_t(colour)];
    }
    // The likeliest colour of a colour puzzle's cell among `set`.
    int Likeliest(int cell, ColourSet set) const;
    // One more round, giving every variable of the encoding its likely value
    // (indexed by variable; entry 0 unused).
    std::vector<signed char> Phases(const Grid& cells, const Encoding& encoding);
    std::vector<signed char> Phases(const std::vector<ColourSet>& cells, const Encoding& encoding);

private:
    struct Counts;
    template <class Cells>
    bool Rounds(const Cells& cells, int rounds, const std::function<bool()>& stop);
    template <class Cells>
    std::vector<signed char> AllPhases(const Cells& cells, const Encoding& encoding);
    // A line's weights from its cells and the crossing lines' messages;
    // false when the line is left out of this round.
    bool Weigh(const Grid& cells, int line);
    bool Weigh(const std::vector<ColourSet>& cells, int line);
    template <class Cells>
    void Pass(const Cells& cells, int line, const Encoding* encoding, std::vector<signed char>* phase);
    template <class Count>
    void Send(const Count& line, int l, int length, const Encoding* encoding,
              std::vector<signed char>* phase);
    template <class Count>
    void SendFilled(const Count& line, int l, int length, std::vector<signed char>* phase);
    template <class Count>
    void SendColours(const Count& line, int l, int length, const Encoding* encoding,
                     std::vector<signed char>* phase);

    const Puzzle& puzzle_;
    std::unique_ptr<Counts> counts_;  // the line counts' tables, large
    int values_ = 1;                  // per cell in a colour puzzle: the background and the colours
    // What each side tells the cell: [0] the rows, [1] the columns.  Black
    // and white: the probability that it is filled; colour: values_ per cell.
    std::vector<double> message_[2];
    std::vector<ColourSet> sets_;  // the line's cells' sets of colours
    std::vector<double> prior_;    // the messages the line was given, as message_ holds them
    std::vector<double> filled_;   // black and white
    std::vector<double> colour_;   // colour: values_ per cell
    double change_ = 0;            // the largest change of a message in this round
};

// Indexed by variable (entry 0 unused); empty when `stop`, asked after every
// line, returns true.
std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const Grid& cells, const Encoding& encoding,
                                      int rounds, const std::function<bool()>& stop);
std::vector<signed char> BeliefPhases(const Puzzle& puzzle, const std::vector<ColourSet>& cells,
                                      const Encoding& encoding, int rounds,
                                      const std::function<bool()>& stop);

}  // namespace plometa::exact
