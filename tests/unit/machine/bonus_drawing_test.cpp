// The bonus models and drawing on the recording device: the palette, the model of every kind
// with every subset painted, the bonus pass's states, the world matrices of falling and
// showcase bonuses, the airplane texture of the bomber, the atlas cells, the shadows.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "machine/bonus_catalogue.h"
#include "machine/bonus_manager.h"
#include "unit/scene/scene_fixture.h"

namespace {

using math::Matrix;
using scenetest::Drawn;
using scenetest::ExpectMatrixNear;

// Replaces the bonus model files with generated ones whose normals name the model and subset,
// draws bonuses through the two global managers, and reads the tags, matrices, textures and states
// back from the recorded draws. The fixture writes the files before the managers load them; a test
// then adds a bonus with fixed animation values, renders, and compares each draw with a matrix
// built by hand. One manager holds the falling bonuses, which turn with the scene, and the other
// the showcase bonuses, which do not. The recording is cleared between renders, or draws of an
// earlier one would be counted again.
constexpr int kBonusList = 3;
// The highest count in the table below, that of model 2. Every generated file gets this many
// subsets, so a model that draws more than its own count is caught: model 3 should paint 4, and a
// fifth would arrive with its own tag.
constexpr uint32_t kMaxSubsets = 16;
constexpr float kPi = 3.1415927f;
// The two paths are compared with the recorded texture names as spelled, doubled and backward
// slashes included.
constexpr const char* kAtlas = "graphics//textures//bt_1.jpg";
constexpr const char* kAirplane = "graphics\\textures\\airplane.jpg";

// The subsets of each bonus model (the art guide of the bonus list).
constexpr uint32_t kSubsetsOfModel[CBonusManager::kModelCount] = {
    7, 13, 16, 4, 7, 6, 5, 5, 6, 6, 4, 4, 7, 4, 6, 6, 4, 4, 5, 3, 1, 4, 4, 4, 3, 3, 8, 3, 6, 6};

// A model whose subset s is one triangle with normals (list, id, s), as the scene tests tag them.
std::string TaggedModel(int id, uint32_t n) {
    // Builds the mesh as text. With n = 16 there are 48 vertices and 16 faces, and face f owns
    // vertices 3f to 3f + 2. No vertex is shared, so each face can carry a normal of its own.
    std::ostringstream x;
    x << "xof 0303txt 0032\nMesh M {\n " << 3 * n << ";\n";
    // Every triangle has the corners (0, 0, 0), (1, 0, 0) and (2, 1, 0). The shape does not matter
    // to the tests, only that it has an area. List entries are parted by commas and the last one
    // ends with a semicolon, here and in the lists below.
    for (uint32_t v = 0; v < 3 * n; ++v)
        x << " " << (v % 3) << ";" << (v % 3 == 2 ? 1 : 0) << ";0;" << (v + 1 < 3 * n ? "," : ";")
          << "\n";
    x << " " << n << ";\n";
    for (uint32_t f = 0; f < n; ++f)
        x << " 3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";"
          << (f + 1 < n ? "," : ";") << "\n";
    x << " MeshNormals {\n  " << n << ";\n";
    // The tag goes in as the normal itself, so it is not of unit length: subset 4 of model 7 has
    // the normal (3, 7, 4). The face list that follows gives all three corners of face f the same
    // normal f.
    for (uint32_t f = 0; f < n; ++f)
        x << "  " << kBonusList << ";" << id << ";" << f << ";" << (f + 1 < n ? "," : ";") << "\n";
    x << "  " << n << ";\n";
    for (uint32_t f = 0; f < n; ++f)
        x << "  3;" << f << "," << f << "," << f << ";" << (f + 1 < n ? "," : ";") << "\n";
    x << " }\n MeshMaterialList {\n  " << n << ";\n  " << n << ";\n  ";
    // Face f takes material f, which makes each face a subset of its own.
    for (uint32_t f = 0; f < n; ++f)
        x << f << (f + 1 < n ? "," : ";;\n");
    for (uint32_t f = 0; f < n; ++f)
        x << "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n";
    x << " }\n}\n";
    return x.str();
}

// Short names for the matrices the expectations are built from. Products read from left to right:
// S(...) * T(...) scales first and moves afterwards, so swapping the factors would scale the
// offset too.
Matrix S(float x, float y, float z) {
    Matrix m;
    math::MatrixScaling(&m, x, y, z);
    return m;
}
Matrix T(float x, float y, float z) {
    Matrix m;
    math::MatrixTranslation(&m, x, y, z);
    return m;
}
// The arguments are yaw, pitch and roll, so a turn about z alone is Y(0, 0, angle) and a tip
// backwards is Y(0, angle, 0).
Matrix Y(float yaw, float pitch, float roll) {
    Matrix m;
    math::MatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
    return m;
}

class BonusDrawing : public scenetest::SceneFixture {
protected:
    // The base fixture comes first, as it provides the scratch folder and the device. Both
    // managers load their own models, and the recording is cleared so that a test sees only the
    // draws it causes.
    void SetUp() override {
        SceneFixture::SetUp();
        for (int id = 0; id < CBonusManager::kModelCount; ++id)
            scratch.Write(os::NormalizePath(CBonusManager::kModelFiles[id]),
                          TaggedModel(id, kMaxSubsets));
        EXPECT_TRUE(g_Bonuses.LoadModels());
        EXPECT_TRUE(g_ShowcaseBonuses.LoadModels());
        device.ClearRecording();
    }
    // The managers are globals that outlive the fixture, so they release their models before the
    // base class takes its part down.
    void TearDown() override {
        g_Bonuses.Release();
        g_ShowcaseBonuses.Release();
        SceneFixture::TearDown();
    }

    // A falling bonus with chosen animation values.
    static CBonus& Falling(uint8_t kind, float scale = 0.8f) {
        // The new bonus is the last node of the list, so the walk to the end finds it even when
        // others were added before. Its animation values are then overwritten with fixed ones,
        // from which a test can work out the expected matrices.
        g_Bonuses.AddBonus(5.0f, 12.0f, 0.0f, kind, false);
        CBonus* b = nullptr;
        for (auto* node = g_Bonuses.m_List.head; node != nullptr; node = node->next)
            b = node->element;
        b->m_Scale = scale;
        b->m_Clock = 0.7f;
        b->m_Hop = 1.5f;
        b->m_Swing = 0.4f;
        b->m_Tilt = 0.05f;
        b->m_Pulse = 0.8f;
        return *b;
    }
};

TEST_F(BonusDrawing, ThePaletteIsSixteenColourMaterialsWithAGreySpecular) {
    const std::map<int, gfx::ColorValue> known = {
        {0, {1.0f, 1.0f, 0xBB / 255.0f, 1.0f}},
        {3, {1.0f, 0.0f, 0.0f, 1.0f}},
        {4, {0.0f, 0.0f, 1.0f, 1.0f}},
        {9, {0.0f, 1.0f, 0.0f, 1.0f}},
        {13, {0x88 / 255.0f, 0x88 / 255.0f, 0x88 / 255.0f, 1.0f}},
        {15, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    // The palette is emptied first, so that the values checked are those this call writes and not
    // those left from loading.
    g_Bonuses.m_Palette = {};
    g_Bonuses.InitColourMaterials();
    std::set<uint32_t> distinct;
    for (int i = 0; i < CBonusManager::kPaletteSize; ++i) {
        SCOPED_TRACE(i);
        const gfx::Material& m = g_Bonuses.m_Palette[static_cast<std::size_t>(i)];
        // The colours are packed as alpha, red, green and blue from the top byte down. Entry 13
        // has 0x88 in each colour byte, and 136 / 255 gives about 0.533 for red, green and blue
        // alike.
        const uint32_t argb = CBonusManager::kPaletteColours[static_cast<std::size_t>(i)];
        distinct.insert(argb);
        EXPECT_EQ(argb >> 24, 0xFFu) << "opaque";
        EXPECT_FLOAT_EQ(m.Diffuse.r, static_cast<float>((argb >> 16) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(m.Diffuse.g, static_cast<float>((argb >> 8) & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(m.Diffuse.b, static_cast<float>(argb & 0xFF) / 255.0f);
        EXPECT_FLOAT_EQ(m.Diffuse.a, 1.0f);
        EXPECT_EQ(m.Ambient, m.Diffuse);
        EXPECT_FLOAT_EQ(m.Specular.r, 0.25f);
        EXPECT_FLOAT_EQ(m.Specular.g, 0.25f);
        EXPECT_FLOAT_EQ(m.Specular.b, 0.25f);
        EXPECT_FLOAT_EQ(m.Power, 100.0f);
        if (auto it = known.find(i); it != known.end()) {
            EXPECT_FLOAT_EQ(m.Diffuse.r, it->second.r);
            EXPECT_FLOAT_EQ(m.Diffuse.g, it->second.g);
            EXPECT_FLOAT_EQ(m.Diffuse.b, it->second.b);
        }
    }
    EXPECT_EQ(distinct.size(), 16u);
}

TEST_F(BonusDrawing, AMissingModelFileIsReportedAndTheOthersStillDraw) {
    // The models loaded by SetUp are released first, since model 7 would otherwise still be there
    // to draw. The messages are cleared so that exactly one can be expected from this load.
    g_Bonuses.Release();
    std::filesystem::remove(scratch.Root() / os::NormalizePath(CBonusManager::kModelFiles[7]));
    messages.clear();
    EXPECT_FALSE(g_Bonuses.LoadModels());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Could't load the bonuses models"), std::string::npos);
    Falling(BONUS_LARGE_BALL);  // model 7: caught, but invisible
    Falling(BONUS_LIFE);
    device.ClearRecording();
    g_Bonuses.Render(&device);
    const std::vector<Drawn> draws = Draws();
    ASSERT_FALSE(draws.empty());
    for (const Drawn& d : draws)
        EXPECT_EQ(d.id, 13);
}

TEST_F(BonusDrawing, EveryKindDrawsEverySubsetOfItsOwnModel) {
    for (int kind = 0; kind < kBonusKindCount; ++kind) {
        SCOPED_TRACE(kind);
        // The list is emptied for each kind, so every draw recorded belongs to the one bonus added
        // here.
        g_Bonuses.Clear();
        Falling(static_cast<uint8_t>(kind));
        device.ClearRecording();
        g_Bonuses.Render(&device);
        const int32_t model = CBonusManager::ModelOfKind(kind);
        std::set<int> subsets;
        for (const Drawn& d : Draws()) {
            EXPECT_EQ(d.list, kBonusList);
            EXPECT_EQ(d.id, model);
            subsets.insert(d.subset);
        }
        // Kind 0 uses model 1, so its draws have to cover subsets 0 to 12. Comparing sets leaves
        // the order of drawing free but fails on a subset that is missing or one too many.
        std::set<int> expected;
        for (uint32_t s = 0; s < kSubsetsOfModel[model]; ++s)
            expected.insert(static_cast<int>(s));
        EXPECT_EQ(subsets, expected);
    }
    // Kind and model numbers differ at both ends: the first three kinds use models 1, 2 and 0, and
    // kind 20 uses model 21. A number past the last kind gives -1.
    EXPECT_EQ(CBonusManager::ModelOfKind(0), 1);
    EXPECT_EQ(CBonusManager::ModelOfKind(1), 2);
    EXPECT_EQ(CBonusManager::ModelOfKind(2), 0);
    EXPECT_EQ(CBonusManager::ModelOfKind(19), 19);
    EXPECT_EQ(CBonusManager::ModelOfKind(20), 21);
    EXPECT_EQ(CBonusManager::ModelOfKind(28), 29);
    EXPECT_EQ(CBonusManager::ModelOfKind(29), -1);
}

TEST_F(BonusDrawing, TheBonusPassSetsItsStatesAndTurnsTheTextureTransformOffAfter) {
    Falling(BONUS_LARGE_BALL);
    g_Bonuses.Render(&device);
    const std::vector<Drawn> draws = Draws();
    ASSERT_FALSE(draws.empty());
    // This is the state recorded with the first draw. The last three checks ask the device itself,
    // which shows what the pass leaves behind for whatever is drawn next.
    const gfx::DeviceState& s = draws.front().state;
    using gfx::RenderState;
    using gfx::TextureStageState;
    EXPECT_EQ(s.Get(RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CCW));
    EXPECT_TRUE(s.IsOn(RenderState::SpecularEnable));
    EXPECT_FALSE(s.IsOn(RenderState::AlphaBlendEnable));
    EXPECT_TRUE(s.IsOn(RenderState::NormalizeNormals));
    EXPECT_EQ(s.Get(0, TextureStageState::ColorOp),
              static_cast<uint32_t>(gfx::TextureOp::Modulate));
    EXPECT_EQ(s.Get(0, TextureStageState::AlphaOp),
              static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    EXPECT_EQ(s.Get(0, TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Count2));
    EXPECT_EQ(s.Get(0, gfx::SamplerState::MinFilter),
              static_cast<uint32_t>(gfx::TextureFilter::Anisotropic));
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Disable));
    EXPECT_EQ(device.GetRenderState(RenderState::SpecularEnable), 0u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
}

TEST_F(BonusDrawing, AFallingBonusTurnsWithTheSceneAndHopsTowardsTheCamera) {
    // L.Ball: a still shell (subsets 0, 1, 4 at 0.935) and an inner part turning about z.
    const CBonus& b = Falling(BONUS_LARGE_BALL);
    g_Bonuses.Render(&device);
    const std::vector<Drawn> draws = Draws();
    ASSERT_EQ(draws.size(), 5u);
    // The hop moves the bonus along negative z before it is placed and before the scene turns, so
    // it stays a move towards the viewer of the unturned scene. With the values of Falling the
    // shell is scaled by 0.935 * 0.8 = 0.748, and the inner part is turned by -1.5 * 0.7 = -1.05
    // radians.
    const Matrix placement = T(0, 0, -b.m_Hop) * T(5.0f, 12.0f, 0.0f) * SceneRotation();
    const float s = b.m_Scale;
    const Matrix shell = S(0.935f * s, 0.935f * s, 0.935f * s) * T(0, 0, -1.5f) * placement;
    const Matrix inner = S(s, s, s) * Y(0, 0, -1.5f * b.m_Clock) * T(0, 0, -1.5f) * placement;
    const struct {
        int subset;
        int palette;
        const Matrix& world;
    } expected[] = {{0, 1, shell}, {1, 10, shell}, {4, 3, shell}, {2, 4, inner}, {3, 15, inner}};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].subset, expected[i].subset);
        EXPECT_EQ(draws[i].material,
                  g_Bonuses.m_Palette[static_cast<std::size_t>(expected[i].palette)]);
        ExpectMatrixNear(draws[i].world, expected[i].world, "world");
        EXPECT_EQ(draws[i].texture, kAtlas);
        ExpectMatrixNear(draws[i].textureMatrix, TextureCellMatrix(0.125f, 0.125f, 0, 0),
                         "cell (0, 0)");
    }
}

TEST_F(BonusDrawing, ShowcaseBonusesIgnoreTheSceneAndStandTippedBackOrInTheirRestingPose) {
    PlaceShowcaseBonuses(g_ShowcaseBonuses);
    // The same matrix is expected for both scene angles. With yaw 0 alone, a scene rotation
    // applied by mistake would not be noticed.
    for (float yaw : {0.0f, 0.7f}) {
        g_SceneYaw = yaw;
        g_ScenePitch = yaw * 0.5f;
        device.ClearRecording();
        g_ShowcaseBonuses.RenderShowcase(&device, 30.0f, -4.0f, 2.0f, BONUS_LARGE_BALL, 1.15f);
        const std::vector<Drawn> draws = Draws();
        ASSERT_EQ(draws.size(), 5u);
        const Matrix placement = Y(0, 0.31f * kPi, 0) * T(30.0f, -4.0f, 2.0f);
        const float s = 0.935f * 1.15f;
        ExpectMatrixNear(draws[0].world, S(s, s, s) * T(0, 0, -1.5f) * placement,
                         "tipped back by 0.31 pi, whatever the scene");
    }
    // The shield's own pose at rest; no tip.
    device.ClearRecording();
    // The scene is still turned by 0.7 from the loop above, so this pose too is checked against a
    // rotated scene.
    g_ShowcaseBonuses.RenderShowcase(&device, 0.0f, 0.0f, 0.0f, BONUS_SHIELD, 1.0f);
    std::vector<Drawn> draws = Draws();
    ASSERT_FALSE(draws.empty());
    const CBonus* shield = nullptr;
    for (auto* node = g_ShowcaseBonuses.m_List.head; node != nullptr; node = node->next)
        if (node->element->m_Kind == BONUS_SHIELD) shield = node->element;
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->m_Position, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(shield->m_Scale, 1.0f);
    ExpectMatrixNear(draws[0].world,
                     S(0.8f, 0.8f, 0.75f) * Y(kPi / 2 - 1.5f * shield->m_Clock, 0, 0) *
                         Y(0, -0.18f * kPi, -0.0125f * kPi) * T(0, 0, -2.25f),
                     "resting shield");

    // A kind that is not in the list draws nothing, and the states still close.
    g_ShowcaseBonuses.Clear();
    device.ClearRecording();
    g_ShowcaseBonuses.RenderShowcase(&device, 0, 0, 0, BONUS_SHIELD, 1.0f);
    EXPECT_TRUE(device.Draws().empty());
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Disable));
}

TEST_F(BonusDrawing, ACoinFallingAndInTheShowcaseDiffersOnlyByTheSceneRotation) {
    CBonus& falling = Falling(BONUS_SCORE_2000, 1.0f);
    // With no hop, position (0, 0, 0), scale 1 and the same clock on both sides, the scene
    // rotation is the one thing left that can tell the two draws apart.
    falling.m_Hop = 0.0f;
    falling.m_Position = {0, 0, 0};
    g_Bonuses.Render(&device);
    const std::vector<Drawn> fallingDraws = Draws();
    g_ShowcaseBonuses.AddBonus(0, 0, 0, BONUS_SCORE_2000, true);
    g_ShowcaseBonuses.m_List.head->element->m_Clock = falling.m_Clock;
    device.ClearRecording();
    g_ShowcaseBonuses.RenderShowcase(&device, 0, 0, 0, BONUS_SCORE_2000, 1.0f);
    const std::vector<Drawn> showcaseDraws = Draws();
    ASSERT_EQ(fallingDraws.size(), 3u);
    ASSERT_EQ(showcaseDraws.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        ExpectMatrixNear(fallingDraws[i].world, showcaseDraws[i].world * SceneRotation(), "coin");
    // Its faces take atlas cell (1, 0), its rim cell (0, 0).
    ExpectMatrixNear(fallingDraws[0].textureMatrix, TextureCellMatrix(0.125f, 0.125f, 0, 0), "rim");
    ExpectMatrixNear(fallingDraws[1].textureMatrix, TextureCellMatrix(0.125f, 0.125f, 1, 0),
                     "face");
}

TEST_F(BonusDrawing, TheBomberWearsTheAirplaneSkinAndTakesTheAtlasForItsMarkings) {
    Falling(BONUS_BOMBER);
    g_Bonuses.Render(&device);
    const std::vector<Drawn> draws = Draws();
    ASSERT_EQ(draws.size(), 7u);
    // Subsets that share a texture are drawn together: four with the airplane skin, then three
    // with the atlas. The skin uses its whole image, hence a cell of size 1, while a marking uses
    // one cell an eighth of the atlas wide and high.
    const int order[7] = {0, 1, 3, 4, 2, 5, 6};
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].subset, order[i]);
        const bool skin = i < 4;
        EXPECT_EQ(draws[i].texture, skin ? kAirplane : kAtlas);
        ExpectMatrixNear(
            draws[i].textureMatrix,
            skin ? TextureCellMatrix(1, 1, 0, 0) : TextureCellMatrix(0.125f, 0.125f, 1, 0), "cell");
    }
}

TEST_F(BonusDrawing, TheRandomCentrePulsesButNeverBelowItsFloor) {
    // A pulse of 1.0 gives the sphere a scale of 0.65, while 0.7 is low enough to be held at 0.55.
    // The bonus itself has scale 1, so k is the whole factor.
    for (const auto& [pulse, k] : {std::pair{0.7f, 0.55f}, std::pair{1.0f, 0.65f}}) {
        SCOPED_TRACE(pulse);
        g_Bonuses.Clear();
        CBonus& b = Falling(BONUS_RANDOM, 1.0f);
        b.m_Pulse = pulse;
        device.ClearRecording();
        g_Bonuses.Render(&device);
        const std::vector<Drawn> draws = Draws();
        ASSERT_EQ(draws.size(), 4u);
        EXPECT_EQ(draws[3].subset, 3);
        const Matrix placement = T(0, 0, -b.m_Hop) * T(5.0f, 12.0f, 0.0f) * SceneRotation();
        ExpectMatrixNear(draws[3].world,
                         S(k, k, k) * Y(0, 0, 0.75f * b.m_Clock) * T(0, 0, -1.75f) * placement,
                         "centre sphere");
    }
}

TEST_F(BonusDrawing, KindsBeyondTheCatalogueAreNotDrawnAndCastShadows) {
    // Kind 40 has no model, so only the draws of model 13 may appear. It still stands in the list
    // and casts a shadow, which is why two casters are expected and the life bonus is the second.
    Falling(40);
    CBonus& b = Falling(BONUS_LIFE, 0.5f);
    b.m_ShadowPulse = 0.6f;
    g_Bonuses.Render(&device);
    for (const Drawn& d : Draws())
        EXPECT_EQ(d.id, 13);
    std::vector<CShadowCaster> shadows;
    g_Bonuses.AddShadowCasters(shadows);
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_FLOAT_EQ(shadows[1].x, 5.0f);
    EXPECT_FLOAT_EQ(shadows[1].y, 12.0f);
    // The bonus scale times the shadow pulse: 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(shadows[1].scaleX, 0.3f);
    EXPECT_FLOAT_EQ(shadows[1].scaleY, 0.3f);
    device.ClearRecording();
    g_Bonuses.DrawShadowModel();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].id, CBonusManager::kShadowModel);
}

}  // namespace
