// The mixers' models and drawing on the recording device: the six models with the four part
// materials, and for each kind the parts drawn with their materials, world matrices, the atlas
// cell and the states around the drawing.
#include <filesystem>
#include <string>
#include <vector>

#include "field/device_material.h"
#include "machine/mixer_manager.h"
#include "unit/scene/scene_fixture.h"

namespace scenetest {
namespace {

using math::Matrix;

// The list number written into the model files' normals, by which a recorded draw is recognised as
// a mixer.
constexpr int kMixerList = 3;
// As many subsets as the largest kind draws, which is kind 2 with ten parts; the other kinds use
// only the first few.
constexpr uint32_t kMixerSubsets = 10;

// These helpers build the expected matrices. Products read from left to right: in Sc * Tr * Roll a
// point is scaled first, then shifted, then turned.
Matrix Sc(float s) {
    Matrix m;
    math::MatrixScaling(&m, s, s, s);
    return m;
}
Matrix Tr(float x, float y, float z) {
    Matrix m;
    math::MatrixTranslation(&m, x, y, z);
    return m;
}
// A turn about the z axis alone, so an offset along z is left unchanged by it.
Matrix Roll(float r) {
    Matrix m;
    math::MatrixRotationYawPitchRoll(&m, 0.0f, 0.0f, r);
    return m;
}

gfx::Material Colour(uint32_t argb) {
    return field::MaterialFromArgb(argb, 0.25f);
}
const gfx::Material kBlue = Colour(0xFF0000FF), kRed = Colour(0xFFFF0000),
                    kYellow = Colour(0xFFFFFF00), kGreen = Colour(0xFF00FF00);

// SetUp writes the six model files but does not load them, so a test can remove one before calling
// LoadResources. g_Mixers is global, and it is released while the scene fixture, which owns the
// recording device, is still set up.
class MixerDrawing : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        for (int id = 0; id < CMixerManager::kKindCount; ++id)
            scratch.Write(os::NormalizePath(kMixerModelFiles[id]),
                          TaggedModelFile(kMixerList, id, kMixerSubsets));
    }
    void TearDown() override {
        g_Mixers.Release();
        SceneFixture::TearDown();
    }

    // One mixer of the kind at (10, -20, 0) with its animation set to known values.
    CMixer& Mixer(int kind, bool noScore = false) {
        g_Mixers.Spawn(kind, 1, 0, 0, 10, -20, 0, noScore);
        // The new mixer is fetched from the head of the list, so the list should be empty before
        // the call; tests that need a second mixer clear it first.
        CMixer& m = *g_Mixers.m_List.head->element;
        // The three spins differ from each other, so a part that turns with the wrong one shows up
        // in its matrix.
        m.m_Spin1 = 0.5f;
        m.m_Spin2 = 0.7f;
        m.m_Spin3 = 0.9f;
        m.m_Spread = 1.5f;
        m.m_Bob = 1.25f;
        m.m_Pulse = 0.8f;
        return m;
    }
};

TEST_F(MixerDrawing, LoadResourcesLoadsTheSixModelsInOrder) {
    ASSERT_TRUE(g_Mixers.LoadResources());
    EXPECT_EQ(g_Mixers.m_Models.Count(), 6);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(g_Mixers.m_Materials[0], kBlue);
    EXPECT_EQ(g_Mixers.m_Materials[3], kGreen);
    for (int kind = 0; kind < CMixerManager::kKindCount; ++kind)
        g_Mixers.Spawn(kind, 0, 0, 0, 0, 0, 0, false);
    g_Mixers.Draw(&device);
    int id = -1;
    for (const Drawn& d : Draws()) {
        EXPECT_EQ(d.list, kMixerList);
        // A kind draws several subsets with the same id, so the id may repeat but must not fall.
        // The check after the loop makes sure the last kind was reached.
        EXPECT_GE(d.id, id) << "kinds in list order, each its own model";
        id = d.id;
    }
    EXPECT_EQ(id, 5);
}

TEST_F(MixerDrawing, AMissingModelIsReportedAndTheOthersStillDraw) {
    std::filesystem::remove(scratch.Root() / os::NormalizePath(kMixerModelFiles[2]));
    EXPECT_FALSE(g_Mixers.LoadResources());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Could't load the mixer meshes"), std::string::npos);
    EXPECT_EQ(g_Mixers.m_Models.Count(), 6) << "the ids keep their meaning";
    // Kind 2 is the one whose file was removed: it is spawned and drawn without a single draw
    // being recorded.
    Mixer(2);
    g_Mixers.Draw(&device);
    EXPECT_TRUE(Draws().empty());
    g_Mixers.Clear();
    Mixer(3);
    g_Mixers.Draw(&device);
    // No clearing of the recording is needed before this, as the missing kind left it empty; both
    // draws belong to kind 3.
    EXPECT_EQ(Draws().size(), 2u);
}

// The position in each parts list is also the subset number expected for that draw, so the lists
// must stay in drawing order.
TEST_F(MixerDrawing, EachKindsPartsHaveTheirMaterialsAndRigs) {
    ASSERT_TRUE(g_Mixers.LoadResources());
    const Matrix G = SceneRotation();
    struct Part {
        gfx::Material material;
        Matrix local;
    };
    // The same values that Mixer() puts into the fields; change both together.
    const float s1 = 0.5f, s2 = 0.7f, s3 = 0.9f, spread = 1.5f, pulse = 0.8f;
    struct Case {
        int kind;
        // How far the kind stands in front of its own depth, before the bob is added: kind 1 is
        // drawn at z -3 - 1.25 = -4.25.
        float lowering;
        std::vector<Part> parts;
    };
    const Matrix kind4Local = Sc(pulse) * Roll(-s2);
    // Where a shift comes before the turn, the part circles the mixer's centre: in kind 1 the
    // offset 1.5 turned by 0.9 ends near (0.93, 1.18). Where scaling comes before the shift, as in
    // kind 4, the pulse changes the part's size but not its distance.
    const std::vector<Case> cases = {
        {0, 0.0f, {{kBlue, Roll(s1)}, {kRed, Roll(s1)}, {kYellow, Roll(s1)}, {kGreen, Roll(-s1)}}},
        {1,
         3.0f,
         {{kYellow, Tr(spread, 0, 0) * Roll(s3)},
          {kYellow, Tr(-spread, 0, 0) * Roll(s3)},
          {kRed, Roll(-s2)},
          {kBlue, Roll(s3)}}},
        {2,
         3.0f,
         {{kBlue, Roll(s1)},
          {kGreen, Roll(s1)},
          {kYellow, Roll(s1)},
          {kYellow, Roll(-s2)},
          {kRed, Roll(-s2)},
          {kRed, Roll(-s2)},
          {kRed, Roll(-s2)},
          {kRed, Roll(-s2)},
          {kRed, Roll(-s2)},
          {kRed, Roll(-s2)}}},
        {3, 1.0f, {{kYellow, Sc(pulse) * Roll(s2)}, {kRed, Sc(pulse) * Roll(s2)}}},
        {4,
         1.5f,
         {{kGreen, Sc(pulse) * Tr(0, 0, spread) * Roll(-s2)},
          {kRed, Sc(pulse) * Tr(0, 0, -spread) * Roll(-s2)},
          {kBlue, kind4Local}}},
        {5,
         2.0f,
         {{kYellow, Sc(pulse) * Roll(s2)},
          {kRed, Tr(0, 0, spread) * Roll(-s2)},
          {kBlue, Roll(-s2)}}},
    };
    for (const Case& c : cases) {
        // Leaves the new mixer alone in the list, so Mixer() picks the right one and the draws
        // belong to a single kind.
        g_Mixers.Clear();
        Mixer(c.kind);
        device.ClearRecording();
        g_Mixers.Draw(&device);
        const std::vector<Drawn> draws = Draws();
        ASSERT_EQ(draws.size(), c.parts.size()) << "kind " << c.kind;
        // A scoring mixer floats in front of the play layer and bobs toward the camera.
        const Matrix T = Tr(10, -20, -c.lowering - 1.25f);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const Drawn& d = draws[i];
            EXPECT_EQ(d.id, c.kind);
            EXPECT_EQ(d.subset, static_cast<int>(i)) << "kind " << c.kind;
            EXPECT_EQ(d.material, c.parts[i].material) << "kind " << c.kind << " part " << i;
            ExpectMatrixNear(
                d.world, c.parts[i].local * T * G,
                ("kind " + std::to_string(c.kind) + " part " + std::to_string(i)).c_str());
            EXPECT_EQ(d.texture, "graphics//textures//bt_1.jpg");
            ExpectMatrixNear(d.textureMatrix, TextureCellMatrix(0.125f, 0.125f, 0, 0), "cell");
            EXPECT_EQ(d.state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
            EXPECT_EQ(d.state.Get(gfx::RenderState::SpecularEnable), 1u);
            EXPECT_EQ(d.state.Get(gfx::RenderState::CullMode),
                      static_cast<uint32_t>(gfx::Cull::CCW));
            EXPECT_EQ(d.state.Get(0, gfx::TextureStageState::ColorOp),
                      static_cast<uint32_t>(gfx::TextureOp::Modulate));
        }
    }
    // Read from the device after the last drawing, not from a recorded draw: blending, texture and
    // texture transform must be switched off again, or whatever is drawn next would inherit them.
    EXPECT_EQ(device.State().Get(gfx::RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Disable));
}

TEST_F(MixerDrawing, HelpPageMixersStandAtTheirDepthWithoutBobbingAndDestroyedOnesStillDraw) {
    ASSERT_TRUE(g_Mixers.LoadResources());
    CMixer& m = Mixer(0, true);
    // Drawing does not depend on this flag, so all four parts are still expected.
    m.m_Alive = 0;
    g_Mixers.Draw(&device);
    const std::vector<Drawn> draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    // Kind 0 has no lowering of its own, so the depth of 0 here differs from a scoring mixer's
    // only by the missing bob of 1.25.
    ExpectMatrixNear(draws[0].world, Roll(0.5f) * Tr(10, -20, 0) * SceneRotation(), "no bob");
}

}  // namespace
}  // namespace scenetest
