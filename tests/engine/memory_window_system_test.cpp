// The window system without a screen keeps every caption as it was last set,
// short (the statistics) or long (a file name), from its design-time value on.

#include "model/memory_window_system.h"

#include <gtest/gtest.h>

#include <string>

namespace plometa::testing {
namespace {

TEST(MemoryWindowSystemTest, KeepsCaptionsOfAnyLength) {
    MemoryWindowSystem ws;
    EXPECT_EQ(ws.Caption(Label::Label2), "Встроенный");
    const std::string longName = "/home/user/Кроссворды/" + std::string(200, 'x') + ".cwd";
    const char* const texts[] = {"12 из 864", "", longName.c_str(), "?", longName.c_str(), "Строка 100"};
    for (const char* text : texts) {
        ws.SetCaption(Label::Label2, text);
        EXPECT_EQ(ws.Caption(Label::Label2), text);
    }
    EXPECT_EQ(ws.Caption(Label::Label4), "?");  // the others keep theirs
}

}  // namespace
}  // namespace plometa::testing
