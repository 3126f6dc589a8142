// The texts over the menu: the greeting, the questions, the profile screens and the name entry,
// the high-score table with the new entry marked, the help pages with their pictures, the pause
// caption, the version line and the menu's fade-in.

#include <gtest/gtest.h>

#include <cstring>

#include "game/overlay_help_pages.h"
#include "game/scene_camera.h"
#include "menus/high_scores.h"
#include "overlay_fixture.h"

namespace overlaytest {
namespace {

class ScreenTexts : public OverlayFixture {
protected:
    void SetUp() override {
        // Has to run first: it constructs g_GameProgress and resets g_OverlayState, which would
        // undo the fade value set below.
        OverlayFixture::SetUp();
        auto& players = g_GameProgress.m_PlayerTexts;
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i] = "p" + std::to_string(i + 1);
        // Replaces "p1". The trailing blank matters, since the greeting is expected as "hello
        // ann!" with nothing else between the word and the name.
        players[0] = "hello ";
        // No trailing blank here, yet the line is expected as "version 2.14", so the drawing code
        // supplies that blank. The "page " slot below brings its own.
        g_GameProgress.m_VersionTexts[4] = "version";
        g_GameProgress.m_VersionTexts[5] = "pause";
        g_GameProgress.m_VersionTexts[8] = "page ";
        g_OverlayState.m_MenuFadeIn = 0.0f;  // past the first menu frames
        // Scores run 1000, 900, 800 and so on, so that no two rows share a text and FindText can
        // pick out a single row.
        for (int i = 0; i < kHighScoreEntries; ++i) {
            table.names[i] = "name" + std::to_string(i);
            table.scores[i] = std::to_string(1000 - 100 * i);
        }
        // Matches no row, so nothing is marked until a test sets an index.
        table.newEntry = -1;
    }

    // strncpy pads with zeros up to 20 characters, which wipes a longer earlier name, but it
    // writes no terminator for a name of 20 or more. The profile also becomes the current and the
    // last one, which the screens read.
    void MakeProfile(int index, const char* name) {
        std::strncpy(g_GameApp.m_Profiles[index].name.data(), name, 20);
        g_GameApp.m_CurrentProfile = index;
        g_GameApp.m_LastProfile = index;
    }

    // The default frame time of 0 holds the menu fade still, so that a test can check fixed places
    // and colours.
    void Draw(OverlayScreen screen, float frameTime = 0.0f, bool paused = false) {
        DrawScreenTexts(frameTime, screen, paused, table);
    }

    HighScoreTable table;
};

TEST_F(ScreenTexts, GreetingNeedsAProfile) {
    UseScale(1.25f, 1.25f);
    Draw(OverlayScreen::Root);
    // HasText compares whole texts, and "hello !" is what a greeting with an empty name would
    // read.
    EXPECT_FALSE(HasText("hello !"));
    Restart();
    MakeProfile(2, "ann");
    Draw(OverlayScreen::Root);
    const DrawnText greeting = FindText("hello ann!");
    EXPECT_EQ(greeting.color, 0xFFFFFF00u);
    // 280 on the layout becomes 350 on the screen, and the 36-pixel glyphs at size 0.75 become
    // 33.75 high.
    EXPECT_FLOAT_EQ(greeting.y, 280.0f * 1.25f);
    EXPECT_NEAR(greeting.glyphHeight, 36.0f * 0.75f * 1.25f, 1e-3f);
    // GetTextWidth gives the unscaled width, so it is multiplied by the text size and the screen
    // scale before half of it is taken off the centre at 640.
    EXPECT_NEAR(greeting.x,
                512.0f * 1.25f - 0.5f * g_Font.GetTextWidth("hello ann!") * 0.75f * 1.25f, 1e-3f)
        << "centred on x 512";
}

TEST_F(ScreenTexts, VersionLineOnEveryScreenAndPauseCaptionOnThePausedRoot) {
    for (OverlayScreen screen : {OverlayScreen::Root, OverlayScreen::Other,
                                 OverlayScreen::HighScores, OverlayScreen::HelpCredits}) {
        // Without this, FindText would return the version line of the screen drawn before, and the
        // check would pass even if the current screen drew none.
        Restart();
        Draw(screen);
        const DrawnText version = FindText("version 2.14");
        EXPECT_EQ(version.color, 0xFFFFFFBBu);
        EXPECT_FLOAT_EQ(version.y, 750.0f);
        EXPECT_FALSE(HasText("pause"));
    }
    Restart();
    Draw(OverlayScreen::Root, 0.0f, true);
    int captions = 0;
    // Counted by hand, because FindText and HasText are content with a single match.
    for (const DrawnText& t : Texts())
        captions += t.text == "pause" ? 1 : 0;
    EXPECT_EQ(captions, 2) << "left and right";
    Restart();
    Draw(OverlayScreen::Other, 0.0f, true);
    EXPECT_FALSE(HasText("pause")) << "only on the root screen";
}

TEST_F(ScreenTexts, QuestionAndProfileScreensShowTheirEntries) {
    struct Line {
        std::string text;
        float y;
        uint32_t color;
    };
    struct Case {
        OverlayScreen screen;
        std::vector<Line> lines;
    };
    // Places are in layout pixels, as this test leaves the scales as constructed. "p22" at 410 is
    // the one line here in pale yellow, 0xFFFFFFBB; the others are white.
    const Case cases[] = {
        {OverlayScreen::SavedGame,
         {{"p20", 340, 0xFFFFFFFF}, {"p21", 370, 0xFFFFFFFF}, {"p22", 410, 0xFFFFFFBB}}},
        {OverlayScreen::CreateInfo, {{"p2", 320, 0xFFFFFFFF}, {"p3", 350, 0xFFFFFFFF}}},
        {OverlayScreen::ApplyConfirm, {{"p5", 320, 0xFFFFFFFF}, {"p6", 350, 0xFFFFFFFF}}},
        {OverlayScreen::DeleteProfile, {{"bob", 320, 0xFFFFFFFF}}},
        {OverlayScreen::CreateProfile, {{"p4", 320, 0xFFFFFFFF}, {"bob", 400, 0xFFFFFFFF}}},
    };
    // The delete and create screens show the current profile's name, so "bob" has to be set before
    // the loop.
    MakeProfile(0, "bob");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        Restart();
        Draw(c.screen);
        // The listed lines are looked up one by one, so other texts on the screen, such as the
        // version line, do not disturb the check.
        for (const Line& line : c.lines) {
            const DrawnText t = FindText(line.text);
            EXPECT_FLOAT_EQ(t.y, line.y);
            EXPECT_EQ(t.color, line.color);
        }
    }
}

TEST_F(ScreenTexts, NameEntryCaretBlinksAfterTheName) {
    UseScale(2.0f, 2.0f);
    MakeProfile(0, "zed");
    // The caret's alpha moves 600 a second: 0.25 s gives 150, the next 0.25 s would give 300 and
    // stops at 255 with the direction turned, and 0.1 s more takes off 60 and leaves 195.
    DrawProfileNameEntry(0.25f);  // caret alpha 0 -> 150
    const DrawnText caret = FindText("_");
    // The name is centred on x 512, so its right end lies to the right of that by half its drawn
    // width, 0.475 of the unscaled one. The factor 2 is the screen scale, which also turns y 400
    // into 800.
    EXPECT_FLOAT_EQ(caret.x, (512.0f + 0.475f * g_Font.GetTextWidth("zed")) * 2.0f);
    EXPECT_FLOAT_EQ(caret.y, 800.0f);
    EXPECT_EQ(caret.color, (150u << 24) | 0xFFFFFFu);
    // From here the state is read instead of the screen. The recording still begins with the first
    // caret, which FindText would return again.
    DrawProfileNameEntry(0.25f);  // 300: turns at 255
    EXPECT_FLOAT_EQ(g_OverlayState.m_CaretAlpha, 255.0f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_CaretDirection, -1.0f);
    DrawProfileNameEntry(0.1f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_CaretAlpha, 195.0f);
}

TEST_F(ScreenTexts, PackFinishedNamesTheFinishedAndTheNextPack) {
    MakeProfile(0, "bob");
    g_OverlayState.m_PackButtonTexts = {"first", "second", "third", "fourth"};
    // Three flags for packs 2, 3 and 4; pack 1 has none. The profile's packFinished has four
    // entries and starts at pack 1, so the same pack sits one index further on there.
    g_GameApp.m_PackPresent = {0, 1, 1};  // packs 3 and 4
    CProfile& profile = g_GameApp.m_Profiles[0];

    // Pack 1 just finished, pack 3 already: pack 4 comes next (pack 2 is absent).
    profile.packFinished = {1, 0, 1, 0};
    // Index 0 is pack 1, the one just finished, whose button text "first" goes into the
    // congratulation.
    g_GameApp.m_PackIndex = 0;
    Draw(OverlayScreen::PackFinished);
    EXPECT_FLOAT_EQ(FindText("p13").y, 335.0f);
    EXPECT_FLOAT_EQ(FindText("p14 first!").y, 370.0f);
    const DrawnText next = FindText("p17 fourth?");
    EXPECT_FLOAT_EQ(next.y, 410.0f);
    EXPECT_EQ(next.color, 0xFFFFFFBBu);

    // In Russian the pack's word follows the name.
    Restart();
    g_GameApp.m_bEnglish = 0;
    Draw(OverlayScreen::PackFinished);
    EXPECT_TRUE(HasText("p14 first p18!"));
    EXPECT_TRUE(HasText("p17 (fourth p18)?"));

    // Every present pack finished.
    Restart();
    g_GameApp.m_bEnglish = 1;
    // Packs 1, 3 and 4 are finished. Pack 2 still reads 0, but it is absent and so does not count
    // as the next one; "p16" and the question "p19" take the place of the pack lines.
    profile.packFinished = {1, 0, 1, 1};
    Draw(OverlayScreen::PackFinished);
    EXPECT_TRUE(HasText("p13"));
    EXPECT_FLOAT_EQ(FindText("p16").y, 370.0f);
    EXPECT_EQ(FindText("p19").color, 0xFFFFFFBBu);
    EXPECT_FALSE(HasText("p17 fourth?"));
}

TEST_F(ScreenTexts, HighScoreRowsWithTheNewEntryMarked) {
    UseScale(1.25f, 1.25f);  // 1280 x 960
    // Stands for the running alpha animator. The marked row takes its alpha from here, while the
    // other rows stay at 255.
    g_Font.m_Alpha = 170.0f;
    table.newEntry = 2;
    Draw(OverlayScreen::HighScores);

    std::vector<Quad> plates;
    for (const Quad& q : Pictures())
        if (q.file.find("panel_back.png") != std::string::npos) plates.push_back(q);
    // Fatal on purpose: the loop below indexes the plates by row.
    ASSERT_EQ(plates.size(), 10u);
    for (int i = 0; i < kHighScoreEntries; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(plates[i].x, 262.0f * 1.25f);
        // Row 0 lies at 630 * 0.46 * 1.25 = 362.25, and each further row 80 * 0.46 * 1.25 = 46
        // pixels lower.
        EXPECT_FLOAT_EQ(plates[i].y, (80.0f * i + 630.0f) * 0.46f * 1.25f);
        const DrawnText name = FindText("name" + std::to_string(i));
        const DrawnText score = FindText(std::to_string(1000 - 100 * i));
        // The columns are placed from 0.46 of the screen width, 588.8 here: names begin at 588.8 -
        // 231.25 = 357.55, scores at 588.8 + 208.75 = 797.55.
        EXPECT_FLOAT_EQ(name.x, 0.46f * 1280.0f - 185.0f * 1.25f);
        EXPECT_FLOAT_EQ(score.x, 0.46f * 1280.0f + 167.0f * 1.25f);
        EXPECT_FLOAT_EQ(name.y, (80.0f * i + 642.0f) * 0.46f * 1.25f);
        EXPECT_NEAR(name.glyphHeight, 36.0f * 0.95f * 1.25f, 1e-3f);
        // Blue falls by 10 a row, from white towards yellow. Row 2 has 235 and, being the new
        // entry, alpha 170, which makes 0xAAFFFFEB.
        const uint32_t rgb = 0xFFFF00u | static_cast<uint32_t>(255 - 10 * i);
        const uint32_t alpha = i == 2 ? 170u : 255u;
        EXPECT_EQ(name.color, (alpha << 24) | rgb);
        EXPECT_EQ(score.color, (alpha << 24) | rgb);
    }

    // A new entry whose score reads 0 is not marked.
    Restart();
    // newEntry still points at row 2, so it is the score text alone that takes the mark away.
    table.scores[2] = "0";
    Draw(OverlayScreen::HighScores);
    EXPECT_EQ(FindText("name2").color >> 24, 255u);
}

TEST_F(ScreenTexts, MenuFadeInFallsOnceFromBlack) {
    g_OverlayState.m_MenuFadeIn = 255.0f;
    // The fade loses 500 a second, so 0.1 s takes 255 down to 205. The 1.0 s step further down
    // would go far below zero and has to stop at 0.
    Draw(OverlayScreen::Root, 0.1f);
    std::vector<Quad> pictures = Pictures();
    ASSERT_FALSE(pictures.empty());
    // The fade has to be the last picture drawn, because it darkens what lies under it.
    EXPECT_NE(pictures.back().file.find("menu_sky.jpg"), std::string::npos);
    EXPECT_EQ(pictures.back().color, 205u << 24) << "black with the fade's alpha, last";
    Draw(OverlayScreen::Root, 1.0f);
    EXPECT_FLOAT_EQ(g_OverlayState.m_MenuFadeIn, 0.0f);
    Restart();
    Draw(OverlayScreen::Root, 0.1f);
    // At 0 the quad is left out altogether, not drawn with alpha 0.
    for (const Quad& q : Pictures())
        EXPECT_EQ(q.file.find("menu_sky.jpg"), std::string::npos);
}

// --- Help pages ------------------------------------------------------------------------------

TEST_F(ScreenTexts, EveryHelpPageShowsItsLabel) {
    // Listed in page order: the index plus one is the number expected in the label, so
    // HelpBonuses3 is page 4.
    const OverlayScreen pages[] = {OverlayScreen::HelpControls, OverlayScreen::HelpBonuses1,
                                   OverlayScreen::HelpBonuses2, OverlayScreen::HelpBonuses3,
                                   OverlayScreen::HelpFeatures, OverlayScreen::HelpBlocks,
                                   OverlayScreen::HelpCredits};
    for (int i = 0; i < 7; ++i) {
        for (bool english : {true, false}) {
            Restart();
            g_GameApp.m_bEnglish = english ? 1 : 0;
            // The label's words are the same in both languages here; the flag moves it from x 860
            // to 830.
            Draw(pages[i]);
            const DrawnText label = FindText("page " + std::to_string(i + 1) + "/7");
            EXPECT_FLOAT_EQ(label.x, english ? 860.0f : 830.0f);
            EXPECT_FLOAT_EQ(label.y, 295.0f);
            EXPECT_EQ(label.color, 0xFFFFFFBBu);
        }
    }
    Restart();
    Draw(OverlayScreen::Players);
    EXPECT_FALSE(HasText("page 1/7"));
}

TEST_F(ScreenTexts, BonusPagePicturesAndDescriptions) {
    auto& bonuses = g_GameProgress.m_BonusTexts;
    // Slot 0 is the word in front of the points, with its own blank, and the other slots are
    // descriptions: "b14" is m_BonusTexts[13].
    bonuses[0] = "points ";
    for (std::size_t i = 1; i < bonuses.size(); ++i)
        bonuses[i] = "b" + std::to_string(i + 1);

    DrawScreenPictures(0.04f, OverlayScreen::HelpBonuses1);
    ASSERT_GE(m_Calls.size(), 2u);
    // The camera is set first and the showcase is updated once, before the bonuses are drawn. The
    // distance of -201 is the fixture's cameraDistance handed back unchanged.
    EXPECT_EQ(m_Calls[0].what, "camera");
    EXPECT_FLOAT_EQ(m_Calls[0].y, 0.0f);
    EXPECT_FLOAT_EQ(m_Calls[0].scale, -201.0f);
    EXPECT_EQ(m_Calls[1].what, "update showcase");
    const std::vector<PictureCall> models = PictureCalls("bonus");
    ASSERT_EQ(models.size(), 10u);
    // Left column top to bottom, then the right column.
    const int kinds[] = {8, 9, 10, 11, 1, 5, 15, 0, 14, 4};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(models[i].kind, kinds[i]) << i;
        EXPECT_FLOAT_EQ(models[i].scale, 1.15f);
    }
    EXPECT_FLOAT_EQ(models[1].x, -19.0f);
    EXPECT_FLOAT_EQ(models[1].y, -2.5f);
    EXPECT_FLOAT_EQ(models[6].x, 54.5f);

    Draw(OverlayScreen::HelpBonuses1);
    const DrawnText description = FindText("b14");  // kind 5, right column, row 1
    EXPECT_FLOAT_EQ(description.x, 625.0f);
    EXPECT_FLOAT_EQ(description.y, 306.0f);
    EXPECT_EQ(description.color, 0xFFFFFFFFu);
    EXPECT_NEAR(description.glyphHeight, 36.0f * 0.6f, 1e-3f);
    const std::vector<DrawnText> texts = Texts();
    // The points line is expected as the very next text after its description, 20 pixels lower:
    // 306 becomes 326.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i].text != "b14") continue;
        EXPECT_EQ(texts[i + 1].text, "points 400") << "the gun's points below it";
        EXPECT_FLOAT_EQ(texts[i + 1].y, 326.0f);
        EXPECT_EQ(texts[i + 1].color, 0xFFFFFFBBu);
    }

    // Page 4 has nine bonuses at 1.1; in Russian some models move right.
    Restart();
    g_GameApp.m_bEnglish = 0;
    DrawScreenPictures(0.0f, OverlayScreen::HelpBonuses3);
    const std::vector<PictureCall> page4 = PictureCalls("bonus");
    ASSERT_EQ(page4.size(), 9u);
    EXPECT_FLOAT_EQ(page4[0].scale, 1.1f);
    EXPECT_EQ(page4[3].kind, 23);
    EXPECT_FLOAT_EQ(page4[3].x, -33.0f);
    Restart();
    DrawScreenPictures(0.0f, OverlayScreen::HelpBonuses2);
    EXPECT_FLOAT_EQ(PictureCalls("bonus")[8].x, 62.5f) << "kind 19 at 3 L + 47.5";
}

TEST_F(ScreenTexts, BonusPointsFollowTheCatalogue) {
    // The result is text and not a number, because kind 16 has no fixed points and reads "?".
    EXPECT_EQ(overlay::BonusPointsText(13), "2000");
    EXPECT_EQ(overlay::BonusPointsText(16), "?");
    EXPECT_EQ(overlay::BonusPointsText(22), "1250");
    EXPECT_EQ(overlay::BonusPointsText(28), "500");
}

TEST_F(ScreenTexts, FeaturesAndBlocksPagesDrawTheirModels) {
    DrawScreenPictures(0.1f, OverlayScreen::HelpFeatures);
    // Tag and kind are joined so that one comparison covers the whole sequence. The places of the
    // "angles" calls matter, since they set the turn for the models that follow.
    std::vector<std::string> order;
    for (const PictureCall& c : m_Calls)
        order.push_back(c.what + " " + std::to_string(c.kind));
    const std::vector<std::string> expected = {"camera 0", "model 4", "angles 0", "model 7",
                                               "angles 0", "model 5", "model 5",  "model 5",
                                               "model 3",  "model 3", "angles 0", "model 8"};
    EXPECT_EQ(order, expected);
    // For the camera call y is the pitch, 0.3 pi, and z the roll, -0.2 pi. The distance -104 is
    // the page's own, unlike the bonus pages, which keep the current one.
    EXPECT_FLOAT_EQ(m_Calls[0].y, 0.9425f);
    EXPECT_FLOAT_EQ(m_Calls[0].z, -0.6283f);
    EXPECT_FLOAT_EQ(m_Calls[0].scale, -104.0f);
    EXPECT_FLOAT_EQ(m_Calls[2].y, math::kPi / 4.0f);
    EXPECT_FLOAT_EQ(m_Calls[2].z, math::kPi / 4.0f);
    // Entry 11 is the last call, model 8.
    EXPECT_FLOAT_EQ(m_Calls[11].z, 25.0f);
    EXPECT_FLOAT_EQ(m_Calls[11].scale, 0.5f);

    Restart();
    DrawScreenPictures(0.1f, OverlayScreen::HelpBlocks);
    order.clear();
    for (const PictureCall& c : m_Calls)
        order.push_back(c.what);
    EXPECT_EQ(order, (std::vector<std::string>{"camera", "samples", "angles", "update mixers",
                                               "draw mixers"}));
    // Entry 2 is the "angles" call, whose y is the pitch: 1.2566 is 0.4 pi.
    EXPECT_FLOAT_EQ(m_Calls[2].y, 1.2566f);

    Restart();
    // Both pages are drawn without clearing in between, so one check at the end covers the two.
    DrawScreenPictures(0.1f, OverlayScreen::HelpControls);
    DrawScreenPictures(0.1f, OverlayScreen::HelpCredits);
    EXPECT_TRUE(m_Calls.empty()) << "pages without 3D pictures";
}

TEST_F(ScreenTexts, ControlsAndCreditsTexts) {
    auto& info = g_GameProgress.m_InfoTexts;
    for (std::size_t i = 0; i < info.size(); ++i)
        info[i] = "i" + std::to_string(i + 1);
    Draw(OverlayScreen::HelpControls);
    EXPECT_FLOAT_EQ(FindText("i5").x, 270.0f);
    EXPECT_FLOAT_EQ(FindText("i5").y, 450.0f);
    EXPECT_EQ(FindText("i5").color, 0xFFFFFFBBu);
    EXPECT_FLOAT_EQ(FindText("i9").x, 490.0f);
    EXPECT_EQ(FindText("i9").color, 0xFFFFFFFFu);
    // The captions pulse: drawn at the pulse's size and drift.
    const DrawnText caption = FindText("i12");
    // Compared with the font's current animator values instead of fixed numbers, as the pulse
    // changes size and drift over time.
    EXPECT_FLOAT_EQ(caption.y, 530.0f + g_Font.m_OffsetY);
    EXPECT_NEAR(caption.glyphHeight, 36.0f * g_Font.m_Pulse, 1e-3f);

    auto& credits = g_GameProgress.m_CreditsTexts;
    for (std::size_t i = 0; i < credits.size(); ++i)
        credits[i] = "c" + std::to_string(i + 1);
    // 200 is 0xC8, the alpha expected in the colour of "c7" below.
    g_Font.m_Alpha = 200.0f;
    for (bool newerPack : {false, true}) {
        Restart();
        // The middle flag, pack 3, is enough by itself to bring up the extra credit "c6".
        g_GameApp.m_PackPresent = {0, newerPack ? uint8_t{1} : uint8_t{0}, 0};
        Draw(OverlayScreen::HelpCredits);
        EXPECT_EQ(HasText("c6"), newerPack) << "the newer packs' credit";
        EXPECT_EQ(FindText("c7").color, 0xC8FFFFFFu) << "fading with the alpha animator";
        EXPECT_FLOAT_EQ(FindText("c13").x, 160.0f);
        EXPECT_EQ(FindText("c13").color, 0xFFFFFFBBu);
        std::vector<Quad> logos;
        for (const Quad& q : Pictures())
            if (q.file.find("Morvek.png") != std::string::npos ||
                q.file.find("Tarnvelo.png") != std::string::npos)
                logos.push_back(q);
        // Fatal, as both entries are indexed next.
        ASSERT_EQ(logos.size(), 2u);
        EXPECT_FLOAT_EQ(logos[0].x, 580.0f);
        EXPECT_FLOAT_EQ(logos[0].y, 295.0f);
        EXPECT_FLOAT_EQ(logos[1].y, 475.0f);
        EXPECT_NEAR(logos[1].w, 64.0f * 0.45f, 1e-3f);
    }
}

}  // namespace
}  // namespace overlaytest

namespace overlaytest {
namespace {

TEST_F(ScreenTexts, DefaultSceneTurnsTheSceneCamera) {
    // Replaces the recording callbacks, so the drawing moves the real scene globals and m_Calls
    // stays empty.
    SetOverlayScene(DefaultOverlayScene());
    g_GameApp.m_pDevice = &device;
    // Starts away from -201, so that finding -201 afterwards proves the drawing set it.
    g_CameraDistance = -250.0f;
    DrawScreenPictures(0.0f, OverlayScreen::HelpBlocks);
    EXPECT_FLOAT_EQ(g_SceneYaw, 0.0f);
    EXPECT_FLOAT_EQ(g_ScenePitch, 1.2566f) << "the demo mixers' pitch, after the samples";
    EXPECT_FLOAT_EQ(g_SceneRoll, 0.0f);
    EXPECT_FLOAT_EQ(g_CameraDistance, -201.0f);
    // _43 is the matrix's shift along z, the negative of the camera distance.
    EXPECT_FLOAT_EQ(g_ViewMatrix._43, 201.0f) << "the view matrix rebuilt at the new distance";
    // The device belongs to the fixture, so the application record lets go of it before TearDown
    // destroys the record.
    g_GameApp.m_pDevice = nullptr;
}

}  // namespace
}  // namespace overlaytest
