/*
 * Turns text into white masks whose alpha is glyph coverage. Font::Find asks fontconfig for a file
 * and opens it with FreeType; RenderText then measures the line, sizes the mask and merges in one
 * RenderGlyph result per character. All rendering goes through a single FreeType face, whose size,
 * transform and glyph slot change with each call, so one Font must not be used from several
 * threads at once even though its methods are const.
 */
#include "datagen/image/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace datagen::image {

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 becomes (3 <<
// 6) | 0x29 = 0xE9. Continuation bytes are not validated, and a sequence cut short by the end of
// the text yields the bits gathered so far.
std::u32string Utf8ToUtf32(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t code = c;
        int extra = 0;
        if (c >= 0xF0) {
            code = c & 0x07u;
            extra = 3;
        } else if (c >= 0xE0) {
            code = c & 0x0Fu;
            extra = 2;
        } else if (c >= 0xC0) {
            code = c & 0x1Fu;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i) {
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        }
        out.push_back(code);
    }
    return out;
}

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        // The face goes first because closing the library also destroys its faces. Either pointer
        // may be null when Find fails halfway.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    void SetSize(float pixel_size, float x_scale) const {
        // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 12.5 pixels become
        // 800. The matrix below is 16.16 fixed point, so an x_scale of 0.5 becomes 32768.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixel_size * 64.0f)), 72, 72);
        FT_Matrix m{static_cast<FT_Fixed>(std::lround(x_scale * 65536.0f)), 0, 0, 0x10000};
        FT_Set_Transform(face, &m, nullptr);
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string file)
    : m_Impl(std::move(impl)), m_File(std::move(file)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Find(const std::string& pattern, std::string* error) {
    std::string file;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
        if (pat) {
            // Both substitutions must run before matching. Fontconfig picks the closest font, so
            // an unknown family usually yields another font rather than an error.
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pat, &result);
            FcChar8* path = nullptr;
            if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
                // The path belongs to match, so it is copied before the pattern is destroyed.
                file = reinterpret_cast<const char*>(path);
            }
            if (match) FcPatternDestroy(match);
            FcPatternDestroy(pat);
        }
    }
    if (file.empty()) {
        if (error) *error = "no font matches \"" + pattern + "\"";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0 ||
        FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0) {
        if (error) *error = "cannot open the font " + file;
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(impl), file));
}

GlyphMask Font::RenderGlyph(char32_t code, float pixel_size, float x_scale) const {
    GlyphMask out;
    m_Impl->SetSize(pixel_size, x_scale);
    FT_Face face = m_Impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is the font's missing-glyph shape, which is still rendered; callers tell it apart by
    // found.
    out.found = index != 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return out;
    const FT_GlyphSlot slot = face->glyph;
    // The advance is in 1/64 pixel and has already been through the transform, so it includes
    // x_scale.
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    const FT_Bitmap& bmp = slot->bitmap;
    const int w = static_cast<int>(bmp.width);
    const int h = static_cast<int>(bmp.rows);
    // Blank glyphs such as a space keep their advance but have an empty mask.
    if (w == 0 || h == 0) return out;
    out.mask = Image(w, h, {1, 1, 1, 0});
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which can differ from the width.
        const unsigned char* row = bmp.buffer + static_cast<ptrdiff_t>(y) * bmp.pitch;
        for (int x = 0; x < w; ++x) {
            out.mask.At(x, y).a = static_cast<float>(row[x]) / 255.0f;
        }
    }
    return out;
}

float Font::MeasureText(std::u32string_view text, float pixel_size, float tracking,
                        float x_scale) const {
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += RenderGlyph(text[i], pixel_size, x_scale).advance;
        // Tracking goes only between letters: three advances of 10 with tracking 2 measure 34.
        if (i + 1 < text.size()) width += tracking;
    }
    return width;
}

float Font::CapHeight(float pixel_size) const {
    // Measured from the rendered top of an H in whole pixels, not from the font's ascender metric.
    const GlyphMask h = RenderGlyph(U'H', pixel_size);
    return static_cast<float>(h.top);
}

TextMask Font::RenderText(std::u32string_view text, float pixel_size, float tracking, int padding,
                          float x_scale) const {
    TextMask out;
    // Has to precede reading the metrics, which belong to the size currently set on the face.
    m_Impl->SetSize(pixel_size, x_scale);
    const FT_Size_Metrics& metrics = m_Impl->face->size->metrics;
    const int ascent = static_cast<int>(std::ceil(static_cast<float>(metrics.ascender) / 64.0f));
    const int descent = static_cast<int>(std::ceil(static_cast<float>(-metrics.descender) / 64.0f));
    out.width = MeasureText(text, pixel_size, tracking, x_scale);
    out.baseline = padding + ascent;
    // The 4 extra columns leave room for glyphs that reach beyond their advance; whatever still
    // falls outside is clipped below.
    out.mask = Image(static_cast<int>(std::ceil(out.width)) + 2 * padding + 4,
                     ascent + descent + 2 * padding, {1, 1, 1, 0});
    float pen = static_cast<float>(padding);
    for (char32_t c : text) {
        const GlyphMask g = RenderGlyph(c, pixel_size, x_scale);
        // Only the placement is rounded; pen keeps its fraction, so errors do not build up along
        // the line.
        const int gx = static_cast<int>(std::lround(pen)) + g.left;
        const int gy = out.baseline - g.top;
        for (int y = 0; y < g.mask.Height(); ++y) {
            for (int x = 0; x < g.mask.Width(); ++x) {
                const int tx = gx + x;
                const int ty = gy + y;
                if (tx < 0 || ty < 0 || tx >= out.mask.Width() || ty >= out.mask.Height()) continue;
                float& a = out.mask.At(tx, ty).a;
                // Taking the maximum keeps overlapping neighbours from adding up or erasing each
                // other.
                a = std::max(a, g.mask.At(x, y).a);
            }
        }
        pen += g.advance + tracking;
    }
    return out;
}

}  // namespace datagen::image
