// The headless player runs a scripted session of the real game; its summary is compared line by
// line with the expected one (the actual summary is kept on failure).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/text_lines.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerSession, ScriptedGameMatchesItsSummary) {
    const fs::path here = fs::path(ZL_SOURCE_DIR) / "tests" / "integration" / "player";
    const fs::path tool = fs::path(ZL_GAME_DIR).parent_path() / "tools" / "zephyrlode2-play";
    const fs::path out = fs::path(ZL_TEST_OUTPUT_DIR) / "player-session";
    fs::remove_all(out);
    const std::string command = "'" + tool.string() + "' '" + (here / "session.play").string() +
                                "' --out '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
    const auto expected = ReadLines(here / "session.summary");
    const auto actual = ReadLines(out / "summary.txt");
    ASSERT_FALSE(actual.empty());
    EXPECT_EQ(actual, expected) << "actual summary kept in " << (out / "summary.txt").string();
}

}  // namespace
