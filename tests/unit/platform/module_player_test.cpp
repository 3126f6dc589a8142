/*
 * Plays a small generated module file with two tunes, one starting at order 0 and the other at
 * order 20, and judges the output by its samples. A player loads a file, may be moved to an order,
 * and then fills caller-owned blocks of interleaved stereo samples, with the gain given on each
 * Render call. RenderModuleFile does the whole path in one call for a length in seconds.
 */
#include "platform/audio/module_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "fixtures/audio_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Widening to int matters for -32768, whose absolute value does not fit int16_t. An empty vector
// gives 0.
int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

class ModulePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (fs::temp_directory_path() / ("zl_module_" + std::to_string(getpid()) + ".mod"))
                   .string();
        fixtures::WriteFile(path, fixtures::TwoTuneMod());
    }
    void TearDown() override { fs::remove(path); }
    std::string path;
};

TEST_F(ModulePlayerTest, TheTwoTunesAreHeardAndDiffer) {
    const auto tune1 = platform::RenderModuleFile(path, 0, 1.0);
    const auto tune2 = platform::RenderModuleFile(path, 20, 1.0);
    // One second holds kMusicSampleRate frames of two samples each.
    ASSERT_EQ(tune1.size(), 2u * platform::kMusicSampleRate);
    ASSERT_EQ(tune2.size(), tune1.size());
    EXPECT_GT(Peak(tune1), 500);
    EXPECT_GT(Peak(tune2), 500);
    EXPECT_NE(tune1, tune2);
}

TEST_F(ModulePlayerTest, OrdersAreReadBackAndOrdersBeyondTheModuleAreRefused) {
    platform::ModulePlayer player;
    ASSERT_TRUE(player.LoadFile(path));
    EXPECT_EQ(player.OrderCount(), 21);
    EXPECT_EQ(player.Order(), 0);
    EXPECT_TRUE(player.SetOrder(20));
    EXPECT_EQ(player.Order(), 20);
    // The 21 orders run from 0 to 20, so 21 is the first invalid one.
    EXPECT_EQ(player.SetOrder(21).error, platform::AudioError::Position);
    EXPECT_EQ(player.Order(), 20) << "a refused order leaves the music where it was";
}

TEST_F(ModulePlayerTest, TheMusicLoopsAndGainScalesIt) {
    platform::ModulePlayer player;
    ASSERT_TRUE(player.LoadFile(path));
    ASSERT_TRUE(player.SetOrder(20));
    // Far past the tune's length (64 rows at the default speed last under 8 s).
    std::vector<int16_t> block(2 * 4096);
    // 200 blocks of 4096 frames make 819200 frames, more than 8 s at any rate below 102400 Hz.
    for (int i = 0; i < 200; ++i)
        player.Render(block.data(), 4096, 1.0f);
    EXPECT_EQ(player.Order(), 20) << "the tune jumps back to its own start";
    player.Render(block.data(), 4096, 1.0f);
    // The music is shown to be audible at full gain first, so the silence that follows is due to
    // the gain and not to a quiet passage.
    const int full = Peak(block);
    EXPECT_GT(full, 500);
    player.Render(block.data(), 4096, 0.0f);
    EXPECT_EQ(Peak(block), 0) << "volume 0 is silence";
}

TEST(ModulePlayer, FilesThatAreNoModuleAreRefused) {
    platform::ModulePlayer player;
    EXPECT_EQ(player.LoadFile("no/such/file.xm").error, platform::AudioError::FileOpen);
    EXPECT_EQ(player.LoadMemory({'n', 'o', 'p', 'e'}).error, platform::AudioError::Format);
    EXPECT_FALSE(player.Loaded());
    // Filled with 7 so that the peak of 0 below proves Render writes silence rather than leaving
    // the block alone. 64 samples are 32 stereo frames.
    std::vector<int16_t> block(64, 7);
    player.Render(block.data(), 32, 1.0f);
    EXPECT_EQ(Peak(block), 0) << "without a module the music is silence";
    EXPECT_EQ(player.Order(), -1);
    EXPECT_TRUE(platform::RenderModuleFile("no/such/file.xm", 0, 0.1).empty());
}

}  // namespace
