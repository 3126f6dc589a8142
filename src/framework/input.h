#pragma once
// The keyboard and the mouse as the game sees them: one key state of 256 scan-code bytes and one
// mouse state, read once per main-loop pass; a screen pointer moved by the mouse; held,
// pressed-once and repeating queries; and a character reader for typing a profile name.

#include <functional>
#include <memory>

#include "framework/static_object.h"
#include "platform/input/input_source.h"
#include "platform/input/key_codes.h"

namespace platform {
class Window;
}

// What the input needs to know of the application. The game application fills it in; each
// member left empty falls back to the default given.
struct CInputContext {
    // The current display mode's size in pixels (default: the application's window size).
    std::function<void(float& width, float& height)> screenSize;
    // True while the game runs in a window (default: the application's windowed flag).
    std::function<bool()> windowed;
    // True while the window handler moves the pointer from the system cursor: windowed, outside
    // play (default: never).
    std::function<bool()> pointerFromSystemCursor;
    // The English key layout for ReadCharKey, else the Russian one (default: English).
    std::function<bool()> english;
};

class CInput {
public:
    // The axis codes of GetAxis.
    static constexpr int AXIS_POINTER_X = 1;
    static constexpr int AXIS_POINTER_Y = 2;
    static constexpr int AXIS_WHEEL = 4;
    // ReadCharKey's answers besides characters.
    static constexpr int CHAR_NONE = 0;        // no new key
    static constexpr int CHAR_NO_GLYPH = 1;    // a key without a character
    static constexpr int CHAR_BACKSPACE = 14;  // delete the last character

    CInput();
    ~CInput() = default;
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    // Opens keyboard and mouse on the window (the source installed with SetSource, else SDL's;
    // a headless window without a source has keys and buttons that are never down):
    // keyboard shared, mouse exclusive; the pointer goes to the middle of the screen. 0 on
    // success.
    int Create(platform::Window& window);
    void ReleaseMouse();
    void ReleaseKeyboard();

    int PollKeyboard();
    int PollMouse();

    // Pointer x (1), pointer y (2) or the wheel (4); 0 for any other code.
    float GetAxis(int code) const;
    bool IsKeyDown(int scanCode) const;
    bool IsMouseButtonDown(int button) const;
    // True once per press of a button.
    bool MouseButtonPressed(int button);
    // True at the press and every 0.2 s while held.
    bool MouseButtonRepeat(int button);
    // True at the press, again after 0.5 s held, then every 0.05 s.
    bool KeyRepeat(int scanCode);
    // True at the press and every 0.2 s while held.
    bool KeyRepeatSlow(int scanCode);
    // The typed character (Windows-1251) of the key pressed in this poll, else of the lowest
    // key held; CHAR_NONE, CHAR_NO_GLYPH or CHAR_BACKSPACE; a held key repeats every 0.2 s.
    int ReadCharKey();
    // Exclusive: the game holds the mouse. Shared: in a window the mouse is released to the
    // system; in fullscreen it stays held.
    void SetMouseExclusive(bool exclusive);
    // Gives the mouse back to the system whatever the cooperation (the window is minimised);
    // the next poll takes it again with the cooperation it had.
    void UnacquireMouse();
    bool IsMouseAcquired() const { return m_bMouse && !m_bMouseUnacquired; }

    // The source that the next Create uses instead of SDL's (tests, the headless player); null
    // goes back to SDL.
    void SetSource(std::shared_ptr<platform::InputSource> source);
    void SetContext(CInputContext context) { m_Context = std::move(context); }

    bool HasKeyboard() const { return m_bKeyboard; }
    bool HasMouse() const { return m_bMouse; }

    // The states of the last poll and the pointer, read (and the wheel reset) by the game.
    platform::KeyState m_KeyState{};
    platform::MouseState m_MouseState;
    // The key that went down in the last poll (KEY_NONE for none).
    int m_PressedKey = KEY_NONE;
    float m_PointerX = 0.0f;
    float m_PointerY = 0.0f;
    float m_Wheel = 0.0f;

private:
    // One repeat query's record: the key it reports on (or none), the time of the last report
    // and the delay taken off the next report's time.
    struct RepeatTrack {
        int tracked = -1;
        float lastReport = 0.0f;
        float delay = 0.0f;
    };
    bool Repeat(RepeatTrack& track, int code, bool (CInput::*isDown)(int) const, float interval,
                float delayAfterReport);
    void ScreenSize(float& width, float& height) const;
    bool Windowed() const;

    std::shared_ptr<platform::InputSource> m_pSource;
    std::shared_ptr<platform::InputSource> m_pInstalledSource;
    bool m_bKeyboard = false;
    bool m_bMouse = false;
    bool m_bMouseHeld = false;        // the source holds the mouse (exclusive)
    bool m_bMouseUnacquired = false;  // given back until the next poll
    CInputContext m_Context;

    int m_PressedButton = -1;
    RepeatTrack m_MouseRepeat;
    RepeatTrack m_KeyRepeat;
    RepeatTrack m_KeyRepeatSlow;
    RepeatTrack m_CharKey;
};

ZL_DECLARE_STATIC_OBJECT(CInput, g_Input);
