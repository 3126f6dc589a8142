/*
 * Turns a font request into glyph measurements and pixels. Open has fontconfig pick a file, loads
 * that face with FreeType and fixes the line's ascent and descent. Extent and Paint then map a
 * byte to Unicode and load its glyph into the face's single glyph slot. Each load overwrites that
 * slot, so its values must be used before the next one, and one Rasterizer must not be used from
 * two threads at once.
 */
#include "platform/font/rasterizer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/font/cp1251.h"

namespace font {

namespace {

struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// FreeType's 26.6 values count 64ths of a pixel. Adding 63 rounds up: 800 (12.5 pixels) gives 13,
// while 768 (exactly 12) stays 12.
int CeilPixels(FT_Pos value26_6) {
    return static_cast<int>((value26_6 + 63) >> 6);
}

// Asks fontconfig for the installed font that best matches the request.
bool FindFontFile(const std::string& family, bool bold, bool italic, std::string& path,
                  int& faceIndex, std::string& foundFamily, std::string& error) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        error = "fontconfig could not load its configuration";
        return false;
    }
    // This configuration is owned here and must be released on every return. The guard is declared
    // before the patterns, so it is destroyed after them.
    struct ConfigGuard {
        FcConfig* c;
        ~ConfigGuard() { FcConfigDestroy(c); }
    } guard{config};

    FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        error = "fontconfig is out of memory";
        return false;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must run before the match: the first applies the configured family
    // aliases and rules, the second fills in properties the request left unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // The match is the closest font, not an exact one, so an absent family normally still yields a
    // file; foundFamily tells which was chosen.
    FcPatternPtr match(FcFontMatch(config, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        file == nullptr) {
        error = "no installed font matches \"" + family + "\"";
        return false;
    }
    // The string belongs to the match pattern, so it is copied before the pattern is released.
    path = reinterpret_cast<const char*>(file);
    int index = 0;
    // A collection file holds several faces; the index picks one, and 0 serves when none is given.
    faceIndex = FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr)
        foundFamily = reinterpret_cast<const char*>(name);
    return true;
}

}  // namespace

// Owns the FreeType handles, null until created, so an Open that fails halfway frees just what
// exists. The face goes first because closing the library destroys its faces too.
struct Rasterizer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

Rasterizer::Rasterizer(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
Rasterizer::~Rasterizer() = default;

std::unique_ptr<Rasterizer> Rasterizer::Open(const std::string& family, int pixelHeight, bool bold,
                                             bool italic, std::string& error) {
    if (pixelHeight <= 0 || pixelHeight > 4096) {
        error = "font size out of range";
        return nullptr;
    }
    std::string path, foundFamily;
    int faceIndex = 0;
    if (!FindFontFile(family, bold, italic, path, faceIndex, foundFamily, error)) return nullptr;

    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) {
        error = "FreeType could not be initialised";
        return nullptr;
    }
    if (FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face) != 0) {
        error = "FreeType could not open " + path;
        return nullptr;
    }
    // The line cell (ascent + descent) is `pixelHeight` high, the em a little less.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    // The height is in 64ths of a pixel: 20 pixels are 1280.
    request.height = static_cast<FT_Long>(pixelHeight) * 64;
    if (FT_Request_Size(impl->face, &request) != 0) {
        error = "FreeType could not size " + path;
        return nullptr;
    }
    std::unique_ptr<Rasterizer> r(new Rasterizer(std::move(impl)));
    r->m_FilePath = path;
    r->m_FamilyName = foundFamily;
    const FT_Size_Metrics& m = r->m_Impl->face->size->metrics;
    r->m_Ascent = CeilPixels(m.ascender);
    // The descender is negative below the baseline, hence the sign change. As both parts round up,
    // the cell can exceed the request: 15.6 + 4.4 becomes 16 + 5 = 21.
    r->m_Descent = CeilPixels(-m.descender);
    return r;
}

GlyphExtent Rasterizer::Extent(uint8_t byte) const {
    GlyphExtent e;
    e.height = m_Ascent + m_Descent;
    const char32_t cp = Cp1251ToUnicode(byte);
    // Bytes without a character map to 0 and leave here too, with the line height but no width.
    if (cp < 0x20) return e;
    FT_Face face = m_Impl->face;
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return e;
    // Adding 32 rounds to the nearest pixel: 480 (7.5) gives 8, 479 gives 7.
    e.width = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    return e;
}

void Rasterizer::Paint(uint8_t byte, int x, int y, const CoverageTarget& target) const {
    const char32_t cp = Cp1251ToUnicode(byte);
    if (cp < 0x20 || target.pixels == nullptr) return;
    FT_Face face = m_Impl->face;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // A blank glyph such as the space may have no bitmap, so there is nothing to paint.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.buffer == nullptr) return;
    const int left = x + slot->bitmap_left;
    // The baseline lies m_Ascent below y, and bitmap_top counts upward from it: y 10, ascent 16
    // and bitmap_top 12 put the first row at 14.
    const int top = y + m_Ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
        const int ty = top + static_cast<int>(row);
        if (ty < 0 || ty >= target.height) continue;
        const uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        uint8_t* dst = target.pixels + static_cast<std::ptrdiff_t>(ty) * target.pitch;
        for (unsigned col = 0; col < bm.width; ++col) {
            const int tx = left + static_cast<int>(col);
            if (tx < 0 || tx >= target.width) continue;
            // Keeping the larger coverage stops a glyph's empty edge from erasing a neighbour it
            // overlaps.
            dst[tx] = std::max(dst[tx], src[col]);
        }
    }
}

}  // namespace font
