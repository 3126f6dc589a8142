#pragma once
// The keyboard and mouse of SDL as an input source. Keys, buttons and the wheel come from the
// events that the window pumps, gathered between polls so that no tap is lost; movement comes
// from SDL's relative mouse state.

#include <memory>

#include "platform/input/input_gatherer.h"
#include "platform/input/input_source.h"
#include "platform/window/window.h"

namespace platform {

class SdlInputSource final : public InputSource {
public:
    explicit SdlInputSource(Window& window);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    bool ReadKeyboard(KeyState& keys, int& pressed) override;
    bool ReadMouse(MouseState& mouse) override;
    void SetMouseExclusive(bool exclusive) override;
    void HideCursor() override;

private:
    // Shared with the window's event listener, which may outlive this source.
    std::shared_ptr<InputGatherer> m_Events;
    bool m_Exclusive = false;
    bool m_ModeSet = false;
};

}  // namespace platform
