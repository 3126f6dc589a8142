// The menu background: its pieces in order, the clouds' drift and wrap, the bob value, the
// plane's turns, the snail's frames, the plate of some screens and the edition logo; and the
// loading screen's fade-out picture.

#include <gtest/gtest.h>

#include "overlay_fixture.h"
#include "platform/os/crt_rand.h"

namespace overlaytest {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test comes first, as the unsigned subtraction would wrap round for a tail longer
    // than the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class MenuBackground : public OverlayFixture {
protected:
    // Keeps the order of Pictures(), so an index picks the same piece each time. The tail
    // "cloud.png" does not match "cloud_1.png". With no match the list is empty, and at(0) in the
    // tests then throws instead of reading past the end.
    std::vector<Quad> Named(const std::string& tail) const {
        std::vector<Quad> out;
        for (const Quad& q : Pictures())
            if (EndsWith(q.file, tail)) out.push_back(q);
        return out;
    }
};

TEST_F(MenuBackground, PiecesInOrderAtTheirPlaces) {
    UseScale(1.25f, 1.25f);
    g_GameApp.m_MenuGrey = 240.0f;
    DrawMenuBackground(0.0f, OverlayScreen::HelpControls);
    std::vector<std::string> order;
    for (const Quad& q : Pictures()) {
        // With no separator, find_last_of gives npos, and adding 1 wraps to 0, which keeps the
        // whole name.
        const std::string name = q.file.substr(q.file.find_last_of("\\/") + 1);
        // Neighbouring pieces of one picture count once, so the seven clouds and the two logo
        // pieces take one entry each.
        if (order.empty() || order.back() != name) order.push_back(name);
    }
    const std::vector<std::string> expected = {"menu_sky.jpg",    "cloud.png", "cloud_1.png",
                                               "Zephyrlode2.png", "snail.png", "blade.png",
                                               "back_field.jpg",  "orvane.png"};
    EXPECT_EQ(order, expected);

    const Quad sky = Named("menu_sky.jpg").at(0);
    // 240 is 0xF0, repeated in the three colour channels under full alpha.
    EXPECT_EQ(sky.color, 0xFFF0F0F0u) << "the sky in grey 240";
    EXPECT_FLOAT_EQ(sky.x, 0.0f);
    EXPECT_FLOAT_EQ(sky.w, 64.0f * 1.25f);
    EXPECT_EQ(Named("cloud.png").size(), 7u);
    const Quad logo = Named("Zephyrlode2.png").at(0);
    EXPECT_FLOAT_EQ(logo.x, 357.0f * 1.25f);
    EXPECT_FLOAT_EQ(logo.y, 2.0f * 1.25f);
    const Quad plate = Named("back_field.jpg").at(0);
    EXPECT_FLOAT_EQ(plate.x, 67.0f * 1.25f);
    EXPECT_FLOAT_EQ(plate.y, 275.0f * 1.25f);
    const std::vector<Quad> edition = Named("orvane.png");
    ASSERT_EQ(edition.size(), 2u);
    EXPECT_FLOAT_EQ(edition[1].x, 823.0f * 1.25f);
    EXPECT_FLOAT_EQ(edition[1].w, 64.0f * 0.75f * 1.25f);

    // The plane behind the menu: camera turned by its direction, then the plane's model.
    ASSERT_EQ(m_Calls.size(), 2u);
    EXPECT_EQ(m_Calls[0].what, "camera");
    EXPECT_FLOAT_EQ(m_Calls[0].y, 1.0996f);
    // The negative quarter turn goes with flight to the left; the turning test below gets the
    // positive one once the direction is 1.
    EXPECT_FLOAT_EQ(m_Calls[0].z, -math::kPi / 2.0f);
    EXPECT_FLOAT_EQ(m_Calls[0].scale, -201.0f);
    EXPECT_EQ(m_Calls[1].what, "model");
    EXPECT_EQ(m_Calls[1].kind, 7);
    EXPECT_FLOAT_EQ(m_Calls[1].x, -300.0f);
    EXPECT_FLOAT_EQ(m_Calls[1].y, 750.0f);
    EXPECT_FLOAT_EQ(m_Calls[1].z, 10.0f);
}

TEST_F(MenuBackground, PlateOnlyBehindTheScreensWithContents) {
    struct Case {
        OverlayScreen screen;
        bool plate;
    };
    const Case cases[] = {
        {OverlayScreen::Root, false},         {OverlayScreen::HighScores, false},
        {OverlayScreen::Other, false},        {OverlayScreen::LevelPage, true},
        {OverlayScreen::SavedGame, true},     {OverlayScreen::PackFinished, true},
        {OverlayScreen::HelpCredits, true},   {OverlayScreen::HelpBonuses2, true},
        {OverlayScreen::Players, true},       {OverlayScreen::CreateProfile, true},
        {OverlayScreen::DeleteProfile, true}, {OverlayScreen::CreateInfo, true},
        {OverlayScreen::ApplyConfirm, true},
    };
    for (const Case& c : cases) {
        // Clears the recorded drawing, so the count below belongs to this screen alone. The global
        // overlay state is kept.
        Restart();
        DrawMenuBackground(0.0f, c.screen);
        EXPECT_EQ(Named("back_field.jpg").size(), c.plate ? 1u : 0u) << static_cast<int>(c.screen);
    }
    Restart();
    g_GameApp.m_bEnglish = 0;
    DrawMenuBackground(0.0f, OverlayScreen::Root);
    EXPECT_TRUE(Named("orvane.png").empty()) << "no edition logo in Russian";
}

TEST_F(MenuBackground, CloudsDriftRightAndWrapAround) {
    g_OverlayState.m_CloudX[3] = 1025.0f;  // speed 40: passes 1030 in this frame
    DrawMenuBackground(0.5f, OverlayScreen::Root);
    const COverlayState& s = g_OverlayState;
    // Each cloud has its own speed: in half a second these three move by 22.5, 17.5 and 30, which
    // is 45, 35 and 60 per second.
    EXPECT_FLOAT_EQ(s.m_CloudX[0], -260.0f + 22.5f);
    EXPECT_FLOAT_EQ(s.m_CloudX[1], 80.0f + 17.5f);
    EXPECT_FLOAT_EQ(s.m_CloudX[6], 650.0f + 30.0f);
    // 1025 + 40 * 0.5 = 1045 lies past the limit; the cloud restarts at exactly -260 and the
    // overshoot is dropped.
    EXPECT_FLOAT_EQ(s.m_CloudX[3], -260.0f);
    const std::vector<Quad> clouds = Named("cloud.png");
    ASSERT_EQ(clouds.size(), 7u);
    // The picture is drawn after the move, so the wrapped position shows in the same frame.
    EXPECT_FLOAT_EQ(clouds[3].x, -260.0f);
    EXPECT_FLOAT_EQ(clouds[3].y, 15.0f);
    EXPECT_FLOAT_EQ(clouds[2].w, 64.0f * 0.75f);
    EXPECT_EQ(clouds[0].color, 0xAAFFFFFFu);
    // Bob 140 falling 40 per second: 120 after half a second; clouds 1 and 5 sway with it.
    EXPECT_FLOAT_EQ(s.m_Bob, 120.0f);
    // The sway is at most 5 either way: the cosine of 3.6 is about -0.897, which puts the cloud
    // near 79.5.
    EXPECT_NEAR(clouds[0].y, 75.0f - 5.0f * std::cos(0.03f * 120.0f), 1e-4f);
    EXPECT_NEAR(clouds[4].y, 120.0f - 5.0f * std::cos(0.03f * 120.0f), 1e-4f);
    const Quad haze = Named("cloud_1.png").at(0);
    EXPECT_EQ(haze.color, (120u << 24) | 0xFFFFFFu) << "the haze's alpha is the bob value";
    EXPECT_NEAR(haze.x, 280.0f + 10.0f * std::cos(0.0125f * 120.0f), 1e-4f);
    EXPECT_NEAR(haze.y, 650.0f + 10.0f * std::sin(0.025f * 120.0f), 1e-4f);

    // The bob turns at 0 and at 140.
    for (int i = 0; i < 8; ++i)
        DrawMenuBackground(0.5f, OverlayScreen::Root);
    // Each frame moves the bob by 20. Six frames bring 120 down to exactly 0, the seventh would
    // pass it and is held there while the direction turns, and the eighth climbs to 20.
    EXPECT_FLOAT_EQ(g_OverlayState.m_Bob, 20.0f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_BobDirection, 1.0f);
}

TEST_F(MenuBackground, PlaneTurnsAtEitherSideAtANewHeight) {
    g_OverlayState.m_PlanePosition = -740.0f;
    clock.SetSeconds(12.5);
    DrawMenuBackground(0.2f, OverlayScreen::Root);  // -760: past the left turn
    // The plane's height is drawn after seeding with the clock in milliseconds, 12.5 seconds being
    // 12500. The same seed here repeats that first draw, so this must come after the drawing and
    // before the Rand call below.
    os::Srand(12500);
    // The remainder runs from 0 to 99, so the height lies between -79 and 20.
    const float height = static_cast<float>(20 - os::Rand() % 100);
    // At 100 per second the plane goes from -740 to -760 and is set back to the turning point.
    EXPECT_FLOAT_EQ(g_OverlayState.m_PlanePosition, -750.0f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_PlaneDirection, 1.0f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_PlaneHeight, height);
    const std::vector<PictureCall> models = PictureCalls("model");
    ASSERT_EQ(models.size(), 1u);
    EXPECT_FLOAT_EQ(models[0].x, 300.0f);
    EXPECT_FLOAT_EQ(models[0].y, 750.0f);
    EXPECT_FLOAT_EQ(models[0].z, -height);
    EXPECT_FLOAT_EQ(PictureCalls("camera").at(0).z, math::kPi / 2.0f);

    DrawMenuBackground(1.0f, OverlayScreen::Root);
    // From -750, one second to the right adds 100.
    EXPECT_FLOAT_EQ(g_OverlayState.m_PlanePosition, -650.0f);
}

TEST_F(MenuBackground, MachinePictureAnimatesExceptOnTheFeaturesPage) {
    g_Machine.m_PictureClock = 0.0f;
    g_Machine.m_SwayAngle = 0.0f;
    g_Machine.m_SwayDirection = 1.0f;
    DrawMenuBackground(0.25f, OverlayScreen::Root);
    EXPECT_FLOAT_EQ(g_Machine.m_PictureClock, 0.25f);
    // The sway grows by 0.2 per second: 0.25 * 0.2 = 0.05.
    EXPECT_FLOAT_EQ(g_Machine.m_SwayAngle, 0.05f);
    // If the background moved the clock here too, the picture would run at double speed, because
    // DrawScreenPictures advances the same clock on this page.
    DrawMenuBackground(0.25f, OverlayScreen::HelpFeatures);
    EXPECT_FLOAT_EQ(g_Machine.m_PictureClock, 0.25f) << "that page animates it itself";
    DrawScreenPictures(0.25f, OverlayScreen::HelpFeatures);
    EXPECT_FLOAT_EQ(g_Machine.m_PictureClock, 0.5f);
}

TEST_F(MenuBackground, SnailPlaysForwardAndBackAndRestsAtTheStart) {
    UseScale(2.0f, 2.0f);
    std::vector<int> frames;
    // Draws one frame of t seconds and notes the snail frame it ends on.
    auto frame = [&](float t) {
        DrawMenuBackground(t, OverlayScreen::Root);
        frames.push_back(g_OverlayState.m_SnailFrame);
    };
    frame(0.05f);
    EXPECT_EQ(frames.back(), 1);
    for (int i = 0; i < 46; ++i)
        frame(0.05f);
    // One step came before the loop and 46 in it. 47 is the last of the 48 cells, 8 columns by 6
    // rows, and the direction turns as soon as it is reached.
    EXPECT_EQ(frames.back(), 47);
    EXPECT_EQ(g_OverlayState.m_SnailDirection, -1);
    frame(0.02f);
    EXPECT_EQ(frames.back(), 47) << "one step per 0.05 seconds";
    // 0.02 + 0.04 passes the 0.05 of one step, so time carries over between frames.
    frame(0.04f);
    EXPECT_EQ(frames.back(), 46);
    for (int i = 0; i < 46; ++i)
        frame(0.05f);
    EXPECT_EQ(frames.back(), 0);
    frame(1.0f);
    // 1.45 seconds in all, just short of the rest; the 0.06 after it makes 1.51 and lets the snail
    // go.
    frame(0.45f);
    EXPECT_EQ(frames.back(), 0) << "a 1.5 second rest at the start";
    frame(0.06f);
    EXPECT_EQ(frames.back(), 1);

    // Frame 13 is the cell in column 5, row 1 of the 128-pixel grid.
    g_OverlayState.m_SnailFrame = 12;
    g_OverlayState.m_SnailDirection = 1;
    // With no wait left, even a drawing of zero seconds takes the step from 12 to 13.
    g_OverlayState.m_SnailWait = 0.0f;
    Restart();
    DrawMenuBackground(0.0f, OverlayScreen::Root);
    const Quad snail = Named("snail.png").at(0);
    EXPECT_FLOAT_EQ(snail.x, 276.0f);
    EXPECT_FLOAT_EQ(snail.y, 522.0f);
    EXPECT_FLOAT_EQ(snail.w, 256.0f);
    // 13 = 1 * 8 + 5, eight cells of 128 filling the 1024 pixels of a row.
    EXPECT_FLOAT_EQ(snail.u0, 5.0f * 128.0f / 1024.0f);
    EXPECT_FLOAT_EQ(snail.v0, 128.0f / 768.0f);
}

TEST_F(MenuBackground, AnimatesTheFontsAnimatorsFirst) {
    // Only the difference is checked, so the pulse may start anywhere; it gains 0.1 per second.
    const float pulse = g_Font.m_Pulse;
    DrawMenuBackground(0.5f, OverlayScreen::Root);
    EXPECT_FLOAT_EQ(g_Font.m_Pulse, pulse + 0.05f);
}

TEST_F(MenuBackground, LoadingFadePiecesInGrey) {
    UseScale(1.25f, 1.25f);  // a 1280 x 960 display mode
    DrawLoadingFade(100);
    const std::vector<Quad> q = Pictures();
    ASSERT_EQ(q.size(), 5u);
    // 100 is 0x64 in each colour channel.
    const uint32_t grey = 0xFF646464;
    for (const Quad& piece : q)
        EXPECT_EQ(piece.color, grey);
    EXPECT_TRUE(EndsWith(q[0].file, "load_sky.jpg"));
    EXPECT_FLOAT_EQ(q[0].x, 0.0f);
    EXPECT_TRUE(EndsWith(q[1].file, "load.png"));
    // Pieces are placed by a share of the room left beside them: (1280 - 320) * 0.52 = 499.2. A
    // share of 0 would touch the left edge and 1 the right.
    EXPECT_FLOAT_EQ(q[1].x, (1280.0f - 320.0f) * 0.52f);
    EXPECT_FLOAT_EQ(q[1].y, (960.0f - 345.0f) * 0.5f);
    // The bar's filling: the lower 256 x 32 half of the bar picture.
    EXPECT_TRUE(EndsWith(q[2].file, "load_pb.png"));
    EXPECT_FLOAT_EQ(q[2].x, (1280.0f - 320.0f) * 0.52f);
    EXPECT_FLOAT_EQ(q[2].y, (960.0f - 40.0f) * 0.6f);
    EXPECT_FLOAT_EQ(q[2].v0, 0.5f);
    EXPECT_FLOAT_EQ(q[2].w, 320.0f);
    EXPECT_TRUE(EndsWith(q[3].file, "Tarnvelo.png"));
    EXPECT_FLOAT_EQ(q[3].x, (1280.0f - 230.0f) * 0.097f);
    EXPECT_FLOAT_EQ(q[3].y, (960.0f - 230.0f) * 0.9f);
    // This picture is drawn at half the 2D scale: 1.25 / 2 = 0.625.
    EXPECT_FLOAT_EQ(q[3].w, 64.0f * 0.625f);
    EXPECT_TRUE(EndsWith(q[4].file, "Morvek.png"));
    EXPECT_FLOAT_EQ(q[4].x, (1280.0f - 230.0f) * 0.9f);

    Restart();
    // At level 0 the pieces are still drawn, in opaque black: the fade works through the colour,
    // and alpha stays at 0xFF.
    DrawLoadingFade(0);
    for (const Quad& piece : Pictures())
        EXPECT_EQ(piece.color, 0xFF000000u);
}

}  // namespace
}  // namespace overlaytest
