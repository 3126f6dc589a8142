/*
 * Lists display modes and creates devices through a factory handed to the adapter. The two
 * creation functions at the end choose that factory: one reads the first SDL display and makes GL
 * devices, the other invents a desktop and makes recording devices. Both pass their modes through
 * BuildModeList, so callers see a sorted list with common window sizes added. That list is stored
 * in one format and relabelled when a caller asks for the other.
 */
#include "platform/gfx/adapter.h"

#include <SDL.h>

#include <algorithm>

#include "platform/gfx/gl_device.h"
#include "platform/gfx/recording_device.h"

namespace gfx {

namespace {
// Window and screen sizes in common use, so windowed play always has them (a virtual X
// server, for one, reports a single mode).
constexpr std::pair<uint32_t, uint32_t> kCommonSizes[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},
    {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200},
    {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
};
}  // namespace

// Takes the reported modes by value and returns them completed, in one format and sorted. For a
// 1280x1024 desktop, 1152x864 is added if missing, while 1366x768 is left out as too wide.
std::vector<DisplayMode> BuildModeList(std::vector<DisplayMode> modes, const DisplayMode& desktop) {
    for (const auto& size : kCommonSizes) {
        // Plain copies: clang before 16 cannot capture structured bindings in a lambda.
        const uint32_t w = size.first;
        const uint32_t h = size.second;
        if (w > desktop.Width || h > desktop.Height) continue;
        // Only the size is compared, so a reported mode of that size at any refresh rate prevents
        // the addition. Added entries carry rate 0, as no real rate is known.
        const bool present = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
            return m.Width == w && m.Height == h;
        });
        if (!present) modes.push_back({w, h, 0, Format::X8R8G8B8});
    }
    for (auto& m : modes)
        m.Format = Format::X8R8G8B8;
    // With the format already the same everywhere, size and rate are enough to bring equal entries
    // together, which unique needs because it removes only neighbours.
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.Width != b.Width) return a.Width < b.Width;
        if (a.Height != b.Height) return a.Height < b.Height;
        return a.RefreshRate < b.RefreshRate;
    });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

Adapter::Adapter(std::vector<DisplayMode> modes, DisplayMode desktop, DeviceFactory factory)
    : m_Modes(std::move(modes)), m_Desktop(desktop), m_Factory(std::move(factory)) {}

// These flags affect CheckDeviceType alone; the mode count and enumeration do not consult them.
void Adapter::SetFormatSupport(bool x8r8g8b8, bool r5g6b5) {
    m_X8R8G8B8 = x8r8g8b8;
    m_R5G6B5 = r5g6b5;
}

uint32_t Adapter::GetAdapterModeCount(Format format) const {
    if (format != Format::X8R8G8B8 && format != Format::R5G6B5) return 0;
    return static_cast<uint32_t>(m_Modes.size());
}

Result Adapter::EnumAdapterModes(Format format, uint32_t mode, DisplayMode& out) const {
    // An unsupported format has a count of 0, so every index fails and `out` stays untouched.
    if (mode >= GetAdapterModeCount(format)) return Result::InvalidCall;
    out = m_Modes[mode];
    out.Format = format;
    return Result::Ok;
}

Result Adapter::CheckDeviceType(Format displayFormat, Format /*backBufferFormat*/,
                                bool /*windowed*/) const {
    // The display format alone decides; the back buffer format and windowed flag have no
    // influence.
    if (displayFormat == Format::X8R8G8B8 && m_X8R8G8B8) return Result::Ok;
    if (displayFormat == Format::R5G6B5 && m_R5G6B5) return Result::Ok;
    return Result::Fail;
}

std::unique_ptr<Device> Adapter::CreateDevice(void* sdlWindow, const PresentParameters& params,
                                              std::string* error) const {
    return m_Factory(sdlWindow, params, error);
}

std::unique_ptr<Adapter> CreateSdlAdapter(std::string* error) {
    // SDL's video system must already be started by the caller; it is checked here, not started.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (error != nullptr) *error = "the video system is not running";
        return nullptr;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        if (error != nullptr) *error = SDL_GetError();
        return nullptr;
    }
    std::vector<DisplayMode> modes;
    // A negative count signals an error and simply skips the loop, leaving the desktop mode and
    // the common sizes.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        // Sizes must be positive before the casts, since a negative one would become a huge
        // unsigned value.
        if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0)
            modes.push_back(
                {uint32_t(m.w), uint32_t(m.h), uint32_t(m.refresh_rate), Format::X8R8G8B8});
    }
    const DisplayMode desk{uint32_t(desktop.w), uint32_t(desktop.h), uint32_t(desktop.refresh_rate),
                           Format::X8R8G8B8};
    // The desktop mode is added even if SDL listed it; BuildModeList deals with the repeat.
    modes.push_back(desk);
    return std::make_unique<Adapter>(BuildModeList(std::move(modes), desk), desk,
                                     [](void* window, const PresentParameters& params,
                                        std::string* err) -> std::unique_ptr<Device> {
                                         return GlDevice::Create(window, params, err);
                                     });
}

std::unique_ptr<Adapter> CreateHeadlessAdapter() {
    // This desktop admits eight of the common sizes, from 640x480 to 1280x1024; the last is
    // already there as the desktop mode and is not added again.
    const DisplayMode desk{1280, 1024, 60, Format::X8R8G8B8};
    return std::make_unique<Adapter>(
        BuildModeList({desk}, desk), desk,
        [](void*, const PresentParameters& params, std::string*) -> std::unique_ptr<Device> {
            // A headless game may run for hours: only its last frame is kept, without copies
            // of the vertices.
            auto device = std::make_unique<RecordingDevice>(params);
            device->KeepLastFrameOnly(true);
            device->KeepGeometry(false);
            return device;
        });
}

}  // namespace gfx
