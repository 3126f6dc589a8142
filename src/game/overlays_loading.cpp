// The loading screen's fade-out: its pieces with the bar full and without the bar's frame,
// darkening to black while the menu's music starts.

#include "game/overlay_layout.h"
#include "game/overlays.h"

namespace {
// The loading bar's filling is the lower half of its picture.
constexpr float kBarWidth = 256.0f;
constexpr float kBarHeight = 32.0f;
constexpr float kLogoSize = 256.0f;
constexpr float kLogoHeight = 276.0f;
constexpr float kCornerLogoSize = 184.0f;
}  // namespace

void DrawLoadingFade(int grey) {
    float w = 0.0f, h = 0.0f;
    overlay::ScreenSize(w, h);
    const float sx = w / 1024.0f, sy = h / 768.0f;
    const auto g = static_cast<uint32_t>(grey < 0 ? 0 : (grey > 255 ? 255 : grey));
    const uint32_t color = 0xFF000000u + g * 0x010101u;

    g_Font.DrawSprite(g_Font.m_pLoadingBackground.get(), 0.0f, 0.0f, sx, sy, color);
    g_Font.DrawSprite(g_Font.m_pLoadingLogo.get(), (w - kLogoSize * sx) * 0.52f,
                      (h - kLogoHeight * sy) * 0.5f, sx, sy, color);
    g_Font.DrawSpriteCellRotated(g_Font.m_pLoadingBar.get(), (w - kBarWidth * sx) * 0.52f,
                                 (h - kBarHeight * sy) * 0.6f, sx, sy, color, kBarWidth, kBarHeight,
                                 0, 1, 0.0f);
    g_Font.DrawSprite(g_Font.m_pDeveloperLogo.get(), (w - kCornerLogoSize * sx) * 0.097f,
                      (h - kCornerLogoSize * sy) * 0.9f, sx / 2.0f, sy / 2.0f, color);
    g_Font.DrawSprite(g_Font.m_pPublisherLogo.get(), (w - kCornerLogoSize * sx) * 0.9f,
                      (h - kCornerLogoSize * sy) * 0.9f, sx / 2.0f, sy / 2.0f, color);
}
