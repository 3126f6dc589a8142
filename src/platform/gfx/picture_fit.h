#pragma once
// Where the back buffer's picture lies in a window of another size: scaled as large as fits,
// keeping its aspect, centred, the rest black. Present draws it there; the pointer of a windowed
// menu is mapped back through the same rectangle.

#include <algorithm>
#include <cstdint>

namespace gfx {

// A rectangle of the window, in its pixels, from its top-left corner.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline PictureRect FitPicture(uint32_t pictureWidth, uint32_t pictureHeight, int windowWidth,
                              int windowHeight) {
    if (pictureWidth == 0 || pictureHeight == 0 || windowWidth <= 0 || windowHeight <= 0) return {};
    const double scale = std::min(static_cast<double>(windowWidth) / pictureWidth,
                                  static_cast<double>(windowHeight) / pictureHeight);
    PictureRect r;
    r.width = std::clamp(static_cast<int>(pictureWidth * scale + 0.5), 1, windowWidth);
    r.height = std::clamp(static_cast<int>(pictureHeight * scale + 0.5), 1, windowHeight);
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

// The back-buffer pixel under window point (wx, wy); a point outside the picture goes to its
// nearest edge, so the pointer never leaves what can be seen.
inline void WindowToPicture(const PictureRect& rect, uint32_t pictureWidth, uint32_t pictureHeight,
                            double wx, double wy, float& px, float& py) {
    if (rect.width <= 0 || rect.height <= 0) {
        px = py = 0.0f;
        return;
    }
    const double u = std::clamp((wx - rect.x) / rect.width, 0.0, 1.0);
    const double v = std::clamp((wy - rect.y) / rect.height, 0.0, 1.0);
    px = static_cast<float>(u * pictureWidth);
    py = static_cast<float>(v * pictureHeight);
}

}  // namespace gfx
