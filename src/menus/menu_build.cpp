// Every menu screen, built once at start-up from the texts of "menu.ini" (or "menu_rus.ini"):
// the items with their types, positions, actions and parents.

#include <array>

#include "framework/audio.h"
#include "game/game_app.h"
#include "machine/machine.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "platform/os/ini_file.h"

namespace {

constexpr float kHeaderY = -66.5f;
constexpr float kNoStack = 0.1f;  // an x that is not 0: the item keeps its own y
// Five pages of 4 by 5 thumbnails make 100 levels a pack, the same upper limit that Activate
// accepts for a level number.
constexpr int kLevelPages = 5;
constexpr int kThumbnailRows = 4;
constexpr int kThumbnailColumns = 5;
constexpr std::array<float, kThumbnailRows> kThumbnailY = {290.0f, 382.0f, 474.0f, 566.0f};
constexpr std::array<float, kThumbnailColumns> kThumbnailX = {203.0f, 326.0f, 449.0f, 572.0f,
                                                              694.0f};
constexpr float kThumbnailWidth = 120.0f;
constexpr float kThumbnailHeight = 90.0f;
constexpr float kThumbnailScale = 0.9f;

// Indexed by pack number in BuildMenus, so the order here decides which pack a button opens.
constexpr std::array<MenuAction, 4> kPackActions = {SelectLevelPack0, SelectLevelPack1,
                                                    SelectLevelPack2, SelectLevelPack3};

// Reads "item_1" onwards until the first key that yields exactly "xxx" (that slot keeps it).
void ReadItems(CMenuTexts& texts, const char* section, int count, const std::string& path) {
    // Keys count from 1 and slots from 0, so "item_5" lands in slot 4. The caller's count must not
    // exceed the size of the item array. Slots after the stop stay as the caller's reset left
    // them.
    for (int i = 1; i <= count; ++i) {
        std::string& slot = texts.items[static_cast<std::size_t>(i - 1)];
        slot = os::GetPrivateProfileString(section, "item_" + std::to_string(i), "xxx", path);
        if (slot == "xxx") break;
    }
}

}  // namespace

// Has to run before any item is created, because the items take their labels from m_Texts and the
// editor entry depends on a flag read here.
void CMenu::ReadTexts(bool english) {
    const std::string path = os::DataFilePath(english ? "menu.ini" : "menu_rus.ini");
    for (int s = 0; s < SECTION_COUNT; ++s) {
        const auto section = static_cast<Section>(s);
        CMenuTexts& texts = m_Texts[static_cast<std::size_t>(s)];
        // Clears the section first, since ReadItems can stop early and would otherwise leave texts
        // of a previous read in the later slots.
        texts = {};
        const char* name = SectionName(section);
        // A missing header becomes "xxx" and so shows up on the screen, except in the main
        // section, where it simply stays blank.
        texts.header =
            os::GetPrivateProfileString(name, "header", section == SECTION_MAIN ? "" : "xxx", path);
        // Relies on the order of the Section values: those from SECTION_LEVELS_1 on count as level
        // pages. A level page uses keys up to 24, the other screens no more than 12.
        const bool levelPage = section >= SECTION_LEVELS_1;
        ReadItems(texts, name, levelPage ? CMenuTexts::kMaxItems : 12, path);
        // The ini file can only switch the editor on here; a value of 0 leaves the flag as it was.
        if (section == SECTION_MAIN && os::GetPrivateProfileInt(name, "editor", 0, path) != 0)
            g_GameApp.m_EditorEnabled = 1;
    }
}

// The parent pointers form the tree of screens: the items whose parent is X are what the player
// sees while X is the current screen, and a null parent means the root. Parents therefore have to
// be created before their children, which sets the order of the blocks below.
bool CMenu::BuildMenus() {
    ReadTexts(g_GameApp.m_bEnglish != 0);
    const CMenuTexts& main = m_Texts[SECTION_MAIN];
    auto header = [this](Section section, CMenuItem* parent) {
        return AddItem(m_Texts[section].header, parent, nullptr, MENU_ITEM_CAPTION, 0.0f, 0.0f,
                       kHeaderY, 1.0f, true, nullptr);
    };
    // Looks up the label by section and key, so a key used here must match the number of the
    // "item_" entry in the ini file. The value matters for sliders, which start at it.
    auto item = [this](Section section, int key, CMenuItem* parent, MenuAction action, int32_t type,
                       float x, float y, bool centred = true, float value = 0.0f) {
        return AddItem(m_Texts[section].Item(key), parent, action, type, value, x, y, 1.0f, centred,
                       nullptr);
    };

    // Root screen.
    CMenuItem* mainHeader = header(SECTION_MAIN, nullptr);
    // Play has an action, so Activate calls that and the action chooses the next screen. The four
    // entries after it have none, and Activate opens their children directly. Their x of 0 puts
    // them into the vertical stack.
    CMenuItem* play = item(SECTION_MAIN, 1, nullptr, OpenPlayMenu, MENU_ITEM_BUTTON, 0, 40);
    CMenuItem* options = item(SECTION_MAIN, 2, nullptr, nullptr, MENU_ITEM_BUTTON, 0, 40);
    CMenuItem* help = item(SECTION_MAIN, 3, nullptr, nullptr, MENU_ITEM_BUTTON, 0, 40);
    CMenuItem* highScores = item(SECTION_MAIN, 4, nullptr, nullptr, MENU_ITEM_BUTTON, 0, 40);
    CMenuItem* exitItem = item(SECTION_MAIN, 5, nullptr, nullptr, MENU_ITEM_BUTTON, 0, 40);
    CMenuItem* resume =
        item(SECTION_MAIN, 6, nullptr, ResumeFromPause, MENU_ITEM_BUTTON, kNoStack, 35);
    // Without the flag the item is not created at all, unlike the resume entry, which exists but
    // is hidden.
    if (g_GameApp.m_EditorEnabled)
        item(SECTION_MAIN, 7, nullptr, EnterLevelEditor, MENU_ITEM_BUTTON, 300, 0);
    CMenuItem* players = AddItemFlag(main.Item(8), nullptr, OpenPlayersScreen, MENU_ITEM_BUTTON,
                                     0.0f, kNoStack, 2.0f, 0.65f, true, nullptr, true);

    // Level packs; the buttons of absent packs are hidden and take no room.
    header(SECTION_LEVELS_PACK, play);
    std::array<CMenuItem*, 4> packButtons{};
    float gap = 0.0f;
    for (int p = 0; p < 4; ++p) {
        const bool present = p == 0 || g_GameApp.m_PackPresent[static_cast<std::size_t>(p - 1)];
        // Each extra pack that is present widens the spacing for itself and the packs after it.
        // With all four present the y values are 40, 45, 50 and 55; with only packs 0 and 2, pack
        // 2 gets 45.
        if (p > 0 && present) gap += 5.0f;
        packButtons[static_cast<std::size_t>(p)] =
            item(SECTION_LEVELS_PACK, p + 1, play, kPackActions[static_cast<std::size_t>(p)],
                 MENU_ITEM_BUTTON, 0, 40.0f + gap);
        // The button is still created, so the lookup by key and the visibility test further down
        // work for every pack number.
        if (!present) packButtons[static_cast<std::size_t>(p)]->m_Visible = 0;
    }
    item(SECTION_LEVELS_PACK, 5, play, nullptr, MENU_ITEM_BACK, kNoStack, 300);

    // The saved-game question and the pack-finished screen.
    CMenuItem* lastGameHeader = header(SECTION_LAST_GAME, mainHeader);
    // This screen hangs off the root caption. A caption cannot be highlighted, so the player
    // cannot walk into the screen and only code opens it. The pack-finished screen hangs off this
    // screen's caption in the same way.
    item(SECTION_LAST_GAME, 1, mainHeader, LoadSavedGame, MENU_ITEM_BUTTON, -140, 200);
    item(SECTION_LAST_GAME, 2, mainHeader, OnNewGame, MENU_ITEM_BUTTON, 140, 200);
    header(SECTION_CONTINUE_GAME, lastGameHeader);
    item(SECTION_CONTINUE_GAME, 1, lastGameHeader, ContinueInNextPack, MENU_ITEM_BUTTON, -140, 200);
    item(SECTION_CONTINUE_GAME, 2, lastGameHeader, EndSavedGame, MENU_ITEM_BUTTON, 140, 200);
    item(SECTION_CONTINUE_GAME, 3, lastGameHeader, EndSavedGame, MENU_ITEM_BUTTON, kNoStack, 200);

    // Five level pages per present pack; all packs share the pages' texts.
    for (int p = 0; p < 4; ++p) {
        // Visibility stands for presence here: an absent pack gets no level pages.
        if (!packButtons[static_cast<std::size_t>(p)]->m_Visible) continue;
        for (int page = 0; page < kLevelPages; ++page) {
            // The page hangs off an item that must already be in the list, so pages are built in
            // ascending order. If that item is missing, the rest of this pack's pages are skipped.
            CMenuItem* screen = FindById(LevelPageId(p, page));
            if (screen == nullptr) break;
            const auto section = static_cast<Section>(SECTION_LEVELS_1 + page);
            header(section, screen);
            // The sheets lie pack by pack, five to a pack: page 3 of pack 2, both counted from 0,
            // uses sheet 13. The item is given the address of the texture pointer, not the
            // texture.
            CFont::TexturePtr* sheet =
                &g_Font.m_pPreviews[static_cast<std::size_t>(p * kLevelPages + page)];
            for (int r = 0; r < kThumbnailRows; ++r) {
                for (int c = 0; c < kThumbnailColumns; ++c) {
                    // Text keys run along the rows: row 2, column 3 gives 5 * 2 + 3 + 1 = 14. The
                    // 20 thumbnails use keys 1 to 20, and the page's buttons follow from 21.
                    AddPictureItem(m_Texts[section].Item(kThumbnailColumns * r + c + 1), screen,
                                   OnLevelButton, MENU_ITEM_LEVEL, 0.0f,
                                   kThumbnailX[static_cast<std::size_t>(c)],
                                   kThumbnailY[static_cast<std::size_t>(r)], kThumbnailScale, true,
                                   sheet, kThumbnailWidth, kThumbnailHeight, r, c);
                }
            }
            item(section, 21, screen, ReturnToMainMenu, MENU_ITEM_BUTTON, -300, -75);
            // The remaining keys close up when a button is left out, and the ini texts have to
            // follow. The first page has next at 22 and start at 23, a middle page has back, next
            // and start at 22 to 24, and the last page has back at 22 and start at 23.
            int key = 22;
            if (page > 0) item(section, key++, screen, nullptr, MENU_ITEM_BACK, -280, 359);
            if (page < kLevelPages - 1)
                item(section, key++, screen, nullptr, MENU_ITEM_BUTTON, 280, 359);
            item(section, key, screen, StartLevel, MENU_ITEM_BUTTON, kNoStack, 359);
        }
    }

    // Options.
    header(SECTION_OPTIONS, options);
    // These three buttons are the parents of the graphics, controls and audio screens built below.
    // ApplyOptions finds the graphics screen again by key 1 of this section.
    CMenuItem* graphics = item(SECTION_OPTIONS, 1, options, nullptr, MENU_ITEM_BUTTON, 0, 20);
    CMenuItem* controls = item(SECTION_OPTIONS, 2, options, nullptr, MENU_ITEM_BUTTON, 0, 20);
    CMenuItem* audio = item(SECTION_OPTIONS, 3, options, nullptr, MENU_ITEM_BUTTON, 0, 20);
    item(SECTION_OPTIONS, 4, options, nullptr, MENU_ITEM_BACK, kNoStack, 300);

    // Help pages, each the screen of the previous page's next button.
    header(SECTION_HELP_CONTROLS, help);
    item(SECTION_HELP_CONTROLS, 1, help, nullptr, MENU_ITEM_BACK, -280, 359);
    CMenuItem* next = item(SECTION_HELP_CONTROLS, 2, help, nullptr, MENU_ITEM_BUTTON, 280, 359);
    // Needs the help sections to be consecutive values that end with the credits; their order is
    // the page order.
    for (int s = SECTION_HELP_BONUSES_1; s <= SECTION_HELP_CREDITS; ++s) {
        const auto section = static_cast<Section>(s);
        // Keeps the previous page's next button as this page's screen before the variable moves on
        // to the new button.
        CMenuItem* page = next;
        header(section, page);
        item(section, 1, page, ReturnToMainMenu, MENU_ITEM_BUTTON, -280, 359);
        // Going back climbs to the screen that holds this page's parent button, which is the
        // previous help page.
        item(section, 2, page, nullptr, MENU_ITEM_BACK, 25, 359);
        if (section != SECTION_HELP_CREDITS)
            next = item(section, 3, page, nullptr, MENU_ITEM_BUTTON, 280, 359);
    }

    // Players, one entry per profile in use.
    header(SECTION_PLAYERS, players);
    CMenuItem* create =
        item(SECTION_PLAYERS, 1, players, OpenCreateProfileScreen, MENU_ITEM_BUTTON, -260, 315);
    CMenuItem* remove =
        item(SECTION_PLAYERS, 2, players, OpenDeleteProfileScreen, MENU_ITEM_BUTTON, 260, 315);
    item(SECTION_PLAYERS, 3, players, ConfirmProfile, MENU_ITEM_BUTTON, kNoStack, 315);
    item(SECTION_PLAYERS, 4, players, CancelProfileChange, MENU_ITEM_BUTTON, kNoStack, 360);
    // m_LastProfile is inclusive: 2 lists profiles 0, 1 and 2, and -1 lists none.
    for (int i = 0; i <= g_GameApp.m_LastProfile && i < MAX_PROFILES; ++i) {
        AddItemFlag(g_GameApp.m_Profiles[static_cast<std::size_t>(i)].name.data(), players,
                    OnProfileListClick, MENU_ITEM_PROFILE, 0.0f, 0.0f, -200.0f, 1.0f, true, nullptr,
                    true);
    }

    header(SECTION_CREATE, create);
    item(SECTION_CREATE, 1, create, OnCreateProfileConfirm, MENU_ITEM_BUTTON, -130, 180);
    // Although it is a back item, its action takes precedence in Activate, so it does not go back
    // by itself. It also serves as the parent of the information screen below, which code
    // therefore has to open.
    CMenuItem* cancelCreate =
        item(SECTION_CREATE, 2, create, CancelCreateProfile, MENU_ITEM_BACK, 130, 180);

    header(SECTION_DELETE, remove);
    item(SECTION_DELETE, 1, remove, OnDeleteProfileConfirm, MENU_ITEM_BUTTON, -130, 180);
    item(SECTION_DELETE, 2, remove, nullptr, MENU_ITEM_BACK, 130, 180);

    header(SECTION_CREATE_INFO, cancelCreate);
    item(SECTION_CREATE_INFO, 1, cancelCreate, nullptr, MENU_ITEM_BACK, 0, 140);

    // Activate reads the high score file when this screen is opened.
    header(SECTION_HIGH_SCORES, highScores);
    item(SECTION_HIGH_SCORES, 1, highScores, nullptr, MENU_ITEM_BACK, 0, 322);

    // Graphics: the display, resolution and colour-depth choices.
    header(SECTION_GRAPHICS, graphics);
    CMenuItem* display =
        item(SECTION_GRAPHICS, 1, graphics, nullptr, MENU_ITEM_CHOICE, -220, 80, false);
    // The order matters: ShowDisplayChoice and ApplyOptions take text 1 as fullscreen and text 2
    // as windowed.
    AddChoiceOption(display, m_Texts[SECTION_FULLSCREEN].Item(1));
    AddChoiceOption(display, m_Texts[SECTION_FULLSCREEN].Item(2));
    CMenuItem* resolution =
        item(SECTION_GRAPHICS, 2, graphics, nullptr, MENU_ITEM_CHOICE, -220, 120, false);
    // Only the names of the 16-bit modes are offered, from the front of the table. ApplyOptions
    // then looks for the chosen name in the part that belongs to the chosen depth.
    for (uint32_t m = 0; m < g_GameApp.m_16BitModeCount && m < CGraphicsApp::kMaxModes; ++m)
        AddChoiceOption(resolution, g_GameApp.m_ModeNames[m]);
    CMenuItem* depth =
        item(SECTION_GRAPHICS, 3, graphics, nullptr, MENU_ITEM_CHOICE, -220, 160, false);
    AddChoiceOption(depth, "16");
    if (g_GameApp.m_b32BitSupported) AddChoiceOption(depth, "32");
    // This button has two roles: its action applies the choices, and it is the parent of the
    // confirmation screen that ApplyOptions opens for a paused game.
    CMenuItem* apply =
        item(SECTION_GRAPHICS, 4, graphics, ApplyOptions, MENU_ITEM_BUTTON, -130, 300);
    item(SECTION_GRAPHICS, 5, graphics, RevertGraphicsOptions, MENU_ITEM_BACK, 130, 300);

    header(SECTION_APPLY, apply);
    // Runs the same action again. The current screen is now the confirmation, so the question is
    // not asked twice and the change goes through.
    item(SECTION_APPLY, 1, apply, ApplyOptions, MENU_ITEM_BUTTON, -130, 150);
    item(SECTION_APPLY, 2, apply, nullptr, MENU_ITEM_BACK, 130, 150);

    // Audio and controls: sliders 0..100.
    header(SECTION_AUDIO, audio);
    // DragSlider recognises the four sliders by their label, so the labels have to differ from
    // each other in every language.
    item(SECTION_AUDIO, 1, audio, nullptr, MENU_ITEM_SLIDER, -260, 100, false,
         static_cast<float>(g_Audio.m_MusicVolume));
    item(SECTION_AUDIO, 2, audio, nullptr, MENU_ITEM_SLIDER, -260, 140, false,
         static_cast<float>(g_Audio.m_SoundVolume));
    item(SECTION_AUDIO, 3, audio, nullptr, MENU_ITEM_BACK, kNoStack, 300);

    const float sliderX = g_GameApp.m_bEnglish ? -260.0f : -327.0f;
    header(SECTION_CONTROLS, controls);
    // The inverse of the formula in DragSlider, which maps 0 to 100 onto speeds 100 to 300: a
    // speed of 200 puts the knob at 50.
    item(SECTION_CONTROLS, 1, controls, nullptr, MENU_ITEM_SLIDER, sliderX, 100, false,
         (g_Machine.m_KeySpeed - 100.0f) * 0.5f);
    // Likewise the inverse for the range 0.2 to 1.0: a sensitivity of 0.6 gives 0.4 * 125 = 50.
    item(SECTION_CONTROLS, 2, controls, nullptr, MENU_ITEM_SLIDER, sliderX, 140, false,
         (g_Machine.m_MouseSensitivity - 0.2f) * 125.0f);
    item(SECTION_CONTROLS, 3, controls, nullptr, MENU_ITEM_BACK, kNoStack, 300);

    header(SECTION_EXIT, exitItem);
    item(SECTION_EXIT, 1, exitItem, SaveSettingsAndQuit, MENU_ITEM_BUTTON, -130, 100);
    item(SECTION_EXIT, 2, exitItem, nullptr, MENU_ITEM_BACK, 130, 100);

    // Hidden at first, as there is no paused game to resume at start-up.
    resume->m_Visible = 0;
    // A null current screen is the root, whose items have a null parent. With no highlight set,
    // the first arrow key only brings up the focus.
    m_pCurrentScreen = nullptr;
    ClearHighlights();
    return true;
}
