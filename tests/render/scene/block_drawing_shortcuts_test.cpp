// The block drawing's shortcuts (kept world matrices, enclosed blocks left out) must not change
// the picture: each scene is played and shot twice on the GL device, once with every block
// drawn and every matrix rebuilt, and the two frames are compared pixel by pixel. The scenes
// move blocks between the frames (falling into emptied cells, removals that open enclosed
// blocks, spinners, pulses, wobblers), so a kept matrix or a skipped block that went stale shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/intro_camera_flight.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "machine/machine.h"
#include "platform/gfx/gl_device.h"
#include "platform/os/crt_rand.h"
#include "platform/os/message_box.h"
#include "support/level_blocks.h"
#include "support/os_support.h"
#include "support/render_support.h"

namespace {

namespace fs = std::filesystem;

// Every cell of the grid: bricks over the atlas cells, every seventh a three-pass block.
LevelRecord FullLevel() {
    LevelRecord r;
    r.columns = r.rows = r.layers = 20;
    for (uint32_t l = 0; l < 20; ++l)
        for (uint32_t row = 0; row < 20; ++row)
            for (uint32_t c = 0; c < 20; ++c) {
                const uint32_t n = (l * 20 + row) * 20 + c;
                r.blocks.push_back(
                    MakeLevelBlock(c, row, l, n % 7 == 0 ? 59 : 0,
                                   0xFF000000 | (0x404040 + (n * 0x0A1B2C) % 0xBFBFBF), c % 8,
                                   row % 8, l % 2 == 1));
            }
    return r;
}

// The special blocks in front of a slab of bricks four layers deep, with animated, translucent
// and hidden blocks buried in the slab.
LevelRecord SpecialLevel() {
    LevelRecord r;
    r.columns = 12;
    r.rows = 10;
    r.layers = 5;
    r.backdrop = 3;
    r.floor = 5;
    const uint16_t front[] = {14, 15, 59,  60,  61,  62,  63,  58,  66,  82,  80, 81,
                              83, 84, 151, 156, 157, 158, 160, 162, 164, 100, 0,  10};
    for (uint32_t i = 0; i < 24; ++i) {
        const uint32_t c = i % 12, row = (i / 12) * 3;
        const uint16_t s = front[i];
        r.blocks.push_back(
            s == 63 ? MakeLevelBlock(c, row, 4, s, 0xFFFFFFFF, TEXTURE_COLUMN_INDESTRUCTIBLE, c % 8)
                    : MakeLevelBlock(c, row, 4, s, 0xFFFFC080, c % 8, row % 8));
    }
    r.blocks.push_back(MakeLevelBlock(5, 6, 4, 0, 0xFFFFFFFF, TEXTURE_COLUMN_WATER, 0));
    for (uint32_t l = 0; l < 4; ++l)
        for (uint32_t row = 0; row < 10; ++row)
            for (uint32_t c = 0; c < 12; ++c) {
                uint16_t style = (c + row + l) % 5 == 0 ? 10 : 0;
                uint32_t colour = 0xFF000000 | (0x506070 + ((c * 31 + row * 17 + l * 7) << 12));
                if (l == 2 && row == 4 && c == 3) style = 61;           // a pulsing charge inside
                if (l == 2 && row == 5 && c == 6) style = 15;           // a wobbler inside
                if (l == 2 && row == 6 && c == 8) style = 160;          // a spinner inside
                if (l == 3 && row == 7 && c == 4) colour = 0x78FFFFFF;  // a see-through brick
                if (l == 3 && row == 2 && c == 9) colour = 0x00FFFFFF;  // a hidden brick
                r.blocks.push_back(MakeLevelBlock(c, row, l, style, colour, (c + l) % 8, row % 8));
            }
    return r;
}

// A wall of single-cell blocks two layers deep, plain, turned by their style and spinning:
// nothing in it is enclosed, so every block left out is one outside the view.
LevelRecord SlabLevel() {
    LevelRecord r;
    r.columns = r.rows = 20;
    r.layers = 2;
    const uint16_t styles[] = {0, 19, 14, 20, 10, 21, 59, 23, 30, 2};
    for (uint32_t l = 0; l < 2; ++l)
        for (uint32_t row = 0; row < 20; ++row)
            for (uint32_t c = 0; c < 20; ++c) {
                const uint32_t n = (l * 20 + row) * 20 + c;
                r.blocks.push_back(MakeLevelBlock(
                    c, row, l, styles[n % 10], 0xFF000000 | (0x405060 + (n * 0x0B1D2F) % 0xBFBFBF),
                    c % 8, row % 8));
            }
    return r;
}

class BlockDrawingShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(kWidth, kHeight, &error);
        ASSERT_NE(device, nullptr) << error;
        objects = std::make_unique<ScenePreviewObjects>();
        levelFolder =
            fs::temp_directory_path() / ("zl_shortcut_levels_" + std::to_string(::getpid()));
        fs::create_directories(levelFolder);
    }
    void TearDown() override {
        CBlockField::s_DrawShortcuts = true;
        ReleaseScenePreviewResources();
        g_GameApp.m_pDevice = nullptr;
        objects.reset();
        device.reset();
        std::error_code ignored;
        fs::remove_all(levelFolder, ignored);
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_CameraDistance = cameraDistance;
    }

    std::string Save(const std::string& name, const LevelRecord& level) {
        const fs::path dir = levelFolder / name;
        fs::create_directories(dir);
        EXPECT_TRUE(CGameFiles::SaveLevelFile((dir / "level_1.bbl").string(), level));
        return dir.string() + "/";
    }

    // Loads the level, flies in and plays `frames` frames (a block update and a drawn frame
    // each); `between` runs before every frame with its number. The last frame is returned.
    std::vector<uint32_t> Play(const std::string& folder, bool shortcuts, int frames,
                               const std::function<void(int)>& between) {
        // Fresh game objects: nothing of the other run (mixers, effects, counters) may remain.
        ReleaseScenePreviewResources();
        objects.reset();
        objects = std::make_unique<ScenePreviewObjects>();
        g_GameApp.m_pDevice = device.get();
        g_GameApp.m_GameState = GAME_STATE_PLAYING;
        LoadScenePreviewResources();
        CBlockField::s_DrawShortcuts = shortcuts;
        os::Srand(11);
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_GameBlockField.Clear();
        EXPECT_EQ(g_GameFiles.LoadLevel(folder, 0), CGameFiles::LevelLoadResult::Loaded);
        int32_t intro = 0;
        SetIntroCameraPreset(INTRO_FLIGHT_BEHIND, g_GameProgress.m_BaseCameraDistance, intro);
        for (int i = 0;
             i < 1000 && !StepIntroFlight(intro, g_GameProgress.m_BaseCameraDistance, 0.02f); ++i) {
        }
        float spin = 0.0f;
        BallLook ball;
        ball.position = {g_Machine.m_Position[0], g_Machine.m_Position[1] + 4.0f, 0.0f};
        ball.radius = 2.8f;
        ball.direction = {-0.05f, 1.0f, 0.0f};
        ball.stuck = true;
        ball.spinAngle = &spin;
        for (int f = 0; f < frames; ++f) {
            between(f);
            g_GameBlockField.Update(0.02f);
            DrawScenePreview(0.05f, {&ball, 1});
        }
        (shortcuts ? drawnFast : drawnReference) = g_GameBlockField.m_BlocksDrawn;
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(device->ReadBackBuffer(argb, w, h));
        return argb;
    }

    // Plays the scene both ways and compares: a channel may differ by a few steps (blending
    // order of coincident faces), and a handful of pixels may differ more, where a bevel
    // groove between bricks looked into a block now left out.
    void ExpectSamePicture(
        const std::string& name, const std::string& folder, int frames,
        const std::function<void(int)>& between = [](int) {}) {
        const std::vector<uint32_t> reference = Play(folder, false, frames, between);
        const std::vector<uint32_t> fast = Play(folder, true, frames, between);
        ASSERT_EQ(reference.size(), fast.size());
        size_t differing = 0;
        std::vector<uint32_t> diff(reference.size(), 0xFF000000);
        for (size_t i = 0; i < reference.size(); ++i) {
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>(reference[i] >> shift & 0xFF);
                const int b = static_cast<int>(fast[i] >> shift & 0xFF);
                worst = std::max(worst, std::abs(a - b));
            }
            if (worst > kChannelTolerance) {
                ++differing;
                diff[i] = 0xFFFFFFFF;
            }
        }
        testsupport::SaveFramePng(reference, kWidth, kHeight, "shortcuts_" + name + "_reference");
        testsupport::SaveFramePng(fast, kWidth, kHeight, "shortcuts_" + name);
        testsupport::SaveFramePng(diff, kWidth, kHeight, "shortcuts_" + name + "_diff");
        EXPECT_LE(differing, reference.size() / 2000) << name << ": " << differing << " pixels";
    }

    static constexpr uint32_t kWidth = 640, kHeight = 480;
    static constexpr int kChannelTolerance = 6;
    int drawnReference = 0, drawnFast = 0;  // blocks drawn in the last frame of each run
    const float cameraDistance = g_CameraDistance;
    std::unique_ptr<gfx::GlDevice> device;
    std::unique_ptr<ScenePreviewObjects> objects;
    fs::path levelFolder;
    testsupport::ScopedMessageBoxSink boxes{[](const os::MessageBoxCall&) {}};
    testsupport::ScopedWorkingFolder gameFolder{ZL_GAME_DIR};
};

TEST_F(BlockDrawingShortcuts, FirstLevelOfEachPack) {
    for (int pack = 1; pack <= 4; ++pack) {
        const std::string folder = "LevelPack_" + std::to_string(pack) + "/";
        if (!fs::exists(folder + "level_1.bbl")) continue;
        ExpectSamePicture("pack_" + std::to_string(pack), folder, 6);
    }
}

// Bricks in front are destroyed: the blocks behind them come into view, the ones in front of
// emptied cells fall back into them.
TEST_F(BlockDrawingShortcuts, FullLevelWhileFrontBricksGo) {
    ExpectSamePicture("full_level", Save("full", FullLevel()), 8, [](int frame) {
        if (frame != 2) return;
        for (bool more = g_GameBlockField.m_Blocks.First(); more;
             more = g_GameBlockField.m_Blocks.Next()) {
            CBlock& b = *g_GameBlockField.m_Blocks.Current();
            if (b.m_Cell[2] >= 18.0f && b.m_Cell[0] >= 8 && b.m_Cell[0] <= 11 && b.m_Cell[1] >= 6 &&
                b.m_Cell[1] <= 9) {
                b.m_Hits = 0;
                b.m_Solidity = 0.0f;
            }
        }
        for (int i = 0; i < 40; ++i)
            g_GameBlockField.RemoveOneDestroyed();
    });
}

// The blocks left out depend on where the eye is: the field is turned so its sides, top,
// bottom and back come into view.
TEST_F(BlockDrawingShortcuts, FullLevelSeenFromAround) {
    const struct {
        const char* name;
        float yaw, pitch, roll;
    } views[] = {
        {"left", -0.7f, 0.2f, 0.0f},
        {"right_above", 0.6f, 0.5f, 0.0f},
        {"below_rolled", 0.2f, -0.45f, 0.3f},
        {"back", 2.8f, 0.15f, 0.0f},
    };
    const std::string folder = Save("full", FullLevel());
    for (const auto& view : views) {
        ExpectSamePicture(std::string("full_level_") + view.name, folder, 3, [&view](int) {
            g_SceneYaw = view.yaw;
            g_ScenePitch = view.pitch;
            g_SceneRoll = view.roll;
        });
    }
}

// Animated and see-through blocks buried in bricks; bricks around them are taken away midway.
TEST_F(BlockDrawingShortcuts, SpecialBlocksInASlabOfBricks) {
    ExpectSamePicture("special", Save("special", SpecialLevel()), 10, [](int frame) {
        for (bool more = g_GameBlockField.m_Blocks.First(); more;
             more = g_GameBlockField.m_Blocks.Next()) {
            CBlock& b = *g_GameBlockField.m_Blocks.Current();
            b.m_Angle += 0.3f;
            if (frame == 4 && b.m_Cell[2] == 3.0f && b.m_Cell[1] >= 4 && b.m_Cell[1] <= 6 &&
                b.m_Cell[0] >= 2 && b.m_Cell[0] <= 8) {
                b.m_Hits = 0;
                b.m_Solidity = 0.0f;
            }
        }
        if (frame == 4)
            for (int i = 0; i < 30; ++i)
                g_GameBlockField.RemoveOneDestroyed();
        g_SceneYaw = 0.02f * static_cast<float>(frame);
    });
}

// The scene turns or the camera moves between frames with part of the field out of view:
// blocks come into view that were left out a frame before, turned since.
TEST_F(BlockDrawingShortcuts, FieldPartlyOutOfViewWhileTheViewMoves) {
    struct Motion {
        const char* name;
        LevelRecord (*level)();
        float yaw, yawStep, pitch, pitchStep, distance, distanceStep;
    };
    const Motion motions[] = {
        {"slab_turns_into_view", SlabLevel, 1.1f, -0.12f, 0.2f, -0.05f, -120.0f, 0.0f},
        {"slab_camera_backs_out", SlabLevel, -0.3f, 0.0f, -0.5f, 0.1f, -60.0f, -15.0f},
        {"slab_camera_closes_in", SlabLevel, 0.2f, 0.05f, 0.3f, 0.0f, -250.0f, 20.0f},
        {"full_level_turns", FullLevel, 0.9f, -0.1f, -0.2f, 0.05f, -220.0f, 0.0f},
        // The near plane cuts into the field: buried blocks show through the cut bricks.
        {"full_level_cut_by_the_near_plane", FullLevel, 0.4f, -0.1f, 0.9f, -0.15f, -140.0f, 0.0f},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.name);
        ExpectSamePicture(m.name, Save(m.name, m.level()), 8, [&m](int frame) {
            const auto f = static_cast<float>(frame);
            g_SceneYaw = m.yaw + m.yawStep * f;
            g_ScenePitch = m.pitch + m.pitchStep * f;
            g_CameraDistance = m.distance + m.distanceStep * f;
        });
        EXPECT_LT(drawnFast, drawnReference) << "no block was left out";
    }
}

}  // namespace
