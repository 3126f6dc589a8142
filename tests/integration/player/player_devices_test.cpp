// One script played on the recording device and on GL must give the same game: the summaries,
// with every ball's position and the draws of the last frame, agree line by line at every point
// the script asks for one. GL gets a virtual X server of its own: on a shared one another
// test's window takes the focus, and a windowed game without it stands still.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/text_lines.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerDevices, OneScriptGivesTheSameGameOnBothDevices) {
    const fs::path script =
        fs::path(ZL_SOURCE_DIR) / "tests" / "integration" / "player" / "devices.play";
    const fs::path tool = fs::path(ZL_GAME_DIR).parent_path() / "tools" / "zephyrlode2-play";
    const fs::path ownDisplay = fs::path(ZL_SOURCE_DIR) / "scripts" / "with-display";
    const fs::path out = fs::path(ZL_TEST_OUTPUT_DIR) / "player-devices";
    fs::remove_all(out);
    std::vector<std::vector<std::string>> summaries;
    for (const std::string device : {"recording", "gl"}) {
        const bool gl = device == "gl";
        const std::string command =
            (gl ? "env -u DISPLAY '" + ownDisplay.string() + "' " : std::string()) + "'" +
            tool.string() + "' '" + script.string() + "' --out '" + (out / device).string() + "'" +
            (gl ? " --gl" : "") + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        summaries.push_back(ReadLines(out / device / "summary.txt"));
    }
    ASSERT_GT(summaries[0].size(), 40u);
    const std::size_t common = std::min(summaries[0].size(), summaries[1].size());
    for (std::size_t i = 0; i < common; ++i) {
        ASSERT_EQ(summaries[0][i], summaries[1][i])
            << "line " << i + 1 << " of the summaries in " << out.string();
    }
    EXPECT_EQ(summaries[0].size(), summaries[1].size());
}

}  // namespace
