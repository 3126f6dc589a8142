// Keyboard and mouse navigation of the current screen: the focus, the arrow keys, the hit test
// with the slider drag, the hover and the activation of items.

#include <cmath>

#include "field/game_files.h"
#include "framework/audio.h"
#include "framework/input.h"
#include "game/game_progress.h"
#include "machine/machine.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"

namespace {

void PlaySound(int index) {
    g_Audio.Play(index, false, true);
}

}  // namespace

// Only direct children of the screen qualify, and a null screen selects the root items. Locked
// levels still pass; callers that must skip them test for that themselves.
bool CMenu::Selectable(const CMenuItem& item, const CMenuItem* screen) const {
    return item.m_pParent == screen && item.m_Visible && !item.m_Disabled &&
           item.m_Type != MENU_ITEM_CAPTION;
}

// A highlighted item wins whatever the direction. If there is none, the result is null for
// onlyHighlighted, otherwise the first unlocked item for forward and the last for backward. Such a
// fallback item is returned without a highlight, and the caller decides whether to set it.
CMenuItem* CMenu::FindSelectable(CMenuItem* screen, bool forward, bool onlyHighlighted) const {
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        if (Selectable(*n->element, screen) && n->element->m_Highlighted) return n->element;
    }
    if (onlyHighlighted) return nullptr;
    CMenuItem* found = nullptr;
    for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem* item = n->element;
        if (!Selectable(*item, screen)) continue;
        if (item->m_Type == MENU_ITEM_LEVEL && IsLevelLocked(*item)) continue;
        found = item;
        if (forward) break;
    }
    if (found != nullptr) found->m_Highlighted = 0;
    return found;
}

void CMenu::MoveSelection(CMenuItem* screen, bool forward) {
    // The focus first, noting whether anything was highlighted.
    const bool hadHighlight = FindSelectable(screen, forward, true) != nullptr;
    // Searched forward even for a backward move, so without a highlight any arrow key first lights
    // the first item and moves no further.
    CMenuItem* focus = FindSelectable(screen, true, false);
    if (focus == nullptr) return;
    if (!hadHighlight) {
        focus->m_Highlighted = 1;
        return;
    }
    focus->m_Highlighted = 0;
    auto reachable = [&](const CMenuItem& item) {
        return Selectable(item, screen) && !(item.m_Type == MENU_ITEM_LEVEL && IsLevelLocked(item));
    };
    // The scan from the focus onwards (forward) or back towards the head; a run off the end
    // wraps to the first or last reachable item.
    CMenuItem* target = nullptr;
    // Starts one node after the focus and stops at the first reachable item.
    if (forward) {
        const Node* n = m_Items.head;
        while (n != nullptr && n->element != focus)
            n = n->next;
        for (n = n != nullptr ? n->next : nullptr; n != nullptr && target == nullptr; n = n->next)
            if (reachable(*n->element)) target = n->element;
    } else {
        // The scan uses only the next links, so it walks from the head up to the focus and keeps
        // the last reachable item it passed. With A, B, C and the focus on C this gives B; with
        // the focus on A it gives nothing and the wrap below picks C.
        for (const Node* n = m_Items.head; n != nullptr && n->element != focus; n = n->next)
            if (reachable(*n->element)) target = n->element;
    }
    // Forward takes the first reachable item, backward runs through to the last. When the focus is
    // the only reachable item, it is found again here and gets back the highlight that was cleared
    // above.
    if (target == nullptr) {
        for (const Node* n = m_Items.head; n != nullptr; n = n->next) {
            if (!reachable(*n->element)) continue;
            target = n->element;
            if (forward) break;
        }
    }
    if (target != nullptr) target->m_Highlighted = 1;
}

void CMenu::DragSlider(CMenuItem& slider, float mouseX) {
    // The sound belongs to the press; while the button is held, this method runs again without it.
    if (g_Input.MouseButtonPressed(0)) PlaySound(kSoundActivate);
    slider.m_KnobX = mouseX;
    const float track = kSliderTrack * m_SliderFactor * slider.m_Scale;
    // Turns the pixel back into menu units and then into a fraction of the track. The middle of
    // the track gives t = 0.5: slider value 50, key speed 200, mouse sensitivity 0.6. HitTest
    // calls this only with the pointer between the ends of the track, which keeps t within about 0
    // to 1.
    const float t = ((mouseX - m_OriginX) / m_ScaleX - slider.m_ValueX) / track;
    slider.m_SliderValue = 100.0f * t;
    // Cuts off the fraction, so 99.9 counts as 99. The volumes use this whole number, while speed
    // and sensitivity are computed from the exact t.
    const int whole = static_cast<int>(slider.m_SliderValue);
    const CMenuTexts& audio = m_Texts[SECTION_AUDIO];
    const CMenuTexts& controls = m_Texts[SECTION_CONTROLS];
    // A slider is known by its label, as the audio and controls screens name them.
    if (slider.m_Text == audio.Item(1)) {
        g_Audio.m_MusicVolume = whole;
        g_Audio.SetVolume(whole, true);
    } else if (slider.m_Text == audio.Item(2)) {
        g_Audio.m_SoundVolume = whole;
        g_Audio.SetVolume(whole, false);
    } else if (slider.m_Text == controls.Item(1)) {
        g_Machine.m_KeySpeed = 200.0f * t + 100.0f;
        g_Machine.m_KeySlider = whole;
    } else if (slider.m_Text == controls.Item(2)) {
        g_Machine.m_MouseSensitivity = 0.8f * t + 0.2f;
        g_Machine.m_MouseSlider = whole;
    }
}

// Returns the first item in list order under the pointer, or null. It also has a side effect: with
// the button held over a slider's track, it moves the slider.
CMenuItem* CMenu::HitTest(CMenuItem* screen) {
    const float mx = g_Input.GetAxis(CInput::AXIS_POINTER_X);
    const float my = g_Input.GetAxis(CInput::AXIS_POINTER_Y);
    for (Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem& item = *n->element;
        if (item.m_pParent != screen || !item.m_Visible || item.m_Disabled ||
            item.m_Type == MENU_ITEM_CAPTION)
            continue;
        // The share of the width that lies left of m_X: half for a centred item, nothing for a
        // left-aligned one.
        const float c = item.m_Centred ? 0.5f : 0.0f;
        // Thumbnails are tested as rectangles from their top left corner, scaled from the screen
        // corner and not from the menu's origin. A locked one ends the search with null, so it
        // gets neither highlight nor click.
        if (item.m_Type == MENU_ITEM_LEVEL) {
            if (item.m_X * m_ScaleX < mx && mx < (item.m_X + item.m_PictureWidth) * m_ScaleX &&
                item.m_Y * m_ScaleY < my && my < (item.m_Y + item.m_PictureHeight) * m_ScaleY)
                return IsLevelLocked(item) ? nullptr : &item;
            continue;
        }
        const float y = StackedY(item);
        const bool inBand = PixelY(y) <= my && my <= PixelY(y + kTextBand * item.m_Scale);
        float left = 0.0f;
        float right = 0.0f;
        // The area covers the label and the value beside it. For a left-aligned choice it ends 150
        // scaled units past the start of the value.
        if (item.m_Type == MENU_ITEM_CHOICE) {
            left = item.m_X;
            right = item.m_X + item.m_ValueX + 150.0f * item.m_Scale * (1.0f - c);
        } else if (item.m_Measured) {
            const auto width = static_cast<float>(g_Font.GetTextWidth(item.m_Text.c_str()));
            left = item.m_X - width * item.m_Scale * c;
            right = item.m_X + width * item.m_Scale * (1.0f - c);
        } else {
            // Items that are not measured use a fixed width, whatever the length of their text.
            left = item.m_X - 440.0f * item.m_WidthFactor * item.m_Scale * c;
            right = item.m_X + 415.0f * item.m_WidthFactor * item.m_Scale * (1.0f - c);
        }
        if (inBand && PixelX(left) <= mx && mx <= PixelX(right)) return &item;
        // The test above covered only the slider's label, which highlights it without moving the
        // knob. The track has its own area.
        if (item.m_Type != MENU_ITEM_SLIDER) continue;
        const float trackEnd = item.m_ValueX + kSliderTrack * m_SliderFactor * item.m_Scale;
        if (inBand && PixelX(item.m_ValueX) <= mx && mx <= PixelX(trackEnd)) {
            // Tests for a held button, not a fresh press, so the knob follows the pointer from
            // call to call.
            if (g_Input.IsMouseButtonDown(0)) DragSlider(item, mx);
            return &item;
        }
    }
    return nullptr;
}

void CMenu::UpdateMouseHover() {
    const auto& mouse = g_Input.m_MouseState;
    // Any movement or wheel turn hands control back to the mouse. Until then a resting pointer
    // does not take away the focus that the arrow keys have set.
    if (mouse.lX != 0 || mouse.lY != 0 || mouse.lZ != 0) m_KeyboardMode = 0;
    if (m_KeyboardMode) return;
    CMenuItem* hit = HitTest(m_pCurrentScreen);
    CMenuItem* focus = FindSelectable(m_pCurrentScreen, true, false);
    if (hit != nullptr) {
        if (focus != nullptr) focus->m_Highlighted = 0;
        hit->m_Highlighted = 1;
        // The memory holds the focus as found before this call moved it. When the pointer goes
        // from resting on A to B, this call still finds A and stays silent; the next one finds B,
        // plays the sound and stores B.
        if (focus != m_pHoverMemory) {
            m_pHoverMemory = focus;
            PlaySound(kSoundMove);
        }
    } else {
        m_pHoverMemory = nullptr;
        // Off all items the highlight goes out, so a click on empty space finds nothing to
        // activate in HandleInput.
        if (focus != nullptr) focus->m_Highlighted = 0;
    }
}

// An action takes precedence over the item's type: the cases below apply only to items without
// one.
void CMenu::Activate(CMenuItem& item) {
    if (item.m_Action != nullptr) {
        if (item.m_Type == MENU_ITEM_LEVEL) {
            const int level = item.LevelNumber();
            // Numbers outside 1 to 100 become 1, which also keeps the value within a byte. It is
            // stored before the action runs, because OnLevelButton may start the level at once.
            g_GameProgress.m_Level = static_cast<uint8_t>(level >= 1 && level <= 100 ? level : 1);
        }
        item.m_Action();
        return;
    }
    switch (item.m_Type) {
        case MENU_ITEM_PROFILE:
            ClearSelection();
            item.m_Selected = 1;
            return;
        case MENU_ITEM_BACK:
            // The item's parent is the current screen, and that one's parent is the screen it was
            // opened from. Back on the audio page thus leads to the options page, and from a page
            // opened at the root it leads to null, the root itself.
            m_pCurrentScreen = item.m_pParent != nullptr ? item.m_pParent->m_pParent : nullptr;
            return;
        case MENU_ITEM_CHOICE:
            NextChoiceOption(&item, item.m_ChoiceText);
            return;
        default:
            break;
    }
    // A button with neither an action nor children does nothing; opening it would show an empty
    // screen.
    if (item.m_ChildCount == 0) return;
    m_pCurrentScreen = &item;
    if (IsScreenOf(SECTION_MAIN, 4)) g_GameFiles.LoadHighScores(kHighScoreFile, 0);
}

void CMenu::HandleInput() {
    // Up and left mean the same, as do down and right. If both directions come together, backward
    // wins.
    const bool back = g_Input.KeyRepeat(KEY_UP) || g_Input.KeyRepeat(KEY_LEFT);
    const bool forward = !back && (g_Input.KeyRepeat(KEY_DOWN) || g_Input.KeyRepeat(KEY_RIGHT));
    if (back || forward) {
        MoveSelection(m_pCurrentScreen, forward);
        PlaySound(kSoundMove);
        m_KeyboardMode = 1;
        // A call that moves the focus does not also activate, so an arrow key pressed together
        // with Enter only moves.
        return;
    }
    // On the screen for creating a profile, Enter confirms even when no button has the focus.
    if (IsScreenOf(SECTION_PLAYERS, 1) && g_Input.KeyRepeat(KEY_ENTER)) OnCreateProfileConfirm();
    const bool pressed = g_Input.KeyRepeat(KEY_ENTER) || g_Input.MouseButtonPressed(0);
    // After a game over the arrow keys still move the focus, but activation is blocked.
    if (!pressed || g_GameProgress.m_GameOver) return;
    CMenuItem* item = FindSelectable(m_pCurrentScreen, true, true);
    if (item == nullptr) return;
    PlaySound(kSoundActivate);
    Activate(*item);
}
