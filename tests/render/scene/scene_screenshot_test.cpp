// Screenshots of the playing scene on the GL device at 1024 x 768: the first level of each pack
// after its intro flight, a level with every special block, and mouse look at each clamp. The
// PNGs go to the test output folder (scene_*.png).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/intro_camera_flight.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "machine/machine.h"
#include "platform/gfx/gl_device.h"
#include "platform/image/image.h"
#include "platform/os/message_box.h"
#include "support/level_blocks.h"
#include "support/os_support.h"
#include "support/render_support.h"

namespace {

namespace fs = std::filesystem;

// A stand-in first level of a pack: a stepped pyramid of plain blocks over three layers in the
// pack's colours, with a backdrop and floor of its own.
LevelRecord PackLevel(int pack) {
    // Indexed by pack - 1 and then by layer, so a pack number must lie in 1 to 4.
    static const uint32_t kColours[4][3] = {{0xFFFF6040, 0xFFFFC040, 0xFF60C0FF},
                                            {0xFF40FF80, 0xFF2080FF, 0xFFFFFFFF},
                                            {0xFFC060FF, 0xFFFF80C0, 0xFFFFFF60},
                                            {0xFF80FFFF, 0xFFFFA040, 0xFFA0FF40}};
    LevelRecord r;
    r.columns = 10;
    r.rows = 10;
    r.layers = 3;
    r.backdrop = static_cast<uint16_t>(pack == 1 ? 0 : pack == 2 ? 1 : pack + 3);
    r.floor = static_cast<uint16_t>(pack * 3);
    // Each layer loses one cell on every side: layer 0 fills 10 x 8 cells, layer 1 fills 8 x 6 and
    // layer 2 fills 6 x 4, 152 blocks in all. Only the middle layer takes the alternate atlas.
    for (uint32_t layer = 0; layer < 3; ++layer)
        for (uint32_t row = layer; row < 8 - layer; ++row)
            for (uint32_t col = layer; col < 10 - layer; ++col)
                r.blocks.push_back(
                    MakeLevelBlock(col, row, layer, 0, kColours[pack - 1][layer], (col + row) % 8,
                                   (row + static_cast<uint32_t>(pack)) % 8, layer == 1));
    return r;
}

// Every block with rules of its own, one row of each group.
LevelRecord SpecialLevel() {
    LevelRecord r;
    r.columns = 12;
    r.rows = 10;
    r.layers = 4;
    r.backdrop = 3;
    r.floor = 5;
    const uint16_t row0[] = {14, 15, 59, 60, 61, 62, 63, 58, 66, 82, 0, 0};
    // Style 63 is tested first and takes the indestructible texture column. The two style 0
    // entries at columns 10 and 11 become water, and the other nine get ordinary atlas cells with
    // a tint.
    for (uint32_t c = 0; c < 12; ++c) {
        const uint16_t s = row0[c];
        r.blocks.push_back(
            s == 63   ? MakeLevelBlock(c, 0, 0, s, 0xFFFFFFFF, TEXTURE_COLUMN_INDESTRUCTIBLE, c % 8)
            : c >= 10 ? MakeLevelBlock(c, 0, 0, s, 0xFFFFFFFF, TEXTURE_COLUMN_WATER, 0)
                      : MakeLevelBlock(c, 0, 0, s, 0xFFFFC080, c % 8, 2));
    }
    r.blocks.push_back(MakeLevelBlock(0, 2, 0, 80, 0xFFFF8080));
    r.blocks.push_back(MakeLevelBlock(2, 2, 0, 81, 0xFF80FF80));
    r.blocks.push_back(MakeLevelBlock(4, 2, 0, 83, 0xFF8080FF));
    r.blocks.push_back(MakeLevelBlock(6, 2, 0, 84, 0xFFFFFF80));
    r.blocks.push_back(MakeLevelBlock(8, 2, 0, 151, 0xFFFFFFFF, 1, 1));
    r.blocks.push_back(MakeLevelBlock(0, 4, 0, 156, 0xFFFFFFFF, 2, 2));
    r.blocks.push_back(MakeLevelBlock(2, 4, 0, 157, 0xFFFFFFFF, 3, 3));
    r.blocks.push_back(MakeLevelBlock(4, 4, 0, 158, 0xFFFFFFFF, 4, 4));
    r.blocks.push_back(MakeLevelBlock(6, 4, 0, 160, 0xFFFFFFFF, 5, 5));
    r.blocks.push_back(MakeLevelBlock(8, 4, 0, 162, 0xFFFFFFFF, 6, 6));
    r.blocks.push_back(MakeLevelBlock(10, 4, 0, 164, 0xFFFFFFFF, 7, 7));
    r.blocks.push_back(MakeLevelBlock(0, 7, 0, 100, 0xFFC0C0FF, 0, 5));
    r.blocks.push_back(MakeLevelBlock(3, 7, 2, 0, 0x78FFFFFF, 4, 4));  // a revealed hidden block
    return r;
}

// Fixture that owns an offscreen device and the game objects for one test. The tests load a level,
// fly the camera in and then shoot, all through the game's globals, so TearDown has to put those
// back.
class SceneScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        device = gfx::GlDevice::CreateOffscreen(1024, 768, &error);
        // The rest of SetUp needs a device, so a failure here ends it and reports the reason the
        // device gave.
        ASSERT_NE(device, nullptr) << error;
        objects = std::make_unique<ScenePreviewObjects>();
        g_GameApp.m_pDevice = device.get();
        g_GameApp.m_GameState = GAME_STATE_PLAYING;
        EXPECT_TRUE(LoadScenePreviewResources());
        // Only the level-page previews may be missing (the level packs come separately).
        for (const std::string& m : messages)
            EXPECT_EQ(m, "Font: Can't create texture from file");
        // The process id keeps test processes running at the same time out of each other's level
        // files.
        levelFolder = fs::temp_directory_path() / ("zl_scene_levels_" + std::to_string(::getpid()));
        fs::create_directories(levelFolder);
    }
    void TearDown() override {
        // Resources go first, while the objects and the device still exist. The global device
        // pointer is cleared before the device it points to is destroyed.
        ReleaseScenePreviewResources();
        g_GameApp.m_pDevice = nullptr;
        objects.reset();
        device.reset();
        std::error_code ignored;
        // The error_code overload doesn't throw, so a failed cleanup can't fail the test.
        fs::remove_all(levelFolder, ignored);
        // The view angles are globals and would otherwise carry over into the next test.
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
    }

    // The pack's own first level when the game folder has it, else the stand-in.
    void LoadPackLevel(int pack) {
        // A relative path, looked up in the working folder that gameFolder sets.
        const std::string folder = "LevelPack_" + std::to_string(pack) + "/";
        if (!fs::exists(folder + "level_1.bbl")) {
            const fs::path dir = levelFolder / ("pack" + std::to_string(pack));
            fs::create_directories(dir);
            ASSERT_TRUE(CGameFiles::SaveLevelFile((dir / "level_1.bbl").string(), PackLevel(pack)));
            LoadFrom(dir.string() + "/");
            return;
        }
        LoadFrom(folder);
    }
    void LoadFrom(const std::string& folder) {
        // The pack test loads four levels in turn into this one global field, so the previous
        // level's blocks are dropped first.
        g_GameBlockField.Clear();
        ASSERT_EQ(g_GameFiles.LoadLevel(folder, 0), CGameFiles::LevelLoadResult::Loaded);
    }

    void FlyIn(int32_t kind) {
        int32_t intro = 0;
        SetIntroCameraPreset(kind, g_GameProgress.m_BaseCameraDistance, intro);
        // Steps the flight by 0.02 until it reports its end. The cap of 1000 steps, 20 time units,
        // turns a flight that never ends into a failed check below instead of a hang.
        for (int i = 0;
             i < 1000 && !StepIntroFlight(intro, g_GameProgress.m_BaseCameraDistance, 0.02f); ++i) {
        }
        EXPECT_EQ(intro, 0);
    }

    // Draws one frame with a ball on the machine and writes scene_<name>.png; returns how many
    // different colours the frame shows.
    size_t Shoot(const std::string& name) {
        // The ball keeps only a pointer to this angle, so the variable must outlive the draw call.
        float spin = 0.0f;
        BallLook ball;
        ball.position = {g_Machine.m_Position[0], g_Machine.m_Position[1] + 4.0f,
                         g_Machine.m_Position[2]};
        ball.radius = 2.8f;
        ball.direction = {-0.05f, 1.0f, 0.0f};
        ball.stuck = true;
        ball.spinAngle = &spin;
        DrawScenePreview(0.016f, {&ball, 1});
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(device->ReadBackBuffer(argb, w, h));
        testsupport::SaveFramePng(argb, w, h, "scene_" + name);
        // Counts coarse colours: every seventh pixel is sampled, and the mask drops alpha and the
        // low four bits of each channel, so 0xFF123456 counts as 0x103050. Slight shading noise
        // thus adds few entries. As 1024 is not a multiple of 7, the sampled columns shift from
        // row to row.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < argb.size(); i += 7)
            colours.insert(argb[i] & 0xF0F0F0);
        return colours.size();
    }

    std::unique_ptr<gfx::GlDevice> device;
    std::unique_ptr<ScenePreviewObjects> objects;
    // Declared before boxes, whose sink appends to it: members are destroyed in reverse order, so
    // the list outlives the sink.
    std::vector<std::string> messages;
    fs::path levelFolder;
    testsupport::ScopedMessageBoxSink boxes{
        [this](const os::MessageBoxCall& call) { messages.push_back(call.text); }};
    testsupport::ScopedWorkingFolder gameFolder{ZL_GAME_DIR};
};

TEST_F(SceneScreenshots, FirstLevelOfEachPackAfterTheIntroFlight) {
    for (int pack = 1; pack <= 4; ++pack) {
        SCOPED_TRACE(pack);
        LoadPackLevel(pack);
        // Odd packs fly in from behind and even ones from above, so both flights are covered.
        FlyIn(pack % 2 == 1 ? INTRO_FLIGHT_BEHIND : INTRO_FLIGHT_ABOVE);
        EXPECT_GT(Shoot("pack_" + std::to_string(pack) + "_level_1"), 50u);
    }
}

TEST_F(SceneScreenshots, EverySpecialBlock) {
    const fs::path dir = levelFolder / "special";
    fs::create_directories(dir);
    ASSERT_TRUE(CGameFiles::SaveLevelFile((dir / "level_1.bbl").string(), SpecialLevel()));
    LoadFrom(dir.string() + "/");
    // A box dropped by the airplane, under its parachute.
    CBlock* box = g_GameBlockField.AddBlock(40.0f, -20.0f, 0.0f);
    box->m_Style = STYLE_BOX;
    // Comes after the style is assigned, because the block is all this call is given to work from.
    GetBlockStyleTransform(box);
    // The test never calls the field's Update, so the fade and swing are set by hand.
    box->m_ParachuteFade = 1.0f;
    box->m_SwingAngle = 0.2f;
    // Turn the spinners and rollers to a visible angle.
    for (bool more = g_GameBlockField.m_Blocks.First(); more;
         more = g_GameBlockField.m_Blocks.Next())
        g_GameBlockField.m_Blocks.Current()->m_Angle = 0.6f;
    FlyIn(INTRO_FLIGHT_BEHIND);
    EXPECT_GT(Shoot("special_blocks"), 50u);
}

TEST_F(SceneScreenshots, MouseLookAtEachClamp) {
    LoadPackLevel(1);
    FlyIn(INTRO_FLIGHT_BEHIND);
    const struct {
        const char* name;
        int dx, dy;
    } looks[] = {{"yaw_left", 1000, 0},
                 {"yaw_right", -1000, 0},
                 {"pitch_low", 0, 1000},
                 {"pitch_high", 0, -1000}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        // Each look starts from the same angles; without this reset, yaw_right would start from
        // where yaw_left ended.
        g_SceneYaw = 0.0f;
        g_ScenePitch = math::kPi / 4.0f;
        // A movement of 1000 on one axis is meant to run into the clamp in a single call. The
        // assertion below covers only the colour count, so the angle reached is seen in the PNG.
        ApplyMouseLook(look.dx, look.dy, GAME_STATE_PLAYING);
        EXPECT_GT(Shoot(std::string("mouse_look_") + look.name), 50u);
    }
}

}  // namespace
