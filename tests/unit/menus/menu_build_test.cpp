// The screens built from the menu file: texts read until the first missing key, the root screen
// with and without the editor, the level-pack screen by the packs present, the level pages with
// their ids and thumbnails, the graphics choices and the sliders' values.

#include <gtest/gtest.h>

#include "framework/audio.h"
#include "machine/machine.h"
#include "unit/menus/menu_fixture.h"

namespace {

using MenuBuild = MenuFixture;

// The item texts of a section are read in order up to the first missing one. That item keeps the
// placeholder "xxx" and those after it stay empty.
TEST_F(MenuBuild, TextsAreReadUntilTheFirstMissingKey) {
    folder.Write("data/menu.ini",
                 "[options]\nheader=Setup\nitem_1=One\nitem_2=xxx\nitem_3=Three\n"
                 "[exit]\nitem_1=Yes\nitem_3=Never read\n"
                 "[levels_5]\nitem_24=24\nitem_25=25\n");
    // A menu of its own, which reads the texts without building any screens, so the fixture's menu
    // is not involved.
    CMenu fresh;
    fresh.ReadTexts(true);
    const CMenuTexts& options = fresh.Texts(CMenu::SECTION_OPTIONS);
    EXPECT_EQ(options.header, "Setup");
    EXPECT_EQ(options.Item(1), "One");
    EXPECT_EQ(options.Item(2), "xxx") << "an \"xxx\" value counts as missing and stays";
    EXPECT_EQ(options.Item(3), "") << "nothing after the first missing key is read";
    const CMenuTexts& exit = fresh.Texts(CMenu::SECTION_EXIT);
    EXPECT_EQ(exit.header, "xxx");
    // The exit section has no header, yet its items are read: the missing header does not end the
    // section, the missing item 2 does.
    EXPECT_EQ(exit.Item(2), "xxx");
    EXPECT_EQ(exit.Item(3), "");
    EXPECT_EQ(fresh.Texts(CMenu::SECTION_MAIN).header, "") << "the main header defaults empty";
    // Items 24 and 25 are in the file but item 1 is not, so reading ends at the very first item
    // and they are never reached.
    EXPECT_EQ(fresh.Texts(CMenu::SECTION_LEVELS_5).Item(1), "xxx");
    EXPECT_EQ(fresh.Texts(CMenu::SECTION_LEVELS_5).Item(25), "");
}

// The screens are made by the code and the file supplies only their texts, so without it the pages
// still exist with their ids.
TEST_F(MenuBuild, AMissingFileStillBuildsEveryScreen) {
    std::filesystem::remove(folder.Root() / "data/menu.ini");
    // The file's values are cached after the first read. Without clearing them the rebuild would
    // still see the deleted file.
    os::ClearProfileCache();
    CMenu& m = Rebuild();
    EXPECT_EQ(m.Texts(CMenu::SECTION_MAIN).header, "");
    EXPECT_NE(m.FindById(CMenu::LevelPageId(0, 4)), nullptr) << "pack 1's fifth page";
    EXPECT_EQ(m.CurrentScreen(), nullptr);
}

// Builds the root screen with the editor switch off and on, and compares the item texts and ids in
// order, including items that are hidden.
TEST_F(MenuBuild, TheRootScreenHasTheEditorItemOnlyWhenTheFileEnablesIt) {
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // Set to 0 before each build, so a 1 afterwards comes from the file and not from an
        // earlier run.
        g_GameApp.m_EditorEnabled = 0;
        std::string text = MenuIniText();
        // Both texts are 8 characters long, so the rest of the file stays in place.
        if (!editor) text.replace(text.find("editor=1"), 8, "editor=0");
        folder.Write("data/menu.ini", text);
        Rebuild();
        std::vector<std::string> texts;
        std::vector<int32_t> ids;
        // A null screen stands for the root, whose items have no parent.
        for (CMenuItem* item : ScreenItems(nullptr)) {
            texts.push_back(item->m_Text);
            ids.push_back(item->m_Id);
        }
        std::vector<std::string> expected = {"Main Menu",   "Play", "Options", "Help",
                                             "High Scores", "Exit", "Continue"};
        std::vector<int32_t> expectedIds = {1, 2, 3, 4, 5, 6, 7};
        if (editor) {
            expected.push_back("Level Editor");
            expectedIds.push_back(8);
        }
        expected.push_back("Change Player");
        expectedIds.push_back(1);  // the measured items' own counter
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(ids, expectedIds);
        EXPECT_EQ(g_GameApp.m_EditorEnabled, editor ? 1 : 0);
        EXPECT_FALSE(Key(CMenu::SECTION_MAIN, 6)->m_Visible) << "continue is hidden at first";
        const CMenuItem* players = Key(CMenu::SECTION_MAIN, 8);
        EXPECT_TRUE(players->m_Measured);
        EXPECT_FLOAT_EQ(players->m_Scale, 0.65f);
    }
}

// The buttons are stacked from y = 40, and each extra pack that is present moves the following
// ones down by 5. With flags {1, 0, 1} the second button is at 45, the absent third shares that 45
// unseen, and the fourth takes 50.
TEST_F(MenuBuild, ThePackScreenShowsThePresentPacksWithoutGaps) {
    struct Case {
        std::array<uint8_t, 3> present;
        std::array<float, 4> y;  // design y of the four pack buttons
    };
    const Case cases[] = {
        {{0, 0, 0}, {40, 40, 40, 40}},
        {{1, 0, 1}, {40, 45, 45, 50}},
        {{1, 1, 1}, {40, 45, 50, 55}},
    };
    for (const Case& c : cases) {
        g_GameApp.m_PackPresent = c.present;
        CMenu& m = Rebuild();
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "pack " << p + 1);
            const CMenuItem* button = Key(CMenu::SECTION_LEVELS_PACK, p + 1);
            // The first pack counts as present without a flag, so the flag of pack p is at index p
            // - 1.
            const bool present = p == 0 || c.present[static_cast<std::size_t>(p - 1)];
            EXPECT_EQ(button->m_Visible, present);
            EXPECT_EQ(button->m_Id, 22 + p);
            EXPECT_FLOAT_EQ(button->m_Y, c.y[static_cast<std::size_t>(p)]);
            // Pages only for present packs.
            EXPECT_EQ(m.FindById(CMenu::LevelPageId(p, 1)) != nullptr, present);
        }
    }
}

// Checks the five pages of the second pack. A page id starts at 23, the id of that pack's button,
// and grows by one digit per page, which keeps the ids of the pages apart.
TEST_F(MenuBuild, LevelPagesHoldTwentyThumbnailsAndTheirButtons) {
    g_GameApp.m_PackPresent = {1, 0, 0};
    CMenu& m = Rebuild();
    const int32_t expectedIds[] = {23, 233, 2334, 23344, 233444};
    const float kColumnX[] = {203, 326, 449, 572, 694};
    const float kRowY[] = {290, 382, 474, 566};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        EXPECT_EQ(CMenu::LevelPageId(1, page), expectedIds[page]);
        const CMenuItem* screen = m.FindById(expectedIds[page]);
        ASSERT_NE(screen, nullptr);
        const std::vector<CMenuItem*> items = ScreenItems(screen);
        // A middle page has the caption, twenty thumbnails and four buttons. The first and the
        // last page have one button fewer. The check is fatal because the items are read by index
        // below.
        ASSERT_EQ(items.size(), page == 0 || page == 4 ? 24u : 25u);
        EXPECT_EQ(items[0]->m_Type, MENU_ITEM_CAPTION);
        EXPECT_EQ(items[0]->m_Text,
                  m.Texts(static_cast<CMenu::Section>(CMenu::SECTION_LEVELS_1 + page)).header);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 5; ++c) {
                // Index 0 is the caption, so the thumbnails start at 1 and go row by row. On page
                // 1, row 2, column 3 is item 14 and level 20 + 10 + 3 + 1 = 34.
                const CMenuItem& t = *items[static_cast<std::size_t>(1 + 5 * r + c)];
                EXPECT_EQ(t.m_Type, MENU_ITEM_LEVEL);
                EXPECT_EQ(t.LevelNumber(), 20 * page + 5 * r + c + 1);
                EXPECT_FLOAT_EQ(t.m_X, kColumnX[c]);
                EXPECT_FLOAT_EQ(t.m_Y, kRowY[r]);
                // The picture sheet is turned against the screen: the screen row picks the sheet
                // column and the screen column the sheet row.
                EXPECT_EQ(t.m_SheetColumn, r);
                EXPECT_EQ(t.m_SheetRow, c);
                EXPECT_EQ(t.m_Id, 0);
                // Each pack has five preview pictures, one per page, so those of the second pack
                // begin at index 5.
                EXPECT_EQ(t.m_pPicture, &g_Font.m_pPreviews[static_cast<std::size_t>(5 + page)]);
            }
        }
        const CMenuItem& start = *items.back();
        EXPECT_EQ(start.m_Text, "Start");
        EXPECT_EQ(start.m_Action, &StartLevel);
        EXPECT_EQ(items[21]->m_Action, &ReturnToMainMenu);
        // The first page has no page before it and so no back item.
        if (page > 0) {
            EXPECT_EQ(items[22]->m_Type, MENU_ITEM_BACK);
        }
    }
}

// The resolution list is made from the 16-bit part of the modes alone, so a resolution that exists
// in both depths appears once. The depth is a separate choice, and 32 is offered only when it is
// supported.
TEST_F(MenuBuild, GraphicsChoicesOfferTheSixteenBitModesAndTheDepths) {
    for (const bool has32 : {false, true}) {
        SCOPED_TRACE(has32);
        g_GameApp.m_ModeNames[0] = "640x480";
        g_GameApp.m_ModeNames[1] = "1024x768";
        g_GameApp.m_ModeNames[2] = "640x480";
        g_GameApp.m_ModeNames[3] = "1024x768";
        g_GameApp.m_16BitModeCount = 2;
        g_GameApp.m_32BitModeCount = has32 ? 2 : 0;
        g_GameApp.m_ModeCount = has32 ? 4 : 2;
        g_GameApp.m_b32BitSupported = has32;
        // Left on in both runs: without 32-bit support the wish must not show, and the depth reads
        // 16.
        g_GameApp.m_b32BitWanted = true;
        // Index 3 is the 1024x768 of the 32-bit part and index 1 that of the 16-bit part, so both
        // runs show the same resolution.
        g_GameApp.m_ModeIndex = has32 ? 3 : 1;
        g_GameApp.m_bWindowed = true;
        CMenu& m = Rebuild();
        // Collects the option texts of an item in list order, which is also the order of cycling.
        auto options = [](const CMenuItem* item) {
            std::vector<std::string> texts;
            for (auto* n = item->m_Options.head; n != nullptr; n = n->next)
                texts.push_back(n->element->text);
            return texts;
        };
        CMenuItem* depth = Key(CMenu::SECTION_GRAPHICS, 3);
        EXPECT_EQ(options(Key(CMenu::SECTION_GRAPHICS, 1)),
                  (std::vector<std::string>{"Full Screen", "Window"}));
        EXPECT_EQ(options(Key(CMenu::SECTION_GRAPHICS, 2)),
                  (std::vector<std::string>{"640x480", "1024x768"}));
        const std::vector<std::string> depths =
            has32 ? std::vector<std::string>{"16", "32"} : std::vector<std::string>{"16"};
        EXPECT_EQ(options(depth), depths);
        // The current choice is shown.
        EXPECT_EQ(Key(CMenu::SECTION_GRAPHICS, 1)->m_ChoiceText, "Window");
        EXPECT_EQ(Key(CMenu::SECTION_GRAPHICS, 2)->m_ChoiceText, "1024x768");
        EXPECT_EQ(depth->m_ChoiceText, has32 ? "32" : "16");
        // Cycling wraps; a single option stays.
        m.NextChoiceOption(depth, depth->m_ChoiceText);
        // With both depths this wraps from 32 to 16; with one option it comes back to the same 16.
        EXPECT_EQ(depth->m_ChoiceText, "16");
        m.NextChoiceOption(depth, "not an option");
        EXPECT_EQ(depth->m_ChoiceText, "16");
    }
}

// The sliders take their values when the screens are built, so the volumes and speeds are set
// before Rebuild. The volumes go in unchanged, while the speeds are converted: 250 becomes 75 and
// 0.6 becomes 50.
TEST_F(MenuBuild, SlidersStartAtTheVolumesAndTheControlSpeeds) {
    g_Audio.m_MusicVolume = 93;
    g_Audio.m_SoundVolume = 40;
    g_Machine.m_KeySpeed = 250.0f;
    g_Machine.m_MouseSensitivity = 0.6f;
    Rebuild();
    EXPECT_FLOAT_EQ(Key(CMenu::SECTION_AUDIO, 1)->m_SliderValue, 93.0f);
    EXPECT_FLOAT_EQ(Key(CMenu::SECTION_AUDIO, 2)->m_SliderValue, 40.0f);
    EXPECT_FLOAT_EQ(Key(CMenu::SECTION_CONTROLS, 1)->m_SliderValue, 75.0f);
    EXPECT_NEAR(Key(CMenu::SECTION_CONTROLS, 2)->m_SliderValue, 50.0f, 1e-4);
    const CMenuItem* music = Key(CMenu::SECTION_AUDIO, 1);
    EXPECT_FLOAT_EQ(music->m_ValueX, 110.0f);
    // Knob: (93% of the 186-unit track + 110) design units right of the origin at 512.
    EXPECT_NEAR(music->m_KnobX, (0.93f * 186.0f + 110.0f) + 512.0f, 1e-3);
}

}  // namespace
