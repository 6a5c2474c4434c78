// Shared pieces of the picture window's tests: a canvas that records the
// drawing calls in twips, a window system whose redraw reaches the picture,
// and small puzzles written straight into the model.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "model/memory_window_system.h"
#include "model/model.h"
#include "picture/canvas.h"
#include "picture/picture.h"
#include "picture/picture_window.h"

namespace plometa::picture::test {

struct DrawCall {
    enum Kind { Clear, Line, Box } kind;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint32_t colour = 0;

    bool operator==(const DrawCall&) const = default;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(float width, float height) : width(width), height(height) {}

    float ClientWidth() const override { return width; }
    float ClientHeight() const override { return height; }
    std::uint32_t BackColour() const override { return back; }
    void Clear() override { calls.push_back({DrawCall::Clear}); }
    void Line(float x1, float y1, float x2, float y2, std::uint32_t colour) override {
        calls.push_back({DrawCall::Line, x1, y1, x2, y2, colour});
    }
    void Box(float x1, float y1, float x2, float y2, std::uint32_t colour) override {
        calls.push_back({DrawCall::Box, x1, y1, x2, y2, colour});
    }

    int Count(DrawCall::Kind kind) const {
        int n = 0;
        for (const auto& c : calls) n += c.kind == kind;
        return n;
    }
    bool Has(const DrawCall& call) const {
        for (const auto& c : calls) {
            if (c == call) return true;
        }
        return false;
    }

    float width;
    float height;
    std::uint32_t back = 0x8000000F;
    std::vector<DrawCall> calls;
};

// The window system of the windowed program as far as the picture needs it:
// its redraw is the picture's.
class PictureUi : public MemoryWindowSystem {
public:
    void DrawPicture() override {
        ++draws;
        picture::DrawPicture();
    }
};

using Lines = std::vector<std::vector<int>>;

// Installs a puzzle given by its clue lists (an empty list is a line without
// filled cells); every cell unknown.
// A fresh start for every test: no picture window, a fresh model and a fresh
// window system installed; EndPictureTest undoes it.
inline PictureUi* StartPictureTest() {
    ResetForTesting();
    ResetModel();
    auto* ui = new PictureUi;
    InstallWindowSystem(ui);
    return ui;
}

inline void EndPictureTest(PictureUi*& ui) {
    ResetForTesting();
    InstallWindowSystem(nullptr);
    delete ui;
    ui = nullptr;
}

inline void SetPuzzle(const Lines& rows, const Lines& columns) {
    ResetModel();
    Model.RowCount = static_cast<i16>(rows.size());
    Model.ColCount = static_cast<i16>(columns.size());
    std::size_t most = 1;
    for (const auto& l : rows) most = std::max(most, l.size());
    for (const auto& l : columns) most = std::max(most, l.size());
    Model.MaxClues = static_cast<i16>(most);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t k = 0; k < rows[i].size(); ++k) {
            Model.RowClues(static_cast<int>(i + 1), static_cast<int>(k + 1)) = static_cast<i16>(rows[i][k]);
        }
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (std::size_t k = 0; k < columns[i].size(); ++k) {
            Model.ColClues(static_cast<int>(i + 1), static_cast<int>(k + 1)) =
                static_cast<i16>(columns[i][k]);
        }
    }
}

// A 5 x 5 puzzle and its solution ('#' filled):
//   ##...
//   ...##
//   #.#.#
//   .....
//   #####
inline const std::vector<std::string> SmallSolution = {"##...", "...##", "#.#.#", ".....", "#####"};
// The same number of filled cells in every row and every column, but runs in
// other places (a 2 x 2 swap in rows 1-2, columns 1 and 4).
inline const std::vector<std::string> SmallWrongPicture = {".#.#.", "#...#", "#.#.#", ".....", "#####"};

inline void SetSmallPuzzle() {
    SetPuzzle({{2}, {2}, {1, 1, 1}, {}, {5}}, {{1, 1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}});
}

}  // namespace plometa::picture::test
