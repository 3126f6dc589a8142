// Ball trails: the sections of "balls.ini" by kind, the points from head to tail, the rope rule
// of the update, and the drawing at the head.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/ball_trail.h"
#include "field/ball_set.h"
#include "unit/effects/effects_fixture.h"

namespace {

using effectstest::EffectsFixture;

// Checks the particle trail behind a ball: how its settings load, how its points are laid out and
// how they move and draw. Each test builds its own CBallTrail on the fixture's recording device,
// and some first write "balls.ini" into the scratch folder, which must happen before the trail
// loads its settings. Create then makes the vertex buffer and the point list, Update drags the
// points after the ball, and Render leaves a recorded draw to compare with that list. Points are
// stored relative to the trail's fixed head, so the tests convert between the two frames.
class BallTrail : public EffectsFixture {
protected:
    // Returns the points in list order, nearest the ball first. The pointers still belong to the
    // trail, so they are good only until it is released or rebuilt.
    static std::vector<CParticle*> TrailPoints(CBallTrail& trail) {
        std::vector<CParticle*> v;
        for (auto* node = trail.m_Particles.head; node != nullptr; node = node->next)
            v.push_back(node->element);
        return v;
    }
};

TEST_F(BallTrail, WithoutSettingsFileATrailIsTenYellowToRedPoints) {
    CBallTrail trail;
    ASSERT_TRUE(trail.Create(&device, 1, 2, 3, 0, 1, 0, 100));
    EXPECT_EQ(trail.m_Count, 10);
    EXPECT_EQ(trail.m_Distance, 1.0f);
    ASSERT_NE(trail.m_pVertexBuffer, nullptr);
    // Ten points at 20 bytes a vertex.
    EXPECT_EQ(trail.m_pVertexBuffer->Size(), 200u);
    EXPECT_EQ(trail.m_pVertexBuffer->GetUsage(), 0x50u);
    EXPECT_EQ(trail.m_pVertexBuffer->GetFvf(), 0x62u);
    EXPECT_EQ(trail.m_pVertexBuffer->GetPool(), gfx::Pool::Managed);
    auto p = TrailPoints(trail);
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[0]->colour, 0xFFFFFF00u);
    EXPECT_EQ(p[0]->size, 12.0f);
    // The tail stops one step short of the end colour: green 255 x (1 - 9/10) = 25.5 -> 26.
    EXPECT_EQ(p[9]->colour, 0xFFFF1A00u);
    // Size steps the same way as the colour: 12 + 6 x 9/10 = 17.4, so the full end size of 18 is
    // not reached by the tail.
    EXPECT_FLOAT_EQ(p[9]->size, 12.0f + 6.0f * 0.9f);
    for (CParticle* point : p) {
        // Positions are offsets from the head, so they start at zero although the ball is at (1,
        // 2, 3).
        EXPECT_EQ(point->position, (math::Vec3{0, 0, 0}));
        EXPECT_EQ(point->direction, (math::Vec3{0, 1, 0}));
    }
    EXPECT_EQ(trail.m_Head, (math::Vec3{1, 2, 3}));
}

// The values shift by k, so a kind that read a neighbour's section would fail on every number.
TEST_F(BallTrail, EachKindReadsItsSection) {
    std::string text;
    const char* sections[] = {"trace", "trace_1", "trace_2", "trace_3"};
    // The decimal 10 + k lands between hex digits: k = 2 gives 0x80120000, which is why red is
    // expected as 0x10 + k.
    for (int k = 0; k < 4; ++k)
        text += std::string("[") + sections[k] + "]\nnumber=" + std::to_string(4 + k) +
                "\ndistance=" + std::to_string(2 + k) + "\nstart_size=" + std::to_string(20 + k) +
                "\nend_size=" + std::to_string(30 + k) + "\nstart_color=0x80" +
                std::to_string(10 + k) + "0000\nend_color=0x00000000\n";
    WriteData("balls.ini", text);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        CBallTrail trail;
        trail.LoadSettings(k);
        EXPECT_EQ(trail.m_Kind, k);
        EXPECT_EQ(trail.m_Count, 4 + k);
        EXPECT_EQ(trail.m_Distance, 2.0f + k);
        EXPECT_EQ(trail.m_StartSize, 20.0f + k);
        EXPECT_EQ(trail.m_EndSize, 30.0f + k);
        EXPECT_FLOAT_EQ(trail.m_StartColour[0], (0x10 + k) / 255.0f);  // red
        EXPECT_FLOAT_EQ(trail.m_StartColour[3], 0x80 / 255.0f);        // alpha
        // Create must build from the settings loaded above: for k = 3 that means seven points.
        ASSERT_TRUE(trail.Create(&device, 0, 0, 0, 1, 0, 0, 10));
        const auto p = TrailPoints(trail);
        ASSERT_EQ(p.size(), static_cast<std::size_t>(4 + k));
        // The first point takes the start colour unblended; green and blue are zero in it, so only
        // alpha and red remain.
        EXPECT_EQ(p[0]->colour, 0x80000000u | ((0x10u + k) << 16));
    }
}

TEST_F(BallTrail, ColourChannelsRoundAndClamp) {
    EXPECT_EQ(ChannelByte(1.0f), 255u);
    EXPECT_EQ(ChannelByte(1.5f), 255u);
    EXPECT_EQ(ChannelByte(0.0f), 0u);
    EXPECT_EQ(ChannelByte(-0.2f), 0u);
    EXPECT_EQ(ChannelByte(0.1f), 26u);  // 25.5 + 0.5
    // 127.5 + 0.5 = 128; plain truncation without the added half would give 127.
    EXPECT_EQ(ChannelByte(0.5f), 128u);
}

// A second Create that cannot get a buffer must not have touched the buffer, the points or the
// head, so nothing may be replaced before the new buffer exists.
TEST_F(BallTrail, AFailedBufferLeavesTheTrailAsItWas) {
    CBallTrail trail;
    ASSERT_TRUE(trail.Create(&device, 0, 0, 0, 1, 0, 0, 10));
    const gfx::VertexBuffer* buffer = trail.m_pVertexBuffer.get();
    // The new position differs from the old one so that a half-done Create would show up in the
    // head.
    EXPECT_FALSE(trail.Create(nullptr, 5, 5, 5, 0, 1, 0, 10));
    EXPECT_EQ(trail.m_pVertexBuffer.get(), buffer);
    EXPECT_EQ(TrailPoints(trail).size(), 10u);
    EXPECT_EQ(trail.m_Head, (math::Vec3{0, 0, 0}));
}

TEST_F(BallTrail, ReleaseFreesThePointsAndTwiceDoesNothingMore) {
    CBallTrail trail;
    ASSERT_TRUE(trail.Create(&device, 0, 0, 0, 1, 0, 0, 10));
    EXPECT_TRUE(trail.Release());
    EXPECT_EQ(trail.m_pVertexBuffer, nullptr);
    EXPECT_EQ(trail.m_Particles.head, nullptr);
    // The count has to drop along with the list, or a later pass over the points would expect
    // particles that are gone.
    EXPECT_EQ(trail.m_Count, 0);
    EXPECT_TRUE(trail.Release());
    EXPECT_FALSE(trail.Render(&device, 0));  // no buffer to draw from
    EXPECT_TRUE(device.Draws().empty());
}

TEST_F(BallTrail, AMovingBallDragsTheChainAtMostTheSpacingApart) {
    WriteData("balls.ini", "[trace]\nnumber=8\ndistance=2\n");
    CBallTrail trail;
    ASSERT_TRUE(trail.Create(&device, 0, 0, 0, 1, 0, 0, 100));
    math::Vec3 ball{0, 0, 0};
    for (int i = 0; i < 100; ++i) {
        ball.x += 1.0f;  // 100 units per second in steps of 0.01 s
        trail.Update(1.0f, ball.x, ball.y, ball.z, 1, 0, 0, false);
        // The first link runs from the ball to the first point; subtracting the head brings the
        // ball into the points' frame.
        math::Vec3 previous = ball - trail.m_Head;
        for (CParticle* p : TrailPoints(trail)) {
            const math::Vec3 gap = previous - p->position;
            // The margin only absorbs float rounding; the rope rule itself allows a gap of exactly
            // the spacing.
            EXPECT_LE(math::Vec3Length(&gap), 2.0f + 1e-4f);
            previous = p->position;
        }
    }
    // Stretched out behind the ball: the tail is 8 spacings back.
    EXPECT_NEAR(TrailPoints(trail).back()->position.x, 100.0f - 16.0f, 1e-3);
}

TEST_F(BallTrail, AStillBallPullsItsWholeTrailIn) {
    WriteData("balls.ini", "[trace]\nnumber=6\ndistance=3\n");
    CBallTrail trail;
    ASSERT_TRUE(trail.Create(&device, 0, 0, 0, 1, 0, 0, 100));
    // Spreads the chain first: the ball ends at x = 29 and six links of 3 put the tail near 29 -
    // 18 = 11.
    for (int i = 0; i < 30; ++i)
        trail.Update(1.0f, static_cast<float>(i), 0, 0, 1, 0, 0, false);
    const float spreadBefore = TrailPoints(trail).back()->position.x;
    // The ball stays at 29 and the last argument is now true; in this mode the points close in on
    // the ball instead of stopping one spacing away.
    for (int i = 0; i < 200; ++i)
        trail.Update(0.3f, 29, 0, 0, 1, 0, 0, true);
    for (CParticle* p : TrailPoints(trail)) {
        EXPECT_NEAR(p->position.x, 29.0f, 0.2f);
        // Pulling in leaves each direction at half length, so code that reads it may not assume a
        // unit vector.
        EXPECT_NEAR(math::Vec3Length(&p->direction), 0.5f, 1e-4);
    }
    // Guards the test itself: had the trail never stretched out, the closeness check above would
    // prove nothing.
    EXPECT_LT(spreadBefore, 20.0f);
}

TEST_F(BallTrail, DrawingPutsThePointsAtTheHeadTurnedWithTheScene) {
    math::MatrixRotationYawPitchRoll(&sceneRotation, 0.1f, 0.2f, 0.3f);
    // Render reads the mode flags of the ball set, so the set has to exist before the first draw.
    g_BallSetObject.Construct();
    CBallTrail trail;
    ASSERT_TRUE(trail.Create(&device, 4, 5, 6, 1, 0, 0, 100));
    // Moves the ball but not the head: the world matrix below still uses x = 4, and the movement
    // shows only in the points.
    trail.Update(1.0f, 7, 5, 6, 1, 0, 0, false);
    for (bool large : {false, true}) {
        SCOPED_TRACE(large);
        g_BallSet.m_ModeFlags = CBallSet::MODE_NORMAL | (large ? CBallSet::MODE_LARGE : 0);
        // Drops the previous pass's draw, so that index 0 is the one just made.
        device.ClearRecording();
        ASSERT_TRUE(trail.Render(&device, 0));
        ASSERT_EQ(device.Draws().size(), 1u);
        const gfx::RecordedDraw& draw = device.Draws()[0];
        EXPECT_EQ(draw.type, gfx::PrimitiveType::PointList);
        EXPECT_EQ(draw.primitiveCount, 10u);
        EXPECT_EQ(draw.fvf, 0x62u);
        math::Matrix head;
        math::MatrixTranslation(&head, 4, 5, 6 - (large ? 0.75f : 0.0f));
        // The shift to the head comes first and the scene turn second; the other order would turn
        // the trail about its own head. A large ball moves it 0.75 along -z, from 6 to 5.25.
        EXPECT_EQ(draw.state.Transform(gfx::TransformType::World), head * sceneRotation);
        const auto vertices = Points(0);
        const auto p = TrailPoints(trail);
        ASSERT_EQ(vertices.size(), 10u);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(vertices[i].x, p[i]->position.x);
            EXPECT_EQ(vertices[i].size, p[i]->size);
            EXPECT_EQ(vertices[i].colour, p[i]->colour);
        }
    }
    g_BallSetObject.Destroy();
}

}  // namespace
