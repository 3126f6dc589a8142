#pragma once
// The display adapter (the Direct3D object): its display modes, which formats it can show,
// the desktop mode, and the creation of the device. The mode list of every format is the
// same: the display's own modes plus the common sizes from 640 x 480 up to the desktop that
// fit on it, sorted by width, height and refresh rate. Colour depth is only a flag here (the
// "16-bit" list mirrors the 32-bit one; current systems offer no 16-bit modes).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

// The display's modes and the common sizes that fit the desktop, sorted.
std::vector<DisplayMode> BuildModeList(std::vector<DisplayMode> displayModes,
                                       const DisplayMode& desktop);

class Adapter {
public:
    using DeviceFactory = std::function<std::unique_ptr<Device>(
        void* sdlWindow, const PresentParameters& params, std::string* error)>;

    // `modes` as BuildModeList gives them; `factory` makes the device.
    Adapter(std::vector<DisplayMode> modes, DisplayMode desktop, DeviceFactory factory);
    virtual ~Adapter() = default;
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    // GetAdapterModeCount / EnumAdapterModes for one format (X8R8G8B8 or R5G6B5).
    uint32_t GetAdapterModeCount(Format format) const;
    Result EnumAdapterModes(Format format, uint32_t mode, DisplayMode& out) const;
    // CheckDeviceType: whether the adapter shows `format` (fullscreen or windowed).
    Result CheckDeviceType(Format displayFormat, Format backBufferFormat, bool windowed) const;
    DisplayMode GetDesktopMode() const { return m_Desktop; }
    // CreateDevice on the window (an SDL_Window*, null when headless).
    std::unique_ptr<Device> CreateDevice(void* sdlWindow, const PresentParameters& params,
                                         std::string* error = nullptr) const;

    // Which formats CheckDeviceType accepts (both by default).
    void SetFormatSupport(bool x8r8g8b8, bool r5g6b5);

private:
    std::vector<DisplayMode> m_Modes;
    DisplayMode m_Desktop;
    DeviceFactory m_Factory;
    bool m_X8R8G8B8 = true;
    bool m_R5G6B5 = true;
};

// The adapter of the SDL display (devices on OpenGL); null with a message when SDL has no
// video.
std::unique_ptr<Adapter> CreateSdlAdapter(std::string* error = nullptr);
// An adapter without a display: a 1280 x 1024 desktop (the common sizes up to it) whose
// devices are RecordingDevices.
std::unique_ptr<Adapter> CreateHeadlessAdapter();

}  // namespace gfx
