// The data set's music module holds two tunes, at orders 0 and 20, both audible and different.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/module_player.h"

namespace {

TEST(MusicModule, BothTunesAreHeardAndDiffer) {
    const std::string path = std::string(ZL_GAME_DIR) + "/audio/music/zephyrlode.xm";
    // The skip also returns from the test, so a missing module is not reported as a failed load.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "the data set has no " << path << " yet";
    platform::ModulePlayer player;
    ASSERT_TRUE(player.LoadFile(path));
    // Orders count from 0, so order 20 exists only when there are at least 21.
    EXPECT_GE(player.OrderCount(), 21) << "the second tune starts at order 20";

    const auto peak = [](const std::vector<int16_t>& samples) {
        int p = 0;
        // Widened first because the magnitude of -32768 does not fit in int16_t.
        for (int16_t s : samples)
            p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    };
    const auto tune1 = platform::RenderModuleFile(path, 0, 4.0);
    const auto tune2 = platform::RenderModuleFile(path, 20, 4.0);
    // Checked before the peaks, since an empty result would also have peak 0 and look like
    // silence.
    ASSERT_FALSE(tune1.empty());
    ASSERT_FALSE(tune2.empty());
    EXPECT_GT(peak(tune1), 1000) << "tune 1 is silent";
    EXPECT_GT(peak(tune2), 1000) << "tune 2 is silent";
    EXPECT_NE(tune1, tune2) << "the two tunes sound the same";
}

}  // namespace
