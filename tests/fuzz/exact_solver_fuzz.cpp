// Fuzz target for the exact solver: small puzzles from random clue lists.
//
// The input bytes give, in order (missing bytes read as 0):
//   size       rows 1 + byte % 8, columns 1 + byte % 8
//   flags      bit 0: the clues are those of a hidden picture (else every
//              line's clues are drawn on their own, and mostly contradict);
//              bit 1: some cells are given before the solver starts;
//              bit 2: the SAT stage takes over at the first guess
//   picture    with bit 0: one byte per cell, filled when odd
//   clues      without bit 0: per line a count byte, then one byte per block
//              (kept to what fits in the line)
//   given      with bit 1: one byte per cell: 1 filled, 2 crossed, else open
//              (given cells need not agree with anything)
//
// After the solve: a solution found has every cell decided, matches every
// clue and keeps every given cell.  On grids up to 5 × 5 every answer is
// checked against all pictures, row arrangement by row arrangement: "none"
// when there is none, "unique" when there is exactly one (and it is the one
// returned), "multiple" when there are more.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exact/exact_solver.h"
#include "fuzz_input.h"
#include "model/model.h"

namespace {

using namespace plometa;
using Clues = std::vector<int>;
using Picture = std::vector<std::vector<i16>>;  // [row][column]

using fuzzing::Input;

template <typename CellAt>
Clues RunsOf(int length, CellAt cell) {
    Clues runs;
    int run = 0;
    for (int p = 0; p <= length; ++p) {
        if (p < length && cell(p) == Filled) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

struct Puzzle {
    int rows = 0;
    int cols = 0;
    std::vector<Clues> rowClues;
    std::vector<Clues> colClues;
    Picture given;
    bool satAtOnce = false;
};

Puzzle Decode(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Puzzle z;
    z.rows = 1 + static_cast<int>(in.Next() % 8);
    z.cols = 1 + static_cast<int>(in.Next() % 8);
    const unsigned flags = in.Next();
    z.satAtOnce = (flags & 4u) != 0;
    if ((flags & 1u) != 0) {
        Picture hidden(std::size_t(z.rows), std::vector<i16>(std::size_t(z.cols)));
        for (auto& row : hidden) {
            for (i16& cell : row) cell = (in.Next() & 1u) != 0 ? Filled : Crossed;
        }
        for (int r = 0; r < z.rows; ++r)
            z.rowClues.push_back(
                RunsOf(z.cols, [&](int p) { return hidden[std::size_t(r)][std::size_t(p)]; }));
        for (int c = 0; c < z.cols; ++c)
            z.colClues.push_back(
                RunsOf(z.rows, [&](int p) { return hidden[std::size_t(p)][std::size_t(c)]; }));
    } else {
        for (int line = 0; line < z.rows + z.cols; ++line) {
            const int length = line < z.rows ? z.cols : z.rows;
            Clues clues;
            const int count = static_cast<int>(in.Next() % unsigned((length + 1) / 2 + 1));
            int room = length + 1;
            for (int k = 0; k < count && room >= 2; ++k) {
                const int block = 1 + static_cast<int>(in.Next() % unsigned(room - 1));
                clues.push_back(block);
                room -= block + 1;
            }
            (line < z.rows ? z.rowClues : z.colClues).push_back(clues);
        }
    }
    z.given.assign(std::size_t(z.rows), std::vector<i16>(std::size_t(z.cols), Unknown));
    if ((flags & 2u) != 0) {
        for (auto& row : z.given) {
            for (i16& cell : row) {
                const unsigned b = in.Next() % 8;
                cell = b == 1 ? Filled : b == 2 ? Crossed : Unknown;
            }
        }
    }
    return z;
}

void Install(const Puzzle& z, PuzzleModel& model) {
    model = PuzzleModel();
    model.RowCount = static_cast<i16>(z.rows);
    model.ColCount = static_cast<i16>(z.cols);
    std::size_t longest = 1;
    for (const auto* lists : {&z.rowClues, &z.colClues}) {
        for (const Clues& clues : *lists) longest = clues.size() > longest ? clues.size() : longest;
    }
    model.MaxClues = static_cast<i16>(longest + 2);
    for (int r = 0; r < z.rows; ++r) {
        for (std::size_t k = 0; k < z.rowClues[std::size_t(r)].size(); ++k)
            model.RowClues(r + 1, int(k) + 1) = static_cast<i16>(z.rowClues[std::size_t(r)][k]);
        for (int c = 0; c < z.cols; ++c) model.Cells(c + 1, r + 1) = z.given[std::size_t(r)][std::size_t(c)];
    }
    for (int c = 0; c < z.cols; ++c) {
        for (std::size_t k = 0; k < z.colClues[std::size_t(c)].size(); ++k)
            model.ColClues(c + 1, int(k) + 1) = static_cast<i16>(z.colClues[std::size_t(c)][k]);
    }
}

// Every way to lay out a row's clues that keeps the row's given cells.
void RowArrangements(const Puzzle& z, int r, std::size_t k, int from, std::vector<i16>& row,
                     std::vector<std::vector<i16>>& out) {
    const Clues& clues = z.rowClues[std::size_t(r)];
    if (k == clues.size()) {
        for (int c = 0; c < z.cols; ++c) {
            const i16 g = z.given[std::size_t(r)][std::size_t(c)];
            if (g != Unknown && g != row[std::size_t(c)]) return;
        }
        out.push_back(row);
        return;
    }
    for (int s = from; s + clues[k] <= z.cols; ++s) {
        for (int p = s; p < s + clues[k]; ++p) row[std::size_t(p)] = Filled;
        RowArrangements(z, r, k + 1, s + clues[k] + 1, row, out);
        for (int p = s; p < s + clues[k]; ++p) row[std::size_t(p)] = Crossed;
    }
}

// Counts the pictures that fit every clue and every given cell (stopping at
// 2), remembering the first.
int CountPictures(const Puzzle& z, Picture& first) {
    std::vector<std::vector<std::vector<i16>>> choices(std::size_t(z.rows));
    for (int r = 0; r < z.rows; ++r) {
        std::vector<i16> row(std::size_t(z.cols), Crossed);
        RowArrangements(z, r, 0, 0, row, choices[std::size_t(r)]);
    }
    Picture picture(std::size_t(z.rows));
    int found = 0;
    auto place = [&](auto&& self, int r) -> void {
        if (found >= 2) return;
        if (r == z.rows) {
            for (int c = 0; c < z.cols; ++c) {
                if (RunsOf(z.rows, [&](int p) { return picture[std::size_t(p)][std::size_t(c)]; }) !=
                    z.colClues[std::size_t(c)])
                    return;
            }
            if (++found == 1) first = picture;
            return;
        }
        for (const auto& row : choices[std::size_t(r)]) {
            picture[std::size_t(r)] = row;
            self(self, r + 1);
        }
    };
    place(place, 0);
    return found;
}

[[noreturn]] void Fail(const Puzzle& z, const exact::Result& result, const char* what) {
    std::fprintf(stderr, "exact_solver_fuzz: %s\n  %d x %d, answer %d\n", what, z.rows, z.cols,
                 static_cast<int>(result.answer));
    for (int r = 1; r <= z.rows; ++r) {
        std::fprintf(stderr, "  ");
        for (int c = 1; c <= z.cols; ++c) std::fprintf(stderr, "%d", result.solution(c, r));
        std::fprintf(stderr, "\n");
    }
    for (const auto* lists : {&z.rowClues, &z.colClues}) {
        for (const Clues& clues : *lists) {
            std::fprintf(stderr, "  ");
            for (int c : clues) std::fprintf(stderr, "%d ", c);
            std::fprintf(stderr, "\n");
        }
        std::fprintf(stderr, "  --\n");
    }
    for (const auto& row : z.given) {
        std::fprintf(stderr, "  ");
        for (i16 cell : row) std::fprintf(stderr, "%c", cell == Filled ? '#' : cell == Crossed ? 'x' : '.');
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PuzzleModel model;
    const Puzzle z = Decode(data, size);
    Install(z, model);
    exact::Options options;
    if (z.satAtOnce) options.searchBudget = 0;
    const exact::Result result = exact::Complete(model, nullptr, options);

    const bool found = result.answer == exact::Answer::Unique || result.answer == exact::Answer::Multiple;
    if (result.answer == exact::Answer::Stopped) Fail(z, result, "stopped without a listener");
    if (found) {
        for (int r = 0; r < z.rows; ++r) {
            for (int c = 0; c < z.cols; ++c) {
                const i16 cell = result.solution(c + 1, r + 1);
                const i16 g = z.given[std::size_t(r)][std::size_t(c)];
                if (cell != Filled && cell != Crossed) Fail(z, result, "a cell of the solution is undecided");
                if (g != Unknown && g != cell) Fail(z, result, "the solution changes a given cell");
            }
            if (RunsOf(z.cols, [&](int p) { return result.solution(p + 1, r + 1); }) !=
                z.rowClues[std::size_t(r)])
                Fail(z, result, "a row of the solution breaks its clues");
        }
        for (int c = 0; c < z.cols; ++c) {
            if (RunsOf(z.rows, [&](int p) { return result.solution(c + 1, p + 1); }) !=
                z.colClues[std::size_t(c)])
                Fail(z, result, "a column of the solution breaks its clues");
        }
    }
    if (z.rows > 5 || z.cols > 5) return 0;
    Picture first;
    const int pictures = CountPictures(z, first);
    if (pictures == 0 && result.answer != exact::Answer::None)
        Fail(z, result, "no picture fits, yet an answer");
    if (pictures == 1 && result.answer != exact::Answer::Unique)
        Fail(z, result, "one picture fits, not unique");
    if (pictures == 2 && result.answer != exact::Answer::Multiple)
        Fail(z, result, "two pictures fit, not multiple");
    if (pictures == 1) {
        for (int r = 0; r < z.rows; ++r) {
            for (int c = 0; c < z.cols; ++c) {
                if (first[std::size_t(r)][std::size_t(c)] != result.solution(c + 1, r + 1))
                    Fail(z, result, "the unique solution is another picture");
            }
        }
    }
    return 0;
}
