#pragma once
// Screen-space text in an installed font: at device set-up the font's glyphs are rendered into
// one texture (the glyph atlas) and each glyph's rectangle is remembered; drawing then emits two
// textured triangles per character. The glyph set holds the bytes 0xA1 to 0xFF and 0x00 to 0x7E
// of the Windows-1251 code page, so Cyrillic and ASCII texts both draw.
//
// Life: construct, BuildGlyphAtlas(device), CreateDrawResources(); around a device reset
// ReleaseDrawResources() and CreateDrawResources() again; around a display change both releases
// and both creations.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"

namespace font {
class Rasterizer;
}

// Style flags.
inline constexpr uint32_t D3DFONT_BOLD = 0x0001;
inline constexpr uint32_t D3DFONT_ITALIC = 0x0002;
inline constexpr uint32_t D3DFONT_ZENABLE = 0x0004;
// Drawing flags.
inline constexpr uint32_t D3DFONT_CENTERED_X = 0x0001;
inline constexpr uint32_t D3DFONT_CENTERED_Y = 0x0002;
inline constexpr uint32_t D3DFONT_FILTERED = 0x0008;

struct CTextSize {
    int cx = 0;
    int cy = 0;
};

class CTextureFont {
public:
    // The glyph rectangles cover the character bytes taken as signed values -95 to 126.
    static constexpr int kFirstGlyph = -95;
    static constexpr int kLastGlyph = 126;
    static constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
    // 50 characters (100 triangles) per draw call.
    static constexpr uint32_t kVertexBufferBytes = 9600;
    static constexpr uint32_t kVertexStride = 28;
    static constexpr uint32_t kVertexFvf = gfx::Fvf::XyzRhw | gfx::Fvf::Diffuse | gfx::Fvf::Tex1;

    CTextureFont(const char* faceName, int height, uint32_t flags = 0);
    ~CTextureFont();
    CTextureFont(const CTextureFont&) = delete;
    CTextureFont& operator=(const CTextureFont&) = delete;

    gfx::Result BuildGlyphAtlas(gfx::Device* device);
    gfx::Result CreateDrawResources();
    gfx::Result ReleaseDrawResources();
    gfx::Result ReleaseGlyphAtlas();

    gfx::Result MeasureText(const char* text, CTextSize* size) const;
    gfx::Result DrawText(float x, float y, gfx::Color color, const char* text, uint32_t flags = 0);

    // For tests and tools.
    const char* FaceName() const { return m_FaceName; }
    gfx::Texture* Atlas() const { return m_pTexture.get(); }
    uint32_t AtlasWidth() const { return m_TexWidth; }
    uint32_t AtlasHeight() const { return m_TexHeight; }
    float TextScale() const { return m_TextScale; }
    int Spacing() const { return m_Spacing; }
    bool HasDrawResources() const { return m_pVB != nullptr; }
    // The rectangle (left u, top v, right u, bottom v) of a character byte; null for a byte
    // outside the glyph set.
    const std::array<float, 4>* GlyphRect(unsigned char byte) const;

private:
    enum class LayoutResult { Fits, MoreData, Failed };
    LayoutResult PaintGlyphs(const font::Rasterizer& rasterizer, uint8_t* coverage, int pitch);
    std::unique_ptr<font::Rasterizer> CreateGdiFont() const;

    char m_FaceName[80] = {};
    int m_Height = 0;
    uint32_t m_Flags = 0;
    gfx::Device* m_pDevice = nullptr;
    std::unique_ptr<gfx::Texture> m_pTexture;
    std::unique_ptr<gfx::VertexBuffer> m_pVB;
    uint32_t m_TexWidth = 0;
    uint32_t m_TexHeight = 0;
    float m_TextScale = 1.0f;
    std::array<std::array<float, 4>, kGlyphCount> m_TexCoords{};
    int m_Spacing = 0;
    std::unique_ptr<gfx::StateBlock> m_pStateBlockSaved;
    std::unique_ptr<gfx::StateBlock> m_pStateBlockDrawText;
};

// The text font ("Times New Roman", 14 points), drawn by the level editor's view. Created by
// one-time initialisation and deleted by the final clean-up.
extern std::unique_ptr<CTextureFont> g_pTextFont;
