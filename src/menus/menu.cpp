// The menu's items: creation with their ids, lookups, choice options, selection and the screens
// that the game flow opens.

#include "menus/menu.h"

#include <algorithm>
#include <cstdlib>

#include "game/game_app.h"

CMenu* g_pMenu = nullptr;

namespace {

// An item's text keeps at most 255 characters, as its 256-byte slot would.
std::string CutText(const std::string& text) {
    return text.size() < CMenuItem::kTextSize ? text : text.substr(0, CMenuItem::kTextSize - 1);
}

// The hit width of an unmeasured text shrinks for very short texts (level numbers, arrows).
float WidthFactor(std::size_t length) {
    // One character gives 0.115, two or three give 0.23; an empty text gets the full 0.46.
    constexpr float kBase = 0.46f;
    if (length == 1) return kBase * 0.25f;
    if (length == 2 || length == 3) return kBase * 0.5f;
    return kBase;
}

}  // namespace

int CMenuItem::LevelNumber() const {
    return std::atoi(m_Text.c_str());
}

// Hands out a reference, so the out-of-range case needs a static empty string that outlives the
// call.
const std::string& CMenuTexts::Item(int key) const {
    static const std::string kNone;
    if (key < 1 || key > kMaxItems) return kNone;
    return items[static_cast<std::size_t>(key - 1)];
}

// Indexed by the enum value, so the names must stay in the order of Section. SECTION_COUNT itself
// is not a valid argument.
const char* CMenu::SectionName(Section section) {
    static constexpr std::array<const char*, SECTION_COUNT> kNames = {
        "main",          "last_game",     "continue_game",  "players",        "create",
        "delete",        "create_info",   "options",        "high_scores",    "graphics",
        "apply",         "fullscreen",    "audio",          "controls",       "exit",
        "levels_pack",   "help_controls", "help_bonuses_1", "help_bonuses_2", "help_bonuses_3",
        "help_features", "help_blocks",   "help_credits",   "levels_1",       "levels_2",
        "levels_3",      "levels_4",      "levels_5",
    };
    return kNames[static_cast<std::size_t>(section)];
}

// Common part of the three Add methods. Apart from filling in the item, it assigns the id: a root
// item takes the next number of the caller's counter, a child takes its parent's id with its own
// ordinal appended, so the third child of item 22 becomes 223. LevelPageId relies on this scheme.
CMenuItem* CMenu::NewItem(const std::string& text, CMenuItem* parent, MenuAction action,
                          int32_t type, float value, float x, float y, float scale, bool centred,
                          CFont::TexturePtr* picture, int32_t& rootCounter) {
    auto* item = new CMenuItem;
    item->m_Text = CutText(text);
    item->m_TextLength = static_cast<int32_t>(item->m_Text.size());
    item->m_WidthFactor = WidthFactor(item->m_Text.size());
    item->m_pParent = parent;
    item->m_Action = action;
    item->m_Type = type;
    item->m_X = x;
    item->m_Y = y;
    item->m_Scale = scale;
    item->m_Centred = centred ? 1 : 0;
    item->m_pPicture = picture;
    // The value argument is used for sliders alone; the other types ignore it.
    if (type == MENU_ITEM_SLIDER) {
        item->m_SliderValue = value;
        item->m_ValueX = kSliderValueX;
    } else if (type == MENU_ITEM_CHOICE) {
        item->m_ValueX = kChoiceValueX;
    }
    // A thumbnail with a parent keeps id 0 and leaves the child count alone, so adding thumbnails
    // does not shift the ids of its siblings.
    if (parent == nullptr) {
        item->m_Id = ++rootCounter;
    } else if (type != MENU_ITEM_LEVEL) {
        ++parent->m_ChildCount;
        item->m_Id = parent->m_Id * 10 + parent->m_ChildCount;
    }
    // Appending keeps creation order, which matters later: lookups return the first match,
    // StackedY counts the items before, and ShowPackFinishedScreen goes by position.
    m_Items.AppendElement(item);
    return item;
}

// Each Add method numbers its root items with its own counter, so moving a root item from one
// method to another changes its id and those of the roots after it.
CMenuItem* CMenu::AddItem(const std::string& text, CMenuItem* parent, MenuAction action,
                          int32_t type, float value, float x, float y, float scale, bool centred,
                          CFont::TexturePtr* picture) {
    return NewItem(text, parent, action, type, value, x, y, scale, centred, picture,
                   m_RootIdAddItem);
}

CMenuItem* CMenu::AddItemFlag(const std::string& text, CMenuItem* parent, MenuAction action,
                              int32_t type, float value, float x, float y, float scale,
                              bool centred, CFont::TexturePtr* picture, bool measured) {
    CMenuItem* item = NewItem(text, parent, action, type, value, x, y, scale, centred, picture,
                              m_RootIdAddItemFlag);
    item->m_Measured = measured ? 1 : 0;
    return item;
}

CMenuItem* CMenu::AddPictureItem(const std::string& text, CMenuItem* parent, MenuAction action,
                                 int32_t type, float value, float x, float y, float scale,
                                 bool centred, CFont::TexturePtr* picture, float pictureWidth,
                                 float pictureHeight, int32_t sheetColumn, int32_t sheetRow) {
    CMenuItem* item = NewItem(text, parent, action, type, value, x, y, scale, centred, picture,
                              m_RootIdAddPictureItem);
    item->m_PictureWidth = pictureWidth;
    item->m_PictureHeight = pictureHeight;
    item->m_SheetColumn = sheetColumn;
    item->m_SheetRow = sheetRow;
    return item;
}

// Exact comparison with the stored, already cut text; of several items with the same text the one
// created first is returned.
CMenuItem* CMenu::FindByText(const std::string& text) const {
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        if (n->element->m_Text == text) return n->element;
    }
    return nullptr;
}

CMenuItem* CMenu::FindById(int32_t id) const {
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        if (n->element->m_Id == id) return n->element;
    }
    return nullptr;
}

// The type is checked as well as the id, so an item of another type with the same number is passed
// over.
CMenuItem* CMenu::FindProfileEntry(int32_t id) const {
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        if (n->element->m_Type == MENU_ITEM_PROFILE && n->element->m_Id == id) return n->element;
    }
    return nullptr;
}

// Works through the loaded texts and not through ids, so m_Texts must be filled and the items
// built from it before a lookup can succeed.
CMenuItem* CMenu::FindByKey(Section section, int key) const {
    const CMenuTexts& texts = m_Texts[section];
    return FindByText(key == 0 ? texts.header : texts.Item(key));
}

void CMenu::SetScreen(const std::string& text) {
    m_pCurrentScreen = text.empty() ? nullptr : FindByText(text);
}

bool CMenu::IsScreenOf(Section section, int key) const {
    const CMenuItem* item = FindByKey(section, key);
    // The null test matters because the root screen is a null pointer too: without it, a missing
    // item would count as shown whenever the root screen is open.
    return item != nullptr && m_pCurrentScreen == item;
}

void CMenu::AddChoiceOption(CMenuItem* item, const std::string& text) {
    if (item == nullptr) return;
    item->m_Options.AppendElement(new CMenuOption{text});
    // Each added option becomes the shown one, so after a series of calls the last option is
    // displayed.
    item->m_ChoiceText = CutText(text);
}

// Finds the option equal to `current` and shows its successor, wrapping at the end: with A, B and
// C, passing C shows A. A text that matches no option leaves the item unchanged.
void CMenu::NextChoiceOption(CMenuItem* item, const std::string& current) {
    if (item == nullptr) return;
    for (const auto* n = item->m_Options.head; n != nullptr; n = n->next) {
        if (n->element->text != current) continue;
        const auto* next = n->next != nullptr ? n->next : item->m_Options.head;
        item->m_ChoiceText = CutText(next->element->text);
        // Leaves at once: `current` may refer to m_ChoiceText, which has just changed, and further
        // comparisons would then match the new text.
        return;
    }
}

void CMenu::ClearSelection() {
    for (Node* n = m_Items.head; n != nullptr; n = n->next)
        n->element->m_Selected = 0;
}

void CMenu::ClearHighlights() {
    for (Node* n = m_Items.head; n != nullptr; n = n->next)
        n->element->m_Highlighted = 0;
}

void CMenu::SetItemDisabled(CMenuItem* item, bool disabled) {
    if (item == nullptr) return;
    item->m_Disabled = disabled ? 1 : 0;
    // Cleared in both directions, so an item that is enabled again also starts without the
    // highlight.
    item->m_Highlighted = 0;
}

// Takes out one entry per call, so emptying a screen means calling it until it returns false. The
// parent's child count is not lowered here, so an entry added afterwards gets a fresh id and not
// the removed one's.
bool CMenu::RemoveProfileEntry(CMenuItem* screen) {
    for (Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem* item = n->element;
        if (item->m_Type != MENU_ITEM_PROFILE || item->m_pParent != screen) continue;
        // Both pointers are dropped before the removal, as they would otherwise still refer to an
        // item that is no longer in the list.
        if (m_pHoverMemory == item) m_pHoverMemory = nullptr;
        if (m_pCurrentScreen == item) m_pCurrentScreen = nullptr;
        return m_Items.Remove(n);
    }
    return false;
}

// Zero can stand for "none selected" because the ids given to profile entries start above it.
int32_t CMenu::GetSelectedProfileId(CMenuItem* screen) const {
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        const CMenuItem* item = n->element;
        if (item->m_Type == MENU_ITEM_PROFILE && item->m_pParent == screen && item->m_Selected)
            return item->m_Id;
    }
    return 0;
}

int32_t CMenu::GetFirstProfileId(CMenuItem* screen) const {
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        const CMenuItem* item = n->element;
        if (item->m_Type == MENU_ITEM_PROFILE && item->m_pParent == screen) return item->m_Id;
    }
    return 0;
}

// Turns each slider's 0..100 value into a pixel position. Value 50 at scale 1 and factor 0.6 gives
// 0.5 * 310 * 0.6 = 93, plus the track start 110 makes 203 design units, which PixelX then
// converts. It has to run again after a change of value, scale or origin.
void CMenu::UpdateSliderKnobs() {
    for (Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem* item = n->element;
        if (item->m_Type != MENU_ITEM_SLIDER) continue;
        item->m_KnobX =
            PixelX(item->m_SliderValue * 0.01f * item->m_Scale * kSliderTrack * m_SliderFactor +
                   item->m_ValueX);
    }
}

bool CMenu::IsLevelLocked(const CMenuItem& item) {
    const int level = item.LevelNumber();
    // A text without leading digits reads as 0 and so counts as locked.
    if (level <= 0) return true;
    const int profile = g_GameApp.m_CurrentProfile;
    // Without a chosen profile there is no progress to open a level with.
    if (profile < 0 || profile >= MAX_PROFILES) return true;
    const auto pack = static_cast<std::size_t>(std::clamp(g_GameApp.m_PackIndex, 0, 3));
    // The best level itself is open: with 7 stored, level 7 can be chosen and level 8 cannot.
    return level > g_GameApp.m_Profiles[static_cast<std::size_t>(profile)].bestLevel[pack];
}

// Computed anew from the visible flags, so hiding an item closes the gap below it. With y 100 and
// two visible siblings before it, an item lands at 100 + 2 * 39.6 = 179.2. Siblings with an x of
// their own are counted as well.
float CMenu::StackedY(const CMenuItem& item) const {
    if (item.m_X != 0.0f) return item.m_Y;
    int before = 0;
    for (const Node* n = m_Items.head; n != nullptr && n->element != &item; n = n->next) {
        const CMenuItem* other = n->element;
        if (other->m_pParent == item.m_pParent && other->m_Visible) ++before;
    }
    return item.m_Y + kStackStep * static_cast<float>(before);
}

void CMenu::ShowHighScoreScreen() {
    // If the item is not found the pointer becomes null, which is the root screen.
    m_pCurrentScreen = FindByKey(SECTION_MAIN, 4);
}

void CMenu::ShowPackFinishedScreen(bool allPacksFinished) {
    CMenuItem* screen = FindByKey(SECTION_LAST_GAME, 0);
    m_pCurrentScreen = screen;
    // Needed before the loop: items of the root screen have a null parent, so a null screen would
    // match them and change their visibility.
    if (screen == nullptr) return;
    // The screen's items in creation order: its header, then items 1 to 3.
    int key = 0;
    for (Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem* item = n->element;
        if (item->m_pParent != screen) continue;
        // The position counts hidden children too, so repeated calls address the same items. The
        // header at 0 and anything after 3 keep their state.
        if (key == 1 || key == 2) item->m_Visible = allPacksFinished ? 0 : 1;
        if (key == 3) item->m_Visible = allPacksFinished ? 1 : 0;
        ++key;
    }
}

void CMenu::SetContinueItemVisible(bool visible) {
    if (CMenuItem* item = FindByKey(SECTION_MAIN, 6)) item->m_Visible = visible ? 1 : 0;
}

void CMenu::SelectLevelThumbnail(int level) {
    for (Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem* item = n->element;
        // Assigns both ways, so the previous choice is cleared in the same pass. The number alone
        // decides, whichever screen the thumbnail is on.
        if (item->m_Type == MENU_ITEM_LEVEL) item->m_Selected = item->LevelNumber() == level;
    }
}

// Rebuilds the id that NewItem gave: page 0 is the pack's own item, page 1 its third child, and
// each later page the fourth child of the page before. Pack 1, page 2 goes 23, 233, 2334. Creating
// those items in a different order would break the link.
int32_t CMenu::LevelPageId(int packIndex, int page) {
    int32_t id = 22 + std::clamp(packIndex, 0, 3);
    for (int k = 1; k <= std::clamp(page, 0, 4); ++k)
        id = id * 10 + (k == 1 ? 3 : 4);
    return id;
}

void CMenu::OpenLevelPage(int packIndex, int page) {
    m_pCurrentScreen = FindById(LevelPageId(packIndex, page));
}
