// The 3D pictures of the help pages and the menu background as the game application installs
// them: the blocks page's fourteen sample draws, the flying-objects page's eight pictures and
// the plane crossing the menu sky, on the recording device with tagged models.
#include "field/block_help_samples.h"
#include "field/device_material.h"
#include "game/overlays.h"
#include "support/matrix_support.h"
#include "unit/scene/scene_fixture.h"

namespace scenetest {
namespace {

using math::Matrix;
using namespace testsupport::matrices;

const std::string kAtlas1 = "graphics//textures//bt_1.jpg";
const std::string kStrip = "graphics\\textures\\pb.jpg";
constexpr float kPi = math::kPi;

Matrix Pitch(float a) {
    return Ypr(0.0f, a, 0.0f);
}
Matrix Roll(float a) {
    return Ypr(0.0f, 0.0f, a);
}
Matrix Yaw(float a) {
    return Ypr(a, 0.0f, 0.0f);
}

class HelpPictures : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        app.m_GameState = GAME_STATE_MENU;
        SetOverlayScene(DefaultOverlayScene());
        app.ConnectScenePictures();
        g_HelpSampleAnimation = CHelpSampleAnimation{};
    }
    void TearDown() override {
        SetOverlayScene(DefaultOverlayScene());
        SceneFixture::TearDown();
    }
};

// After each call of the page, of `dt` seconds: the clock, the pulse and the piston.
struct SampleFrame {
    float dt;
    float t, p, q;
};

TEST_F(HelpPictures, BlocksPageDrawsTheFourteenSamplesAsTheyAnimate) {
    // The pulse falls from 1 at 0.375 a second and turns at 0.75; the piston rises at 5 a
    // second, turns at 1.5 and again at 0.
    const SampleFrame frames[] = {
        {0.2f, 0.2f, 0.925f, 1.0f},
        {0.2f, 0.4f, 0.85f, 1.5f},
        {0.2f, 0.6f, 0.775f, 0.5f},
        {0.2f, 0.8f, 0.75f, 0.0f},
    };
    struct Sample {
        int mesh, subset;
        uint32_t colour;
        bool strip;  // the indestructible texture
        std::function<Matrix(float t, float p, float q)> world;
    };
    const Matrix up = Pitch(kPi / 2.0f);
    const std::vector<Sample> samples = {
        {20, 0, 0xFFFFFF00, false,
         [&](float, float p, float) { return Sc(p) * up * Tr(-78, 12, 0); }},
        {21, 0, 0xFF00FF00, false,
         [&](float, float p, float) { return Sc(p) * up * Tr(-78, 4, 0); }},
        {34, 0, 0xFFFFFFFF, false, [](float, float, float) { return Tr(-78, -10, 0); }},
        {34, 1, 0xFF00FF00, false,
         [](float, float p, float) { return Sc(p) * Roll(kPi) * Tr(-78, -10, 0); }},
        {34, 0, 0xFFFFFFFF, false, [](float, float, float) { return Tr(-78, -18, 0); }},
        {34, 1, 0xFFFF0000, false, [](float, float p, float) { return Sc(p) * Tr(-78, -18, 0); }},
        {33, 0, 0xFFFFFF00, false,
         [&](float t, float, float) { return Roll(3 * t) * up * Tr(-79, -33, 0); }},
        {22, 0, 0xFFFFFFFF, true,
         [&](float t, float, float) { return Roll(-3 * t) * up * Tr(-78, -48, 0); }},
        {32, 0, 0xFFFF0000, false, [](float, float, float) { return Tr(15, 12, 0); }},
        {32, 1, 0xFFFFFFFF, false,
         [](float, float, float q) { return Tr(2 * q, 0, 0) * Tr(15, 12, 0); }},
        {32, 0, 0xFFFFFF00, false, [](float, float, float) { return Roll(kPi) * Tr(15, 3, 0); }},
        {32, 1, 0xFFFFFFFF, false,
         [](float, float, float q) { return Roll(kPi) * Tr(-2 * q, 0, 0) * Tr(15, 3, 0); }},
        {68, 0, 0xFF0000FF, false,
         [](float, float, float) { return Pitch(-0.15f * kPi) * Tr(15, -13, 0); }},
        {68, 1, 0xFFFFFFFF, false,
         [](float t, float, float) { return Yaw(3 * t) * Pitch(-0.15f * kPi) * Tr(15, -13, 0); }},
    };
    for (const SampleFrame& f : frames) {
        SCOPED_TRACE(testing::Message() << "t " << f.t);
        device.ClearRecording();
        DrawScreenPictures(f.dt, OverlayScreen::HelpBlocks);
        std::vector<Drawn> drawn;
        for (const Drawn& d : Draws())
            if (d.list == kBlockList) drawn.push_back(d);
        ASSERT_EQ(drawn.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "sample draw " << i);
            const Sample& s = samples[i];
            const Drawn& d = drawn[i];
            EXPECT_EQ(d.id, s.mesh);
            EXPECT_EQ(d.subset, s.subset);
            EXPECT_EQ(d.material, field::ColourMaterial(s.colour));
            EXPECT_EQ(d.texture, s.strip ? kStrip : kAtlas1);
            ExpectMatrixNear(d.textureMatrix,
                             s.strip ? TextureCellMatrix(1.0f, 0.125f, 0.0f, 2.0f)
                                     : TextureCellMatrix(0.125f, 0.125f, 0.0f, 0.0f),
                             "texture cell");
            // The page shows them unturned: the scene angles are 0 while they are drawn.
            ExpectMatrixNear(d.world, s.world(f.t, f.p, f.q), "world");
            EXPECT_EQ(d.state.Get(gfx::RenderState::CullMode),
                      static_cast<uint32_t>(gfx::Cull::CCW));
            EXPECT_TRUE(d.state.IsOn(gfx::RenderState::SpecularEnable));
            EXPECT_TRUE(d.state.IsOn(gfx::RenderState::AlphaBlendEnable));
            EXPECT_TRUE(d.state.IsOn(gfx::RenderState::NormalizeNormals));
            EXPECT_EQ(d.state.Get(0, gfx::TextureStageState::TextureTransformFlags),
                      static_cast<uint32_t>(gfx::TextureTransformFlags::Count2));
        }
        // The page tips the scene for the demo mixers after the samples.
        EXPECT_FLOAT_EQ(g_ScenePitch, 1.2566f);
    }
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Disable));
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::SpecularEnable), 0u);
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
}

TEST_F(HelpPictures, FlyingObjectsPageDrawsItsEightPictures) {
    DrawScreenPictures(0.1f, OverlayScreen::HelpFeatures);
    const std::vector<Drawn> d = Draws();
    // Each picture's first draw, with its place and the scene angles it is drawn in: the model
    // (list and id) and the translation of its world matrix. (The tagged plane model has six
    // subsets, so the plane is seven draws here.)
    struct Picture {
        const char* what;
        std::size_t draw;
        int list, id;
        float x, y, z, pitch, roll;
    };
    const float q = kPi / 4.0f;
    const Picture pictures[] = {
        {"bomber", 0, kSceneList, 20, -58, 0, 28, 0.9425f, -0.6283f},
        {"plane", 5, kSceneList, 23, 90, 0, 98, q, q},
        {"first bomb", 12, kSceneList, 21, -77.5f, 0, 70, q, -0.4712f},
        {"second bomb", 14, kSceneList, 21, -67.5f, 0, 66, q, -0.4712f},
        {"third bomb", 16, kSceneList, 21, -57.5f, 0, 62, q, -0.4712f},
        {"first mill", 18, kSceneList, 19, -15, 0, 0, q, -0.4712f},
        {"second mill", 22, kSceneList, 19, -6, 5, 7, q, -0.4712f},
        {"parachute box", 26, kBlockList, 61, 15, 0, 25, 1.2566f, 0},
    };
    ASSERT_EQ(d.size(), 32u);
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(d[p.draw].list, p.list);
        EXPECT_EQ(d[p.draw].id, p.id);
        const Matrix place = Tr(p.x, p.y, p.z) * Ypr(0.0f, p.pitch, p.roll);
        for (int i = 12; i < 15; ++i)
            EXPECT_NEAR(d[p.draw].world.data()[i], place.data()[i], 1e-3f) << "element " << i;
    }
    EXPECT_EQ(d[27].list, kSceneList);
    EXPECT_EQ(d[27].id, 24) << "the parachute above the box";
}

TEST_F(HelpPictures, MenuBackgroundDrawsThePlaneAcrossTheSky) {
    DrawMenuBackground(0.1f, OverlayScreen::Root);
    std::vector<Drawn> plane;
    for (const Drawn& d : Draws())
        if (d.list == kSceneList) plane.push_back(d);
    ASSERT_FALSE(plane.empty());
    for (const Drawn& d : plane)
        EXPECT_EQ(d.id, 23) << "only the block-dropping plane";
}

}  // namespace
}  // namespace scenetest
