#pragma once
// Shared pieces of the overlays: the colours, the application's layout values and the drawing
// of a text or picture at a point of the 1024 x 768 layout.

#include <cstdint>
#include <string>

#include "framework/font.h"

class CGameApp;

namespace overlay {

inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kPale = 0xFFFFFFBB;
inline constexpr uint32_t kYellow = 0xFFFFFF00;
inline constexpr float kCentreX = 512.0f;

// The game application, or null when none runs (the overlays then use the defaults below).
CGameApp* App();

// The application's 2D scale factors (1, 1 without an application).
float ScaleX();
float ScaleY();
// The English data files are in use (yes without an application).
bool English();
// The current display mode's size in pixels (1024 x 768 when unknown).
void ScreenSize(float& width, float& height);

// Text at the layout point (x, y), size s, scaled by the 2D scale factors.
void Text(const std::string& text, float x, float y, float size, uint32_t color,
          bool centred = false);
// The same with the font's alpha and pulse animators.
void TextFx(bool alphaEffect, bool pulseEffect, const std::string& text, float x, float y,
            float size, uint32_t color, bool centred = false);
// A whole texture at the layout point (x, y), size s.
void Picture(gfx::Texture* texture, float x, float y, float size, uint32_t color = kWhite);

}  // namespace overlay
