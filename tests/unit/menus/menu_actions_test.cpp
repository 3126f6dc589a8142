// The menu actions: the way into a game (saved game, packs, level pages and thumbnails, next
// pack), the display options with the pause confirmation, resuming, the editor and the quit.

#include <gtest/gtest.h>

#include "game/scene_camera.h"
#include "machine/machine.h"
#include "menus/settings_file.h"
#include "platform/os/file_io.h"
#include "unit/menus/menu_fixture.h"

namespace {

class MenuActions : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        WriteLevel(1, Level(10, 10, {{0, 0}, {9, 0}}));
        WriteLevel(2, Level(10, 10, {{4, 2}}));
        WriteLevel(3, Level(10, 10, {{4, 2}}));
    }
    // On page 0 of a pack, index i is level i + 1. The pointers belong to the menu that is current
    // now, so they must be fetched again after a Rebuild().
    std::vector<CMenuItem*> Thumbnails(int pack, int page) {
        std::vector<CMenuItem*> t;
        for (CMenuItem* item : ScreenItems(M().FindById(CMenu::LevelPageId(pack, page))))
            if (item->m_Type == MENU_ITEM_LEVEL) t.push_back(item);
        return t;
    }
};

// The saved game comes first, then the choice of packs, and only with neither does Play go
// directly to pack 1's levels. A paused game skips the saved game screen.
TEST_F(MenuActions, PlayLeadsToTheSavedGameThePacksOrStraightToTheFirstPack) {
    struct Case {
        const char* what;
        int savedLevel;
        bool paused;
        bool extraPack;
        CMenu::Section section;  // the screen shown: of this section's key
        int key;
    };
    const Case cases[] = {
        {"saved game", 4, false, true, CMenu::SECTION_MAIN, 0},
        {"saved game, from the pause menu", 4, true, true, CMenu::SECTION_MAIN, 1},
        {"no saved game, extra packs", 0, false, true, CMenu::SECTION_MAIN, 1},
        {"only pack 1", 0, false, false, CMenu::SECTION_LEVELS_PACK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 0 stands for extra pack 1. The menu is built from this array, so the rebuild has to
        // follow it, while the saved level and the game state are read when the action runs.
        g_GameApp.m_PackPresent = {static_cast<uint8_t>(c.extraPack ? 1 : 0), 0, 0};
        Rebuild();
        Profile().savedLevel = c.savedLevel;
        g_GameApp.m_GameState = c.paused ? GAME_STATE_PAUSED : GAME_STATE_MENU;
        OpenPlayMenu();
        EXPECT_TRUE(M().IsScreenOf(c.section, c.key));
    }
}

TEST_F(MenuActions, APackOpensItsPageAtTheBestLevelAndASecondClickStartsTheLevel) {
    // A best level of 2 opens levels 1 and 2. The page therefore starts with thumbs[1] selected,
    // and thumbs[2], level 3, is locked.
    Profile().bestLevel[0] = 2;
    SelectLevelPack0();
    EXPECT_EQ(M().CurrentScreen(), M().FindById(CMenu::LevelPageId(0, 0)));
    const std::vector<CMenuItem*> thumbs = Thumbnails(0, 0);
    EXPECT_TRUE(thumbs[1]->m_Selected);
    EXPECT_EQ(Highlighted(), nullptr);

    Click(*thumbs[0]);
    EXPECT_TRUE(thumbs[0]->m_Selected);
    EXPECT_FALSE(thumbs[1]->m_Selected);
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU) << "the first click only selects";
    EXPECT_EQ(g_GameProgress.m_Level, 1);
    // A click on a locked level must leave the selection alone. That is why the next click on
    // thumbs[0] still counts as its second one and starts the level.
    Click(*thumbs[2]);
    EXPECT_FALSE(thumbs[2]->m_Selected) << "level 3 is locked";
    Click(*thumbs[0]);
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
    EXPECT_EQ(g_GameProgress.m_Level, 1);
    EXPECT_EQ(g_GameProgress.m_Lives, 3);
}

TEST_F(MenuActions, TheSavedGameRestartsItsLevelWithItsScoreLivesAndCharge) {
    Profile().savedLevel = 2;
    Profile().savedScore = 1234;
    // One life and a score of 1234 differ from a new game's values, so a plain start of level 2
    // would not pass.
    Profile().savedLives = 1;
    Profile().savedSuperCharge = 3;
    Profile().savedPack = 0;
    LoadSavedGame();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
    EXPECT_EQ(g_GameProgress.m_Level, 2);
    EXPECT_EQ(g_GameProgress.m_Score, 1234u);
    // The score is also taken over as the score at the start of the level, not just as the running
    // total.
    EXPECT_EQ(g_GameProgress.m_LevelStartScore, 1234u);
    EXPECT_EQ(g_GameProgress.m_Lives, 1);
    EXPECT_EQ(g_Machine.m_SuperCharge, 3);
    // A restored full charge needs its pulse started too; the downward direction sets the glow
    // going.
    EXPECT_EQ(g_Machine.m_ChargePulseDirection, -1.0f);
}

// The two arrays are offset by one: present[i] belongs to pack i + 1, while finished[i] belongs to
// pack i, with the base pack at 0. In the second case pack 1 is unfinished but absent, so pack 2
// is chosen.
TEST_F(MenuActions, TheNextPackIsTheFirstPresentUnfinishedOne) {
    struct Case {
        std::array<uint8_t, 3> present;
        std::array<int32_t, 4> finished;
        int pack;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 0, 0, 0}, 1},
        {{0, 1, 1}, {1, 0, 0, 0}, 2},
        {{1, 1, 1}, {1, 1, 1, 0}, 3},
    };
    for (const Case& c : cases) {
        g_GameApp.m_PackPresent = c.present;
        Profile().packFinished = c.finished;
        g_GameProgress.m_Score = 700;
        // The action of the case before may have left the menu, so the state is set back for each
        // one.
        g_GameApp.m_GameState = GAME_STATE_MENU;
        ContinueInNextPack();
        EXPECT_EQ(g_GameApp.m_PackIndex, c.pack);
        EXPECT_EQ(Profile().savedPack, c.pack);
        EXPECT_EQ(g_GameProgress.m_Score, 700u) << "the score goes on";
    }
}

TEST_F(MenuActions, ApplyingDuringAPausedGameAsksFirstThenDropsTheGame) {
    // The application's headless device, in its 32-bit 1024 x 768 mode.
    g_GameApp.m_bWindowed = true;
    ASSERT_EQ(g_GameApp.CreateHeadless(true), 0);
    const int32_t mode16 = g_GameApp.m_ModeIndex;  // the default: 1024 x 768 of the 16-bit part
    // The mode list holds the 16-bit modes first and the 32-bit ones after them. Adding the 16-bit
    // count moves to the same place in the second part; the name check below confirms that it is
    // the same resolution.
    g_GameApp.m_ModeIndex = static_cast<int32_t>(g_GameApp.m_16BitModeCount) + mode16;
    ASSERT_EQ(g_GameApp.m_ModeNames[static_cast<std::size_t>(g_GameApp.m_ModeIndex)], "1024x768");
    // The wanted and the saved values are set alike, so the options start out unchanged. The
    // rebuild then makes the menu's texts show them.
    g_GameApp.m_b32BitWanted = g_GameApp.m_bSaved32BitWanted = true;
    g_GameApp.m_SavedModeIndex = g_GameApp.m_ModeIndex;
    g_GameApp.m_bSavedWindowed = true;
    Rebuild();
    // Fetched after the rebuild, because the items of the earlier menu are no longer the ones on
    // screen.
    CMenuItem* graphics = Key(CMenu::SECTION_OPTIONS, 1);
    CMenuItem* depth = Key(CMenu::SECTION_GRAPHICS, 3);
    g_GameApp.m_GameState = GAME_STATE_PAUSED;
    M().SetContinueItemVisible(true);
    M().SetScreenOf(graphics);

    // Nothing changed: nothing happens.
    ApplyOptions();
    EXPECT_EQ(M().CurrentScreen(), graphics);
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PAUSED);

    // Going back without applying restores the choice.
    M().NextChoiceOption(depth, depth->m_ChoiceText);
    ASSERT_EQ(depth->m_ChoiceText, "16");
    RevertGraphicsOptions();
    EXPECT_EQ(depth->m_ChoiceText, "32");
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 2));

    // Reverting went back to the options screen, so the graphics screen has to be opened again
    // before the second attempt.
    M().SetScreenOf(graphics);
    M().NextChoiceOption(depth, depth->m_ChoiceText);
    // The first apply only asks. The chosen mode index has already moved to the 16-bit part, but
    // the game stays paused until the confirmation is clicked.
    ApplyOptions();
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_GRAPHICS, 4)) << "the confirmation";
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PAUSED);
    EXPECT_EQ(g_GameApp.m_ModeIndex, mode16) << "the 16-bit mode of the same name";
    Click(*ScreenKey(Key(CMenu::SECTION_GRAPHICS, 4), 1));
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
    EXPECT_EQ(g_GameProgress.m_NewGame, 1);
    EXPECT_FALSE(Key(CMenu::SECTION_MAIN, 6)->m_Visible);
    EXPECT_EQ(M().CurrentScreen(), graphics);
    EXPECT_FALSE(g_GameApp.m_b32BitWanted);
    EXPECT_EQ(g_GameApp.m_SavedModeIndex, mode16) << "the restore takes the new choice";
    EXPECT_EQ(g_GameApp.m_DeviceFormat, gfx::Format::R5G6B5);
    EXPECT_FALSE(input->MouseExclusive()) << "the menu in a window has the system's mouse";
}

// Both factors come to 0.78125 here, and the origin to (400, 235.29). The application's copies are
// compared exactly because they must be the same values, not recomputed ones.
TEST_F(MenuActions, TheLayoutFactorsFollowTheBackBuffer) {
    g_GameApp.m_BackBufferDesc.Width = 800;
    g_GameApp.m_BackBufferDesc.Height = 600;
    UpdateOptionsTexts();
    EXPECT_FLOAT_EQ(M().m_ScaleX, 800.0f / 1024.0f);
    EXPECT_NEAR(M().m_ScaleY, 600.0f / 768.0f, 1e-6);
    EXPECT_FLOAT_EQ(M().m_OriginX, 400.0f);
    EXPECT_NEAR(M().m_OriginY, 600.0f * 0.39215687f, 1e-4);
    EXPECT_EQ(g_GameApp.m_UiScale[0], M().m_ScaleX);
    EXPECT_EQ(g_GameApp.m_ScreenScale[1], M().m_ScaleY);
}

TEST_F(MenuActions, ContinueResumesOnlyAPausedGameWithItsCamera) {
    g_SceneYaw = 0.3f;
    g_CameraDistance = -250.0f;
    g_GameApp.m_GameState = GAME_STATE_PLAYING;
    g_GameApp.PauseFromPlay();
    // Stands in for the camera moving while the menu is open. The values from the moment of the
    // pause have to come back, not these.
    g_SceneYaw = 1.0f;
    g_CameraDistance = -100.0f;
    ResumeFromPause();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
    EXPECT_FLOAT_EQ(g_SceneYaw, 0.3f);
    EXPECT_FLOAT_EQ(g_CameraDistance, -250.0f);
    EXPECT_TRUE(input->MouseExclusive());
    // Outside a pause the action does nothing, so a menu without a running game stays a menu.
    g_GameApp.m_GameState = GAME_STATE_MENU;
    ResumeFromPause();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
}

// Starts from pack 2 to show that the editor goes back to the base pack. The distance and its
// target get the same value, so the camera is in place at once with no way left to travel.
TEST_F(MenuActions, TheEditorItemSwitchesToTheEditorView) {
    g_GameApp.m_PackIndex = 2;
    EnterLevelEditor();
    EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_EDITOR);
    EXPECT_EQ(g_GameApp.m_PackIndex, 0);
    EXPECT_EQ(g_CameraDistance, -300.0f);
    EXPECT_EQ(g_CameraTargetDistance, -300.0f);
    EXPECT_FLOAT_EQ(g_ScenePitch, 0.7853982f);
    EXPECT_EQ(g_SceneYaw, 0.0f);
}

TEST_F(MenuActions, TheExitActionWritesTheSettingsAndAsksToQuit) {
    const std::string path = g_GameApp.m_SettingsFolder + "config.cf4";
    // The old file is removed first, so the bytes read below can only come from this exit.
    std::filesystem::remove(path);
    g_Machine.m_KeySlider = 12;
    M().SetScreenOf(Key(CMenu::SECTION_MAIN, 5));
    Click(*ScreenKey(Key(CMenu::SECTION_MAIN, 5), 1));
    EXPECT_TRUE(g_GameApp.m_bQuitRequest);
    const auto bytes = os::ReadWholeFile(path);
    // Fatal checks in this order: the file must exist before it is dereferenced and have the full
    // size before it is decoded.
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), kSettingsFileSize);
    SettingsRecord read;
    DecodeSettings(*bytes, read);
    EXPECT_EQ(read.keySlider, 12);
    EXPECT_STREQ(read.profiles[0].name.data(), kPlayerName);
    // The exit screen's other item only steps back.
    g_GameApp.m_bQuitRequest = false;
    // Opened again for the second item. No current screen afterwards means the menu is back at its
    // top level.
    M().SetScreenOf(Key(CMenu::SECTION_MAIN, 5));
    Click(*ScreenKey(Key(CMenu::SECTION_MAIN, 5), 2));
    EXPECT_FALSE(g_GameApp.m_bQuitRequest);
    EXPECT_EQ(M().CurrentScreen(), nullptr);
}

}  // namespace
