/*
 * Draws text as textured quads cut from an atlas that holds the glyphs of one font.
 * BuildGlyphAtlas settles the texture and font size, paints the glyphs and stores their rectangles
 * in m_TexCoords; it also remembers the device, so it must run before CreateDrawResources, whose
 * state blocks record the atlas texture. DrawText and MeasureText turn bytes into quads and widths
 * from those rectangles and m_Spacing. The draw resources can be released and created again while
 * the atlas stays.
 */
#include "framework/texture_font.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font/rasterizer.h"

std::unique_ptr<CTextureFont> g_pTextFont;

namespace {

using gfx::Blend;
using gfx::Cmp;
using gfx::RenderState;
using gfx::Result;
using gfx::SamplerState;
using gfx::TextureArg;
using gfx::TextureFilter;
using gfx::TextureOp;
using gfx::TextureStageState;

// The device context's vertical resolution that point sizes are converted with.
constexpr int kLogPixelsY = 96;
// The atlas starts at 128 x 128 and doubles; beyond this side the device's limit decides.
constexpr uint32_t kFirstAtlasSide = 128;
constexpr uint32_t kLargestAtlasSide = 16384;
// Attempts of 10 % smaller fonts when the layout does not fit the largest texture.
constexpr int kMaxShrinkAttempts = 64;
// A batch is drawn once it holds more vertices than this: 50 characters, 300 vertices.
constexpr uint32_t kFlushVertexCount = 294;

// Round-to-nearest a * b / c, as MulDiv.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits so that it cannot overflow. Half the divisor, with the
    // product's sign, is added because the division cuts towards zero: for 11 * 96 / 72, (1056 +
    // 36) / 72 gives 15, not 14.
    const long long p = static_cast<long long>(a) * b;
    const long long half = (p >= 0) == (c > 0) ? c / 2 : -c / 2;
    return static_cast<int>((p + half) / c);
}

// The glyph set's order: 0xA1 to 0xFF, then 0x00 to 0x7E.
template <class F>
void ForEachGlyphByte(F&& f) {
    // The counter is an int because a uint8_t could never pass 0xFF and the loop would not end.
    // There are 95 + 127 = 222 glyphs; a false from f ends both loops.
    for (int b = 0xA1; b <= 0xFF; ++b)
        if (!f(static_cast<uint8_t>(b))) return;
    for (int b = 0x00; b <= 0x7E; ++b)
        if (!f(static_cast<uint8_t>(b))) return;
}

// Bytes from 0x80 up turn negative: 0xA1 becomes -95, 0xFF becomes -1 and 0x7E stays 126, so both
// halves of the glyph set form one unbroken run. Plain char may be unsigned, hence the explicit
// signed char.
int SignedIndex(unsigned char byte) {
    return static_cast<int>(static_cast<signed char>(byte));
}

// The device reads these bytes as kVertexFvf describes them, so the field order must match it.
struct FontVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(FontVertex) == CTextureFont::kVertexStride);

}  // namespace

CTextureFont::CTextureFont(const char* faceName, int height, uint32_t flags)
    : m_Height(height), m_Flags(flags) {
    // strncpy writes no terminator when the name fills the space it is given, so the last byte is
    // set separately; a longer name is cut.
    if (faceName != nullptr) std::strncpy(m_FaceName, faceName, sizeof m_FaceName - 1);
    m_FaceName[sizeof m_FaceName - 1] = '\0';
}

CTextureFont::~CTextureFont() {
    ReleaseDrawResources();
    ReleaseGlyphAtlas();
}

// Null for a byte outside the bounds, which callers skip. The bounds must cover the run of
// ForEachGlyphByte, since PaintGlyphs writes m_TexCoords with the same offset and no check.
const std::array<float, 4>* CTextureFont::GlyphRect(unsigned char byte) const {
    const int i = SignedIndex(byte);
    if (i < kFirstGlyph || i > kLastGlyph) return nullptr;
    return &m_TexCoords[static_cast<std::size_t>(i - kFirstGlyph)];
}

// m_TextScale must be set before the call, as it scales the resolution. A height of 12 gives 12 *
// 96 / 72 = 16 pixels at scale 1 and 12 * 48 / 72 = 8 at scale 0.5. Callers check for null.
std::unique_ptr<font::Rasterizer> CTextureFont::CreateGdiFont() const {
    const int pixelHeight = MulDiv(m_Height, static_cast<int>(kLogPixelsY * m_TextScale), 72);
    std::string error;
    return font::Rasterizer::Open(m_FaceName, pixelHeight, (m_Flags & D3DFONT_BOLD) != 0,
                                  (m_Flags & D3DFONT_ITALIC) != 0, error);
}

// Lays the glyphs out in rows at the current texture size. Without a coverage buffer it only tests
// whether they fit; with one it also paints them and stores their rectangles. Either way m_Spacing
// is set anew, so it matches the font last laid out.
CTextureFont::LayoutResult CTextureFont::PaintGlyphs(const font::Rasterizer& rasterizer,
                                                     uint8_t* coverage, int pitch) {
    m_Spacing = static_cast<int>(std::ceil(rasterizer.Extent('x').height * 0.3));
    const int width = static_cast<int>(m_TexWidth);
    const int height = static_cast<int>(m_TexHeight);
    const font::CoverageTarget target{coverage, width, height, pitch};
    int x = m_Spacing;
    int y = 0;
    LayoutResult result = LayoutResult::Fits;
    ForEachGlyphByte([&](uint8_t byte) {
        const font::GlyphExtent e = rasterizer.Extent(byte);
        if (x + e.width + m_Spacing > width) {
            x = m_Spacing;
            y += e.height + 1;
        }
        if (y + e.height > height) {
            result = LayoutResult::MoreData;
            return false;
        }
        if (coverage != nullptr) {
            rasterizer.Paint(byte, x, y, target);
            auto& r = m_TexCoords[static_cast<std::size_t>(SignedIndex(byte) - kFirstGlyph)];
            // The rectangle takes in the spacing on both sides. With a spacing of 5, a glyph 8
            // wide at x = 5 in a texture 128 wide gets 0 / 128 to 18 / 128; x then moves to 23,
            // whose cell starts at 18, so cells touch without overlapping.
            r[0] = static_cast<float>(x - m_Spacing) / static_cast<float>(width);
            r[1] = static_cast<float>(y) / static_cast<float>(height);
            r[2] = static_cast<float>(x + e.width + m_Spacing) / static_cast<float>(width);
            r[3] = static_cast<float>(y + e.height) / static_cast<float>(height);
        }
        x += e.width + 2 * m_Spacing;
        return true;
    });
    return result;
}

Result CTextureFont::BuildGlyphAtlas(gfx::Device* device) {
    if (device == nullptr) return Result::InvalidCall;
    m_pDevice = device;
    m_TextScale = 1.0f;
    std::unique_ptr<font::Rasterizer> rasterizer = CreateGdiFont();
    if (!rasterizer) return Result::Fail;

    // The smallest square power of two that holds every glyph.
    m_TexWidth = m_TexHeight = kFirstAtlasSide;
    while (PaintGlyphs(*rasterizer, nullptr, 0) == LayoutResult::MoreData) {
        if (m_TexWidth >= kLargestAtlasSide) break;
        m_TexWidth *= 2;
        m_TexHeight *= 2;
    }

    // Larger than the device takes: a smaller font at the device's largest size.
    const uint32_t maxWidth = device->GetDeviceCaps().MaxTextureWidth;
    if (maxWidth < m_TexWidth) {
        // A layout that needs 4096 on a device limited to 2048 starts at scale 0.5. Rounding to
        // whole pixels can still leave it too large, hence the further attempts. DrawText divides
        // by this scale to enlarge the glyphs again.
        m_TextScale = static_cast<float>(maxWidth) / static_cast<float>(m_TexWidth);
        m_TexWidth = m_TexHeight = maxWidth;
        bool fits = false;
        for (int attempt = 0; attempt < kMaxShrinkAttempts && !fits; ++attempt) {
            if (attempt > 0) m_TextScale *= 0.9f;
            rasterizer = CreateGdiFont();
            if (!rasterizer) return Result::Fail;
            fits = PaintGlyphs(*rasterizer, nullptr, 0) == LayoutResult::Fits;
        }
        if (!fits) return Result::Fail;
    } else if (PaintGlyphs(*rasterizer, nullptr, 0) != LayoutResult::Fits) {
        return Result::Fail;
    }

    // A managed texture survives a device reset, unlike the default-pool vertex buffer, so the
    // atlas need not be rebuilt then.
    m_pTexture = device->CreateTexture(m_TexWidth, m_TexHeight, 1, 0, gfx::Format::A4R4G4B4,
                                       gfx::Pool::Managed);
    if (!m_pTexture) return Result::OutOfMemory;

    std::vector<uint8_t> coverage(static_cast<std::size_t>(m_TexWidth) * m_TexHeight, 0);
    m_TexCoords = {};
    PaintGlyphs(*rasterizer, coverage.data(), static_cast<int>(m_TexWidth));

    gfx::LockedRect locked;
    const Result lockResult = m_pTexture->LockRect(0, locked);
    if (!gfx::Succeeded(lockResult)) return lockResult;
    for (uint32_t y = 0; y < m_TexHeight; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                static_cast<std::ptrdiff_t>(y) * locked.Pitch);
        for (uint32_t x = 0; x < m_TexWidth; ++x) {
            // The top four bits of coverage become the alpha of a white texel, so 0x80 gives
            // 0x8FFF. White lets the modulate stage pass the text colour through unchanged.
            const uint8_t a = coverage[static_cast<std::size_t>(y) * m_TexWidth + x] >> 4;
            row[x] = a == 0 ? 0 : static_cast<uint16_t>((a << 12) | 0x0FFF);
        }
    }
    return m_pTexture->UnlockRect(0);
}

Result CTextureFont::CreateDrawResources() {
    if (m_pDevice == nullptr) return Result::InvalidCall;
    gfx::Device& d = *m_pDevice;
    m_pVB = d.CreateVertexBuffer(kVertexBufferBytes, gfx::Usage::WriteOnly | gfx::Usage::Dynamic, 0,
                                 gfx::Pool::Default);
    if (!m_pVB) return Result::OutOfMemory;

    const bool blend = d.GetDeviceCaps().PostPixelShaderBlending;
    // Both blocks record the same states. Capture in DrawText refills the saved block with the
    // device's current values, but only for states recorded here, so a state added for drawing has
    // to be set inside this loop to be put back afterwards.
    for (auto* block : {&m_pStateBlockSaved, &m_pStateBlockDrawText}) {
        Result r = d.BeginStateBlock();
        if (!gfx::Succeeded(r)) return r;
        d.SetTexture(0, m_pTexture.get());
        d.SetRenderState(RenderState::ZEnable, (m_Flags & D3DFONT_ZENABLE) != 0 ? 1u : 0u);
        if (blend) {
            d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
            d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
            d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        } else {
            // Without blending, the alpha test alone shapes the glyphs: a pixel is drawn whole or
            // not at all.
            d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
        }
        d.SetRenderState(RenderState::AlphaTestEnable, 1u);
        d.SetRenderState(RenderState::AlphaRef, 0x08u);
        d.SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
        d.SetRenderState(RenderState::FillMode, gfx::FillMode::Solid);
        d.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
        d.SetRenderState(RenderState::StencilEnable, 0u);
        d.SetRenderState(RenderState::Clipping, 1u);
        d.SetRenderState(RenderState::ClipPlaneEnable, 0u);
        d.SetRenderState(RenderState::VertexBlend, 0u);
        d.SetRenderState(RenderState::IndexedVertexBlendEnable, 0u);
        d.SetRenderState(RenderState::FogEnable, 0u);
        d.SetRenderState(RenderState::ColorWriteEnable, 0xFu);
        d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
        d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
        d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
        d.SetTextureStageState(0, TextureStageState::TexCoordIndex, 0u);
        d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                               gfx::TextureTransformFlags::Disable);
        d.SetTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
        d.SetTextureStageState(1, TextureStageState::AlphaOp, TextureOp::Disable);
        d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Point);
        d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Point);
        d.SetSamplerState(0, SamplerState::MipFilter, TextureFilter::None);
        r = d.EndStateBlock(*block);
        if (!gfx::Succeeded(r)) return r;
    }
    return Result::Ok;
}

Result CTextureFont::ReleaseDrawResources() {
    m_pVB.reset();
    m_pStateBlockSaved.reset();
    m_pStateBlockDrawText.reset();
    return Result::Ok;
}

Result CTextureFont::ReleaseGlyphAtlas() {
    m_pTexture.reset();
    m_pDevice = nullptr;
    return Result::Ok;
}

Result CTextureFont::MeasureText(const char* text, CTextSize* size) const {
    if (text == nullptr || size == nullptr) return Result::Fail;
    const auto& first = *GlyphRect(0xA1);
    // The height of 0xA1 serves for every row, so empty text measures 0 wide and one row high.
    const float rowHeight = (first[3] - first[1]) * static_cast<float>(m_TexHeight);
    float width = 0.0f;
    float height = rowHeight;
    float rowWidth = 0.0f;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto* rect = GlyphRect(static_cast<unsigned char>(*p));
        if (rect == nullptr) continue;
        if (*p == '\n') {
            rowWidth = 0.0f;
            height += rowHeight;
        }
        rowWidth += ((*rect)[2] - (*rect)[0]) * static_cast<float>(m_TexWidth) -
                    2.0f * static_cast<float>(m_Spacing);
        if (rowWidth > width) width = rowWidth;
    }
    size->cx = static_cast<int>(width);
    size->cy = static_cast<int>(height);
    return Result::Ok;
}

Result CTextureFont::DrawText(float x, float y, gfx::Color color, const char* text,
                              uint32_t flags) {
    if (m_pDevice == nullptr) return Result::Fail;
    // Drawing needs the draw resources (they are gone between a release and the re-creation).
    if (text == nullptr || !m_pVB || !m_pStateBlockSaved || !m_pStateBlockDrawText)
        return Result::Fail;
    gfx::Device& d = *m_pDevice;

    // Capture must come before Apply, or the font's own states would be saved as the caller's.
    m_pStateBlockSaved->Capture();
    m_pStateBlockDrawText->Apply();
    d.SetFVF(kVertexFvf);
    d.SetStreamSource(0, m_pVB.get(), 0, kVertexStride);

    if ((flags & D3DFONT_FILTERED) != 0) {
        d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
        d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
    }

    const float texW = static_cast<float>(m_TexWidth);
    const float texH = static_cast<float>(m_TexHeight);
    const float spacing = static_cast<float>(m_Spacing);
    const auto& first = *GlyphRect(0xA1);
    const float rowHeight = (first[3] - first[1]) * texH / m_TextScale;

    if ((flags & D3DFONT_CENTERED_X) != 0) {
        const gfx::Viewport vp = d.GetViewport();
        // Only the text before the first line break is measured. The given x is replaced, and
        // later lines start where the first does.
        float lineWidth = 0.0f;
        for (const char* p = text; *p != '\0' && *p != '\n'; ++p) {
            const auto* rect = GlyphRect(static_cast<unsigned char>(*p));
            if (rect == nullptr) continue;
            lineWidth += ((*rect)[2] - (*rect)[0]) / m_TextScale * texW - 2.0f * spacing;
        }
        x = (static_cast<float>(vp.Width) - lineWidth) * 0.5f;
    }
    if ((flags & D3DFONT_CENTERED_Y) != 0) {
        const gfx::Viewport vp = d.GetViewport();
        // One row is centred whatever the number of lines: a viewport 600 high and rows of 16 give
        // 292, and further lines follow below.
        y = (static_cast<float>(vp.Height) - rowHeight) * 0.5f;
    }

    // Each cell begins with its spacing, so the pen starts that far to the left and the glyph
    // itself lands on x.
    const float startX = x - spacing;
    float penX = startX;
    float penY = y;

    void* data = nullptr;
    if (!gfx::Succeeded(m_pVB->Lock(0, 0, &data, gfx::Lock::Discard))) return Result::Fail;
    auto* v = static_cast<FontVertex*>(data);
    uint32_t triangles = 0;

    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const auto* rect = GlyphRect(c);
        if (rect == nullptr) continue;  // outside the glyph set: skipped
        if (c == '\n') {
            penX = startX;
            penY += rowHeight;
        }
        const auto [tu1, tv1, tu2, tv2] = *rect;
        const float w = (tu2 - tu1) * texW / m_TextScale;
        const float h = (tv2 - tv1) * texH / m_TextScale;
        if (c != ' ') {
            // The half pixel makes texel centres meet pixel centres under Direct3D 9
            // rasterisation: a cell 18 wide at 10 spans 9.5 to 27.5. Both triangles run clockwise
            // on screen, which the CCW cull mode keeps.
            const float l = penX - 0.5f, t = penY - 0.5f, r = penX + w - 0.5f, b = penY + h - 0.5f;
            *v++ = {l, b, 0.9f, 1.0f, color, tu1, tv2};
            *v++ = {l, t, 0.9f, 1.0f, color, tu1, tv1};
            *v++ = {r, b, 0.9f, 1.0f, color, tu2, tv2};
            *v++ = {r, t, 0.9f, 1.0f, color, tu2, tv1};
            *v++ = {r, b, 0.9f, 1.0f, color, tu2, tv2};
            *v++ = {l, t, 0.9f, 1.0f, color, tu1, tv1};
            triangles += 2;
            // At 49 characters the 294 vertices are not yet above the limit; the 50th makes 300
            // and sends the batch off. The buffer must therefore hold 300 vertices of 28 bytes,
            // 8400 in all. The discard lock gives fresh memory, so the batch just drawn is not
            // overwritten.
            if (triangles * 3 > kFlushVertexCount) {
                m_pVB->Unlock();
                d.DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, triangles);
                triangles = 0;
                if (!gfx::Succeeded(m_pVB->Lock(0, 0, &data, gfx::Lock::Discard))) {
                    m_pStateBlockSaved->Apply();
                    return Result::Fail;
                }
                v = static_cast<FontVertex*>(data);
            }
        }
        // The pen moves by the cell less both spacings, so neighbouring quads overlap in their
        // margins.
        penX += w - 2.0f * spacing;
    }

    m_pVB->Unlock();
    if (triangles > 0) d.DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, triangles);
    m_pStateBlockSaved->Apply();
    return Result::Ok;
}
