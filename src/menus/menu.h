#pragma once
// The menu engine (g_pMenu, made by the entry point): every screen of the game as one flat list
// of items. An item belongs to the screen of its parent item; the items without a parent form
// the root screen. The engine lays the items out in a 1024 x 768 design space relative to a
// screen origin, moves a highlight with the arrow keys, follows the mouse, activates items with
// Enter or a left click and drags the sliders of the volumes and the controls.

#include <array>
#include <cstdint>
#include <string>

#include "framework/font.h"
#include "framework/list.h"

// Item types; each decides what activation does.
inline constexpr int32_t MENU_ITEM_BUTTON = 1;    // its action, else opens its own screen
inline constexpr int32_t MENU_ITEM_BACK = 2;      // its action, else the screen above
inline constexpr int32_t MENU_ITEM_CHOICE = 4;    // shows the next option
inline constexpr int32_t MENU_ITEM_SLIDER = 8;    // dragged with the left mouse button
inline constexpr int32_t MENU_ITEM_CAPTION = 16;  // screen headers: never highlighted
inline constexpr int32_t MENU_ITEM_LEVEL = 32;    // level thumbnail, its text the level number
inline constexpr int32_t MENU_ITEM_PROFILE = 64;  // profile entry, selected as a radio item

// What an item calls on activation.
using MenuAction = void (*)();

// One option of a choice item: the text shown while it is the chosen one.
struct CMenuOption {
    std::string text;
};

class CMenuItemBase {
public:
    virtual ~CMenuItemBase() = default;
};

class CMenuItem : public CMenuItemBase {
public:
    static constexpr std::size_t kTextSize = 256;  // the text keeps at most 255 characters

    ~CMenuItem() override { m_Options.Clear(); }

    // The level number of a thumbnail: the text read as a decimal integer (0 without digits).
    int LevelNumber() const;

    CFont::TexturePtr* m_pPicture = nullptr;  // thumbnails: the preview sheet's slot
    float m_X = 0.0f;                         // design units, relative to the origin for texts
    float m_Y = 0.0f;
    float m_Scale = 1.0f;
    float m_ExtraScale = 0.0f;  // measured items while drawn: 0.01 highlighted, 0.04 selected
    int32_t m_TextLength = 0;
    float m_WidthFactor = 0.46f;  // hit width of unmeasured texts, by text length
    int32_t m_Id = 0;
    int32_t m_ChildCount = 0;  // children added so far (thumbnails not counted)
    uint8_t m_Disabled = 0;
    uint8_t m_Centred = 0;
    uint8_t m_Visible = 1;
    int32_t m_Type = MENU_ITEM_BUTTON;
    uint8_t m_Highlighted = 0;
    uint8_t m_Selected = 0;
    std::string m_Text;
    MenuAction m_Action = nullptr;
    CMenuItem* m_pParent = nullptr;
    float m_PictureWidth = 0.0f;
    float m_PictureHeight = 0.0f;
    int32_t m_SheetColumn = 0;
    int32_t m_SheetRow = 0;
    uint8_t m_Measured = 0;  // hit area = the measured text, drawn without a plate
    float m_ValueX = 0.0f;   // sliders: track start (110); choices: option offset (300)
    std::string m_ChoiceText;
    CList<CMenuOption> m_Options;
    float m_SliderValue = 0.0f;  // 0..100
    float m_KnobX = 0.0f;        // pixel x of the slider knob
};

// The texts of one section of the menu file: the header and the item keys in order.
struct CMenuTexts {
    static constexpr int kMaxItems = 25;
    std::string header;
    std::array<std::string, kMaxItems> items;
    // The text of "item_<key>" (1-based); empty beyond the table.
    const std::string& Item(int key) const;
};

class CMenu {
public:
    using Node = CListNode<CMenuItem>;

    // Design-space constants of the layout.
    static constexpr float kStackStep = 39.6f;     // y step of stacked items (x exactly 0)
    static constexpr float kTextBand = 36.0f;      // hit band height of a text, times its scale
    static constexpr float kSliderTrack = 310.0f;  // slider track length, times the factor
    static constexpr float kSliderValueX = 110.0f;
    static constexpr float kChoiceValueX = 300.0f;
    static constexpr float kOriginYFactor = 0.39215687f;
    static constexpr int kSoundActivate = 24;
    static constexpr int kSoundMove = 25;

    // The sections of the menu file, in reading order.
    enum Section {
        SECTION_MAIN,
        SECTION_LAST_GAME,
        SECTION_CONTINUE_GAME,
        SECTION_PLAYERS,
        SECTION_CREATE,
        SECTION_DELETE,
        SECTION_CREATE_INFO,
        SECTION_OPTIONS,
        SECTION_HIGH_SCORES,
        SECTION_GRAPHICS,
        SECTION_APPLY,
        SECTION_FULLSCREEN,
        SECTION_AUDIO,
        SECTION_CONTROLS,
        SECTION_EXIT,
        SECTION_LEVELS_PACK,
        SECTION_HELP_CONTROLS,
        SECTION_HELP_BONUSES_1,
        SECTION_HELP_BONUSES_2,
        SECTION_HELP_BONUSES_3,
        SECTION_HELP_FEATURES,
        SECTION_HELP_BLOCKS,
        SECTION_HELP_CREDITS,
        SECTION_LEVELS_1,
        SECTION_LEVELS_2,
        SECTION_LEVELS_3,
        SECTION_LEVELS_4,
        SECTION_LEVELS_5,
        SECTION_COUNT,
    };
    static const char* SectionName(Section section);

    CMenu() = default;
    ~CMenu() { m_Items.Clear(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // --- Items (menu.cpp) ----------------------------------------------------------------------
    CMenuItem* AddItem(const std::string& text, CMenuItem* parent, MenuAction action, int32_t type,
                       float value, float x, float y, float scale, bool centred,
                       CFont::TexturePtr* picture);
    CMenuItem* AddItemFlag(const std::string& text, CMenuItem* parent, MenuAction action,
                           int32_t type, float value, float x, float y, float scale, bool centred,
                           CFont::TexturePtr* picture, bool measured);
    CMenuItem* AddPictureItem(const std::string& text, CMenuItem* parent, MenuAction action,
                              int32_t type, float value, float x, float y, float scale,
                              bool centred, CFont::TexturePtr* picture, float pictureWidth,
                              float pictureHeight, int32_t sheetColumn, int32_t sheetRow);

    CMenuItem* FindByText(const std::string& text) const;
    CMenuItem* FindById(int32_t id) const;
    CMenuItem* FindProfileEntry(int32_t id) const;
    // The item made from a key of a section of the menu file (key 0: the header), found by its
    // text as the actions find screens; none when no item carries it.
    CMenuItem* FindByKey(Section section, int key) const;
    // Empty text: the root screen; else the screen of the item found by the text (the root
    // screen when none has it).
    void SetScreen(const std::string& text);
    void SetScreenOf(CMenuItem* item) { m_pCurrentScreen = item; }
    CMenuItem* CurrentScreen() const { return m_pCurrentScreen; }
    // True while the screen of that key of that section is shown.
    bool IsScreenOf(Section section, int key) const;

    void AddChoiceOption(CMenuItem* item, const std::string& text);
    void NextChoiceOption(CMenuItem* item, const std::string& current);

    void ClearSelection();
    void ClearHighlights();
    void SetItemDisabled(CMenuItem* item, bool disabled);
    // Unlinks the first profile entry of the screen; true when one was removed.
    bool RemoveProfileEntry(CMenuItem* screen);
    int32_t GetSelectedProfileId(CMenuItem* screen) const;
    int32_t GetFirstProfileId(CMenuItem* screen) const;
    void UpdateSliderKnobs();
    // True when a level thumbnail's number is 0 or less or above the current profile's best
    // level of the current pack.
    static bool IsLevelLocked(const CMenuItem& item);

    // --- Screens the game flow opens (menu.cpp) ------------------------------------------------
    void ShowRootScreen() { SetScreen(""); }
    // The high-score screen (the caller reads the table).
    void ShowHighScoreScreen();
    // The pack-finished screen: next pack and end while packs are left, else only the end.
    void ShowPackFinishedScreen(bool allPacksFinished);
    // The root screen's continue item, shown while a game is paused.
    void SetContinueItemVisible(bool visible);
    // Every level thumbnail selected exactly when its level number equals `level`.
    void SelectLevelThumbnail(int level);
    // The level page `page` (0..4) of pack `packIndex` (0..3).
    void OpenLevelPage(int packIndex, int page);
    // The id of the item whose screen is that level page.
    static int32_t LevelPageId(int packIndex, int page);

    // --- Navigation (menu_navigation.cpp) ------------------------------------------------------
    CMenuItem* FindSelectable(CMenuItem* screen, bool forward, bool onlyHighlighted) const;
    void MoveSelection(CMenuItem* screen, bool forward);
    CMenuItem* HitTest(CMenuItem* screen);
    void UpdateMouseHover();
    void HandleInput();

    // --- Drawing (menu_render.cpp) -------------------------------------------------------------
    void Render(float stepTime);

    // --- Screens from the menu file (menu_build.cpp) -------------------------------------------
    bool BuildMenus();
    // Reads the texts of every section from "menu.ini" (english) or "menu_rus.ini".
    void ReadTexts(bool english);
    const CMenuTexts& Texts(Section section) const { return m_Texts[section]; }

    // Stacking: the design y of an item (its y plus one step per visible item of its screen
    // before it, for items at x exactly 0).
    float StackedY(const CMenuItem& item) const;
    // Pixel x and y of a design point of a text item (relative to the origin).
    float PixelX(float x) const { return x * m_ScaleX + m_OriginX; }
    float PixelY(float y) const { return y * m_ScaleY + m_OriginY; }

    const Node* FirstNode() const { return m_Items.head; }

    float m_SliderFactor = 0.6f;
    uint8_t m_KeyboardMode = 0;  // an arrow key moved the highlight; the mouse has not moved
    CList<CMenuItem> m_Items;
    std::array<CMenuTexts, SECTION_COUNT> m_Texts;
    CMenuItem* m_pCurrentScreen = nullptr;  // none: the root screen
    CMenuItem* m_pHoverMemory = nullptr;    // the item of the last hover sound
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    float m_SpinAngle = 0.0f;  // the spinning pointers beside a highlighted button

private:
    CMenuItem* NewItem(const std::string& text, CMenuItem* parent, MenuAction action, int32_t type,
                       float value, float x, float y, float scale, bool centred,
                       CFont::TexturePtr* picture, int32_t& rootCounter);
    bool Selectable(const CMenuItem& item, const CMenuItem* screen) const;
    void DragSlider(CMenuItem& slider, float mouseX);
    void Activate(CMenuItem& item);
    void RenderItem(CMenuItem& item, int stacked);

    int32_t m_RootIdAddItem = 0;
    int32_t m_RootIdAddItemFlag = 0;
    int32_t m_RootIdAddPictureItem = 0;
};

// The menu; null until the entry point makes it (the game flow then changes no screen).
extern CMenu* g_pMenu;
