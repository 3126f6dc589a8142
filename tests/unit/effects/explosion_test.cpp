// Explosions and emitters: the settings of each type, the lifetimes on the time source, the
// emitter birth rule and stop, the particle updates, the block reaction and the drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "effects/explosion_manager.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "framework/font.h"
#include "unit/effects/effects_fixture.h"

namespace {

using effectstest::EffectsFixture;
using gfx::RenderState;

// Every section of "explosions.ini" with values that tell the sections apart: section j has
// number 10 + j, speed_1 100 + j, ... (see WriteDistinctSettings).
const std::map<std::string, int> kSectionIndex = {
    {"explosion", 0},   {"explosion_0", 1}, {"explosion_1", 2}, {"explosion_2", 3},
    {"explosion_3", 4}, {"explosion_4", 5}, {"explosion_5", 6}, {"explosion_6", 7},
    {"emitter", 8},     {"emitter_1", 9},   {"emitter_2", 10},  {"emitter_3", 11},
    {"emitter_4", 12}};

// Builds the whole settings text, each value being the key's base plus the section's index. A
// value read from another section is then off by the difference of the indices: "emitter_3" has
// index 11, so it gets number=21, speed_1=111 and time_live=61.
std::string DistinctSettings() {
    std::string text;
    for (const auto& [name, index] : kSectionIndex) {
        // The init-capture copies the index into `j`, because C++17 does not let a lambda capture
        // a structured binding by name.
        auto v = [j = index](int base) { return std::to_string(base + j); };
        text += "[" + name + "]\nnumber=" + v(10) + "\nspeed_1=" + v(100) + "\nspeed_2=" + v(200) +
                "\nstart_size=" + v(30) + "\nend_size=" + v(40) + "\ntime_live=" + v(50) +
                "\ngravity=" + v(60) + "\nscale=" + v(70) + "\nk_1=" + v(80) + "\nk_2=" + v(90) +
                "\ntime_generate=" + v(20) + "\n";
    }
    return text;
}

// Counts the nodes themselves, so that a test can hold the result against the effect's own
// m_Count.
int ListLength(const CList<CParticle>& list) {
    int n = 0;
    for (auto* node = list.head; node != nullptr; node = node->next)
        ++n;
    return n;
}

// Runs each test on a freshly constructed g_Explosions. Effects are created through Create or
// directly on the manager, the tests move the virtual clock and call Update, and the helpers then
// read the effect and particle lists. Lifetimes and emitter births follow the clock while movement
// and roll follow the step passed to Update, so many tests set the two separately.
class Explosions : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        g_ExplosionsObject.Construct();
    }
    // The effects are destroyed first, while the device and the clock they were created with are
    // still set up.
    void TearDown() override {
        g_ExplosionsObject.Destroy();
        EffectsFixture::TearDown();
    }

    // The newest effect, as effects are appended at the tail. The list must not be empty, and the
    // reference ends with the update or Clear that removes the effect.
    CExplosion& Last() {
        auto* node = g_Explosions.m_Effects.head;
        while (node->next != nullptr)
            node = node->next;
        return *node->element;
    }
    CExplosion& Create(int type, int texture = 0, float x = 0, float y = 0, float z = 0,
                       uint32_t argb = 0xFF112233) {
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed creation is
        // only reported here and Last() runs all the same. Tests that expect a refusal call the
        // manager directly.
        EXPECT_TRUE(g_Explosions.Create(&device, x, y, z, argb, type, texture));
        return Last();
    }
    // Counted from the list and not read from m_EffectCount, so that a test can compare the two.
    int EffectCount() const {
        int n = 0;
        for (auto* node = g_Explosions.m_Effects.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }
    // The pointers in list order, so an index here is the particle's number in the burst. The list
    // keeps the particles: a pointer is good only until its particle or effect is removed.
    std::vector<CParticle*> Particles(CExplosion& e) {
        std::vector<CParticle*> v;
        for (auto* node = e.m_Particles.head; node != nullptr; node = node->next)
            v.push_back(node->element);
        return v;
    }
};

// The section that a type reads when it is created with a given texture.
struct TypeCase {
    int type;
    int texture;
    const char* section;
};

TEST_F(Explosions, EveryTypeReadsItsOwnSection) {
    WriteData("explosions.ini", DistinctSettings());
    // Type 4 stands here twice because its section also depends on the texture: 1 reads "emitter",
    // 2 reads "emitter_3". Other sections serve two types, such as "explosion_1" for 2 and 3 and
    // "emitter_2" for 6 and 10.
    const TypeCase cases[] = {
        {0, 0, "explosion"},    {1, 2, "explosion"},    {2, 2, "explosion_1"},
        {3, 0, "explosion_1"},  {4, 1, "emitter"},      {4, 2, "emitter_3"},
        {5, 0, "emitter_1"},    {6, 0, "emitter_2"},    {7, 0, "explosion_2"},
        {8, 0, "explosion_3"},  {9, 0, "explosion_4"},  {10, 0, "emitter_2"},
        {11, 0, "emitter_4"},   {12, 0, "explosion_0"}, {13, 0, "explosion_5"},
        {14, 0, "explosion_6"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " " + c.section);
        // `at` throws on a section name that is missing from the map, so a mistyped row cannot
        // pass unnoticed.
        const float j = static_cast<float>(kSectionIndex.at(c.section));
        const CExplosion& e = Create(c.type, c.texture, 1, 2, 3);
        EXPECT_EQ(e.m_Type, c.type);
        EXPECT_EQ(e.m_Texture, c.texture);
        EXPECT_EQ(e.m_Origin, (math::Vec3{1, 2, 3}));
        EXPECT_FLOAT_EQ(e.m_Speed1, 100 + j);
        EXPECT_FLOAT_EQ(e.m_StartSize, 30 + j);
        EXPECT_FLOAT_EQ(e.m_EndSize, 40 + j);
        // The file holds whole numbers that are scaled when read. time_live, k_1, k_2, gravity and
        // scale are in tenths, so "explosion" with time_live=50 lives 5.0 s; time_generate is in
        // hundredths, so 28 for "emitter" means 0.28 s.
        EXPECT_FLOAT_EQ(e.m_TimeLive, (50 + j) * 0.1f);
        EXPECT_FLOAT_EQ(e.m_K1, (80 + j) * 0.1f);
        EXPECT_FLOAT_EQ(e.m_K2, (90 + j) * 0.1f);
        // The fixture's clock starts at 100 s and is not moved in this test.
        EXPECT_FLOAT_EQ(e.m_StartTime, 100.0f);
        ASSERT_NE(e.m_pVertexBuffer, nullptr);
        // For an emitter `number` is a capacity and the list starts empty; a burst has all its
        // particles from the start. The buffer is sized for the full number in both cases, at 20
        // bytes a vertex: 18 particles for "emitter" take 360 bytes.
        if (CExplosion::IsEmitterType(c.type)) {
            EXPECT_EQ(e.m_MaxParticles, 10 + j);
            EXPECT_EQ(e.m_Count, 0);
            EXPECT_EQ(e.m_Particles.head, nullptr);
            EXPECT_FLOAT_EQ(e.m_TimeGenerate, (20 + j) * 0.01f);
            EXPECT_EQ(e.m_EmitDirection, (math::Vec3{0, 1, 0}));
            EXPECT_EQ(e.m_pVertexBuffer->Size(), (10 + j) * 20);
        } else {
            EXPECT_EQ(e.m_Count, 10 + j);
            EXPECT_EQ(ListLength(e.m_Particles), 10 + j);
            EXPECT_FLOAT_EQ(e.m_Speed2, 200 + j);
            EXPECT_FLOAT_EQ(e.m_Gravity, (60 + j) * 0.1f);
            EXPECT_FLOAT_EQ(e.m_Scale, (70 + j) * 0.1f);
            EXPECT_EQ(e.m_pVertexBuffer->Size(), (10 + j) * 20);
        }
    }
    // Update is never called here, so nothing can expire and each of the 16 rows leaves one
    // effect.
    EXPECT_EQ(g_Explosions.m_EffectCount, 16);
    EXPECT_EQ(EffectCount(), 16);
}

TEST_F(Explosions, WithoutSettingsFileEveryEffectTakesTheDefaults) {
    // No settings file has been written to the scratch folder, so the values below are the
    // built-in ones. A burst and an emitter have different defaults for their lifetime.
    const CExplosion& burst = Create(0);
    EXPECT_EQ(burst.m_Count, 20);
    EXPECT_FLOAT_EQ(burst.m_TimeLive, 0.1f);
    EXPECT_FLOAT_EQ(burst.m_Speed1, 100.0f);
    EXPECT_FLOAT_EQ(burst.m_Speed2, 50.0f);
    EXPECT_FLOAT_EQ(burst.m_Gravity, 0.5f);
    EXPECT_FLOAT_EQ(burst.m_Scale, 0.4f);
    const CExplosion& emitter = Create(4);
    EXPECT_EQ(emitter.m_MaxParticles, 20);
    EXPECT_FLOAT_EQ(emitter.m_TimeGenerate, 0.03f);
    EXPECT_FLOAT_EQ(emitter.m_TimeLive, 0.6f);
    EXPECT_FLOAT_EQ(emitter.m_K1, 2.5f);
}

TEST_F(Explosions, EmitterCapacityIsTheLowByteAndHugeBurstsAreBounded) {
    WriteData("explosions.ini", "[emitter]\nnumber=300\n[explosion]\nnumber=4000000000\n");
    // 300 does not fit in a byte, and 300 - 256 leaves 44. A burst's number is not cut this way:
    // four thousand million is brought down to kMaxParticleCount.
    EXPECT_EQ(Create(4).m_MaxParticles, 300 & 0xFF);
    EXPECT_EQ(Create(0).m_Count, kMaxParticleCount);
}

TEST_F(Explosions, TypesOutsideTheTableCreateNothing) {
    // The types run from 0 to 14, so -1 and 15 are the nearest values outside. All three ways of
    // creating an effect must refuse them and leave both the list and the counter alone.
    for (int type : {-1, 15, 200}) {
        EXPECT_FALSE(g_Explosions.Create(&device, 0, 0, 0, 0xFFFFFFFF, type, 0));
        EXPECT_FALSE(g_Explosions.CreateDirected(&device, 0, 0, 0, 1, 0, 0, 0xFFFFFFFF, type, 0));
        EXPECT_FALSE(
            g_Explosions.CreateFromParams(&device, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, type, 0));
    }
    EXPECT_EQ(g_Explosions.m_EffectCount, 0);
    EXPECT_EQ(g_Explosions.m_Effects.head, nullptr);
}

TEST_F(Explosions, DirectedAndParameterisedEmittersKeepTheirDirectionSideAndFlag) {
    WriteData("explosions.ini", "[emitter_2]\ntime_live=10\n[emitter_4]\ntime_live=10\n");
    // The direction has length 5 and is stored unchanged, whereas CreateFromParams below
    // normalises the one it gets.
    g_Explosions.CreateDirected(&device, 0, 0, 0, 3, 4, 0, 0xFF00FF00, 6, 0);
    EXPECT_EQ(Last().m_EmitDirection, (math::Vec3{3, 4, 0}));  // taken as given

    // The arguments are the origin, the second point, the direction and the flag, then colour,
    // type and texture. The direction (0, 3, 4) is divided by its length 5, which gives 0.6 and
    // 0.8.
    g_Explosions.CreateFromParams(&device, -5, 1, 2, 7, 8, 9, 0, 3, 4, 1, 0xFFFF8800, 10, 0);
    const CExplosion& mill = Last();
    EXPECT_FLOAT_EQ(mill.m_EmitDirection[1], 0.6f);
    EXPECT_FLOAT_EQ(mill.m_EmitDirection[2], 0.8f);
    EXPECT_EQ(mill.m_SecondPoint, (math::Vec3{7, 8, 9}));
    // The side goes with the origin's x: -1 here for x = -5, and 1 for the next emitter at x = 5.
    EXPECT_EQ(mill.m_Side, -1.0f);
    EXPECT_EQ(mill.m_Flag, 1);
    // time_live=10 alone would be 1.0 s; created in this way, type 10 gets 1.5 s.
    EXPECT_FLOAT_EQ(mill.m_TimeLive, 1.5f);

    g_Explosions.CreateFromParams(&device, 5, 1, 2, 0, 0, 0, 0, 0, 1, 2, 0xFF666666, 11, 0);
    EXPECT_EQ(Last().m_Side, 1.0f);
    EXPECT_EQ(Last().m_Flag, 2);

    // Only types 10 and 11 live longer and take the side and the flag.
    g_Explosions.CreateFromParams(&device, -5, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0xFF666666, 6, 0);
    EXPECT_FLOAT_EQ(Last().m_TimeLive, 1.0f);
    EXPECT_EQ(Last().m_Side, 1.0f);
    EXPECT_EQ(Last().m_Flag, 0);

    // A burst takes only the origin.
    g_Explosions.CreateFromParams(&device, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0xFFFFFFFF, 0, 0);
    EXPECT_EQ(Last().m_Origin, (math::Vec3{1, 2, 3}));
    EXPECT_EQ(Last().m_SecondPoint, (math::Vec3{0, 0, 0}));
}

// --- Lifetimes -----------------------------------------------------------------------------

TEST_F(Explosions, ABurstLivesItsTimeAndExpiredEffectsGoOnePerUpdate) {
    // time_live is in tenths of a second, so both bursts live 0.5 s.
    WriteData("explosions.ini", "[explosion]\ntime_live=5\n");
    Create(0);
    Create(0);
    // 0.45 s is still within the life of 0.5 s. The update is told only 0.02 s, so it is the clock
    // that decides about expiry.
    clock.Advance(0.45);
    g_Explosions.Update(0.02f);
    EXPECT_EQ(EffectCount(), 2);
    clock.Advance(0.1);
    // At 0.55 s both bursts are over, yet one update removes a single effect. The other goes in
    // the next update, although the clock has not moved in between.
    g_Explosions.Update(0.02f);
    EXPECT_EQ(EffectCount(), 1);
    EXPECT_EQ(g_Explosions.m_EffectCount, 1);
    g_Explosions.Update(0.02f);
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_EQ(g_Explosions.m_EffectCount, 0);
}

TEST_F(Explosions, ABurstWithoutParticlesDrawsNothingAndStillExpires) {
    WriteData("explosions.ini", "[explosion]\nnumber=0\ntime_live=5\n");
    const CExplosion& e = Create(0);
    EXPECT_EQ(e.m_Particles.head, nullptr);
    EXPECT_TRUE(g_Explosions.Render(&device));
    EXPECT_TRUE(device.Draws().empty());
    // Expiry looks at the time and not at the particles: 0.6 s is past the life of 0.5 s even
    // though the list was empty from the start.
    clock.Advance(0.6);
    g_Explosions.Update(0.02f);
    EXPECT_EQ(EffectCount(), 0);
}

TEST_F(Explosions, AnEffectWithoutVertexBufferIsUpdatedButNotDrawn) {
    WriteData("explosions.ini", "[explosion]\ntime_live=5\n");
    // Without a device no vertex buffer is made, but the creation succeeds and the particles
    // exist.
    ASSERT_TRUE(g_Explosions.Create(nullptr, 0, 0, 0, 0xFFFFFFFF, 0, 0));
    const CExplosion& e = Last();
    EXPECT_EQ(e.m_pVertexBuffer, nullptr);
    // Copied before the update so that the movement can be seen. The default of 20 particles makes
    // sure that there is a second one.
    const math::Vec3 before = e.m_Particles.head->next->element->position;
    g_Explosions.Update(0.02f);
    EXPECT_NE(e.m_Particles.head->next->element->position, before);
    g_Explosions.Render(&device);
    EXPECT_TRUE(device.Draws().empty());
}

TEST_F(Explosions, ARunningEmitterNeverExpiresAndAStoppedOneGoesAtOnce) {
    CExplosion& e = Create(4);
    // 200 steps of 0.05 s are 10 s, many times the default life of 0.6 s. For an emitter that time
    // limits its particles and not the emitter itself.
    for (int i = 0; i < 200; ++i) {
        clock.Advance(0.05);
        g_Explosions.Update(0.05f);
    }
    ASSERT_EQ(EffectCount(), 1);
    // An emitter is stopped by overwriting its start time with STOPPED_TIME. Type 4 is then
    // removed in the next update; the trail in the next test is not.
    e.m_StartTime = STOPPED_TIME;
    g_Explosions.Update(0.02f);
    EXPECT_EQ(EffectCount(), 0);
}

TEST_F(Explosions, AStoppedTrailOutlivesItsStopUntilItsLastParticleIsGone) {
    WriteData("explosions.ini", "[emitter_2]\nnumber=50\ntime_live=5\ntime_generate=5\n");
    CExplosion& e = Create(10);
    // 0.4 s of running, shorter than the particles' 0.5 s, so none has died yet when the trail is
    // stopped.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(0.02);
        g_Explosions.Update(0.02f);
    }
    const int alive = e.m_Count;
    ASSERT_GT(alive, 1);
    e.m_StartTime = STOPPED_TIME;
    int updates = 0;
    while (EffectCount() == 1 && updates < 100) {
        // Position and count are copied first because the update may remove the effect, after
        // which `e` no longer refers to anything. The break below keeps the checks away from it
        // for the same reason.
        const math::Vec3 before = e.m_Particles.head->element->position;
        const int count = e.m_Count;
        clock.Advance(0.02);
        g_Explosions.Update(0.02f);
        ++updates;
        if (EffectCount() == 0) break;
        EXPECT_LE(e.m_Count, count) << "a stopped trail emits nothing more";
        // If a particle died in this update, the head may be a different one and its position says
        // nothing about movement. Only an unchanged count allows the comparison.
        if (e.m_Count == count) {
            EXPECT_NE(e.m_Particles.head->element->position, before);
        }
    }
    EXPECT_EQ(EffectCount(), 0);
    // Its particles lived 0.5 s each: the last one born 0.4 s ago went after 0.1 s or so.
    EXPECT_GE(updates, 4);
    // A particle born just before the stop lives 0.5 s, which is 25 updates of 0.02 s; one more
    // allows for rounding.
    EXPECT_LE(updates, 26);
}

// --- Emitters ------------------------------------------------------------------------------

TEST_F(Explosions, EmitterAddsOneParticleEveryIntervalUpToItsCapacity) {
    // Room for three particles, one every 0.1 s, each living 10 s. The whole test covers about 4
    // s, so no death can disturb the counts.
    WriteData("explosions.ini", "[emitter_1]\nnumber=3\ntime_live=100\ntime_generate=10\n");
    CExplosion& e = Create(5);
    // The first particle comes with the first update, without waiting for an interval.
    g_Explosions.Update(0.02f);
    EXPECT_EQ(e.m_Count, 1);
    clock.Advance(0.05);
    g_Explosions.Update(0.05f);
    EXPECT_EQ(e.m_Count, 1);  // 0.05 s is not more than the 0.1 s interval
    // The clock is now 0.12 s past the first birth, which is more than the interval, so the second
    // particle appears.
    clock.Advance(0.07);
    g_Explosions.Update(0.07f);
    EXPECT_EQ(e.m_Count, 2);
    // Each step of 0.2 s would allow a birth, but the count has to stop at the capacity of 3.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(0.2);
        g_Explosions.Update(0.2f);
    }
    EXPECT_EQ(e.m_Count, 3);
    EXPECT_EQ(ListLength(e.m_Particles), 3);
}

TEST_F(Explosions, EmitterParticlesAppearAroundTwiceTheGivenPoint) {
    // Render takes the particle sprites from the font object, which the plain Explosions fixture
    // does not construct.
    g_FontObject.Construct();
    // Zero speed keeps the first emitter's particle where it was born. The second can have a speed
    // of 50 because type 11 gives its particles no direction.
    WriteData("explosions.ini", "[emitter]\nspeed_1=0\n[emitter_4]\nspeed_1=50\n");
    Create(4, 0, 5, 6, -1);
    Create(11, 0, -2, 3, 4);
    g_Explosions.Update(0.02f);
    ASSERT_TRUE(g_Explosions.Render(&device));
    ASSERT_EQ(device.Draws().size(), 2u);
    const math::Vec3 expected[] = {{10, 12, -2}, {-4, 6, 8}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto points = Points(i);
        ASSERT_EQ(points.size(), 1u);
        const math::Matrix& world = device.Draws()[i].state.Transform(gfx::TransformType::World);
        // A vertex is only a position within its effect; the world matrix of the draw puts it into
        // the scene. The scene rotation is the identity here, so the result compares directly with
        // the doubled origin: (5, 6, -1) becomes (10, 12, -2).
        const math::Vec3 at =
            effectstest::Transform({points[0].x, points[0].y, points[0].z}, world);
        EXPECT_NEAR(at.x, expected[i].x, 1e-4);
        EXPECT_NEAR(at.y, expected[i].y, 1e-4);
        EXPECT_NEAR(at.z, expected[i].z, 1e-4);
    }
    g_FontObject.Destroy();
}

TEST_F(Explosions, EmitterDirectionsAndAlphaByType) {
    // Sets the particle life to 1 s for all four emitters, so that half a second below is exactly
    // half a life.
    WriteData("explosions.ini",
              "[emitter]\ntime_live=10\n[emitter_2]\ntime_live=10\n[emitter_4]\ntime_live=10\n");
    g_Explosions.CreateDirected(&device, 0, 0, 0, 0, 1, 0, 0xFF102030, 10, 0);
    CExplosion& trail = Last();
    Create(11, 0, 0, 0, 0, 0xFF405060);
    CExplosion& still = Last();
    g_Explosions.CreateDirected(&device, 0, 0, 0, 0.6f, 0.8f, 0, 0xFF708090, 6, 0);
    CExplosion& smoke = Last();
    Create(4, 0, 0, 0, 0, 0xFFA0B0C0);
    CExplosion& glow = Last();
    // A step of zero length gives each emitter its first particle without moving it, so direction
    // and colour can be read as they were at birth.
    g_Explosions.Update(0.0f);

    const CParticle& t = *trail.m_Particles.head->element;
    EXPECT_EQ(t.direction, (math::Vec3{0, -1, 0}));  // -D
    EXPECT_EQ(t.colour, 0x7F102030u);                // half alpha
    const CParticle& s = *still.m_Particles.head->element;
    EXPECT_EQ(s.direction, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(s.colour, 0x7F405060u);
    const CParticle& m = *smoke.m_Particles.head->element;
    // (-D.x, -D.y, sin a), normalised.
    EXPECT_GT(m.direction.x * -0.6f + m.direction.y * -0.8f, 0.0f);
    // The ratio 0.6 / 0.8 = 0.75 survives both the change of sign and the normalising, whatever
    // the z part is. The check above fixes the sign.
    EXPECT_NEAR(m.direction.x / m.direction.y, 0.75f, 1e-4);
    EXPECT_NEAR(math::Vec3Length(&m.direction), 1.0f, 1e-5);
    EXPECT_EQ(m.colour >> 24, 0x7Fu);
    const CParticle& g = *glow.m_Particles.head->element;
    EXPECT_EQ(g.colour, 0xFFA0B0C0u);
    EXPECT_NEAR(math::Vec3Length(&g.direction), 1.0f, 1e-5);

    // Half the life later: size halfway, alpha (1 - t) x 255 (halved for the trails).
    clock.Advance(0.5);
    g_Explosions.Update(0.0f);
    // (1 - 0.5) x 255 = 127.5 is cut to 127; the trail's half of that, 63.75, is cut to 63.
    EXPECT_EQ(glow.m_Particles.head->element->colour >> 24, 127u);
    EXPECT_EQ(trail.m_Particles.head->element->colour >> 24, 63u);
    EXPECT_FLOAT_EQ(trail.m_Particles.head->element->size,
                    trail.m_StartSize + (trail.m_EndSize - trail.m_StartSize) * 0.5f);
}

// --- Bursts --------------------------------------------------------------------------------

TEST_F(Explosions, BurstBandsColoursAndSizesFollowTheParticleOrder) {
    // With 20 particles a quarter is 5, which is where the first band ends. end_size is left out,
    // so its default of 1 applies in the size check further down.
    WriteData("explosions.ini", "[explosion]\nnumber=20\ntime_live=10\nstart_size=10\n");
    CExplosion& e = Create(0, 0, 0, 0, 0, 0xFF112233);
    auto p = Particles(e);
    ASSERT_EQ(p.size(), 20u);
    // Before its first update: invisible except the band of indices 5..12.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const bool band = i >= 5 && i < 13;
        EXPECT_EQ(p[i]->colour, band ? 0xFFDD9900u : 0x00112233u);
        // Three starting sizes by index: 0 to 4 have start_size 10, the band 5 to 12 has 35 and
        // the rest 30. The first update replaces them with a size worked out from the age.
        EXPECT_FLOAT_EQ(p[i]->size, i < 5 ? 10.0f : band ? 35.0f : 30.0f);
        EXPECT_EQ(p[i]->position, (math::Vec3{0, 0, 0}));
        EXPECT_NEAR(math::Vec3Length(&p[i]->direction), 1.0f, 1e-5);
        EXPECT_LE(p[i]->direction.z, 0.0f);  // toward the camera
    }
    clock.Advance(0.5);
    g_Explosions.Update(0.02f);
    // Half of the 1 s life has passed, so the size is halfway from 10 to 1, which is 5.5. With the
    // default scale of 0.4 the first nine particles come to 2.2.
    const float s = 10.0f + (1.0f - 10.0f) * 0.5f;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Counted from 1: the first 12 take the core colour, the first 9 the scaled size.
        const uint32_t rgb = i < 12 ? 0xC86400u : i == 12 ? 0xDD9900u : 0x112233u;
        EXPECT_EQ(p[i]->colour, (127u << 24) | rgb);
        EXPECT_FLOAT_EQ(p[i]->size, i < 9 ? s * e.m_Scale : s);
    }
}

// What a burst type shows at half its life: its own dimming on top of the common fade, and its
// roll.
struct BurstAlphaCase {
    int type;
    uint32_t alphaAtHalf;  // of a particle outside the core band
    float rollPerSecond;
};

TEST_F(Explosions, BurstAlphaFactorsAndRolls) {
    WriteData(
        "explosions.ini",
        "[explosion]\ntime_live=10\n[explosion_2]\ntime_live=10\n[explosion_3]\ntime_live=10\n"
        "[explosion_0]\ntime_live=10\n[explosion_5]\ntime_live=10\n");
    // The common fade gives (1 - 0.5) x 255, cut to 127. Types 7 and 8 are dimmer, at 63 and 50,
    // and of these six only types 1 and 8 roll.
    const BurstAlphaCase cases[] = {{0, 127, 0}, {1, 127, 2},  {7, 63, 0},
                                    {8, 50, 4},  {12, 127, 0}, {13, 127, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Removes the previous case's effect, so each case starts from an empty list.
        g_Explosions.Clear();
        CExplosion& e = Create(c.type);
        clock.Advance(0.5);
        // The clock gives the fade, 0.5 s of a 1 s life, and the step of 0.1 s gives the roll:
        // type 8 turns by 4 x 0.1 = 0.4.
        g_Explosions.Update(0.1f);
        // The last particle lies outside the core band for any of these counts.
        EXPECT_EQ(Particles(e).back()->colour >> 24, c.alphaAtHalf);
        EXPECT_FLOAT_EQ(e.m_Rotation[2], c.rollPerSecond * 0.1f);
    }
}

TEST_F(Explosions, AnEvenBurstMovesEveryParticleAtTheSecondSpeedWithGravity) {
    // speed_2=10 over a step of 0.1 s moves a particle by 1.0. With speed_1 it would be 99.9, so a
    // mix-up of the two is plain to see, and zero gravity keeps the distance exact.
    WriteData("explosions.ini", "[explosion_0]\nnumber=8\nspeed_2=10\nspeed_1=999\ngravity=0\n");
    CExplosion& e = Create(12);
    g_Explosions.Update(0.1f);
    for (CParticle* p : Particles(e))
        EXPECT_NEAR(math::Vec3Length(&p->position), 1.0f, 1e-4);
}

// For an implosion the outer particles are those from the first quarter of the list onwards. The
// alphas are those reached after a quarter of the life.
struct ImplosionCase {
    int type;
    float outerOffset;
    uint32_t outerAlphaAtQuarter;
    uint32_t innerAlphaAtQuarter;
};

TEST_F(Explosions, ImplosionsStartOutsideAndFlyInward) {
    WriteData("explosions.ini",
              "[explosion_1]\nnumber=20\ntime_live=10\n[explosion_4]\nnumber=20\ntime_live=10\n");
    // Types 2 and 3 read the same section and start at the same distance but differ in brightness.
    // For type 2 the outer alpha is the plain fade, 0.75 x 255 = 191.25, cut to 191.
    const ImplosionCase cases[] = {{2, 34.0f, 191, 75}, {3, 34.0f, 63, 25}, {9, 40.0f, 35, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        g_Explosions.Clear();
        CExplosion& e = Create(c.type);
        auto p = Particles(e);
        std::vector<float> before;
        for (int i = 0; i < 20; ++i) {
            const float r = math::Vec3Length(&p[i]->position);
            // The unnormalised direction times 8 for the first quarter, else the outer offset.
            const float unit = math::Vec3Length(&p[i]->direction);
            EXPECT_NEAR(unit, 1.0f, 1e-5);
            // Only a lower bound can be checked, because the start distance depends on the length
            // the direction had before normalising, which the particle no longer holds. With 20
            // particles the inner quarter is indices 0 to 4.
            EXPECT_GE(r, (i < 5 ? 8.0f : c.outerOffset) - 1e-3f);
            before.push_back(r);
        }
        clock.Advance(0.25);
        g_Explosions.Update(0.02f);
        // The step of 0.02 s turns the implosion by 0.06, a rate of 3 a second for all three
        // types.
        EXPECT_FLOAT_EQ(e.m_Rotation[2], 0.06f);
        EXPECT_EQ(p[0]->colour >> 24, c.innerAlphaAtQuarter);  // k = 1 < N / 4
        EXPECT_EQ(p[19]->colour >> 24, c.outerAlphaAtQuarter);
        // Only the outer particles are compared with their starting distance. `before` was filled
        // for all 20, so its indices match those of `p`.
        for (int i = 5; i < 20; ++i)
            EXPECT_LT(math::Vec3Length(&p[i]->position), before[i]) << i;
    }
}

// --- Block reaction --------------------------------------------------------------------------

TEST_F(Explosions, EmittersOnThreeHitBlocksGrowAsTheirBlocksWeaken) {
    // ReactToBlocks looks at the blocks of the game field, which this fixture does not construct,
    // so the test sets the field up here and destroys it at the end.
    g_GameBlockFieldObject.Construct();
    struct Case {
        int hits;
        float speed, size, k1;
    };
    // With three hits left the emitter keeps its defaults. Two hits only lower the speed to 40;
    // one hit changes speed, size and m_K1, which then becomes 9.0, the value of k_2=90 in tenths.
    const Case cases[] = {{3, 100, 10, 2.5f}, {2, 40, 10, 2.5f}, {1, 80, 25, 9.0f}};
    WriteData("explosions.ini", "[emitter_3]\nk_1=25\nk_2=90\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        // Blocks and effects both start empty, so neither a block nor an emitter of an earlier
        // case can take part.
        g_GameBlockField.m_Blocks.Clear();
        g_Explosions.Clear();
        CBlock* b = g_GameBlockField.AddBlock(0, 0, 0);
        b->m_Style = STYLE_EMITTER_2;
        b->m_Hits = c.hits;
        b->m_Position = {20, 30, -6};
        Create(4, 2, 40, 40, 40);  // far away: untouched
        CExplosion& far = Last();
        // Emitters are given at half their scene position, so the block's x 20 and y 30 correspond
        // to 10 and 15. This one is 0.5 off in both and still has to count as the block's own.
        Create(4, 2, 10.5f, 15.5f, -5.0f);
        CExplosion& mine = Last();
        g_Explosions.ReactToBlocks();
        EXPECT_FLOAT_EQ(mine.m_Speed1, c.speed);
        EXPECT_FLOAT_EQ(mine.m_StartSize, c.size);
        EXPECT_FLOAT_EQ(mine.m_K1, c.k1);
        // The distant emitter keeps the default speed even when the near one changes, so the match
        // goes by place and not just by type and texture.
        EXPECT_FLOAT_EQ(far.m_Speed1, 100.0f);
    }
    // The first change ends the walk: a second weakened block's emitter waits for the next hit.
    g_GameBlockField.m_Blocks.Clear();
    g_Explosions.Clear();
    // Two blocks in the same weakened state, each with its emitter at half the block's x: 10 and
    // 30.
    for (float x : {20.0f, 60.0f}) {
        CBlock* b = g_GameBlockField.AddBlock(0, 0, 0);
        b->m_Style = STYLE_EMITTER_2;
        b->m_Hits = 2;
        b->m_Position = {x, 0, 0};
        Create(4, 2, x / 2, 0, -2.5f);
    }
    g_Explosions.ReactToBlocks();
    EXPECT_FLOAT_EQ(g_Explosions.m_Effects.head->element->m_Speed1, 40.0f);
    EXPECT_FLOAT_EQ(g_Explosions.m_Effects.head->next->element->m_Speed1, 100.0f);
    g_GameBlockFieldObject.Destroy();
}

// --- Drawing -------------------------------------------------------------------------------

class ExplosionDrawing : public Explosions {
protected:
    // Each sprite slot gets its own texture, so the pointer shows which one was used. The ball set
    // is constructed because Render draws the glow from it, and the turned scene shows up a world
    // matrix that leaves the rotation out.
    void SetUp() override {
        Explosions::SetUp();
        g_FontObject.Construct();
        for (auto& sprite : g_Font.m_pParticleSprites)
            sprite = device.CreateTexture(8, 8, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        g_BallSetObject.Construct();
        math::MatrixRotationYawPitchRoll(&sceneRotation, 0.3f, -0.2f, 0.1f);
    }
    void TearDown() override {
        g_BallSetObject.Destroy();
        g_FontObject.Destroy();
        Explosions::TearDown();
    }
    // Ball i stands at (i, 2i, -1), so a glow point can be traced back to its ball. The balls are
    // handed over to the list and not deleted here.
    void AddBalls(int n) {
        for (int i = 0; i < n; ++i) {
            auto* ball = new CBall;
            ball->m_Position = {static_cast<float>(i), 2.0f * i, -1.0f};
            g_BallSet.m_Balls.AppendElement(ball);
        }
    }
};

TEST_F(ExplosionDrawing, EffectsDrawTheirPointsUnderTheEffectStates) {
    WriteData("explosions.ini", "[explosion]\nnumber=6\ntime_live=10\n");
    CExplosion& burst = Create(1, 2, 3, 4, 5);
    // Type 1 rolls at 2 a second, so m_Rotation[2] is 0.2 and the rotation takes a visible part in
    // the world matrix below.
    g_Explosions.Update(0.1f);  // rolls the burst
    ASSERT_TRUE(g_Explosions.Render(&device));
    ASSERT_EQ(device.Draws().size(), 1u);
    const gfx::RecordedDraw& draw = device.Draws()[0];
    const gfx::DeviceState& s = draw.state;
    EXPECT_EQ(draw.type, gfx::PrimitiveType::PointList);
    EXPECT_EQ(draw.primitiveCount, 6u);
    EXPECT_EQ(draw.fvf, 0x62u);
    // A vertex is three floats of position, a float for the size and a 32-bit colour: 12 + 4 + 4 =
    // 20 bytes.
    EXPECT_EQ(draw.stride, 20u);
    EXPECT_EQ(s.textures[0], g_Font.m_pParticleSprites[2].get());
    EXPECT_EQ(s.Get(RenderState::PointSpriteEnable), 1u);
    EXPECT_EQ(s.Get(RenderState::PointScaleEnable), 1u);
    EXPECT_FLOAT_EQ(s.GetFloat(RenderState::PointSize), 0.04f);
    EXPECT_FLOAT_EQ(s.GetFloat(RenderState::PointSizeMin), 0.0f);
    EXPECT_FLOAT_EQ(s.GetFloat(RenderState::PointScaleA), 0.0f);
    EXPECT_FLOAT_EQ(s.GetFloat(RenderState::PointScaleB), 0.0f);
    EXPECT_FLOAT_EQ(s.GetFloat(RenderState::PointScaleC), 3.5f);
    // The points do not write depth, so overlapping sprites cannot cut holes into each other. With
    // One as the destination factor they add light, and their order makes no difference.
    EXPECT_EQ(s.Get(RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(s.Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(s.Get(RenderState::SrcBlend), uint32_t(gfx::Blend::SrcAlpha));
    EXPECT_EQ(s.Get(RenderState::DestBlend), uint32_t(gfx::Blend::One));
    EXPECT_EQ(s.Get(RenderState::Lighting), 0u);
    EXPECT_EQ(s.Get(RenderState::CullMode), uint32_t(gfx::Cull::CCW));
    EXPECT_EQ(s.Get(RenderState::ShadeMode), uint32_t(gfx::ShadeMode::Flat));
    EXPECT_EQ(s.Get(0, gfx::TextureStageState::ColorOp), uint32_t(gfx::TextureOp::Modulate));
    EXPECT_EQ(s.Get(0, gfx::TextureStageState::AlphaOp), uint32_t(gfx::TextureOp::Modulate));
    EXPECT_EQ(s.Get(1, gfx::TextureStageState::ColorOp), uint32_t(gfx::TextureOp::Disable));
    EXPECT_EQ(s.Get(0, gfx::SamplerState::MinFilter), uint32_t(gfx::TextureFilter::Linear));
    EXPECT_EQ(s.Get(0, gfx::SamplerState::MagFilter), uint32_t(gfx::TextureFilter::Linear));

    // World: the effect's rotation, then its origin, then the scene rotation.
    math::Matrix rotation, translation;
    math::MatrixRotationYawPitchRoll(&rotation, 0, 0, burst.m_Rotation[2]);
    math::MatrixTranslation(&translation, 3, 4, 5);
    // Vectors are multiplied from the left, so the leftmost matrix acts first. In another order
    // the burst would turn around the scene's centre instead of its own origin.
    const math::Matrix expected = rotation * translation * sceneRotation;
    const math::Matrix& world = s.Transform(gfx::TransformType::World);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(world.data()[i], expected.data()[i], 1e-5) << i;

    // One 20-byte vertex per particle, in list order.
    const auto points = Points(0);
    ASSERT_EQ(points.size(), 6u);
    // The particles are compared exactly: nothing is updated between the drawing and this point,
    // and the vertices hold plain copies.
    auto p = Particles(burst);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(points[i].x, p[i]->position.x);
        EXPECT_EQ(points[i].y, p[i]->position.y);
        EXPECT_EQ(points[i].z, p[i]->position.z);
        EXPECT_EQ(points[i].size, p[i]->size);
        EXPECT_EQ(points[i].colour, p[i]->colour);
    }

    // Afterwards the effect states are undone.
    const gfx::DeviceState& after = device.State();
    EXPECT_EQ(after.textures[0], nullptr);
    EXPECT_EQ(after.Get(RenderState::ShadeMode), uint32_t(gfx::ShadeMode::Gouraud));
    EXPECT_EQ(after.Get(RenderState::PointSpriteEnable), 0u);
    EXPECT_EQ(after.Get(RenderState::PointScaleEnable), 0u);
    EXPECT_EQ(after.Get(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(after.Get(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(after.Get(RenderState::Lighting), 1u);
    EXPECT_EQ(after.Get(RenderState::ZEnable), 1u);
}

TEST_F(ExplosionDrawing, EveryBallGetsAGlowPointUpToNineteen) {
    // The glow has a vertex buffer of its own, separate from those of the effects, and it has to
    // be made before the first Render that should show it.
    ASSERT_TRUE(g_Explosions.CreateVertexBuffer(&device));
    ASSERT_TRUE(g_Explosions.Render(&device));
    EXPECT_TRUE(device.Draws().empty()) << "no ball, no glow";

    // Three balls stay under the limit, and 20 is the first number above it: the last ball then
    // gets no point.
    for (int balls : {3, 20}) {
        SCOPED_TRACE(balls);
        g_BallSet.m_Balls.Clear();
        AddBalls(balls);
        // Drops the draws of the previous pass, so that Draws()[0] belongs to this one.
        device.ClearRecording();
        ASSERT_TRUE(g_Explosions.Render(&device));
        ASSERT_EQ(device.Draws().size(), 1u);
        const gfx::RecordedDraw& glow = device.Draws()[0];
        EXPECT_EQ(glow.primitiveCount, static_cast<uint32_t>(std::min(balls, 19)));
        // Without the depth test the glow shows whatever has been drawn in front of it. The last
        // check of the loop makes sure that the test is switched on again.
        EXPECT_EQ(glow.state.Get(RenderState::ZEnable), 0u);
        EXPECT_EQ(glow.state.Get(RenderState::PointSpriteEnable), 1u);
        EXPECT_EQ(glow.state.textures[0], g_Font.m_pParticleSprites[0].get());
        // The ball positions go straight into the vertices, so the world matrix holds nothing but
        // the scene rotation.
        EXPECT_EQ(glow.state.Transform(gfx::TransformType::World), sceneRotation);
        const auto points = Points(0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, static_cast<float>(i));
            EXPECT_EQ(points[i].y, 2.0f * i);
            EXPECT_EQ(points[i].z, -1.0f);
            EXPECT_EQ(points[i].size, 5.0f);
            EXPECT_EQ(points[i].colour, 0xFFFFFFFFu);
        }
        EXPECT_EQ(device.State().Get(RenderState::ZEnable), 1u);
    }
}

TEST_F(ExplosionDrawing, ClearAndDestroyFreeEverything) {
    ASSERT_TRUE(g_Explosions.CreateVertexBuffer(&device));
    Create(0);
    Create(4);
    // Clear drops the effects and keeps the glow buffer, so the manager can go on being used
    // without another CreateVertexBuffer. Destroy below releases both.
    EXPECT_TRUE(g_Explosions.Clear());
    EXPECT_EQ(g_Explosions.m_Effects.head, nullptr);
    EXPECT_EQ(g_Explosions.m_EffectCount, 0);
    EXPECT_NE(g_Explosions.m_pGlowBuffer, nullptr);
    Create(0);
    EXPECT_TRUE(g_Explosions.Destroy());
    EXPECT_EQ(g_Explosions.m_Effects.head, nullptr);
    EXPECT_EQ(g_Explosions.m_pGlowBuffer, nullptr);
    EXPECT_TRUE(g_Explosions.Destroy());  // twice is harmless
    // With neither effects nor a glow buffer left, Render has nothing to draw and still reports
    // success.
    EXPECT_TRUE(g_Explosions.Render(&device));
}

}  // namespace
