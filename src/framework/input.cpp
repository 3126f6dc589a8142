/*
 * Turns the readings of an input source into what the game asks for: held keys and buttons, a
 * screen pointer, single presses, timed repeats and typed characters. Create picks the source, and
 * the two poll methods then copy its readings into the key and mouse state. Every query works on
 * those copies, so its answers change only after a poll. The press and repeat queries also
 * remember what they last reported, so asking one of them changes its next answer.
 */
#include "framework/input.h"

#include <algorithm>
#include <array>

#include "framework/app_timer.h"
#include "framework/graphics_app.h"
#include "platform/input/scripted_input_source.h"
#include "platform/input/sdl_input_source.h"

ZL_DEFINE_STATIC_OBJECT(CInput, g_Input);

namespace {

// Scales the wheel as well as the pointer movement.
constexpr float kPointerSpeed = 1.5f;

constexpr float kKeyRepeatInterval = 0.5f;
constexpr float kKeyRepeatDelay = 0.45f;  // so the second repeat follows after 0.05 s
constexpr float kSlowRepeatInterval = 0.2f;
constexpr float kCharKeyInterval = 0.5f;
constexpr float kCharKeyDelay = 0.3f;  // so a held key repeats every 0.2 s

struct CharPair {
    uint8_t english;
    uint8_t russian;
};

// The characters of the name-entry keys in the English and the Russian (Windows-1251) layout;
// 0 for a key without a character.
constexpr std::array<CharPair, kKeyStateSize> BuildCharTable() {
    // Value-initialised, so each scan code not filled in below keeps 0 for both layouts, which
    // ReadCharKey turns into CHAR_NO_GLYPH.
    std::array<CharPair, kKeyStateSize> table{};
    const auto both = [&table](int code, char c) {
        table[code] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c)};
    };
    const auto pair = [&table](int code, char english, uint8_t russian) {
        table[code] = {static_cast<uint8_t>(english), russian};
    };
    const char* digits = "1234567890";
    // Relies on the scan codes of a row being consecutive, with the 0 key right after the 9 key.
    // The letter rows below do the same: KEY_Q + 1 gets 'W' and 0xD6.
    for (int i = 0; i < 10; ++i)
        both(KEY_1 + i, digits[i]);
    both(KEY_MINUS, '-');
    both(KEY_EQUALS, '+');

    const char* topRow = "QWERTYUIOP";
    constexpr uint8_t topRowRussian[] = {0xC9, 0xD6, 0xD3, 0xCA, 0xC5,
                                         0xCD, 0xC3, 0xD8, 0xD9, 0xC7};
    for (int i = 0; i < 10; ++i)
        pair(KEY_Q + i, topRow[i], topRowRussian[i]);
    pair(KEY_LBRACKET, '[', 0xD5);
    pair(KEY_RBRACKET, ']', 0xDA);

    const char* middleRow = "ASDFGHJKL";
    constexpr uint8_t middleRowRussian[] = {0xD4, 0xDB, 0xC2, 0xC0, 0xCF, 0xD0, 0xCE, 0xCB, 0xC4};
    for (int i = 0; i < 9; ++i)
        pair(KEY_A + i, middleRow[i], middleRowRussian[i]);
    pair(KEY_SEMICOLON, ':', 0xC6);
    pair(KEY_APOSTROPHE, '"', 0xDD);
    pair(KEY_GRAVE, '~', 0xA8);
    both(KEY_BACKSLASH, '\\');

    const char* bottomRow = "ZXCVBNM";
    constexpr uint8_t bottomRowRussian[] = {0xDF, 0xD7, 0xD1, 0xCC, 0xC8, 0xD2, 0xDC};
    for (int i = 0; i < 7; ++i)
        pair(KEY_Z + i, bottomRow[i], bottomRowRussian[i]);
    pair(KEY_COMMA, '<', 0xC1);
    pair(KEY_PERIOD, '>', 0xDE);
    both(KEY_SLASH, '?');
    both(KEY_SPACE, ' ');
    return table;
}

constexpr auto kCharTable = BuildCharTable();

}  // namespace

CInput::CInput() = default;

// Only stored here; a source already in use stays until Create runs again.
void CInput::SetSource(std::shared_ptr<platform::InputSource> source) {
    m_pInstalledSource = std::move(source);
}

int CInput::Create(platform::Window& window) {
    // Both releases must come before m_pSource is replaced: the mouse is given back through the
    // old source, and that source is dropped once neither device uses it.
    ReleaseMouse();
    ReleaseKeyboard();
    m_pSource = m_pInstalledSource;
    // A window without a display has no devices: nothing is ever pressed.
    if (!m_pSource && window.IsHeadless())
        m_pSource = std::make_shared<platform::ScriptedInputSource>();
    if (!m_pSource) m_pSource = std::make_shared<platform::SdlInputSource>(window);
    m_bKeyboard = true;
    m_bMouse = true;
    m_pSource->SetMouseExclusive(true);
    m_bMouseHeld = true;
    m_bMouseUnacquired = false;

    float width = 0.0f;
    float height = 0.0f;
    ScreenSize(width, height);
    // With the fallback size of 1024 by 768 the pointer starts at 512, 384.
    m_PointerX = width / 2.0f;
    m_PointerY = height / 2.0f;
    m_Wheel = 0.0f;
    return 0;
}

void CInput::ReleaseMouse() {
    if (m_bMouse) {
        m_pSource->SetMouseExclusive(false);
        m_bMouse = false;
        m_bMouseHeld = false;
        m_bMouseUnacquired = false;
    }
    // The two devices share one source, so it goes only with the last of them. While m_bKeyboard
    // or m_bMouse is set, m_pSource is therefore not null.
    if (!m_bKeyboard) m_pSource.reset();
}

void CInput::ReleaseKeyboard() {
    m_bKeyboard = false;
    if (!m_bMouse) m_pSource.reset();
}

int CInput::PollKeyboard() {
    if (!m_bKeyboard) return 0;
    m_KeyState.fill(0);
    m_PressedKey = KEY_NONE;
    // A keyboard that cannot be read counts as no key down.
    if (!m_pSource->ReadKeyboard(m_KeyState, m_PressedKey)) {
        m_KeyState.fill(0);
        m_PressedKey = KEY_NONE;
    }
    return 0;
}

int CInput::PollMouse() {
    if (!m_bMouse) return 0;
    // Takes the mouse back after UnacquireMouse, which left m_bMouseHeld alone so that the earlier
    // mode can be restored here.
    if (m_bMouseUnacquired) {
        m_bMouseUnacquired = false;
        m_pSource->SetMouseExclusive(m_bMouseHeld);
    }
    m_MouseState = platform::MouseState{};
    if (!m_pSource->ReadMouse(m_MouseState)) m_MouseState = platform::MouseState{};
    // In a window outside play the window handler places the pointer from the system cursor.
    if (m_Context.pointerFromSystemCursor && m_Context.pointerFromSystemCursor()) return 0;

    // Movement is relative and adds up. At a width of 1024, a pointer at 1020 with lX = 10 reaches
    // 1035 and is clamped to 1024, so the pointer can equal the width itself.
    m_PointerX += static_cast<float>(m_MouseState.lX) * kPointerSpeed;
    m_PointerY += static_cast<float>(m_MouseState.lY) * kPointerSpeed;
    // A running sum that is not clamped; it grows until the game resets it.
    m_Wheel += static_cast<float>(m_MouseState.lZ) * kPointerSpeed;
    float width = 0.0f;
    float height = 0.0f;
    ScreenSize(width, height);
    // std::clamp needs an upper bound no lower than the lower one, hence the max with 0 for a
    // negative size.
    m_PointerX = std::clamp(m_PointerX, 0.0f, std::max(width, 0.0f));
    m_PointerY = std::clamp(m_PointerY, 0.0f, std::max(height, 0.0f));
    return 0;
}

float CInput::GetAxis(int code) const {
    switch (code) {
        case AXIS_POINTER_X:
            return m_PointerX;
        case AXIS_POINTER_Y:
            return m_PointerY;
        case AXIS_WHEEL:
            return m_Wheel;
        default:
            return 0.0f;
    }
}

bool CInput::IsKeyDown(int scanCode) const {
    // Out-of-range codes count as up, so callers may pass a key code unchecked.
    if (scanCode < 0 || scanCode >= kKeyStateSize) return false;
    return (m_KeyState[static_cast<std::size_t>(scanCode)] & platform::kDownBit) != 0;
}

bool CInput::IsMouseButtonDown(int button) const {
    if (button < 0 || button >= kMouseButtonCount) return false;
    return (m_MouseState.rgbButtons[static_cast<std::size_t>(button)] & platform::kDownBit) != 0;
}

bool CInput::MouseButtonPressed(int button) {
    // The latch is cleared only here, when a call finds the latched button up. Until then the same
    // button gives no second report.
    if (m_PressedButton >= 0 && !IsMouseButtonDown(m_PressedButton)) m_PressedButton = -1;
    if (button == m_PressedButton || !IsMouseButtonDown(button)) return false;
    m_PressedButton = button;
    return true;
}

// One tracked key per query for all its callers: a report comes at the press, and again once
// the tracked key has been held for longer than the interval (less the delay of the report).
bool CInput::Repeat(RepeatTrack& track, int code, bool (CInput::*isDown)(int) const, float interval,
                    float delayAfterReport) {
    const float now = static_cast<float>(AppTimer());
    if (track.tracked >= 0) {
        if (!(this->*isDown)(track.tracked)) {
            track.tracked = -1;
            // A release also forgets the delay, so the next press waits the full interval before
            // its first repeat.
            track.delay = 0.0f;
        } else if (now > track.lastReport + interval) {
            // Forgetting the key lets it pass the test below and report again in this same call.
            // The delay is kept, unlike after a release.
            track.tracked = -1;
        }
    }
    if (code == track.tracked || !(this->*isDown)(code)) return false;
    track.tracked = code;
    // Backdating shortens the next wait. With KeyRepeat, a press at 10.0 stores 10.0 and repeats
    // just after 10.5; that report stores about 10.05, so the next comes just after 10.55.
    track.lastReport = now - track.delay;
    track.delay = delayAfterReport;
    return true;
}

bool CInput::MouseButtonRepeat(int button) {
    return Repeat(m_MouseRepeat, button, &CInput::IsMouseButtonDown, kSlowRepeatInterval, 0.0f);
}

bool CInput::KeyRepeat(int scanCode) {
    return Repeat(m_KeyRepeat, scanCode, &CInput::IsKeyDown, kKeyRepeatInterval, kKeyRepeatDelay);
}

// Has its own track, so asking KeyRepeat about the same key does not use up a report here.
bool CInput::KeyRepeatSlow(int scanCode) {
    return Repeat(m_KeyRepeatSlow, scanCode, &CInput::IsKeyDown, kSlowRepeatInterval, 0.0f);
}

int CInput::ReadCharKey() {
    const float now = static_cast<float>(AppTimer());
    RepeatTrack& track = m_CharKey;
    if (track.tracked >= 0 &&
        (!IsKeyDown(track.tracked) || now > track.lastReport + kCharKeyInterval))
        track.tracked = -1;

    // The key pressed in this poll comes first, so that quick typing keeps every character
    // in its order even while another key is still held; otherwise the lowest key down.
    int key = IsKeyDown(m_PressedKey) ? m_PressedKey : 0;
    // Starts at 1 because 0 stands for no key in this method.
    for (int code = 1; key == 0 && code < kKeyStateSize; ++code) {
        if (IsKeyDown(code)) key = code;
    }
    if (key == 0 || key == track.tracked) return CHAR_NONE;
    track.tracked = key;
    // Backdated from the first report on, unlike in Repeat: a press at 10.0 stores 9.7 and repeats
    // once the time passes 10.2.
    track.lastReport = now - kCharKeyDelay;

    // Must come before the lookup, as the table has no entry for this key.
    if (key == KEY_BACKSPACE) return CHAR_BACKSPACE;
    const bool english = !m_Context.english || m_Context.english();
    const CharPair& chars = kCharTable[static_cast<std::size_t>(key)];
    const uint8_t c = english ? chars.english : chars.russian;
    // A table value of 0 would read as CHAR_NONE, so a new key without a character gets its own
    // answer.
    return c != 0 ? c : CHAR_NO_GLYPH;
}

void CInput::SetMouseExclusive(bool exclusive) {
    if (!m_bMouse) return;
    m_pSource->HideCursor();
    if (exclusive) {
        m_pSource->SetMouseExclusive(true);
        m_bMouseHeld = true;
        m_bMouseUnacquired = false;
    } else if (Windowed()) {
        m_pSource->SetMouseExclusive(false);
        m_bMouseHeld = false;
        m_bMouseUnacquired = false;
    }
    // Shared in fullscreen: the game keeps the mouse, there is no desktop to give it to.
}

void CInput::UnacquireMouse() {
    // A second call does nothing, and m_bMouseHeld stays as it was for the next PollMouse.
    if (!m_bMouse || m_bMouseUnacquired) return;
    m_pSource->SetMouseExclusive(false);
    m_bMouseUnacquired = true;
}

void CInput::ScreenSize(float& width, float& height) const {
    if (m_Context.screenSize) {
        m_Context.screenSize(width, height);
    } else if (g_pActiveApp != nullptr) {
        width = static_cast<float>(g_pActiveApp->m_WindowWidth);
        height = static_cast<float>(g_pActiveApp->m_WindowHeight);
    } else {
        width = 1024.0f;
        height = 768.0f;
    }
}

bool CInput::Windowed() const {
    if (m_Context.windowed) return m_Context.windowed();
    // With neither a callback nor an active application this answers fullscreen, so
    // SetMouseExclusive(false) then leaves the mouse held.
    return g_pActiveApp != nullptr && g_pActiveApp->m_bWindowed;
}
