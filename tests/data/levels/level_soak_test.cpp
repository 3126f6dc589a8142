// Every level of every pack played by the headless player's autopilot, as the soak plays it: each
// one is finished within 20,000 frames, and finished by clearing it, not by a pinned next-level
// bonus caught while most of its blocks still stand. The seed is fixed, so a run is the same
// game every time.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/levels/level_packs.h"

namespace {

namespace fs = std::filesystem;
using zl_test::GeneratedPacks;
using zl_test::LevelPack;

constexpr int kFrameLimit = 20000;
constexpr int kSeed = 1;
constexpr int kSettleFrames = 70;  // the menu comes up before the level is started

// The fields of the last summary the player wrote ("key: value" lines after "frame: N").
std::map<std::string, std::string> LastSummary(const fs::path& file) {
    std::ifstream in(file);
    std::map<std::string, std::string> fields;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        if (line.compare(0, colon, "frame") == 0) fields.clear();
        fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

struct Outcome {
    int status = -1;
    std::map<std::string, std::string> summary;
};

Outcome PlayLevel(int pack, int level) {
    const fs::path player = fs::path(ZL_GAME_DIR).parent_path() / "tools" / "zephyrlode2-play";
    const fs::path out = fs::path(ZL_TEST_OUTPUT_DIR) / "level_soak" /
                         ("pack" + std::to_string(pack) + "-level" + std::to_string(level));
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path script = out / "soak.play";
    std::ofstream(script) << "wait " << kSettleFrames << "\nstart-level " << pack << " " << level
                          << "\nautopilot on " << kSeed << "\nwait-level-end " << kFrameLimit
                          << "\nsummary\nquit\n";
    const std::string command = "'" + player.string() + "' '" + script.string() + "' --out '" +
                                out.string() + "' > '" + (out / "player.log").string() + "' 2>&1";
    Outcome outcome;
    const int status = std::system(command.c_str());
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.summary = LastSummary(out / "summary.txt");
    return outcome;
}

int Field(const std::map<std::string, std::string>& s, const std::string& key) {
    const auto it = s.find(key);
    return it == s.end() ? -1 : std::atoi(it->second.c_str());
}

class LevelSoak : public ::testing::TestWithParam<int> {};

TEST_P(LevelSoak, TheAutopilotClearsEveryLevel) {
    const LevelPack& pack = GeneratedPacks().at(static_cast<std::size_t>(GetParam() - 1));
    ASSERT_FALSE(pack.levels.empty());
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        SCOPED_TRACE(pack.folder + pack.files[i]);
        int counting = 0;
        for (const LevelBlock& b : pack.levels[i].blocks)
            counting += zl_test::CountsTowardCompletion(b);

        const Outcome run = PlayLevel(pack.number, level);
        ASSERT_EQ(run.status, 0) << "the player did not run its script to the end";
        const int frames = Field(run.summary, "frame") - kSettleFrames;
        EXPECT_EQ(Field(run.summary, "levels finished"), 1)
            << "not finished in " << frames << " frames; game over: "
            << (run.summary.count("game over") ? run.summary.at("game over") : "?");
        EXPECT_LE(frames, kFrameLimit + 1);
        const int left = Field(run.summary, "blocks left");
        EXPECT_LE(2 * left, counting) << "ended with " << left << " of " << counting
                                      << " blocks standing: skipped by a next-level bonus";
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, LevelSoak, ::testing::Range(1, 1 + zl_test::kPackCount),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Pack" + std::to_string(p.param);
                         });

}  // namespace
