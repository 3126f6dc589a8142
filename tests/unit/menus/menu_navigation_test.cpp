// Keyboard and mouse navigation: the arrow keys wrap and skip hidden, disabled and locked items,
// the mouse hover and its sound, keyboard mode, activation by Enter and click, choices and the
// slider drag with what each slider sets.

#include <gtest/gtest.h>

#include "framework/audio.h"
#include "machine/machine.h"
#include "unit/menus/menu_fixture.h"

namespace {

using MenuNavigation = MenuFixture;

// Press holds the key for one frame and releases it in the next, so it counts as a single step.
// With nothing highlighted at the start, the first Down lands on the first selectable item.
TEST_F(MenuNavigation, ArrowKeysWrapAndSkipHiddenAndDisabledItems) {
    // Root screen: continue (item_6) is hidden; disable the help button.
    M().SetItemDisabled(Key(CMenu::SECTION_MAIN, 3), true);
    std::vector<std::string> forward;
    // Six items can be reached, so presses 7 and 8 show the wrap from "Change Player" back to
    // "Play".
    for (int i = 0; i < 8; ++i) {
        Press(KEY_DOWN);
        forward.push_back(HighlightedText());
    }
    EXPECT_EQ(forward,
              (std::vector<std::string>{"Play", "Options", "High Scores", "Exit", "Level Editor",
                                        "Change Player", "Play", "Options"}));
    std::vector<std::string> back;
    for (int i = 0; i < 3; ++i) {
        Press(KEY_LEFT);
        back.push_back(HighlightedText());
    }
    EXPECT_EQ(back, (std::vector<std::string>{"Play", "Change Player", "Level Editor"}));
    // 8 presses of Down and 3 of Left: one sound per step, none for the items passed over.
    EXPECT_EQ(SoundStarts(CMenu::kSoundMove), 11);
}

// A thumbnail can be reached only up to the profile's best level in the pack. With best 20 the
// whole page is locked and four buttons are left, so the fifth press is back at "Menu"; with best
// 22 two thumbnails join them and the seventh press wraps to "21".
TEST_F(MenuNavigation, ArrowKeysPassOverLockedThumbnails) {
    // Page 2 of pack 1 holds levels 21 to 40.
    struct Case {
        int best;
        std::vector<std::string> forward;  // highlights after each Down press
        std::string backFromFirst;         // Up after the first press
    };
    const std::vector<Case> cases = {
        {20, {"Menu", "Previous Page", "Next Page", "Start", "Menu"}, "Start"},
        {22, {"21", "22", "Menu", "Previous Page", "Next Page", "Start", "21"}, "Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        Profile().bestLevel[0] = c.best;
        M().ClearHighlights();
        M().SetScreenOf(M().FindById(CMenu::LevelPageId(0, 1)));
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.forward.size(); ++i) {
            Press(KEY_DOWN);
            seen.push_back(HighlightedText());
        }
        EXPECT_EQ(seen, c.forward);
        M().ClearHighlights();
        Press(KEY_DOWN);
        Press(KEY_UP);
        EXPECT_EQ(HighlightedText(), c.backFromFirst);
    }
}

// The hover moves the highlight within the frame but its sound starts one frame later, so the
// checks on the two are a frame apart.
TEST_F(MenuNavigation, TheMouseHighlightsWhatItPointsAtAndPlaysTheSoundOnce) {
    const CMenuItem& play = *Key(CMenu::SECTION_MAIN, 1);
    const CMenuItem& options = *Key(CMenu::SECTION_MAIN, 2);
    const auto [px, py] = Centre(play);
    const auto [ox, oy] = Centre(options);
    MenuFrame({}, {}, px, py);
    EXPECT_EQ(HighlightedText(), "Play");
    // Lets the sound for "Play" start before the count is taken; otherwise it could be counted
    // with the one for "Options".
    MenuFrame({}, {}, px, py);
    const int before = SoundStarts(CMenu::kSoundMove);
    MenuFrame({}, {}, ox, oy);
    EXPECT_EQ(HighlightedText(), "Options");
    EXPECT_EQ(SoundStarts(CMenu::kSoundMove), before) << "the sound comes a frame later";
    MenuFrame({}, {}, ox, oy);
    MenuFrame({}, {}, ox, oy);
    EXPECT_EQ(SoundStarts(CMenu::kSoundMove), before + 1);
    // Off every item: nothing stays highlighted.
    MenuFrame({}, {}, 5.0f, 5.0f);
    EXPECT_EQ(Highlighted(), nullptr);
}

// An arrow key takes the highlight away from the mouse until the mouse reports motion. The key
// steps on from the item that the mouse had highlighted, here from "Play" to "Options".
TEST_F(MenuNavigation, AfterAnArrowKeyTheMouseCountsOnlyOnceItMoves) {
    const auto [px, py] = Centre(*Key(CMenu::SECTION_MAIN, 1));
    MenuFrame({}, {}, px, py);
    Press(KEY_DOWN);
    EXPECT_EQ(HighlightedText(), "Options");
    // The pointer still rests on "Play" but has not moved.
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(HighlightedText(), "Options");
    // The position is the same as before; what counts is the motion that MenuFrame feeds to the
    // input whenever it is given coordinates.
    MenuFrame({}, {}, px, py);
    EXPECT_EQ(HighlightedText(), "Play");
}

TEST_F(MenuNavigation, ALockedThumbnailUnderThePointerStopsTheHitTest) {
    Profile().bestLevel[0] = 3;
    M().SetScreenOf(M().FindById(CMenu::LevelPageId(0, 0)));
    const std::vector<CMenuItem*> items = ScreenItems(M().CurrentScreen());
    // Item 0 is the header, so on the first page the list index equals the level number.
    const CMenuItem& level3 = *items[3];
    const CMenuItem& level4 = *items[4];
    ASSERT_EQ(level3.m_Text, "3");
    ASSERT_EQ(level4.m_Text, "4");
    const auto [x3, y3] = Centre(level3);
    EXPECT_EQ(M().HitTest(M().CurrentScreen()), nullptr);
    g_Input.m_PointerX = x3;
    g_Input.m_PointerY = y3;
    EXPECT_EQ(M().HitTest(M().CurrentScreen()), &level3);
    const auto [x4, y4] = Centre(level4);
    g_Input.m_PointerX = x4;
    g_Input.m_PointerY = y4;
    EXPECT_EQ(M().HitTest(M().CurrentScreen()), nullptr);
    // The lock follows the profile's best level of the current pack.
    EXPECT_FALSE(CMenu::IsLevelLocked(level3));
    EXPECT_TRUE(CMenu::IsLevelLocked(level4));
    // The lock compares the item's number with the best level of the current pack, not of the pack
    // whose page the item is on: 4 is within the second pack's best level of 10.
    g_GameApp.m_PackIndex = 1;
    Profile().bestLevel[1] = 10;
    EXPECT_FALSE(CMenu::IsLevelLocked(level4));
    CMenuItem notANumber;
    notANumber.m_Text = "x";
    EXPECT_TRUE(CMenu::IsLevelLocked(notANumber));
}

TEST_F(MenuNavigation, EnterAndClicksOpenScreensStepBackAndCycleChoices) {
    Press(KEY_DOWN);
    Press(KEY_DOWN);  // Options
    Press(KEY_ENTER);
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 2));
    EXPECT_EQ(SoundStarts(CMenu::kSoundActivate), 1);
    Click(*Key(CMenu::SECTION_OPTIONS, 1));
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_OPTIONS, 1)) << "the graphics page";
    CMenuItem& display = *Key(CMenu::SECTION_GRAPHICS, 1);
    const std::string shown = display.m_ChoiceText;
    Click(display);
    EXPECT_NE(display.m_ChoiceText, shown);
    Click(display);
    EXPECT_EQ(display.m_ChoiceText, shown) << "two options wrap";
    // The options page's back item returns to the root screen.
    M().SetScreenOf(Key(CMenu::SECTION_MAIN, 2));
    Click(*ScreenKey(Key(CMenu::SECTION_MAIN, 2), 4));
    // The root screen has no parent item, so it is reported as null.
    EXPECT_EQ(M().CurrentScreen(), nullptr);
    // Nothing is activated while a game over waits for its key.
    g_GameProgress.m_GameOver = 1;
    Click(*Key(CMenu::SECTION_MAIN, 2));
    EXPECT_EQ(M().CurrentScreen(), nullptr);
}

TEST_F(MenuNavigation, OpeningTheHighScoreScreenReadsTheTable) {
    // A name that would stay if the screen showed the table in memory without reading it again.
    g_GameFiles.m_HighScores.names[0] = "stale";
    Click(*Key(CMenu::SECTION_MAIN, 4));
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 4));
    EXPECT_EQ(g_GameFiles.m_HighScores.names[0], "Nobody");
    EXPECT_EQ(g_GameFiles.m_HighScores.newEntry, -1);
}

// The track starts at layout x 110 and is 186 wide, and the value runs from 0 to 100 along it. For
// t = 0.25 the pointer is at 156.5 on the layout, the value is 25 and the key speed 200 * 0.25 +
// 100 = 150.
TEST_F(MenuNavigation, SlidersFollowTheDragAndSetWhatTheyControl) {
    struct Case {
        CMenu::Section section;
        int key;
        float t;  // position along the track
    };
    const Case cases[] = {
        {CMenu::SECTION_AUDIO, 1, 0.0f},     {CMenu::SECTION_AUDIO, 1, 1.0f},
        {CMenu::SECTION_AUDIO, 2, 0.505f},   {CMenu::SECTION_CONTROLS, 1, 0.25f},
        {CMenu::SECTION_CONTROLS, 2, 0.75f}, {CMenu::SECTION_CONTROLS, 1, 1.0f},
    };
    for (const Case& c : cases) {
        CMenuItem& slider = *Key(c.section, c.key);
        SCOPED_TRACE(testing::Message() << slider.m_Text << " at " << c.t);
        M().SetScreenOf(slider.m_pParent);
        const float x = M().PixelX(110.0f + 186.0f * c.t);
        const float y = Centre(slider).second;
        // MenuFrame handles input before it updates the hover, so what the first frame finds under
        // the pointer can take effect only in the second.
        MenuFrame({}, {0}, x, y);
        MenuFrame({}, {0}, x, y);
        EXPECT_NEAR(slider.m_SliderValue, 100.0f * c.t, 1e-3);
        EXPECT_FLOAT_EQ(slider.m_KnobX, x);
        // The settings hold whole numbers cut from the slider's value: at t = 0.505 the value is
        // 50.5 and the sound volume 50.
        const int whole = static_cast<int>(slider.m_SliderValue);
        if (c.section == CMenu::SECTION_AUDIO && c.key == 1) {
            EXPECT_EQ(g_Audio.m_MusicVolume, whole);
            EXPECT_EQ(audio->MusicVolume(), whole);
        } else if (c.section == CMenu::SECTION_AUDIO) {
            EXPECT_EQ(g_Audio.m_SoundVolume, whole);
            EXPECT_EQ(audio->SoundVolume(), whole);
        } else if (c.key == 1) {
            EXPECT_NEAR(g_Machine.m_KeySpeed, 200.0f * c.t + 100.0f, 1e-3);
            EXPECT_EQ(g_Machine.m_KeySlider, whole);
        } else {
            EXPECT_NEAR(g_Machine.m_MouseSensitivity, 0.8f * c.t + 0.2f, 1e-5);
            EXPECT_EQ(g_Machine.m_MouseSlider, whole);
        }
        // Releases the button, so that the next slider gets a press of its own.
        MenuFrame({}, {}, x, y);
    }
}

TEST_F(MenuNavigation, EnterAndArrowsNeverMoveASlider) {
    CMenuItem& music = *Key(CMenu::SECTION_AUDIO, 1);
    M().SetScreenOf(music.m_pParent);
    const float value = music.m_SliderValue;
    Press(KEY_DOWN);
    ASSERT_EQ(Highlighted(), &music);
    Press(KEY_ENTER);
    // Right moves the highlight on to the next item instead of raising the value.
    Press(KEY_RIGHT);
    EXPECT_EQ(music.m_SliderValue, value);
    EXPECT_EQ(HighlightedText(), Key(CMenu::SECTION_AUDIO, 2)->m_Text);
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_OPTIONS, 3));
}

}  // namespace
