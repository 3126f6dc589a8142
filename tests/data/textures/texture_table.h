/*
 * Supplies the picture tests with their list of paths and exact pixel sizes, built afresh on each
 * call. A fixed table holds the pictures with individual names, then loops append the numbered and
 * day/night families. The tests join each path to the game folder, decode it and compare its width
 * and height with the entry, so a size changed here has to change in the picture too.
 */
#pragma once
// Every picture of the game folder that the texture set loads (the level-pack previews aside),
// with the size its layout or model mapping needs.

#include <string>
#include <vector>

namespace zl_test {

// The path also selects checks: a name ending in .png must have an alpha channel and a fully
// transparent pixel somewhere, except /shadow.png, which is also excused from the pure black
// check.
struct TextureFile {
    std::string path;  // relative to the game folder
    int width;
    int height;
};

// Inline because the body sits in a header, which several source files may include. The result
// holds 37 fixed entries plus 14, 16, 4 and 9 from the loops, 80 in all.
inline std::vector<TextureFile> AllTextureFiles() {
    std::vector<TextureFile> files = {
        {"graphics/textures/load.png", 256, 256},
        {"graphics/textures/load_pb.png", 256, 64},
        {"graphics/textures/load_sky.jpg", 1024, 768},
        {"graphics/textures/font.png", 512, 256},
        {"graphics/textures/scrollbar.png", 310, 20},
        {"graphics/textures/scroll_pointer.png", 20, 36},
        {"graphics/textures/panel.png", 200, 42},
        {"graphics/textures/panel_1.png", 200, 42},
        {"graphics/textures/cursor.png", 50, 50},
        {"graphics/textures/shadow.png", 64, 64},
        {"graphics/textures/pointer.png", 50, 50},
        {"graphics/textures/battery_icon.png", 60, 45},
        {"graphics/textures/snail.png", 1024, 768},
        {"graphics/textures/energy.png", 200, 60},
        {"graphics/textures/orvane.png", 256, 128},
        {"graphics/textures/Morvek.png", 368, 368},
        {"graphics/textures/Tarnvelo.png", 368, 368},
        {"graphics/textures/LPanel.png", 712, 45},
        {"graphics/textures/LPanel_1.png", 712, 45},
        {"graphics/textures/base.jpg", 256, 256},
        {"graphics/textures/base_1.jpg", 256, 256},
        {"graphics/textures/radar.jpg", 128, 128},
        {"graphics/textures/airplane.jpg", 512, 256},
        {"graphics/textures/cabin.jpg", 128, 128},
        {"graphics/textures/water.jpg", 256, 256},
        {"graphics/textures/pb.jpg", 256, 256},
        {"graphics/textures/pad.jpg", 256, 256},
        {"graphics/textures/lock.png", 120, 90},
        {"graphics/textures/ball.jpg", 256, 128},
        {"graphics/textures/ball_1.jpg", 256, 128},
        {"graphics/textures/sprite.png", 64, 64},
        {"graphics/textures/sprite_1.png", 64, 64},
        {"graphics/textures/sprite_2.png", 64, 64},
        {"graphics/textures/bt_1.jpg", 1024, 1024},
        {"graphics/textures/bt_2.jpg", 1024, 1024},
        {"graphics/textures/splash1.jpg", 1024, 768},
        {"graphics/textures/splash2.jpg", 1024, 768},
    };
    // Both sets get the same names and sizes; the day/night comparison needs equal buffer sizes
    // before it can subtract byte by byte.
    for (const char* set : {"day", "night"}) {
        const std::string dir = std::string("graphics/textures/") + set + "/";
        files.push_back({dir + "menu_sky.jpg", 1024, 768});
        files.push_back({dir + "back_field.jpg", 890, 460});
        files.push_back({dir + "cloud.png", 256, 128});
        files.push_back({dir + "cloud_1.png", 464, 118});
        files.push_back({dir + "Zephyrlode2.png", 310, 230});
        files.push_back({dir + "blade.png", 128, 512});
        files.push_back({dir + "panel_back.png", 500, 36});
    }
    files.push_back({"graphics/textures/plane/plane.jpg", 512, 512});
    // Gives plane_1 to plane_15. The seam test repeats this bound in its own loop, so a new plane
    // picture has to be added in both places.
    for (int i = 1; i <= 15; ++i) {
        files.push_back({"graphics/textures/plane/plane_" + std::to_string(i) + ".jpg", 512, 512});
    }
    for (int i = 1; i <= 4; ++i) {
        files.push_back({"graphics/textures/background/" + std::to_string(i) + ".jpg", 1024, 1024});
    }
    // The bg_ pictures are half as high as the plainly numbered ones above.
    for (int i = 1; i <= 9; ++i) {
        files.push_back(
            {"graphics/textures/background/bg_" + std::to_string(i) + ".jpg", 1024, 512});
    }
    return files;
}

}  // namespace zl_test
