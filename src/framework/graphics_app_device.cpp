// The device side of the application base: the display-mode table, the device in the chosen
// mode, the reset on a display change, and the loading-screen frame.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/graphics_app.h"
#include "platform/os/message_box.h"
#include "platform/os/shell.h"

namespace {

constexpr const char* kDirect3DFailure =
    "Failed to initialize Direct3D. Please make sure DirectX9 has been\n"
    "installed on this system. You can download the latest version of\n"
    "DirectX from the official Microsoft web site.";
constexpr const char* kRequirementsFailure =
    "Unfortunately, it is impossible to run the game on your computer\n"
    "because your system doesn't meet the minimum system requirements.";
// The maker of the graphics runtime the game runs on here.
constexpr const char* kRuntimeMakerPage = "https://www.mesa3d.org/";

void ShowRequirementsFailure() {
    os::MessageBox(kRequirementsFailure, "Error", os::MessageBoxIcon::Error);
}

}  // namespace

// A null pointer is allowed: CreateAdapter tests it and then opens no page.
bool (*CGraphicsApp::s_OpenWebPage)(std::string_view url) = os::ShellOpenUrl;

// Where the channels differ the narrowest one counts: R5G6B5 gives 5 despite its six green bits,
// and R3G3B2 gives 2. Alpha is ignored, so A2R10G10B10 gives 10. EnumerateDisplayModes compares
// the result with m_MinChannelBits, whose default of 5 the 16-bit format just meets.
uint32_t CGraphicsApp::FormatChannelBits(gfx::Format format) {
    using gfx::Format;
    switch (format) {
        case Format::R8G8B8:
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
            return 8;
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
            return 5;
        case Format::A4R4G4B4:
        case Format::X4R4G4B4:
            return 4;
        case Format::R3G3B2:
        case Format::A8R3G3B2:
            return 2;
        case Format::A2B10G10R10:
        case Format::A2R10G10B10:
            return 10;
        default:
            return 0;
    }
}

// Returns at once when an adapter is present, so EnumerateDisplayModes and InitDevice can both
// call it. The window decides between the headless and the SDL adapter and therefore has to be
// created first.
int32_t CGraphicsApp::CreateAdapter() {
    if (m_pD3D != nullptr) return S_OK;
    std::string error;
    m_pD3D = m_Window.IsHeadless() ? gfx::CreateHeadlessAdapter() : gfx::CreateSdlAdapter(&error);
    if (m_pD3D == nullptr) {
        std::fprintf(stderr, "zephyrlode2: no display adapter: %s\n", error.c_str());
        os::MessageBox(kDirect3DFailure, "Error", os::MessageBoxIcon::Warning);
        if (s_OpenWebPage != nullptr) s_OpenWebPage(kRuntimeMakerPage);
        return E_FAIL;
    }
    return S_OK;
}

// Relies on the table's layout: the first m_16BitModeCount entries belong to R5G6B5, the rest to
// X8R8G8B8. A stored mode number only has meaning within its own format's list, so each entry is
// read back with that format. The result is 0 when no entry fits within 1024 x 768.
int CGraphicsApp::FindDefaultMode() const {
    // 1024 x 768, else the largest entry below it; the first such entry of the table.
    int best = -1;
    for (uint32_t k = 0; k < m_ModeCount; ++k) {
        gfx::DisplayMode mode;
        const gfx::Format format =
            k < m_16BitModeCount ? gfx::Format::R5G6B5 : gfx::Format::X8R8G8B8;
        m_pD3D->EnumAdapterModes(format, m_ModeNumbers[k], mode);
        if (mode.Width == 1024 && mode.Height == 768) return static_cast<int>(k);
        // One dimension over the limit is enough to rule a mode out: 1280 x 720 is skipped
        // although its height would fit.
        if (mode.Width > 1024 || mode.Height > 768) continue;
        if (best < 0) {
            best = static_cast<int>(k);
            continue;
        }
        gfx::DisplayMode bestMode;
        m_pD3D->EnumAdapterModes(static_cast<uint32_t>(best) < m_16BitModeCount
                                     ? gfx::Format::R5G6B5
                                     : gfx::Format::X8R8G8B8,
                                 m_ModeNumbers[static_cast<size_t>(best)], bestMode);
        // The strict comparison keeps the earlier entry when areas are equal. With 800 x 600 held,
        // 960 x 720 replaces it, 691200 pixels against 480000. The 64-bit operands keep the
        // product from wrapping.
        if (uint64_t{mode.Width} * mode.Height > uint64_t{bestMode.Width} * bestMode.Height)
            best = static_cast<int>(k);
    }
    return best < 0 ? 0 : best;
}

// Fills the table in two runs, the 16-bit modes and then the 32-bit ones, and settles the mode
// index. It fails without an adapter, without a supported format, or when no mode passes the size
// and channel tests.
int32_t CGraphicsApp::EnumerateDisplayModes() {
    if (FAILED(CreateAdapter())) return E_FAIL;
    using gfx::Format;
    // The 16-bit format is tested only when the 32-bit one is refused; if both are, the game
    // cannot start.
    if (!gfx::Succeeded(m_pD3D->CheckDeviceType(Format::X8R8G8B8, Format::X8R8G8B8, false))) {
        if (!gfx::Succeeded(m_pD3D->CheckDeviceType(Format::R5G6B5, Format::R5G6B5, false))) {
            ShowRequirementsFailure();
            return E_FAIL;
        }
        m_b32BitSupported = false;
    }
    std::vector<Format> formats{Format::R5G6B5};
    if (m_b32BitSupported) formats.push_back(Format::X8R8G8B8);

    // Zeroed so that another call rebuilds the table instead of appending to it.
    m_ModeCount = m_16BitModeCount = m_32BitModeCount = 0;
    for (const Format format : formats) {
        bool havePrevious = false;
        gfx::DisplayMode previous;
        const uint32_t count = m_pD3D->GetAdapterModeCount(format);
        // Both formats go into the same arrays, so the limit of 255 entries covers them together.
        for (uint32_t m = 0; m < count && m_ModeCount < kMaxModes; ++m) {
            gfx::DisplayMode mode;
            if (!gfx::Succeeded(m_pD3D->EnumAdapterModes(format, m, mode))) continue;
            if (mode.Width < m_MinModeWidth || mode.Height < m_MinModeHeight) continue;
            if (FormatChannelBits(mode.Format) < m_MinChannelBits) continue;
            // Modes that differ only in refresh rate are listed once, with the first number.
            if (havePrevious && mode.Width == previous.Width && mode.Height == previous.Height)
                continue;
            // Each mode is compared only with the last one kept, so repeats are dropped when they
            // follow one another. If 800 x 600 is listed at 60, 75 and 85 Hz in turn, only the
            // first gets an entry.
            havePrevious = true;
            previous = mode;
            const uint32_t k = m_ModeCount;
            // This is the position in the adapter's list, not in the table: skipped modes make the
            // two differ, and EnumAdapterModes needs the former.
            m_ModeNumbers[k] = m;
            m_ModeNames[k] = std::to_string(mode.Width) + "x" + std::to_string(mode.Height);
            if (format == Format::R5G6B5) {
                ++m_16BitModeCount;
            } else {
                ++m_32BitModeCount;
            }
            ++m_ModeCount;
        }
    }
    if (m_ModeCount == 0) {
        ShowRequirementsFailure();
        return E_FAIL;
    }
    // A mode index from a settings file written elsewhere may lie beyond this table.
    if (m_ModeIndex < 0 || static_cast<uint32_t>(m_ModeIndex) >= m_ModeCount) m_ModeIndex = 0;
    // Index 0 also stands for no choice made, so it is always replaced by the default mode.
    if (m_ModeIndex == 0) m_ModeIndex = FindDefaultMode();
    return S_OK;
}

// Reads m_CurrentMode and m_bWindowed, so both have to be set before the call. InitDevice and
// ApplyDisplayMode hand the result on to the device, and ResetDevice uses it again unchanged.
void CGraphicsApp::BuildPresentParams() {
    m_PresentParams = {};
    m_PresentParams.BackBufferWidth = m_CurrentMode.Width;
    m_PresentParams.BackBufferHeight = m_CurrentMode.Height;
    m_PresentParams.BackBufferFormat = m_CurrentMode.Format;
    m_PresentParams.BackBufferCount = 1;
    m_PresentParams.Windowed = m_bWindowed;
    m_PresentParams.EnableAutoDepthStencil = true;
    m_PresentParams.AutoDepthStencilFormat = gfx::Format::D16;
    m_PresentParams.FullScreenRefreshRateInHz = 0;
    m_PresentParams.PresentationInterval = gfx::PresentInterval::Immediate;
    m_PresentParams.DeviceWindow = m_bWindowed ? &m_Window : nullptr;
    os::ShowSystemCursor(false);
}

void CGraphicsApp::PlaceWindow(platform::Window& window) {
    if (!m_bWindowed) return;  // the device made the window fullscreen
    // Centred on the desktop (at 0 where the desktop is smaller, or none was recorded); the
    // client area has the mode's size, so pointer and back buffer agree.
    const auto centre = [](uint32_t desktop, uint32_t size) {
        // The comparison also protects the unsigned subtraction from wrapping. A 1920-wide desktop
        // and a 1024-wide mode give (1920 - 1024) / 2 = 448.
        return desktop > size ? static_cast<int>((desktop - size) / 2) : 0;
    };
    window.SetClientSize(static_cast<int>(m_CurrentMode.Width),
                         static_cast<int>(m_CurrentMode.Height));
    window.SetPosition(centre(m_DesktopMode.Width, m_CurrentMode.Width),
                       centre(m_DesktopMode.Height, m_CurrentMode.Height));
}

// Needs the table from EnumerateDisplayModes: with no entries every index is out of range and the
// call fails. The mode has to be looked up before BuildPresentParams, and the parameters built
// before the device is created from them.
int32_t CGraphicsApp::InitDevice(platform::Window& window) {
    if (FAILED(CreateAdapter())) return E_FAIL;
    m_DeviceFormat =
        (m_b32BitWanted && m_b32BitSupported) ? gfx::Format::X8R8G8B8 : gfx::Format::R5G6B5;
    if (m_ModeIndex < 0 || static_cast<uint32_t>(m_ModeIndex) >= m_ModeCount) {
        ShowRequirementsFailure();
        return E_FAIL;
    }
    // The mode number is looked up in the device format's list (both lists hold the same
    // modes).
    m_pD3D->EnumAdapterModes(m_DeviceFormat, m_ModeNumbers[static_cast<size_t>(m_ModeIndex)],
                             m_CurrentMode);
    BuildPresentParams();
    std::string error;
    m_Device = m_pD3D->CreateDevice(window.Native(), m_PresentParams, &error);
    if (m_Device == nullptr) {
        std::fprintf(stderr, "zephyrlode2: no device: %s\n", error.c_str());
        ShowRequirementsFailure();
        return E_FAIL;
    }
    // A borrowed pointer: m_Device keeps the ownership, so both have to change together, as in
    // ReleaseDevice.
    m_pDevice = m_Device.get();
    // Has to come before PlaceWindow, which centres the window on this size.
    if (m_bWindowed) m_DesktopMode = m_pD3D->GetDesktopMode();
    PlaceWindow(window);
    m_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    m_pDevice->SetRenderState(gfx::RenderState::ZEnable, 1);
    m_BackBufferDesc = m_pDevice->GetBackBufferDesc();
    return S_OK;
}

void CGraphicsApp::ReleaseDevice() {
    m_Device.reset();
    // ResetDevice and RenderLoadingFrame test this pointer, so after a release the first fails and
    // the second returns at once.
    m_pDevice = nullptr;
    m_pD3D.reset();
}

int32_t CGraphicsApp::ResetDevice() {
    if (m_pDevice == nullptr) return E_FAIL;
    if (!gfx::Succeeded(m_pDevice->Reset(m_PresentParams))) return E_FAIL;
    // Read again because the reset may have changed the back buffer's size or format; after a
    // failed reset the old description stays.
    m_BackBufferDesc = m_pDevice->GetBackBufferDesc();
    return S_OK;
}

// Makes the same choice as InitDevice but resets the existing device instead of creating one. An
// index outside the table falls back to the default mode here, where InitDevice gives up.
int32_t CGraphicsApp::ApplyDisplayMode() {
    m_DeviceFormat =
        (m_b32BitWanted && m_b32BitSupported) ? gfx::Format::X8R8G8B8 : gfx::Format::R5G6B5;
    if (m_ModeIndex < 0 || static_cast<uint32_t>(m_ModeIndex) >= m_ModeCount)
        m_ModeIndex = FindDefaultMode();
    m_pD3D->EnumAdapterModes(m_DeviceFormat, m_ModeNumbers[static_cast<size_t>(m_ModeIndex)],
                             m_CurrentMode);
    BuildPresentParams();
    ResetDevice();  // a failure shows as a lost device, which the frame driver handles
    PlaceWindow(m_Window);
    return S_OK;
}

// Uses the device without a test, so it may run only after InitDevice succeeded; both create
// functions return early otherwise.
void CGraphicsApp::PresentBlackFrame() {
    m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    if (gfx::Succeeded(m_pDevice->BeginScene())) m_pDevice->EndScene();
    m_pDevice->Present();
}

void CGraphicsApp::RenderLoadingFrame(gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar,
                                      gfx::Texture* background, gfx::Texture* leftLogo,
                                      gfx::Texture* rightLogo, int step, int grey) {
    if (m_pDevice == nullptr) return;
    m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    // If the scene cannot begin, only the drawing is skipped; the cleared frame is still
    // presented.
    if (gfx::Succeeded(m_pDevice->BeginScene())) {
        if (sprite != nullptr) sprite->Begin();
        DrawLoadingScreen(sprite, logo, bar, background, leftLogo, rightLogo, step, grey);
        if (sprite != nullptr) sprite->End();
        m_pDevice->EndScene();
    }
    m_pDevice->Present();
}

void CGraphicsApp::DrawLoadingScreen(gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar,
                                     gfx::Texture* background, gfx::Texture* leftLogo,
                                     gfx::Texture* rightLogo, int step, int grey) {
    if (sprite == nullptr) return;
    const float w = static_cast<float>(m_CurrentMode.Width);
    const float h = static_cast<float>(m_CurrentMode.Height);
    // The layout is written for 1024 x 768 and stretched to the mode: 1280 x 960 gives 1.25 for
    // both factors, while another aspect ratio makes them differ.
    const float sx = w / 1024.0f, sy = h / 768.0f;
    const auto g = static_cast<uint32_t>(std::clamp(grey, 0, 255));
    // The multiplication copies the grey into red, green and blue, so 128 gives 0xFF808080.
    // Without the clamp a value above 255 would carry into the next channel.
    const gfx::Color color = 0xFF000000u + g * 0x010101u;
    const math::Vec2 scale{sx, sy}, half{sx / 2, sy / 2};
    auto draw = [&](gfx::Texture* t, const gfx::Rect* src, const math::Vec2& s, float x, float y) {
        const math::Vec2 at{x, y};
        sprite->Draw(t, src, &s, nullptr, 0.0f, &at, color);
    };
    draw(background, nullptr, scale, 0, 0);
    const gfx::Rect logoRect{0, 0, 256, 192};
    // Positions are shares of the space left beside the picture. At 1024 x 768 the logo goes to x
    // = (1024 - 256) * 0.52, about 399, and y = (768 - 276) * 0.5 = 246.
    draw(logo, &logoRect, scale, (w - 256 * sx) * 0.52f, (h - 276 * sy) * 0.5f);
    const gfx::Rect frameRect{0, 0, 256, 32};
    const float barX = (w - 256 * sx) * 0.52f, barY = (h - 32 * sy) * 0.6f;
    draw(bar, &frameRect, scale, barX, barY);
    // The filling is taken from the rows below the frame in the same texture and drawn over it at
    // the same place. Its right edge grows by 25.6 pixels a step, rounded down: step 3 gives 76,
    // step 5 gives 128 and step 10 the full 256.
    const gfx::Rect fillRect{0, 32, static_cast<int32_t>(std::floor(step * 25.6)), 64};
    // Step 0 gives a rectangle without width, which is not drawn.
    if (fillRect.right > 0) draw(bar, &fillRect, scale, barX, barY);
    // The 368 is halved to match the half scale: at 1024 wide, x is (1024 - 184) * 0.097, about
    // 81.
    draw(leftLogo, nullptr, half, (w - 368 * sx / 2) * 0.097f, (h - 368 * sy / 2) * 0.9f);
    draw(rightLogo, nullptr, half, (w - 368 * sx / 2) * 0.9f, (h - 368 * sy / 2) * 0.9f);
}
