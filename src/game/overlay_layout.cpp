/*
 * Turns points and sizes of the 1024 x 768 layout into g_Font draw calls, multiplying both by the
 * application's scale factors. The helpers look the application up through App at every call and
 * fall back to fixed values without one, so callers need no null check.
 */
#include "game/overlay_layout.h"

#include "game/game_app.h"

namespace overlay {

CGameApp* App() {
    // An active application of another class gives null here too, just like no application.
    return dynamic_cast<CGameApp*>(g_pActiveApp);
}

float ScaleX() {
    const CGameApp* app = App();
    return app != nullptr ? app->m_UiScale[0] : 1.0f;
}

float ScaleY() {
    const CGameApp* app = App();
    return app != nullptr ? app->m_UiScale[1] : 1.0f;
}

bool English() {
    const CGameApp* app = App();
    return app == nullptr || app->m_bEnglish != 0;
}

void ScreenSize(float& width, float& height) {
    width = 1024.0f;
    height = 768.0f;
    const CGameApp* app = App();
    // One zero dimension rejects the whole mode, so the result never mixes a mode value with a
    // default.
    if (app == nullptr || app->m_CurrentMode.Width == 0 || app->m_CurrentMode.Height == 0) return;
    width = static_cast<float>(app->m_CurrentMode.Width);
    height = static_cast<float>(app->m_CurrentMode.Height);
}

void Text(const std::string& text, float x, float y, float size, uint32_t color, bool centred) {
    const float sx = ScaleX(), sy = ScaleY();
    g_Font.DrawText(text.c_str(), x * sx, y * sy, centred, size * sx, size * sy, color);
}

void TextFx(bool alphaEffect, bool pulseEffect, const std::string& text, float x, float y,
            float size, uint32_t color, bool centred) {
    const float sx = ScaleX(), sy = ScaleY();
    g_Font.DrawTextFx(alphaEffect, pulseEffect, text.c_str(), x * sx, y * sy, centred, size * sx,
                      size * sy, color);
}

void Picture(gfx::Texture* texture, float x, float y, float size, uint32_t color) {
    const float sx = ScaleX(), sy = ScaleY();
    g_Font.DrawSprite(texture, x * sx, y * sy, size * sx, size * sy, color);
}

}  // namespace overlay
