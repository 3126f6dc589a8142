#pragma once
// A second client of the display the test's own SDL window is on: a window of its own to take
// the keyboard focus, the focus moved between windows, and relative pointer movement sent
// through the X server's test extension.

namespace xtest {

class FocusThief {
public:
    FocusThief();
    ~FocusThief();
    FocusThief(const FocusThief&) = delete;
    FocusThief& operator=(const FocusThief&) = delete;

    bool Ok() const { return m_Display != nullptr && m_Window != 0; }
    // The X window behind an SDL_Window* (0 when it is none).
    static unsigned long X11WindowOf(void* sdlWindow);

    // The keyboard focus to `window`, or to this client's own window.
    void Focus(unsigned long window);
    void TakeFocus() { Focus(m_Window); }
    // Relative movement in mouse counts, in ten even steps.
    void MoveBy(int dx, int dy);

private:
    void* m_Display = nullptr;  // Display*
    unsigned long m_Window = 0;
};

}  // namespace xtest
