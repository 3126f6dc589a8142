#pragma once
// The keyboard and mouse of SDL as an input source. Keys come from SDL's keyboard state
// translated into scan codes, movement from SDL's relative mouse state, the wheel from the wheel
// events that the window pumps.

#include <memory>

#include "platform/input/input_source.h"
#include "platform/window/window.h"

namespace platform {

class SdlInputSource final : public InputSource {
public:
    explicit SdlInputSource(Window& window);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    bool ReadKeyboard(KeyState& keys) override;
    bool ReadMouse(MouseState& mouse) override;
    void SetMouseExclusive(bool exclusive) override;
    void HideCursor() override;

    // The wheel units still to be handed out; shared with the window's event listener, which
    // may outlive this source.
    struct PendingWheel {
        int32_t units = 0;
    };

private:
    std::shared_ptr<PendingWheel> m_Wheel;
    bool m_Exclusive = false;
};

}  // namespace platform
