#include "input/builtin_puzzle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/cwd_reader.h"
#include "model/memory_window_system.h"
#include "model/model.h"

namespace plometa {
namespace {

class BuiltInPuzzleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        InstallWindowSystem(&ws);
    }
    void TearDown() override { InstallWindowSystem(nullptr); }

    MemoryWindowSystem ws;
};

TEST_F(BuiltInPuzzleTest, HoldsThePuzzle) {
    LoadBuiltInPuzzle();
    EXPECT_EQ(Model.RowCount, 32);
    EXPECT_EQ(Model.ColCount, 27);
    EXPECT_EQ(Model.MaxClues, 7);
    EXPECT_EQ(Model.RowClues(9, 1), 0);
    EXPECT_EQ(Model.RowClues(9, 2), 0);
    EXPECT_EQ(Model.RowClues(12, 2), 10);
    EXPECT_EQ(Model.RowClues(32, 1), 6);
    EXPECT_EQ(Model.ColClues(6, 3), 17);
    EXPECT_EQ(Model.ColClues(11, 7), 6);
    EXPECT_EQ(Model.ColClues(11, 8), 0);
    EXPECT_EQ(Model.ColClues(27, 1), 18);
    EXPECT_EQ(ClueCount(Model.ColClues, 11), 7);
    EXPECT_EQ(ClueTableTotal(Model.RowClues), 254);
    EXPECT_EQ(ClueTableTotal(Model.ColClues), 254);
}

TEST_F(BuiltInPuzzleTest, WritesNothingElse) {
    Model.Cells(1, 1) = Filled;
    Model.RowClues(50, 1) = 9;
    Model.ColClues(1, 20) = 4;
    Model.RowSet.Starts(1, 1) = 3;
    Model.PassCount = 4;
    LoadBuiltInPuzzle();
    EXPECT_EQ(Model.Cells(1, 1), Filled);
    EXPECT_EQ(Model.RowClues(50, 1), 9);
    EXPECT_EQ(Model.ColClues(1, 20), 4);
    EXPECT_EQ(Model.RowSet.Starts(1, 1), 3);
    EXPECT_EQ(Model.PassCount, 4);
}

// Written out as a CWD file, the puzzle passes every check of the reader and
// loads with MaxClues = longest list + 2.
TEST_F(BuiltInPuzzleTest, LoadsFromACwdFileWithMaxClues9) {
    LoadBuiltInPuzzle();
    std::string text = std::to_string(Model.RowCount) + "\r\n" + std::to_string(Model.ColCount) + "\r\n";
    auto writeLines = [&](const ClueTable& clues, int count) {
        for (int line = 1; line <= count; ++line) {
            std::string s = std::to_string(clues(line, 1));
            for (int k = 2; k <= MaxSlots && clues(line, k) != 0; ++k)
                s += " " + std::to_string(clues(line, k));
            text += s + "\r\n";
        }
    };
    writeLines(Model.RowClues, Model.RowCount);
    text += "\r\n";
    writeLines(Model.ColClues, Model.ColCount);
    const ClueTable rows = Model.RowClues;
    const ClueTable cols = Model.ColClues;

    const auto path = std::filesystem::temp_directory_path() /
                      ("plometa_builtin_test_" + std::to_string(getpid()) + ".cwd");
    std::ofstream(path, std::ios::binary) << text;
    ResetModel();
    const bool ok = ReadCwdFile(path.string(), ReaderWording::OpenFile);
    std::filesystem::remove(path);

    ASSERT_TRUE(ok);
    EXPECT_TRUE(ws.messages.empty());
    EXPECT_EQ(Model.RowCount, 32);
    EXPECT_EQ(Model.ColCount, 27);
    EXPECT_EQ(Model.MaxClues, 9);
    EXPECT_EQ(std::memcmp(&Model.RowClues, &rows, sizeof rows), 0);
    EXPECT_EQ(std::memcmp(&Model.ColClues, &cols, sizeof cols), 0);
}

}  // namespace
}  // namespace plometa
