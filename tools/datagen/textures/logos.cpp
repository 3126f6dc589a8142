// Lettered pictures: the game's logo (day and night), the loading-screen logo, the edition
// badge, the publisher and developer emblems and the two splash pictures.

#include <cmath>

#include "textures/sky_painters.h"
#include "textures/style.h"
#include "textures/texture_jobs.h"

namespace datagen::textures {

namespace {

using image::Clamp01;
using image::Rgb;
using image::Vec2;

// Composes the lettered pictures from shared parts: an emblem, a title style and a company logo,
// each placed at fixed pixel positions. TitleLettering gives a complete style for a size and set,
// which callers adjust before drawing their text. DrawEmblem paints into the caller's image, so it
// comes first and the words go over it. Splash reuses a finished CompanyLogo, enlarged over a
// painted sky. AddLogoJobs registers each picture with its file name and format.
constexpr float kPi = 3.14159265f;

// Fields not set here, such as tracking and x_scale, keep their defaults until a caller changes
// them.
LetteringStyle TitleLettering(DaySet set, float size) {
    LetteringStyle s;
    s.size = size;
    if (set == DaySet::kDay) {
        s.top = Rgb(0xffffff);
        s.bottom = Rgb(0x6fd0ff);
        s.outline = Rgb(0x0a1a4a);
        s.glow = Rgb(0x40d8ff, 0.85f);
    } else {
        s.top = Rgb(0xfff4d0);
        s.bottom = Rgb(0xffa830);
        s.outline = Rgb(0x1c0a3a);
        s.glow = Rgb(0xa060ff, 0.85f);
    }
    // Outline and glow grow with the letters, so the look holds at every size: 44 gives an outline
    // of 2.75 and a glow of about 7.3. Several callers then set a smaller glow for small text.
    s.outline_width = size / 16;
    s.glow_radius = size / 6;
    return s;
}

// The "2" emblem: a glowing ring with an orbit around a large numeral.
void DrawEmblem(Image& img, Vec2 c, float r, DaySet set) {
    const Theme theme = SetTheme(set);
    // The disc is painted on its own image, because ShadowOf makes the halo from everything in the
    // image it is given.
    Image ring(img.Width(), img.Height());
    image::FillShape(
        ring, {0, 0, img.Width(), img.Height()},
        [&](float x, float y) { return image::SdCircle(x, y, c.x, c.y, r); },
        [&](float x, float y, float d) {
            Color col =
                image::Lerp(theme.plate_top, theme.plate_bottom, Clamp01((y - c.y + r) / (2 * r)));
            // d is negative inside the disc, so the edge colour peaks 3 pixels in from the border
            // and is gone at the border and at 6 pixels.
            const float rim = Clamp01(1.0f - std::fabs(d + 3) / 3);
            col = image::Lerp(col, theme.edge, rim);
            const float light = image::BevelLight(
                [&](float px, float py) { return image::SdCircle(px, py, c.x, c.y, r); }, x, y, 6);
            return image::ApplyLight(col, light, 0.5f);
        });
    image::Composite(img, image::ShadowOf(ring, r * 0.2f, theme.glow), 0, 0);
    image::Composite(img, ring, 0, 0);
    // An orbit ellipse crossing the emblem.
    for (int i = 0; i < 720; ++i) {
        // Half-degree steps, close enough for the dots to join into a line.
        const float a = static_cast<float>(i) * kPi / 360.0f;
        const float x = c.x + std::cos(a) * r * 1.45f;
        const float y = c.y + std::sin(a) * r * 0.42f;
        // Turns the point by -0.35 radians, about 20 degrees, around the centre. As y points down,
        // this raises the right end of the orbit. Both results need the unturned x and y, so they
        // get names of their own.
        const float ex = std::cos(-0.35f) * (x - c.x) - std::sin(-0.35f) * (y - c.y) + c.x;
        const float ey = std::sin(-0.35f) * (x - c.x) + std::cos(-0.35f) * (y - c.y) + c.y;
        // Leaves out the far half of the orbit where the disc would hide it. At 270 degrees the
        // dot is 0.42 r from the centre and is skipped; at 0 degrees it is 1.45 r away and drawn.
        const bool behind = std::sin(a) < 0 && std::hypot(ex - c.x, ey - c.y) < r;
        if (!behind) image::DrawCircle(img, {ex, ey}, 1.6f, image::WithAlpha(theme.accent, 0.9f));
    }
    // Drawn last, so the numeral covers the near half of the orbit.
    LetteringStyle s = TitleLettering(set, r * 1.5f);
    DrawLettering(img, DisplayFont(), "2", c.x, c.y + r * 0.55f, s);
}

Image GameLogo(DaySet set) {
    Image img(310, 230);
    DrawEmblem(img, {155, 68}, 52, set);
    LetteringStyle title = TitleLettering(set, 44);
    title.x_scale = 0.86f;
    DrawLettering(img, DisplayFont(), "ZEPHYRLODE", 155, 172, title);
    LetteringStyle sub = TitleLettering(set, 24);
    sub.tracking = 9;
    // The second line takes the colour opposite to the title's: amber under the blue day title,
    // violet under the amber night title.
    sub.top = set == DaySet::kDay ? Rgb(0xffe6a8) : Rgb(0xe8dcff);
    sub.bottom = set == DaySet::kDay ? Rgb(0xffa830) : Rgb(0xa080ff);
    sub.glow_radius = 4;
    DrawLettering(img, PlainFont(), "ORVANE", 155, 212, sub);
    return img;
}

Image LoadingLogo() {
    // Only the top 256 x 192 pixels are drawn.
    Image img(256, 256);
    DrawEmblem(img, {128, 62}, 44, DaySet::kDay);
    LetteringStyle title = TitleLettering(DaySet::kDay, 36);
    title.x_scale = 0.88f;
    DrawLettering(img, DisplayFont(), "ZEPHYRLODE", 128, 152, title);
    // The night style supplies amber letters under the blue day title, much like the contrast in
    // GameLogo.
    LetteringStyle sub = TitleLettering(DaySet::kNight, 20);
    sub.tracking = 8;
    sub.glow_radius = 3;
    DrawLettering(img, PlainFont(), "ORVANE", 128, 182, sub);
    return img;
}

Image EditionBadge() {
    Image img(256, 128);
    Theme theme = AmberTheme();
    DrawPlate(img, {18, 30, 220, 68}, theme,
              {.radius = 20, .bevel = 5, .edge_width = 2, .glow_radius = 6});
    LetteringStyle s = TitleLettering(DaySet::kDay, 40);
    s.tracking = 4;
    s.glow_radius = 3;
    DrawLettering(img, DisplayFont(), "ORVANE", 128, 79, s);
    // Starts from a default style, not the title style: with one colour and no outline or glow,
    // the small word looks printed flat on the plate.
    LetteringStyle e;
    e.size = 13;
    e.tracking = 5;
    e.top = e.bottom = Rgb(0x1a0c02);
    e.outline_width = 0;
    e.glow_radius = 0;
    DrawLettering(img, PlainFont(), "EDITION", 128, 94, e);
    return img;
}

// A company emblem: a bevelled shape with a mark inside and the name below.
Image CompanyLogo(bool publisher) {
    Image img(368, 368);
    const Vec2 c{184, 150};
    const Theme theme = publisher ? AmberTheme() : BlueTheme();
    Image shape(368, 368);
    std::vector<Vec2> hex;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts a corner at the very top and bottom; i = 1 gives 90 degrees
        // and the point (184, 265).
        const float a = kPi / 6 + static_cast<float>(i) * kPi / 3;
        hex.push_back({c.x + 115 * std::cos(a), c.y + 115 * std::sin(a)});
    }
    auto sdf = [&](float x, float y) {
        // Subtracting 6 grows the hexagon by 6 pixels and rounds its corners. The lambda refers to
        // local variables, so it must not outlive this call.
        return publisher ? image::SdPolygon(x, y, hex) - 6 : image::SdCircle(x, y, c.x, c.y, 112);
    };
    image::FillShape(shape, {0, 0, 368, 368}, sdf, [&](float x, float y, float d) {
        // Rows 40 to 260 nearly match the shape's height, so the plate gradient is used almost in
        // full.
        Color col = image::Lerp(theme.plate_top, theme.plate_bottom, Clamp01((y - 40) / 220));
        col = image::Lerp(col, theme.edge, Clamp01(1.0f - std::fabs(d + 5) / 3));
        return image::ApplyLight(col, image::BevelLight(sdf, x, y, 10), 0.5f);
    });
    image::Composite(img, image::ShadowOf(shape, 14, theme.glow), 0, 0);
    image::Composite(img, shape, 0, 0);
    const Color mark = Rgb(0xffffff);
    if (publisher) {
        // M of three strokes.
        const std::vector<Vec2> m = {{124, 200}, {124, 100}, {184, 160}, {244, 100}, {244, 200}};
        // Joins each point to the next, so five points give four segments. Comparing i + 1 with
        // the size avoids subtracting from an unsigned value.
        for (size_t i = 0; i + 1 < m.size(); ++i)
            image::DrawLine(img, m[i], m[i + 1], 18, mark);
    } else {
        // T with an orbit.
        image::DrawLine(img, {124, 102}, {244, 102}, 20, mark);
        image::DrawLine(img, {184, 102}, {184, 210}, 20, mark);
        image::DrawRing(img, c, 86, 4, Rgb(0xffc04d));
    }
    LetteringStyle name;
    name.size = 50;
    name.tracking = 3;
    name.top = Rgb(0xffffff);
    name.bottom = publisher ? Rgb(0xffc060) : Rgb(0x8fe4ff);
    name.outline = Rgb(0x0a1030);
    name.outline_width = 3;
    // The name glows in the same colour as the halo around the shape.
    name.glow = theme.glow;
    name.glow_radius = 6;
    DrawLettering(img, DisplayFont(), publisher ? "MORVEK" : "TARNVELO", 184, 330, name);
    return img;
}

Image Splash(bool first) {
    SpaceLook look;
    look.top = Rgb(0x030818);
    look.bottom = first ? Rgb(0x0c2050) : Rgb(0x1c1040);
    look.nebula_a = first ? Rgb(0x1050a0) : Rgb(0x602080);
    look.nebula_b = first ? Rgb(0x20a0c0) : Rgb(0xc06020);
    look.nebula = 0.5f;
    // Different seeds, so that the two splash pictures do not differ in colour alone.
    look.seed = first ? 31 : 32;
    Image img = PaintSpace(1024, 768, look);
    // Darkens the sky before the logo and caption go on, so that they keep their full brightness.
    Vignette(img, 0.5f);
    // The flag is turned around: the first splash shows the developer's logo, the second the
    // publisher's.
    const Image logo = CompanyLogo(!first);
    // 272 centres the logo: (1024 - 480) / 2. Enlarged by about 1.3, its name line moves from 330
    // to about row 520, clear of the caption at 640.
    image::Composite(img, image::Resize(logo, 480, 480), 272, 90);
    LetteringStyle s;
    s.size = 38;
    s.tracking = 12;
    s.top = Rgb(0xe8f4ff);
    s.bottom = Rgb(0x9ab8e8);
    s.outline_width = 0;
    s.glow = Rgb(0x4080ff, 0.6f);
    s.glow_radius = 5;
    DrawLettering(img, PlainFont(), first ? "PRESENTS" : "PUBLISHED BY MORVEK", 512, 640, s);
    return img;
}

}  // namespace

// The logos and the badge keep their alpha so they can lie over other pictures, while the splash
// pictures fill their whole area and are stored as JPEG.
void AddLogoJobs(JobList& jobs) {
    const std::string t = "graphics/textures/";
    for (DaySet set : {DaySet::kDay, DaySet::kNight}) {
        jobs.push_back({t + SetFolder(set) + "/Zephyrlode2.png", Format::kPngAlpha,
                        [set] { return GameLogo(set); }});
    }
    jobs.push_back({t + "load.png", Format::kPngAlpha, LoadingLogo});
    jobs.push_back({t + "orvane.png", Format::kPngAlpha, EditionBadge});
    jobs.push_back({t + "Morvek.png", Format::kPngAlpha, [] { return CompanyLogo(true); }});
    jobs.push_back({t + "Tarnvelo.png", Format::kPngAlpha, [] { return CompanyLogo(false); }});
    jobs.push_back({t + "splash1.jpg", Format::kJpeg, [] { return Splash(true); }});
    jobs.push_back({t + "splash2.jpg", Format::kJpeg, [] { return Splash(false); }});
}

}  // namespace datagen::textures
