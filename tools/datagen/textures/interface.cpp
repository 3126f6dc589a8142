// The interface pieces: button and row plates, the slider, pointers, the lock, the HUD's
// charge bar and battery, the loading bar and the high-score row plate.

#include <cmath>

#include "textures/style.h"
#include "textures/texture_jobs.h"

namespace datagen::textures {

namespace {

using image::Clamp01;
using image::Rgb;
using image::Vec2;

// Paints the small interface pictures, each in a function that creates an image, layers shapes
// onto it from back to front and returns it. Most start from a themed plate or a distance
// function, negative inside the shape, which serves for both filling and bevel lighting. Glows and
// drop shadows need a shape on a separate image first, which is then composited over its own
// shadow. Some pictures hold two parts stacked in one image, whose positions must match row for
// row. AddInterfaceJobs names the output files and chooses the theme where a piece comes in
// variants.
constexpr float kPi = 3.14159265f;

// The plate leaves a 1-pixel margin on every side (1 + 198 = 199 of 200), and the lights lie on
// its middle row, 12 pixels from each end.
Image ButtonPlate(const Theme& theme) {
    Image img(200, 42);
    DrawPlate(img, {1, 1, 198, 40}, theme, {.radius = 12, .bevel = 5, .edge_width = 1.5f});
    // Small accent lights at both ends.
    for (float x : {12.0f, 188.0f})
        image::DrawCircle(img, {x, 21}, 2.5f, theme.accent);
    return img;
}

Image RowPlate(const Theme& theme) {
    Image img(712, 45);
    DrawPlate(img, {1, 2, 710, 41}, theme,
              {.radius = 10, .bevel = 4, .edge_width = 1.5f, .gloss = 0.25f});
    for (float x : {12.0f, 700.0f})
        image::DrawCircle(img, {x, 22.5f}, 2.5f, theme.accent);
    return img;
}

Image Scrollbar() {
    Image img(310, 20);
    const Theme theme = BlueTheme();
    // The arguments are the centre, the half sizes and the corner radius: 155 and 10 are the
    // middle of the 310 by 20 picture.
    auto groove = [](float x, float y) { return image::SdRoundedBox(x, y, 155, 10, 154, 6, 6); };
    image::FillShape(img, {0, 0, 310, 20}, groove, [&](float x, float y, float) {
        Color c = image::Lerp(Rgb(0x06122e), Rgb(0x1c3a78), Clamp01((y - 4) / 12));
        // The bevel light is negated, so the side that would be lit turns dark and the groove
        // looks sunk in instead of raised.
        c = image::ApplyLight(c, -image::BevelLight(groove, x, y, 3), 0.5f);
        return c;
    });
    // Glowing centre line and ticks every tenth.
    image::DrawLine(img, {8, 10}, {302, 10}, 1.5f, image::WithAlpha(theme.edge, 0.8f));
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks span the centre line exactly: 8 + 29.4 * 10 = 302, and the sixth falls in
        // the middle at 155.
        const float x = 8.0f + 29.4f * static_cast<float>(i);
        image::DrawLine(img, {x, 6}, {x, 14}, 1.2f, image::WithAlpha(theme.edge, 0.55f));
    }
    return img;
}

// Amber and taller than the 20-pixel slider picture, so it stands out against the blue groove. The
// light mark runs down the plate's middle at x = 10.
Image ScrollPointer() {
    Image img(20, 36);
    const Theme theme = AmberTheme();
    DrawPlate(img, {2, 1, 16, 34}, theme, {.radius = 7, .bevel = 3, .edge_width = 1.2f});
    image::DrawLine(img, {10, 8}, {10, 28}, 2, image::WithAlpha(Rgb(0xfff3d0), 0.9f));
    return img;
}

Image Cursor() {
    Image img(50, 50);
    // An arrow whose tip is the hot spot at the top-left corner.
    const std::vector<Vec2> arrow = {{2, 2},   {34, 20}, {21, 23}, {29, 40},
                                     {22, 44}, {14, 27}, {5, 35}};
    auto sdf = [&](float x, float y) { return image::SdPolygon(x, y, arrow); };
    // A plain white copy of the arrow, used only as the source of the glow; the glow colour is
    // given to ShadowOf.
    Image shape(50, 50);
    image::FillShape(shape, {0, 0, 50, 50}, sdf, Color{1, 1, 1, 1});
    image::Composite(img, image::ShadowOf(shape, 3, Rgb(0x38d8ff, 0.9f)), 0, 0);
    // Subtracting 1.5 from the distance grows the arrow by 1.5 pixels. This dark shape must be
    // painted before the arrow, which covers all but the rim.
    image::FillShape(
        img, {0, 0, 50, 50}, [&](float x, float y) { return sdf(x, y) - 1.5f; }, Rgb(0x061432));
    image::FillShape(img, {0, 0, 50, 50}, sdf, [&](float x, float y, float) {
        // The blend follows the diagonal: the tip at (2, 2) gives 4 / 60, nearly white, and the
        // tail at (29, 40) is past 60 and fully blue.
        Color c = image::Lerp(Rgb(0xffffff), Rgb(0x7fe0ff), Clamp01((x + y) / 60));
        return image::ApplyLight(c, image::BevelLight(sdf, x, y, 3), 0.5f);
    });
    return img;
}

// Every layer is centred on (25, 25), the middle of the picture, so it can be turned about that
// point without wobbling.
Image SpinningStar() {
    Image img(50, 50);
    const auto star = image::StarPoints({25, 25}, 4, 22, 6, 0);
    // Turned by an eighth of a circle, so the short points fall between the long ones.
    const auto star2 = image::StarPoints({25, 25}, 4, 13, 4, kPi / 4);
    image::AddGlow(img, {25, 25}, 24, Rgb(0xffb84a, 0.7f), 2.0f);
    auto sdf = [&](float x, float y) { return image::SdPolygon(x, y, star); };
    image::FillShape(img, {0, 0, 50, 50}, sdf, [&](float x, float y, float) {
        const float r = std::hypot(x - 25, y - 25) / 22;
        // The factor 1.2 completes the change to orange at about 18 pixels from the centre, before
        // the tips at 22.
        return image::Lerp(Rgb(0xffffff), Rgb(0xffa020), Clamp01(r * 1.2f));
    });
    image::FillShape(
        img, {0, 0, 50, 50}, [&](float x, float y) { return image::SdPolygon(x, y, star2); },
        Rgb(0x9ff0ff, 0.9f));
    image::DrawCircle(img, {25, 25}, 3, Rgb(0xffffff));
    return img;
}

Image Lock() {
    Image img(120, 90);
    // The lock is drawn 15 pixels left of the thumbnail: centre it on the thumbnail.
    const float cx = 75;
    // Shackle: the upper half of a thick ring, its legs reaching into the body.
    image::FillShape(
        img, {0, 0, 120, 90},
        [&](float x, float y) {
            // The absolute value turns the circle into a ring from radius 8 to 16, and the maximum
            // with y - 46 cuts it off below row 46. The body starts at row 40 and is drawn later,
            // so it hides the cut ends.
            return std::max(std::fabs(image::SdCircle(x, y, cx, 38, 12)) - 4, y - 46);
        },
        [&](float x, float y, float) {
            // Starts at the ring's left side, cx - 16, so the metal darkens to the right and
            // slightly downwards.
            return image::Lerp(Rgb(0xeef3fa), Rgb(0x7888a0), Clamp01((x - cx + 16) / 40 + y / 200));
        });
    Theme theme = AmberTheme();
    // The body gets its own image so that its shadow can be made from it alone. Composited with an
    // offset of 2 and 3, the shadow also falls on the shackle already in the picture.
    Image body(120, 90);
    DrawPlate(body, {static_cast<int>(cx) - 20, 40, 40, 32}, theme,
              {.radius = 6, .bevel = 3, .edge_width = 1.2f});
    image::Composite(img, image::ShadowOf(body, 4, Rgb(0x000000, 0.7f)), 2, 3);
    image::Composite(img, body, 0, 0);
    // Keyhole.
    image::DrawCircle(img, {cx, 53}, 4, Rgb(0x2a1204));
    image::DrawLine(img, {cx, 54}, {cx, 63}, 3.5f, Rgb(0x2a1204));
    return img;
}

Image EnergyBar() {
    Image img(200, 60);
    // Rows 0-29: the bar, cyan to green to amber; drawn faint at full width and bright up to
    // the charge, so it must read at both strengths.
    const image::Gradient fill{
        {0.0f, Rgb(0x27d0ff)}, {0.55f, Rgb(0x5cff9a)}, {1.0f, Rgb(0xffc040)}};
    // Half sizes of 94 and 9 around (100, 15) cover x from 6 to 194 and rows 6 to 24.
    auto bar = [](float x, float y) { return image::SdRoundedBox(x, y, 100, 15, 94, 9, 6); };
    image::FillShape(img, {0, 0, 200, 30}, bar, [&](float x, float y, float) {
        // The colour depends on the place in the picture, not on the charge, so a given charge
        // level ends at the same colour each time.
        Color c = fill.At(x / 200);
        // A soft highlight that peaks at row 11, above the bar's middle at 15, and fades to
        // nothing 9 rows away.
        const float band = 1.0f - std::fabs(y - 11) / 9;
        c = image::Lerp(c, Color{1, 1, 1, 1}, Clamp01(band) * 0.45f);
        // Segment gaps every 12 pixels.
        const float seg = std::fmod(x - 6, 12.0f);
        c = image::Scale(c, seg < 1.5f ? 0.55f : 1.0f);
        return c;
    });
    // Rows 30-59: the frame drawn over the bar.
    auto frame = [](float x, float y) {
        // A hollow outline 3.6 pixels thick. Its centre at row 45 is the bar's row 15 moved down
        // by 30, and its half sizes are 3 larger than the bar's, so drawn over the bar it
        // surrounds it evenly. Change both shapes together.
        return std::fabs(image::SdRoundedBox(x, y, 100, 45, 97, 12, 8)) - 1.8f;
    };
    image::FillShape(img, {0, 30, 200, 30}, frame, [](float, float y, float) {
        // Rows 33 to 57 are the outline's top and bottom, so the blend uses its full range.
        return image::Lerp(Rgb(0xe6fbff), Rgb(0x4aa8d8), Clamp01((y - 33) / 24));
    });
    for (float x : {4.0f, 196.0f})
        image::DrawLine(img, {x, 40}, {x, 50}, 2.5f, Rgb(0xffc040));
    return img;
}

Image BatteryIcon() {
    Image img(60, 45);
    Theme theme = BlueTheme();
    DrawPlate(img, {3, 6, 48, 33}, theme, {.radius = 6, .bevel = 3, .edge_width = 1.5f});
    // The battery's terminal: it begins at x = 51, where the body ends, and both are centred on
    // row 22.5.
    DrawPlate(img, {51, 15, 6, 15}, theme, {.radius = 2, .bevel = 1.5f, .edge_width = 1});
    // Lightning bolt.
    const std::vector<Vec2> bolt = {{31, 9}, {17, 25}, {26, 25}, {22, 37}, {37, 19}, {28, 19}};
    // The bolt is painted apart from the battery, so that only its own outline makes the amber
    // glow beneath it.
    Image b(60, 45);
    image::FillShape(
        b, {0, 0, 60, 45}, [&](float x, float y) { return image::SdPolygon(x, y, bolt); },
        Rgb(0xffd84a));
    image::Composite(img, image::ShadowOf(b, 3, Rgb(0xffb020, 0.9f)), 0, 0);
    image::Composite(img, b, 0, 0);
    return img;
}

Image LoadingBar() {
    Image img(256, 64);
    Theme theme = BlueTheme();
    // Rows 0-31: the empty bar.
    DrawPlate(img, {2, 3, 252, 26}, theme, {.radius = 12, .bevel = 3, .edge_width = 1.5f});
    // Painted over the plate to leave a dark channel from x = 10 to 246, with the plate showing
    // around it as a border.
    auto track = [](float x, float y) { return image::SdRoundedBox(x, y, 128, 16, 118, 6, 6); };
    image::FillShape(img, {0, 0, 256, 32}, track, Rgb(0x050d24));
    // Rows 32-63: the filling, exactly over the track, revealed from the left.
    auto fillshape = [](float x, float y) { return image::SdRoundedBox(x, y, 128, 48, 118, 6, 6); };
    const image::Gradient g{{0.0f, Rgb(0x20b8ff)}, {1.0f, Rgb(0x8affea)}};
    // The gradient is fixed to the picture's width, so revealing more of the filling uncovers new
    // colour without shifting the old.
    image::FillShape(img, {0, 32, 256, 32}, fillshape, [&](float x, float y, float) {
        Color c = g.At(x / 256);
        // A white streak that peaks at row 46, just above the filling's middle at 48, and ends 3
        // rows away.
        c = image::Lerp(c, Color{1, 1, 1, 1}, Clamp01(1.0f - std::fabs(y - 46) / 3) * 0.6f);
        return c;
    });
    return img;
}

Image ScoreRowPlate(DaySet set) {
    Image img(500, 36);
    Theme theme = SetTheme(set);
    // Makes this copy of the theme's plate colours opaque, so that the later factor alone sets how
    // much shows through. A plate alpha of 0.8, for example, would otherwise end up as 0.68.
    theme.plate_top.a = theme.plate_bottom.a = 1;
    DrawPlate(img, {1, 1, 498, 34}, theme, {.radius = 14, .bevel = 4, .edge_width = 1.2f});
    // Translucent plate so the menu sky shows through a little.
    for (Color& c : img.Pixels())
        c.a *= 0.85f;
    return img;
}

}  // namespace

// Painters without arguments are stored directly, while those that need a theme or set are wrapped
// in a lambda. The format keeps alpha, which the glows, soft edges and translucent plates depend
// on.
void AddInterfaceJobs(JobList& jobs) {
    const std::string t = "graphics/textures/";
    jobs.push_back({t + "panel.png", Format::kPngAlpha, [] { return ButtonPlate(BlueTheme()); }});
    jobs.push_back(
        {t + "panel_1.png", Format::kPngAlpha, [] { return ButtonPlate(AmberTheme()); }});
    jobs.push_back({t + "LPanel.png", Format::kPngAlpha, [] { return RowPlate(BlueTheme()); }});
    jobs.push_back({t + "LPanel_1.png", Format::kPngAlpha, [] { return RowPlate(AmberTheme()); }});
    jobs.push_back({t + "scrollbar.png", Format::kPngAlpha, Scrollbar});
    jobs.push_back({t + "scroll_pointer.png", Format::kPngAlpha, ScrollPointer});
    jobs.push_back({t + "cursor.png", Format::kPngAlpha, Cursor});
    jobs.push_back({t + "pointer.png", Format::kPngAlpha, SpinningStar});
    jobs.push_back({t + "lock.png", Format::kPngAlpha, Lock});
    jobs.push_back({t + "energy.png", Format::kPngAlpha, EnergyBar});
    jobs.push_back({t + "battery_icon.png", Format::kPngAlpha, BatteryIcon});
    jobs.push_back({t + "load_pb.png", Format::kPngAlpha, LoadingBar});
    // The same file name goes into each set's folder; the set is captured by value because the
    // callable outlives the loop step.
    for (DaySet set : {DaySet::kDay, DaySet::kNight}) {
        jobs.push_back({t + SetFolder(set) + "/panel_back.png", Format::kPngAlpha,
                        [set] { return ScoreRowPlate(set); }});
    }
}

}  // namespace datagen::textures
