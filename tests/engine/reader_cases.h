// A table of files that a reader refuses, with the message each must give,
// for the tests of the readers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "input/puzzle_files.h"

namespace plometa::test {

struct Bad {
    const char* name;
    PuzzleFormat format;
    std::string text;
    std::string message;
};

template <typename Cases>
void ExpectRefused(const Cases& cases) {
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedPuzzle parsed = ParsePuzzleText(c.text, c.format);
        EXPECT_FALSE(parsed.clues);
        EXPECT_EQ(parsed.failure, c.message);
    }
}

}  // namespace plometa::test
