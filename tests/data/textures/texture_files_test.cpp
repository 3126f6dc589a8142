// The generated pictures: every file the texture set loads exists with its size, the colour key
// punches no holes, the day and night sets differ, the tiling pictures have no seams and the
// block atlases have distinct cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "data/textures/texture_table.h"
#include "datagen/image/codec.h"

namespace {

using datagen::image::Pixels8;

const std::filesystem::path kGameDir = ZL_GAME_DIR;

// Decoded pictures, read once for all tests of this file.
const Pixels8* Load(const std::string& path) {
    static std::map<std::string, std::optional<Pixels8>> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        std::string error;
        it = cache.emplace(path, datagen::image::ReadImageFile(kGameDir / path, &error)).first;
        if (!it->second) ADD_FAILURE() << path << ": " << error;
    }
    return it->second ? &*it->second : nullptr;
}

struct Stats {
    double r = 0, g = 0, b = 0, luminance = 0;
};

Stats Mean(const Pixels8& p, int x0, int y0, int w, int h) {
    Stats s;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            s.r += px[0];
            s.g += px[1];
            s.b += px[2];
        }
    }
    const double n = static_cast<double>(w) * h;
    s.r /= n;
    s.g /= n;
    s.b /= n;
    s.luminance = 0.299 * s.r + 0.587 * s.g + 0.114 * s.b;
    return s;
}

// Mean absolute colour difference between column (or row) a and b.
double LineDifference(const Pixels8& p, int a, int b, bool columns) {
    const int n = columns ? p.height : p.width;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const size_t ia = columns ? (static_cast<size_t>(i) * p.width + a) * 4
                                  : (static_cast<size_t>(a) * p.width + i) * 4;
        const size_t ib = columns ? (static_cast<size_t>(i) * p.width + b) * 4
                                  : (static_cast<size_t>(b) * p.width + i) * 4;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(p.rgba[ia + c] - p.rgba[ib + c]);
    }
    return sum / (3.0 * n);
}

TEST(TextureFiles, EveryPictureExistsWithItsSize) {
    for (const zl_test::TextureFile& f : zl_test::AllTextureFiles()) {
        SCOPED_TRACE(f.path);
        ASSERT_TRUE(std::filesystem::exists(kGameDir / f.path));
        const Pixels8* p = Load(f.path);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, f.width);
        EXPECT_EQ(p->height, f.height);
    }
}

TEST(TextureFiles, NoPictureHoldsOpaquePureBlack) {
    // The colour key turns opaque pure black into transparent black. Only the shadow may
    // hold it: black there leaves the background unchanged either way.
    for (const zl_test::TextureFile& f : zl_test::AllTextureFiles()) {
        if (f.path.ends_with("/shadow.png")) continue;
        const Pixels8* p = Load(f.path);
        if (!p) continue;
        EXPECT_EQ(datagen::image::CountOpaqueBlack(*p), 0) << f.path;
    }
}

TEST(TextureFiles, AlphaPicturesHaveTransparentParts) {
    // The 2D pictures, the font and the particle sprites are drawn with their alpha: each
    // carries an alpha channel and is see-through somewhere (rounded corners, glow edges).
    for (const zl_test::TextureFile& f : zl_test::AllTextureFiles()) {
        if (!f.path.ends_with(".png") || f.path.ends_with("/shadow.png")) continue;
        const Pixels8* p = Load(f.path);
        if (!p) continue;
        EXPECT_TRUE(p->has_alpha) << f.path;
        bool transparent = false;
        for (size_t i = 3; i < p->rgba.size() && !transparent; i += 4)
            transparent = p->rgba[i] == 0;
        EXPECT_TRUE(transparent) << f.path;
    }
}

TEST(TextureFiles, DayAndNightSetsDiffer) {
    for (const char* name : {"menu_sky.jpg", "back_field.jpg", "Zephyrlode2.png", "blade.png",
                             "cloud.png", "cloud_1.png", "panel_back.png"}) {
        SCOPED_TRACE(name);
        const Pixels8* day = Load(std::string("graphics/textures/day/") + name);
        const Pixels8* night = Load(std::string("graphics/textures/night/") + name);
        ASSERT_TRUE(day && night);
        ASSERT_EQ(day->rgba.size(), night->rgba.size());
        double diff = 0;
        for (size_t i = 0; i < day->rgba.size(); ++i) {
            diff += std::abs(day->rgba[i] - night->rgba[i]);
        }
        EXPECT_GT(diff / static_cast<double>(day->rgba.size()), 8.0);
    }
    // The night sky is the darker one.
    const Pixels8* day = Load("graphics/textures/day/menu_sky.jpg");
    const Pixels8* night = Load("graphics/textures/night/menu_sky.jpg");
    ASSERT_TRUE(day && night);
    EXPECT_GT(Mean(*day, 0, 0, day->width, day->height).luminance,
              Mean(*night, 0, 0, night->width, night->height).luminance + 30.0);
}

TEST(TextureFiles, RepeatingPicturesTileWithoutSeams) {
    // Across the wrap-round edge the picture changes no more than between the most different
    // neighbouring lines inside it (pattern edges included); a seam would show as a jump.
    std::vector<std::string> tiling = {"graphics/textures/water.jpg", "graphics/textures/base.jpg",
                                       "graphics/textures/base_1.jpg",
                                       "graphics/textures/plane/plane.jpg"};
    for (int i = 1; i <= 15; ++i) {
        tiling.push_back("graphics/textures/plane/plane_" + std::to_string(i) + ".jpg");
    }
    for (const std::string& path : tiling) {
        SCOPED_TRACE(path);
        const Pixels8* p = Load(path);
        ASSERT_NE(p, nullptr);
        for (bool columns : {true, false}) {
            const int n = columns ? p->width : p->height;
            double inner = 0;
            for (int k = 1; k < n; ++k)
                inner = std::max(inner, LineDifference(*p, k - 1, k, columns));
            EXPECT_LE(LineDifference(*p, n - 1, 0, columns), inner * 1.25 + 3.0)
                << (columns ? "left and right edges" : "top and bottom edges");
        }
    }
}

TEST(TextureFiles, AtlasCellsAreDistinctAndLight) {
    // Atlas cells are multiplied by the block colours: each must be readable on its own
    // (no two alike) and light enough that a colour still shows.
    for (const char* path : {"graphics/textures/bt_1.jpg", "graphics/textures/bt_2.jpg"}) {
        SCOPED_TRACE(path);
        const Pixels8* p = Load(path);
        ASSERT_NE(p, nullptr);
        const int cell = p->width / 8;
        for (int a = 0; a < 64; ++a) {
            const int ax = (a % 8) * cell;
            const int ay = (a / 8) * cell;
            EXPECT_GT(Mean(*p, ax, ay, cell, cell).luminance, 90.0)
                << "cell " << a % 8 << ", " << a / 8;
            for (int b = a + 1; b < 64; ++b) {
                const int bx = (b % 8) * cell;
                const int by = (b / 8) * cell;
                double diff = 0;
                for (int y = 0; y < cell; y += 2) {
                    for (int x = 0; x < cell; x += 2) {
                        const size_t ia = (static_cast<size_t>(ay + y) * p->width + ax + x) * 4;
                        const size_t ib = (static_cast<size_t>(by + y) * p->width + bx + x) * 4;
                        for (int c = 0; c < 3; ++c)
                            diff += std::abs(p->rgba[ia + c] - p->rgba[ib + c]);
                    }
                }
                diff /= 3.0 * (cell / 2) * (cell / 2);
                EXPECT_GT(diff, 6.0) << "cells " << a << " and " << b << " look alike";
            }
        }
    }
}

TEST(TextureFiles, AtlasCellsArePaddedWithTheirOwnEdge) {
    // Mip levels average across cell borders: every cell repeats its own edge for 4 texels on
    // each side, so a distant block never takes on its neighbour's pattern.
    constexpr int kPad = 4;
    for (const char* path : {"graphics/textures/bt_1.jpg", "graphics/textures/bt_2.jpg"}) {
        SCOPED_TRACE(path);
        const Pixels8* p = Load(path);
        ASSERT_NE(p, nullptr);
        const int cell = p->width / 8;
        auto at = [&](int x, int y, int c) {
            return static_cast<int>(p->rgba[(static_cast<size_t>(y) * p->width + x) * 4 + c]);
        };
        for (int a = 0; a < 64; ++a) {
            const int x0 = (a % 8) * cell;
            const int y0 = (a / 8) * cell;
            // For each side, the pad lines against the cell's first inner line along that side.
            double worst = 0;
            for (int side = 0; side < 4; ++side) {
                for (int k = 0; k < kPad; ++k) {
                    double sum = 0;
                    for (int i = kPad; i < cell - kPad; ++i) {
                        int px, py, qx, qy;
                        if (side < 2) {  // left, right
                            px = side == 0 ? x0 + k : x0 + cell - 1 - k;
                            qx = side == 0 ? x0 + kPad : x0 + cell - 1 - kPad;
                            py = qy = y0 + i;
                        } else {  // top, bottom
                            py = side == 2 ? y0 + k : y0 + cell - 1 - k;
                            qy = side == 2 ? y0 + kPad : y0 + cell - 1 - kPad;
                            px = qx = x0 + i;
                        }
                        for (int c = 0; c < 3; ++c)
                            sum += std::abs(at(px, py, c) - at(qx, qy, c));
                    }
                    worst = std::max(worst, sum / (3.0 * (cell - 2 * kPad)));
                }
            }
            EXPECT_LT(worst, 4.0) << "cell " << a % 8 << ", " << a / 8;
        }
    }
}

TEST(TextureFiles, ParticleSpritesAreSoftRoundGlows) {
    for (const char* path : {"graphics/textures/sprite.png", "graphics/textures/sprite_1.png",
                             "graphics/textures/sprite_2.png"}) {
        SCOPED_TRACE(path);
        const Pixels8* p = Load(path);
        ASSERT_NE(p, nullptr);
        auto alpha = [&](int x, int y) {
            return p->rgba[(static_cast<size_t>(y) * p->width + x) * 4 + 3];
        };
        EXPECT_GT(alpha(p->width / 2, p->height / 2), 200);
        // The border is fully transparent, so no square edge shows.
        for (int i = 0; i < p->width; ++i) {
            EXPECT_EQ(alpha(i, 0), 0);
            EXPECT_EQ(alpha(i, p->height - 1), 0);
            EXPECT_EQ(alpha(0, i), 0);
            EXPECT_EQ(alpha(p->width - 1, i), 0);
        }
    }
}

}  // namespace
