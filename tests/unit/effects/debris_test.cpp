// Debris bursts: pieces by kind, lifetimes counted in steps, all dead bursts removed at once,
// per-step movement, the hop, and the drawing with its texture-cell cache.

#include <gtest/gtest.h>

#include <cmath>

#include "effects/debris.h"
#include "field/block_field.h"
#include "framework/font.h"
#include "unit/effects/effects_fixture.h"

namespace {

using effectstest::EffectsFixture;

// Gives each test a freshly constructed g_Debris on the base fixture's recording device. The
// helpers read the burst list directly: it is walked from the head, and Last() relies on Spawn
// appending at the tail.
class Debris : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        g_DebrisObject.Construct();
    }
    // Undone in the reverse order of SetUp, so the bursts go while the base fixture's scene and
    // clock are still in place.
    void TearDown() override {
        g_DebrisObject.Destroy();
        EffectsFixture::TearDown();
    }
    static int BurstCount() {
        int n = 0;
        for (auto* node = g_Debris.m_Bursts.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }
    // Needs at least one burst, since the head is dereferenced at once. The reference holds only
    // until an Update, Clear or Release removes that burst.
    static CDebrisBurst& Last() {
        auto* node = g_Debris.m_Bursts.head;
        while (node->next != nullptr)
            node = node->next;
        return *node->element;
    }
    // Steps of `dt` until every burst is gone; the number of steps taken.
    static int StepsUntilGone(float dt) {
        int steps = 0;
        // The cap of 1000 keeps a burst that never dies from hanging the run; the count returned
        // then breaks the caller's upper bound.
        while (g_Debris.m_Bursts.head != nullptr && steps < 1000) {
            g_Debris.Update(nullptr, dt);
            ++steps;
        }
        return steps;
    }
};

// One row of the expected table. Both arrays have room for six pieces, but only the first `pieces`
// entries are compared, so kind 5 pads its last two with zeros.
struct KindCase {
    int kind;
    int pieces;
    int steps;          // 0.02 s steps until gone
    int32_t models[6];  // model of each piece
    float sizes[6];
};

TEST_F(Debris, EachKindHasItsPiecesAndLifetime) {
    // Kinds 0 to 4 share their models and lifetime and differ only in size. Kind 5 is the one row
    // with four pieces and half the lifetime.
    const KindCase cases[] = {
        {0, 6, 50, {3, 3, 2, 2, 0, 2}, {3, 3, 2.75f, 2.75f, 3.5f, 3}},
        {1, 6, 50, {3, 3, 2, 2, 0, 2}, {4, 4, 3.5f, 3.5f, 4.25f, 3.75f}},
        {2, 6, 50, {3, 3, 2, 2, 0, 2}, {1.5f, 1.5f, 1, 1, 1.75f, 1.25f}},
        {3, 6, 50, {3, 3, 2, 2, 0, 2}, {2.5f, 2.5f, 2, 2, 2.75f, 2.25f}},
        {4, 6, 50, {3, 3, 2, 2, 0, 2}, {2.75f, 2.75f, 2.25f, 2.25f, 3, 2.5f}},
        {5, 4, 25, {3, 3, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}},
        {6, 6, 50, {3, 3, 1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // An ASSERT, because Last() below needs a burst. The previous case has run its burst down
        // to nothing, so the new one is alone in the list.
        ASSERT_TRUE(g_Debris.Spawn(&device, 1, 2, 3, 0xFF336699, 4, 5, 1, c.kind));
        const CDebrisBurst& b = Last();
        EXPECT_EQ(b.pieceCount, c.pieces);
        EXPECT_EQ(b.alive, 1);
        EXPECT_EQ(b.alpha, 1.0f);
        EXPECT_EQ(b.texColumn, 4);
        EXPECT_EQ(b.texRow, 5);
        EXPECT_EQ(b.altAtlas, 1);
        for (int i = 0; i < c.pieces; ++i) {
            const CDebrisPiece& p = b.pieces[i];
            EXPECT_EQ(p.model, c.models[i]) << i;
            EXPECT_EQ(p.size, c.sizes[i]) << i;
            EXPECT_EQ(p.position, (math::Vec3{1, 2, 3}));
            EXPECT_EQ(p.hopsLeft, 5);
            EXPECT_EQ(p.hopDirection, (math::Vec3{0, 0, -1}));
            // The flight direction is checked by its properties, not by fixed values: unit length
            // within rounding, and exactly no z part, so that pieces fly in the field plane and
            // leave it only by the hop.
            EXPECT_NEAR(math::Vec3Length(&p.direction), 1.0f, 1e-5);
            EXPECT_EQ(p.direction.z, 0.0f);
            // The spin axis lies across the flight, in the field plane.
            EXPECT_NEAR(math::Dot(p.direction, p.spinAxis), 0.0f, 1e-5);
            EXPECT_LT(p.spinRate, 0.0f);
        }
        // 1 s (kind 5: 0.5 s) in steps of 0.02 s; the last step's shrink drops below 0.
        const int steps = StepsUntilGone(0.02f);
        // Fifty steps of 0.02 s bring shrink to about 0, and float rounding decides whether it is
        // already below. The burst therefore goes at step 50 or 51, for kind 5 at step 25 or 26.
        EXPECT_GE(steps, c.steps);
        EXPECT_LE(steps, c.steps + 1);
    }
}

TEST_F(Debris, TheMaterialTakesTheColourAndFadesWithTheAlpha) {
    // The colour is read as ARGB: red 0xFF becomes 1.0 and green 0x80 becomes 128/255. Its own
    // alpha byte, 0x80, plays no part in the checks below.
    g_Debris.Spawn(&device, 0, 0, 0, 0x80FF8000, 0, 0, 0, 1);
    const CDebrisBurst& b = Last();
    EXPECT_FLOAT_EQ(b.material.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(b.material.Diffuse.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(b.material.Ambient.g, 128.0f / 255.0f);
    EXPECT_EQ(b.material.Specular, (gfx::ColorValue{0.2f, 0.2f, 0.2f, 0.0f}));
    EXPECT_EQ(b.material.Power, 100.0f);
    // 25 steps of 0.02 s make 0.5 s. Alpha falls by 0.5 a second, so 1 - 0.5 x 0.5 = 0.75, and
    // both material alphas have to follow it. Kind 1 lives about 50 steps, so `b` is still valid.
    for (int i = 0; i < 25; ++i)
        g_Debris.Update(nullptr, 0.02f);
    EXPECT_NEAR(b.alpha, 0.75f, 1e-4);
    EXPECT_NEAR(b.material.Diffuse.a, 0.75f, 1e-4);
    EXPECT_NEAR(b.material.Ambient.a, 0.75f, 1e-4);
}

TEST_F(Debris, BurstsDyingInTheSameStepGoTogether) {
    for (int i = 0; i < 3; ++i)
        g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 2);
    // Ages the first three bursts by half their life before the fourth is spawned, so that they
    // run out about 25 steps ahead of it.
    for (int i = 0; i < 25; ++i)
        g_Debris.Update(nullptr, 0.02f);
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 2);
    ASSERT_EQ(BurstCount(), 4);
    int steps = 0;
    // Stops at the first update that removes anything. Were bursts removed one per update, the
    // count would be 3 here and not 1.
    while (BurstCount() == 4) {
        g_Debris.Update(nullptr, 0.02f);
        ++steps;
    }
    EXPECT_EQ(BurstCount(), 1);  // the three older ones in one step
    EXPECT_GE(steps, 25);
}

TEST_F(Debris, PiecesMoveOneStepPerUpdateWhateverItsLength) {
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 4);
    const CDebrisPiece& p = Last().pieces[1];
    const math::Vec3 start = p.position;
    // A step twenty times shorter than the next one still moves the piece by the same 0.10, so the
    // flight speed depends on the number of updates and not on `dt`.
    g_Debris.Update(nullptr, 0.001f);
    const math::Vec3 d1 = p.position - start;
    EXPECT_NEAR(math::Vec3Length(&d1), 0.10f, 1e-5);
    g_Debris.Update(nullptr, 0.02f);
    // Measured from the start again: two equal moves in a straight line add up to 0.20.
    const math::Vec3 d2 = p.position - start;
    EXPECT_NEAR(math::Vec3Length(&d2), 0.20f, 1e-5);
    // Age, shrink and alpha follow the time.
    EXPECT_FLOAT_EQ(p.age, 0.021f);
    EXPECT_FLOAT_EQ(p.shrink, 1.0f - 0.021f);
    EXPECT_FLOAT_EQ(Last().alpha, 1.0f - 0.5f * 0.021f);
}

TEST_F(Debris, PiecesHopTowardTheCameraAndComeBack) {
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 0);
    const CDebrisPiece& p = Last().pieces[0];
    float highest = 0.0f;
    int landings = 0;
    int hopsLeft = p.hopsLeft;
    // 49 steps are 0.98 s, one step short of the burst's life, so the reference `p` stays valid
    // for the whole loop.
    for (int i = 0; i < 49; ++i) {
        g_Debris.Update(nullptr, 0.02f);
        highest = std::max(highest, p.height);
        EXPECT_GE(p.height, 0.0f);
        // A landing shows as a change of hopsLeft, which starts at 5. The previous value is kept
        // so that each change is counted once.
        if (p.hopsLeft != hopsLeft) ++landings;
        hopsLeft = p.hopsLeft;
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(landings, 1);  // one hop a second
}

TEST_F(Debris, KindsOutsideTheTableStartNothing) {
    // The kinds run from 0 to 6, so 7 and -1 are the nearest values on either side.
    EXPECT_FALSE(g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 7));
    EXPECT_FALSE(g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, -1));
    EXPECT_EQ(g_Debris.m_Bursts.head, nullptr);
}

TEST_F(Debris, ClearAndReleaseFreeEveryBurst) {
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 1);
    EXPECT_TRUE(g_Debris.Clear());
    EXPECT_EQ(g_Debris.m_Bursts.head, nullptr);
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0, 1);
    EXPECT_TRUE(g_Debris.Release());
    // The second Release meets an empty list and has to succeed as well.
    EXPECT_TRUE(g_Debris.Release());
    EXPECT_EQ(g_Debris.m_Bursts.head, nullptr);
}

// --- Drawing -------------------------------------------------------------------------------

class DebrisDrawing : public Debris {
protected:
    // Each font texture is a separate object, so comparing pointers tells which one a draw used.
    // The block field is needed for its texture matrix, which the water cell reads. The scene
    // rotation is not the identity, so a world matrix that left it out would fail.
    void SetUp() override {
        Debris::SetUp();
        g_FontObject.Construct();
        auto make = [this] {
            return device.CreateTexture(8, 8, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        };
        g_Font.m_pAtlas1 = make();
        g_Font.m_pAtlas2 = make();
        g_Font.m_pWater = make();
        g_Font.m_pPb = make();
        g_GameBlockFieldObject.Construct();
        math::MatrixRotationYawPitchRoll(&sceneRotation, 0.2f, 0.1f, 0.0f);
    }
    void TearDown() override {
        g_GameBlockFieldObject.Destroy();
        g_FontObject.Destroy();
        Debris::TearDown();
    }
};

TEST_F(DebrisDrawing, EveryPieceIsASplinterModelAtItsPlace) {
    g_Debris.Spawn(&device, 10, 20, -3, 0xFF00FF00, 2, 3, 0, 1);
    // Ten steps age the burst by 0.2 s, so that the pieces have moved, hopped and shrunk before
    // the drawing is compared with them.
    for (int i = 0; i < 10; ++i)
        g_Debris.Update(nullptr, 0.02f);
    ASSERT_TRUE(g_Debris.Render(&device));
    const CDebrisBurst& b = Last();
    ASSERT_EQ(models.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const CDebrisPiece& p = b.pieces[i];
        const effectstest::ModelDraw& m = models[i];
        // Splinter models have consecutive ids from 25: a piece with model 0 draws id 25, one with
        // model 3 draws id 28.
        EXPECT_EQ(m.id, 25 + p.model);
        EXPECT_EQ(m.subset, 0u);
        EXPECT_EQ(m.state.material, b.material);
        EXPECT_EQ(m.state.textures[0], g_Font.m_pAtlas1.get());
        EXPECT_EQ(m.state.Get(gfx::RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(m.state.Get(gfx::RenderState::DestBlend), uint32_t(gfx::Blend::InvSrcAlpha));
        EXPECT_EQ(m.state.Get(gfx::RenderState::SpecularEnable), 1u);
        EXPECT_EQ(m.state.Get(0, gfx::TextureStageState::AlphaArg1),
                  uint32_t(gfx::TextureArg::Diffuse));
        EXPECT_EQ(m.state.Get(0, gfx::TextureStageState::TextureTransformFlags),
                  uint32_t(gfx::TextureTransformFlags::Count2));
        EXPECT_EQ(m.state.Transform(gfx::TransformType::Texture0),
                  TextureCellMatrix(0.125f, 0.125f, 2, 3));
        // The piece's centre lands at its position lifted by its hop, turned with the scene.
        const math::Matrix& world = m.state.Transform(gfx::TransformType::World);
        const math::Vec3 centre = effectstest::Transform({0, 0, 0}, world);
        // The hop is kept apart from the position, in `height`. It points along -z, hence the
        // subtraction before the scene rotation is applied.
        const math::Vec3 expected = effectstest::Transform(
            {p.position.x, p.position.y, p.position.z - p.height}, sceneRotation);
        EXPECT_NEAR(centre.x, expected.x, 1e-4);
        EXPECT_NEAR(centre.y, expected.y, 1e-4);
        EXPECT_NEAR(centre.z, expected.z, 1e-4);
        // Scaled by size x shrink.
        const math::Vec3 unitX = effectstest::Transform({1, 0, 0}, world) - centre;
        // Rotation keeps lengths, so the image of a unit vector measures the scale alone. Piece 0
        // of kind 1 has size 4 and a shrink of about 0.8 after 0.2 s, which gives 3.2.
        EXPECT_NEAR(math::Vec3Length(&unitX), p.size * p.shrink, 1e-4);
    }
    // Render has to leave the device without its texture, blending, specular and texture
    // transform, or they would carry over into whatever is drawn next.
    const gfx::DeviceState& after = device.State();
    EXPECT_EQ(after.textures[0], nullptr);
    EXPECT_EQ(after.Get(gfx::RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(after.Get(gfx::RenderState::SpecularEnable), 0u);
    EXPECT_EQ(after.Get(0, gfx::TextureStageState::TextureTransformFlags),
              uint32_t(gfx::TextureTransformFlags::Disable));
}

TEST_F(DebrisDrawing, BurstsSharingACellSetItsTextureOnceButPanelCellsEveryTime) {
    // Takes the texture away after every piece: a burst that sets its texture shows it again.
    onModelDraw = [this] { device.SetTexture(0, nullptr); };
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 1, 1, 1, 5);
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 1, 1, 1, 5);  // same cell: not set again
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 86, 2, 0, 5);
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 86, 2, 0, 5);  // panel: set again
    g_Debris.Spawn(&device, 0, 0, 0, 0xFFFFFFFF, 87, 4, 0, 5);
    g_GameBlockField.m_TextureMatrix._11 = 3.0f;
    g_GameBlockField.m_TextureMatrix._32 = 0.25f;  // the water's scroll
    ASSERT_TRUE(g_Debris.Render(&device));
    ASSERT_EQ(models.size(), 20u);
    // Kind 5 has four pieces, so five bursts give 20 draws and burst n starts at index 4n. The
    // fixture records the state before it calls the hook, so each entry shows the texture as it
    // was for that piece.
    auto first = [this](int burst) { return models[static_cast<std::size_t>(burst) * 4].state; };
    EXPECT_EQ(first(0).textures[0], g_Font.m_pAtlas2.get());
    // Null means that the second burst relied on the texture set for the first, which the hook had
    // already taken away.
    EXPECT_EQ(first(1).textures[0], nullptr);
    EXPECT_EQ(first(2).textures[0], g_Font.m_pPb.get());
    // For a panel cell the column 86 selects the texture and gives no horizontal offset: the
    // matrix takes column 0 at full width and keeps row 2.
    EXPECT_EQ(first(2).Transform(gfx::TransformType::Texture0),
              TextureCellMatrix(1.0f, 0.125f, 0, 2));
    EXPECT_EQ(first(3).textures[0], g_Font.m_pPb.get());
    EXPECT_EQ(first(4).textures[0], g_Font.m_pWater.get());
    const math::Matrix water = first(4).Transform(gfx::TransformType::Texture0);
    // The field's matrix has scale 3 here. The water cell takes over only its scroll of 0.25 and
    // resets the scale, and this must happen on a copy, as the last check shows.
    EXPECT_EQ(water._11, 1.0f);  // at scale 1
    EXPECT_EQ(water._22, 1.0f);
    EXPECT_EQ(water._32, 0.25f);
    EXPECT_EQ(g_GameBlockField.m_TextureMatrix._11, 3.0f) << "the field's own matrix is kept";
}

}  // namespace
