#include "platform/gfx/image_decode_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kGame = ZL_GAME_DIR;

// Results come back whatever order they are taken in, each once, with the decoder's answer
// for a file that cannot be read; a file never queued is not answered.
TEST(ImageDecodeAhead, TakesEachQueuedFileOnceInAnyOrder) {
    const std::string ball = kGame + "/graphics/textures/ball.jpg";
    const std::string atlas = kGame + "/graphics/textures/bt_1.jpg";
    const std::string missing = kGame + "/graphics/textures/no_such_file.png";
    image::Image direct;
    std::string error;
    ASSERT_TRUE(image::LoadImageFile(atlas, direct, error)) << error;

    gfx::ImageDecodeAhead ahead(2);
    ahead.Queue(ball);
    ahead.Queue(missing);
    ahead.Queue(atlas);
    ahead.Queue(ball);  // once only

    image::Image img;
    bool ok = false;
    ASSERT_TRUE(ahead.Take(atlas, img, ok, error));
    EXPECT_TRUE(ok);
    EXPECT_EQ(img.width, direct.width);
    EXPECT_EQ(img.rgba, direct.rgba);
    ASSERT_TRUE(ahead.Take(missing, img, ok, error));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(ahead.Take(ball, img, ok, error));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(ahead.Take(ball, img, ok, error)) << "taken already";
    EXPECT_FALSE(ahead.Take(kGame + "/graphics/textures/pad.jpg", img, ok, error));
}

// The workers stop once the pictures waiting fill the budget; a file none of them started is
// decoded by Take, so every file comes back, in any order, as the decoder makes it.
TEST(ImageDecodeAhead, AFullBudgetHoldsTheWorkersAndTakeDecodesWhatTheyLeft) {
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(kGame + "/graphics/textures/background/bg_" + std::to_string(i + 1) +
                        ".jpg");
    gfx::ImageDecodeAhead ahead(1, 1);  // one picture fills it
    for (const std::string& file : files)
        ahead.Queue(file);
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        SCOPED_TRACE(*file);
        image::Image direct, taken;
        std::string error;
        ASSERT_TRUE(image::LoadImageFile(*file, direct, error)) << error;
        bool ok = false;
        ASSERT_TRUE(ahead.Take(*file, taken, ok, error));
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(taken.width, direct.width);
        EXPECT_EQ(taken.rgba, direct.rgba);
    }
}

// Files left untaken do not hold up the end.
TEST(ImageDecodeAhead, EndsWithFilesStillQueued) {
    gfx::ImageDecodeAhead ahead(1);
    for (int i = 0; i < 4; ++i)
        ahead.Queue(kGame + "/graphics/textures/background/bg_" + std::to_string(i + 1) + ".jpg");
}

}  // namespace
