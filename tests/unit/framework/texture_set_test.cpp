// The texture set of g_Font: every slot with its file, the day or night set by the hour, the
// previews of the packs present, the failure messages, the loading steps and the splash.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "font_fixture.h"

namespace fonttest {
namespace {

// Loads the textures of the font object and checks which files were asked for, what the slots hold
// and what was reported. A test first prepares the inputs (packs present, missing files, hour,
// context), then calls LoadAll, then compares the recorded paths, messages and loading steps.
// Inputs changed after the load would come too late, since the day or night set and the packs are
// settled during it. Previews are the exception to loading up front: their slots fill through
// ShownPreview. The splash tests replace context callbacks, so a pass of the splash loop moves a
// virtual clock and records the frame.
class TextureSet : public FontFixture {
protected:
    // Compares whole strings, separators included. The paths mix backslashes and double slashes,
    // so a path written with the wrong ones is never found, and an EXPECT_FALSE on it would pass
    // without testing anything.
    bool Requested(const std::string& path) const {
        return std::find(requested.begin(), requested.end(), path) != requested.end();
    }
    // Matches the text alone and ignores caption and icon. The cast to int lets the result be
    // compared with plain literals without mixing signed and unsigned.
    int MessagesWith(const std::string& text) const {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [&](const auto& m) { return m.text == text; }));
    }
};

// Pack 1 is not listed in packs, because its previews count as present without being named there.
TEST_F(TextureSet, EverySlotIsFilledFromItsFile) {
    packs = {2, 3, 4};
    // An assertion and not an expectation: after a failed load the slot checks below would only
    // add noise.
    ASSERT_TRUE(font.LoadAll(false));
    EXPECT_TRUE(messages.empty());
    // The same length is expected in the failure test below, so it must not depend on the textures
    // missing there.
    EXPECT_EQ(font.m_SliderLength, 310);
    EXPECT_NE(font.Sprite(), nullptr);
    // 71 files: the splash pictures are not asked for without the splash, the level-page
    // previews not before a page shows them.
    EXPECT_EQ(requested.size(), 71u);
    EXPECT_EQ(PathOf(font.m_pBitmapFont.get()), "graphics\\textures\\font.png");
    EXPECT_EQ(PathOf(font.m_pSnail.get()), "graphics//textures//snail.png");
    // Floor 0 has the plain file name; a later floor carries its slot number, so slot 15 is
    // plane_15.
    EXPECT_EQ(PathOf(font.m_pFloors[0].get()), "graphics//textures//plane//plane.jpg");
    EXPECT_EQ(PathOf(font.m_pFloors[15].get()), "graphics//textures//plane//plane_15.jpg");
    EXPECT_EQ(PathOf(font.m_pBackgrounds[0].get()), "graphics\\textures\\background\\1.jpg");
    // The bg_ numbers run three behind the slots: slot 4 holds bg_1 and slot 12 holds bg_9.
    EXPECT_EQ(PathOf(font.m_pBackgrounds[4].get()), "graphics\\textures\\background\\bg_1.jpg");
    EXPECT_EQ(PathOf(font.m_pBackgrounds[12].get()), "graphics\\textures\\background\\bg_9.jpg");
    // Must come before the ShownPreview call, which fills this very slot.
    EXPECT_EQ(font.m_pPreviews[19], nullptr);
    // Slot 19 belongs to pack 19 / 5 + 1 = 4 and is its sheet 19 % 5 + 1 = 5.
    EXPECT_EQ(PathOf(font.ShownPreview(&font.m_pPreviews[19])),
              "LevelPack_4\\levels\\levels_5.jpg");
    EXPECT_EQ(PathOf(font.m_pParticleSprites[2].get()), "graphics//textures//sprite_2.png");
    EXPECT_EQ(PathOf(font.m_pAtlas1.get()), "graphics//textures//bt_1.jpg");
    EXPECT_EQ(PathOf(font.m_pBall1.get()), "graphics//textures//ball_1.jpg");
    EXPECT_EQ(PathOf(font.m_pEditionLogo.get()), "graphics\\textures\\orvane.png");
    // LoadAll reports three steps, at full grey when there is no splash; the application's own
    // steps go on from 4.
    EXPECT_EQ(loadingSteps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loadingGreys, (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(loadingLogos, (std::vector<std::string>{"graphics\\textures\\load.png",
                                                      "graphics\\textures\\Tarnvelo.png",
                                                      "graphics\\textures\\Morvek.png"}))
        << "logo, left and right logos of the loading screen";
    // By now the list also holds the preview shown above, so the check covers a sheet loaded late
    // as well as those of LoadAll.
    for (const std::string& path : requested)
        EXPECT_EQ(std::count(requested.begin(), requested.end(), path), 1) << path;

    // Release has to empty slots filled by LoadAll and the preview slot filled afterwards, hence
    // the check of slot 19.
    font.ReleaseAll();
    EXPECT_EQ(font.Sprite(), nullptr);
    EXPECT_EQ(font.m_pBitmapFont, nullptr);
    EXPECT_EQ(font.m_pPreviews[19], nullptr);
    EXPECT_EQ(font.m_pFloors[15], nullptr);
}

// One hour of the 24-hour clock and whether the day set is expected at it.
struct HourCase {
    int hour;
    bool day;
};

// WithParamInterface adds the parameter to an existing fixture. TestWithParam would bring in a
// second testing::Test base beside the one from FontFixture.
class TextureSetHour : public TextureSet, public ::testing::WithParamInterface<HourCase> {};

TEST_P(TextureSetHour, DayFromSixToSeventeenNightOtherwise) {
    const HourCase c = GetParam();
    // Has to precede LoadAll, which picks the set by the hour it finds on the clock.
    clock.SetHour(c.hour);
    font.LoadAll(false);
    EXPECT_EQ(font.m_bDay, c.day);
    // Both sets use the same file names in their own folder, so hour 5 gives
    // graphics\textures\night\menu_sky.jpg and hour 6 the same name under day.
    const std::string set = c.day ? "day" : "night";
    EXPECT_EQ(PathOf(font.m_pMenuSky.get()), "graphics\\textures\\" + set + "\\menu_sky.jpg");
    EXPECT_EQ(PathOf(font.m_pBlade.get()), "graphics\\textures\\" + set + "\\blade.png");
    EXPECT_EQ(PathOf(font.m_pPanelBackground.get()),
              "graphics\\textures\\" + set + "\\panel_back.png");
    // At night the panels exchange their roles.
    EXPECT_EQ(PathOf(font.m_pPanel.get()),
              c.day ? "graphics\\textures\\panel.png" : "graphics\\textures\\panel_1.png");
    EXPECT_EQ(PathOf(font.m_pPanelHighlighted.get()),
              c.day ? "graphics\\textures\\panel_1.png" : "graphics\\textures\\panel.png");
    EXPECT_EQ(PathOf(font.m_pLeftPanel.get()),
              c.day ? "graphics\\textures\\LPanel.png" : "graphics\\textures\\LPanel_1.png");
    EXPECT_EQ(PathOf(font.m_pLeftPanelHighlighted.get()),
              c.day ? "graphics\\textures\\LPanel_1.png" : "graphics\\textures\\LPanel.png");
    // The sky of the other set must not be read at all; loading both sets and choosing later would
    // fail here.
    EXPECT_FALSE(Requested("graphics\\textures\\" + std::string(c.day ? "night" : "day") +
                           "\\menu_sky.jpg"));
}

// 05:59, 06:00, 17:59 and 18:00.
INSTANTIATE_TEST_SUITE_P(Hours, TextureSetHour,
                         ::testing::Values(HourCase{5, false}, HourCase{6, true},
                                           HourCase{17, true}, HourCase{18, false},
                                           HourCase{0, false}));

// A sheet is read when a level page first shows it, once, and only for the packs present.
TEST_F(TextureSet, PreviewsFollowThePacksPresentAndLoadWhenShown) {
    // Pack 3 is the one listed, so with pack 1 two packs have previews and the others have none.
    packs = {3};
    font.LoadAll(false);
    EXPECT_FALSE(Requested("LevelPack_1\\levels\\levels_1.jpg"));
    for (int slot = 0; slot < CFont::kPreviewSlots; ++slot) {
        // Five slots belong to a pack: slots 0 to 4 to pack 1, slots 10 to 14 to pack 3.
        const int pack = slot / 5 + 1;
        const bool present = pack == 1 || pack == 3;
        EXPECT_EQ(font.ShownPreview(&font.m_pPreviews[slot]) != nullptr, present) << slot;
    }
    EXPECT_EQ(PathOf(font.m_pPreviews[10].get()), "LevelPack_3\\levels\\levels_1.jpg");
    // The null for a slot of pack 2 must come from the pack being absent, not from a file that was
    // tried and failed.
    EXPECT_FALSE(Requested("LevelPack_2\\levels\\levels_1.jpg"));
    // Slot 10 was loaded in the loop, so showing it again must leave the number of requests as it
    // is.
    const size_t asked = requested.size();
    font.ShownPreview(&font.m_pPreviews[10]);
    EXPECT_EQ(requested.size(), asked) << "a shown sheet stays loaded";
    // A null slot address is allowed and gives no texture.
    EXPECT_EQ(font.ShownPreview(nullptr), nullptr);

    // Decided anew at every load.
    font.ReleaseAll();
    packs = {};
    font.LoadAll(false);
    // Slot 4 is in pack 1, which stays present even with an empty list.
    EXPECT_NE(font.ShownPreview(&font.m_pPreviews[4]), nullptr);
    // Slot 10 held a sheet before. A null now shows both that the release emptied it and that the
    // new pack list was used.
    EXPECT_EQ(font.ShownPreview(&font.m_pPreviews[10]), nullptr);
}

TEST_F(TextureSet, EditionLogoOnlyWithTheEnglishFiles) {
    CFontContext c = Context();
    // Only this predicate differs from the fixture's context. The changed copy takes effect
    // through SetContext, so that call has to precede LoadAll.
    c.english = [] { return false; };
    font.SetContext(c);
    // Leaving the logo out is not a failure: the result stays true, and the file is not even asked
    // for.
    EXPECT_TRUE(font.LoadAll(false));
    EXPECT_EQ(font.m_pEditionLogo, nullptr);
    EXPECT_FALSE(Requested("graphics\\textures\\orvane.png"));
}

TEST_F(TextureSet, EachFailureIsReportedOnceWithItsOwnMessageAndLoadingGoesOn) {
    // The paths under day count only while the fixture's clock stands in the day hours; the blade
    // message expected below relies on that. Ten paths are missing but nine messages follow, since
    // just one message names the cloud although two cloud paths are listed.
    missing = {"graphics\\textures\\day\\blade.png",
               "graphics//textures//ball.jpg",
               "graphics//textures//sprite_1.png",
               "graphics//textures//bt_1.jpg",
               "graphics//textures//snail.png",
               "graphics//textures//plane//plane_7.jpg",
               "graphics\\textures\\background\\bg_4.jpg",
               "graphics\\textures\\cloud.png",
               "graphics\\textures\\day\\cloud.png",
               "graphics\\textures\\shadow.png"};
    EXPECT_FALSE(font.LoadAll(false)) << "the textures the game cannot do without failed";
    struct Expected {
        const char* text;
        const char* caption;
    };
    // Listed in the order the loader reports them, not in the order of the missing set, because
    // the comparison goes index by index.
    const Expected expected[] = {
        {"Font: Can't create cloud", ""},
        {"Can't create texture from file (blade)", "Error"},
        {"Font: Can't create background texture bg_4", ""},
        {"Font: Can't create shadow", ""},
        {"Could't create texture from file", "Zephyrlode 2 Orvane"},
        {"Could not find the ball texture", "Zephyrlode 2 Orvane"},
        {"Can't create texture from file (1)", "Error"},
        {"Can't create texture from file (bt_1)", "Error"},
        {"Can't create texture from file (snail)", "Error"},
    };
    // Stops the test on a different count, since a tenth message would make the loop read past the
    // end of expected.
    ASSERT_EQ(messages.size(), std::size(expected));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].text, expected[i].text) << i;
        EXPECT_EQ(messages[i].caption, expected[i].caption) << i;
        EXPECT_EQ(messages[i].icon, os::MessageBoxIcon::None) << i;
    }
    // Every slot after a failure is still loaded; a missing texture stays empty.
    EXPECT_NE(font.m_pBall1, nullptr);
    EXPECT_NE(font.m_pAtlas2, nullptr);
    EXPECT_NE(font.m_pFloors[8], nullptr);
    EXPECT_EQ(font.m_pFloors[7], nullptr);
    EXPECT_EQ(font.m_pSnail, nullptr);
    EXPECT_EQ(font.m_SliderLength, 310);
    EXPECT_EQ(loadingSteps, (std::vector<int>{1, 2, 3}));

    // Drawing a missing texture draws nothing.
    device.BeginScene();
    // Empties the record after the scene has begun, so that the draws counted below can come only
    // from the two DrawSprite calls.
    device.ClearRecording();
    font.DrawSprite(font.m_pSnail.get(), 0, 0, 1, 1, 0xFFFFFFFF);
    font.DrawSprite(font.m_pShadow.get(), 0, 0, 1, 1, 0xFFFFFFFF);
    EXPECT_TRUE(device.Draws().empty());
}

TEST_F(TextureSet, OptionalTexturesFailWithoutEndingTheSet) {
    missing = {"graphics\\textures\\font.png", "graphics\\textures\\load.png",
               "graphics\\textures\\Morvek.png"};
    // Unlike the failures of the previous test, these are reported yet leave the result true.
    EXPECT_TRUE(font.LoadAll(false));
    // Three missing files give three messages, two of them with the same text, so they are counted
    // by text.
    EXPECT_EQ(MessagesWith("Font: Can't create english font"), 2);
    EXPECT_EQ(MessagesWith("Font: Can't create texture from file"), 1);
    EXPECT_EQ(font.m_pBitmapFont, nullptr);
}

TEST_F(TextureSet, WithoutADeviceNothingLoads) {
    CFontContext c = Context();
    c.device = nullptr;
    font.SetContext(c);
    // The sprite is created before the first file is read, so its failure ends the load with one
    // message, even when the splash is asked for.
    EXPECT_FALSE(font.LoadAll(true));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Font: Can't create sprite");
    EXPECT_TRUE(requested.empty());
}

// --- Splash --------------------------------------------------------------------------------

// Runs the splash on a clock that moves 1/50 s per pass, recording what each frame shows.
class Splash : public TextureSet {
protected:
    void SetUp() override {
        TextureSet::SetUp();
        // Half the screen in both directions, so this picture must be enlarged by 2; the second
        // one already has the screen's size.
        sizes["graphics\\textures\\splash1.jpg"] = {512, 384};
        sizes["graphics\\textures\\splash2.jpg"] = {1024, 768};
        CFontContext c = Context();
        // Runs once per pass. Collecting comes first, while the textures of the recorded draws
        // still exist; the clock moves afterwards, so the next frame sees 0.02 s more.
        c.pumpEvents = [this] {
            CollectSpriteFrames();
            ++passes;
            clock.Advance(0.02);
            // The key goes down at the end of the given pass and stays down; a count of 0 means no
            // key is pressed.
            if (keyAfterPasses > 0 && passes == keyAfterPasses) keyDown = true;
        };
        c.pollInput = [this] { ++polls; };
        c.isKeyDown = [this](int code) { return keyDown && code == 0x39; };  // Space
        // Mouse buttons stay up, so a skip can come only from the key.
        c.isMouseButtonDown = [](int) { return false; };
        // Keeps the grey of a call and ignores the pictures; the step has to be 0 throughout the
        // splash.
        c.drawLoadingScreen = [this](gfx::Sprite*, gfx::Texture*, gfx::Texture*, gfx::Texture*,
                                     gfx::Texture*, gfx::Texture*, int step, int grey) {
            EXPECT_EQ(step, 0);
            shown.push_back({"loading", grey});
        };
        font.SetContext(c);
    }
    // One recorded frame: which screen, at which grey.
    struct Frame {
        std::string screen;
        int grey;
    };
    // Names the sprite draws of the splash pictures recorded since the last call, while their
    // textures still live (run at the start of every pass).
    void CollectSpriteFrames() {
        // The collected count outlives the call, so a draw is taken once. This needs the device's
        // record to stay uncleared for the whole test.
        for (std::size_t i = collected; i < device.Draws().size(); ++i, ++collected) {
            const auto& d = device.Draws()[i];
            const std::string path = PathOf(d.state.textures[0]);
            const auto v = reinterpret_cast<const SpriteVertex*>(d.vertices.data());
            // In a grey the colour channels are equal, so the lowest byte of the first vertex is
            // enough.
            splashDraws.push_back({path, static_cast<int>(v[0].color & 0xFF)});
        }
    }
    // Folds runs of the same screen into one entry: splash1, splash1, splash2 becomes splash1,
    // splash2. A picture that came back later would appear a second time.
    std::vector<std::string> Sequence(const std::vector<Frame>& frames) const {
        std::vector<std::string> out;
        for (const Frame& f : frames)
            if (out.empty() || out.back() != f.screen) out.push_back(f.screen);
        return out;
    }

    std::size_t collected = 0;
    int passes = 0;
    int polls = 0;
    int keyAfterPasses = 0;
    bool keyDown = false;
    // Filled by the loading screen callback, while splashDraws comes from the device's record. The
    // order between the two lists is not kept.
    std::vector<Frame> shown;
    std::vector<Frame> splashDraws;
};

TEST_F(Splash, BothPicturesFadeInHoldFadeOutThenTheLoadingScreen) {
    font.LoadAll(true);
    EXPECT_EQ(Sequence(splashDraws), (std::vector<std::string>{"graphics\\textures\\splash1.jpg",
                                                               "graphics\\textures\\splash2.jpg"}));
    // Guards the back and front calls below, which need at least one entry.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().grey, 255) << "the sequence ends with the loading screen at full grey";
    // One pass of 0.02 s at 500 per second gives 10; full grey at 255 takes 0.51 s.
    EXPECT_EQ(splashDraws.front().grey, 10) << "fading in at 500 per second";
    EXPECT_EQ(shown.front().grey, 0) << "the loading screen starts dark";
    // Fade in 0.51 s, hold 2 s, fade out 0.51 s per picture.
    const int perSplash = std::count_if(splashDraws.begin(), splashDraws.end(), [](const Frame& f) {
        return f.screen == "graphics\\textures\\splash1.jpg";
    });
    // 3.02 s at 0.02 s a pass is 151 frames, and the tolerance allows for rounding where one phase
    // passes into the next.
    EXPECT_NEAR(perSplash, (0.51 + 2.0 + 0.51) / 0.02, 3);
    EXPECT_EQ(device.PresentCount(), passes) << "one presented frame per pass";
    // The first picture is scaled to fill the screen (512 x 384 on 1024 x 768).
    const auto v = reinterpret_cast<const SpriteVertex*>(device.Draws()[0].vertices.data());
    // The last vertex is the far corner of the picture, half a pixel short of the screen's right
    // and lower edges.
    EXPECT_FLOAT_EQ(v[5].x, 1024.0f - 0.5f);
    EXPECT_FLOAT_EQ(v[5].y, 768.0f - 0.5f);
    EXPECT_EQ(font.m_pSplash1, nullptr) << "released right after the splash";
    EXPECT_EQ(font.m_pSplash2, nullptr);
}

TEST_F(Splash, SpaceDuringTheFirstPictureSkipsToTheLoadingScreen) {
    // Pass 40 is at 0.8 s, within the hold that follows the 0.51 s fade-in. The fade-out adds
    // about 26 frames, so some 66 draws are expected, well under the limit of 80.
    keyAfterPasses = 40;
    font.LoadAll(true);
    EXPECT_EQ(Sequence(splashDraws), (std::vector<std::string>{"graphics\\textures\\splash1.jpg"}));
    // The picture fades out from where it was, then the loading screen fades in.
    EXPECT_LT(splashDraws.size(), 80u);
    EXPECT_EQ(shown.back().grey, 255);
}

TEST_F(Splash, KeysDuringTheLoadingScreenHaveNoEffect) {
    // A picture that cannot be loaded takes no time: the sequence starts directly with the second
    // one.
    missing = {"graphics\\textures\\splash1.jpg"};
    keyAfterPasses = 200;  // after splash 2 (about 151 passes)
    font.LoadAll(true);
    EXPECT_EQ(Sequence(splashDraws), (std::vector<std::string>{"graphics\\textures\\splash2.jpg"}));
    EXPECT_EQ(shown.back().grey, 255) << "the loading screen still fades in fully";
    // Only the fade-in of the loading screen is counted, 0.51 / 0.02 = 25.5 frames.
    EXPECT_NEAR(static_cast<double>(shown.size()), 0.51 / 0.02, 2);
    // Polling through the loading screen too would give about 151 + 26 = 177 polls.
    EXPECT_LE(polls, 160) << "input is polled only while a picture shows";
}

TEST_F(Splash, WithoutPicturesNothingIsShown) {
    missing = {"graphics\\textures\\splash1.jpg", "graphics\\textures\\splash2.jpg"};
    EXPECT_TRUE(font.LoadAll(true));
    // No pass at all ran, so the loading screen's fade is dropped together with the pictures.
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(device.PresentCount(), 0);
    EXPECT_TRUE(messages.empty()) << "missing splash pictures are not reported";
}

}  // namespace
}  // namespace fonttest
