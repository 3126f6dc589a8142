// The drawing operations of g_Font: bitmap text glyph by glyph, sprites, panel, cursor,
// scrollbar, shadows and the texture-matrix helpers.

#include <algorithm>
#include <cmath>

#include "framework/font.h"
#include "framework/font_glyphs.h"

namespace {

using gfx::RenderState;
using gfx::TextureArg;
using gfx::TextureOp;
using gfx::TextureStageState;

// The advance of the wavy title's first glyph counts the width of the table's first entry.
constexpr float kTitleFirstAdvance = 14.0f;

// Flying-object types that cast no shadow.
bool CastsNoShadow(int type) {
    return type == 4 || type == 6 || type == 7 || type == 8;
}

// Stands in for the material in DrawShadows when no material source was set.
gfx::Material WhiteMaterial() {
    gfx::Material m;
    m.Diffuse = m.Ambient = m.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Power = 100.0f;
    return m;
}

}  // namespace

// --- Text ----------------------------------------------------------------------------------

void CFont::SetTextStates() {
    // Dereferences the device unchecked, so the text methods test m_pDevice before they call this.
    gfx::Device& d = *m_pDevice;
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    d.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Linear);
    d.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Linear);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    d.SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, gfx::Blend::One);
    // The sprite's Begin then installs its own states (texture x colour, SRCALPHA /
    // INVSRCALPHA), so coloured and fading texts show their colour and alpha.
}

// Leaves stage 0 switched off, so whatever draws with a texture next must set its colour operation
// again, as DrawShadows does.
void CFont::EndTextStates() {
    m_pDevice->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Disable);
    m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 0u);
}

// Must run between the sprite's Begin and End, which the calling method supplies; this lets one
// pair cover a whole string. A null source draws the whole texture.
void CFont::SpriteDraw(gfx::Texture* texture, const gfx::Rect* source, float x, float y,
                       float scaleX, float scaleY, gfx::Color color, float rotation,
                       const math::Vec2* centre) {
    const math::Vec2 scaling{scaleX, scaleY};
    const math::Vec2 translation{x, y};
    m_pSprite->Draw(texture, source, &scaling, centre, rotation, &translation, color);
}

void CFont::DrawGlyph(const CFontGlyph& glyph, float x, float y, float scaleX, float scaleY,
                      gfx::Color color) {
    // The table gives each glyph its own left, top and width, while the height is the same for the
    // whole font.
    const gfx::Rect source{glyph.x, glyph.y, glyph.x + glyph.width, glyph.y + kFontGlyphHeight};
    SpriteDraw(m_pBitmapFont.get(), &source, x, y, scaleX, scaleY, color);
}

// The result is in unscaled font pixels, so drawing code multiplies it by scaleX. Characters
// without a glyph add nothing, just as the drawing loops skip them. The cast to unsigned char
// keeps codes above 127 from turning negative where char is signed.
int CFont::GetTextWidth(const char* text) const {
    if (text == nullptr) return 0;
    int width = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (const CFontGlyph* g = FindFontGlyph(static_cast<unsigned char>(*p))) width += g->width;
    }
    return width;
}

void CFont::GetTextRect(const char* text, float x, float y, bool centred, gfx::Rect* rect) const {
    if (rect == nullptr) return;
    // No scale is applied here, so the rectangle matches text drawn at scale 1. A null text gives
    // a rectangle of zero width but full glyph height.
    const int width = GetTextWidth(text);
    if (centred) {
        // Both edges are cut to whole pixels separately: width 101 centred on 200 gives 149.5 and
        // 250.5, stored as 149 and 250.
        rect->left = static_cast<int32_t>(x - static_cast<float>(width) / 2.0f);
        rect->right = static_cast<int32_t>(x + static_cast<float>(width) / 2.0f);
    } else {
        rect->left = static_cast<int32_t>(x);
        rect->right = rect->left + width;
    }
    rect->top = static_cast<int32_t>(y);
    rect->bottom = rect->top + kFontGlyphHeight;
}

bool CFont::DrawText(const char* text, float x, float y, bool centred, float scaleX, float scaleY,
                     gfx::Color color) {
    // True is returned even when there is nothing to draw with, so the result does not tell
    // whether text appeared.
    if (text == nullptr || m_pDevice == nullptr || !m_pSprite) return true;
    SetTextStates();
    m_pSprite->Begin();
    // Centring moves the pen left by half the scaled width: width 100 at scale 2 around x 400
    // starts at 300.
    float penX = centred ? x - static_cast<float>(GetTextWidth(text)) * scaleX * 0.5f : x;
    for (const char* p = text; *p != '\0'; ++p) {
        const CFontGlyph* g = FindFontGlyph(static_cast<unsigned char>(*p));
        if (g == nullptr) continue;
        DrawGlyph(*g, penX, y, scaleX, scaleY, color);
        penX += static_cast<float>(g->width) * scaleX;
    }
    m_pSprite->End();
    EndTextStates();
    return true;
}

void CFont::DrawTitleText(const char* text, float x, float y, bool centred, float scaleX,
                          float scaleY, gfx::Color color) {
    if (text == nullptr || m_pDevice == nullptr || !m_pSprite) return;
    SetTextStates();
    m_pSprite->Begin();
    // The shift is 0.68 of the plain width, not half, because the wavy advances below make the
    // line longer than GetTextWidth reports. With the default limits they average about 1.25 times
    // the glyph width.
    float penX = centred ? x - static_cast<float>(GetTextWidth(text)) * scaleX * 0.68f : x;
    float previousWidth = kTitleFirstAdvance;
    int letter = 0;
    for (const char* p = text; *p != '\0'; ++p, ++letter) {
        // Neighbouring letters take opposite phases of the wave. The counter also steps over
        // characters without a glyph, so such a character still shifts the alternation.
        const float k = (letter % 2 == 0) ? m_LetterScaleA : m_LetterScaleB;
        const CFontGlyph* g = FindFontGlyph(static_cast<unsigned char>(*p));
        if (g == nullptr) continue;
        const auto width = static_cast<float>(g->width);
        // The pen moves before the glyph is drawn, by the previous glyph's width plus an extra
        // that grows as this letter shrinks. With scaleX 1, previous width 20, width 10 and
        // maximum 1.2, k 0.8 gives 20 + 0.4 * (5 + 10) = 26, and k 1.2 gives just 20.
        penX += scaleX * (previousWidth + (m_LetterScaleMax - k) * (previousWidth * 0.25f + width));
        // Smaller letters are set lower: at k 0.8 the drop is 0.4 * 20 = 8 pixels times scaleY, at
        // full size it is none.
        DrawGlyph(*g, penX, y + scaleY * (m_LetterScaleMax - k) * 20.0f, scaleX * k, scaleY * k,
                  color);
        previousWidth = width;
    }
    m_pSprite->End();
    EndTextStates();
}

bool CFont::DrawTextFx(bool alphaEffect, bool pulseEffect, const char* text, float x, float y,
                       bool centred, float scaleX, float scaleY, gfx::Color color) {
    if (text == nullptr || m_pDevice == nullptr || !m_pSprite) return true;
    if (alphaEffect) {
        // The animated value replaces the caller's alpha and keeps the other three bytes: 150
        // turns 0xFFFFFFFF into 0x96FFFFFF. Clamping first matters because converting a float
        // outside the range of uint32_t is undefined.
        const float alpha = std::clamp(m_Alpha, 0.0f, 255.0f);
        color = (color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    }
    const float pulse = pulseEffect ? m_Pulse : 1.0f;
    const float glyphScaleX = scaleX * pulse;
    const float glyphScaleY = scaleY * pulse;
    const auto width = static_cast<float>(GetTextWidth(text));
    float penX;
    if (pulseEffect) {
        // The pulse enlarges the centring shift and the sideways sway together. Width 100 at scale
        // 1, pulse 1.2, x 400 and offset 15 starts at 400 - 66 + 18 = 352. The sway applies to
        // text that is not centred as well.
        penX = (centred ? x - width * scaleX * pulse * 0.55f : x) + pulse * m_OffsetX;
        y += m_OffsetY;
    } else {
        penX = centred ? x - width * scaleX * 0.55f : x;
    }
    SetTextStates();
    m_pSprite->Begin();
    for (const char* p = text; *p != '\0'; ++p) {
        const CFontGlyph* g = FindFontGlyph(static_cast<unsigned char>(*p));
        if (g == nullptr) continue;
        DrawGlyph(*g, penX, y, glyphScaleX, glyphScaleY, color);
        penX += static_cast<float>(g->width) * glyphScaleX;
    }
    m_pSprite->End();
    EndTextStates();
    return true;
}

// --- Sprites -------------------------------------------------------------------------------

void CFont::DrawSprite(gfx::Texture* texture, float x, float y, float scaleX, float scaleY,
                       gfx::Color color) {
    // Opens and closes its own sprite batch, so call it outside any other Begin and End pair.
    if (!m_pSprite) return;
    m_pSprite->Begin();
    SpriteDraw(texture, nullptr, x, y, scaleX, scaleY, color);
    m_pSprite->End();
}

namespace {

// The source rectangle of one atlas cell; false for the whole texture (cell width 0).
bool CellRect(float cellWidth, float cellHeight, int column, int row, gfx::Rect& rect) {
    if (cellWidth == 0.0f) return false;
    // Cell sizes are cut to whole pixels before they are multiplied, and columns and rows count
    // from 0. A 64 x 32 cell at column 2, row 1 covers 128, 32 to 192, 64.
    const auto w = static_cast<int32_t>(cellWidth);
    const auto h = static_cast<int32_t>(cellHeight);
    rect = {column * w, row * h, (column + 1) * w, (row + 1) * h};
    return true;
}

}  // namespace

void CFont::DrawSpriteCell(gfx::Texture* texture, float x, float y, float scaleX, float scaleY,
                           gfx::Color color, float cellWidth, float cellHeight, int column,
                           int row) {
    if (!m_pSprite) return;
    gfx::Rect rect;
    const bool cell = CellRect(cellWidth, cellHeight, column, row, rect);
    m_pSprite->Begin();
    // For the whole texture rect was never filled in, so a null pointer must be passed instead of
    // its address.
    SpriteDraw(texture, cell ? &rect : nullptr, x, y, scaleX, scaleY, color);
    m_pSprite->End();
}

void CFont::DrawSpriteCellRotated(gfx::Texture* texture, float x, float y, float scaleX,
                                  float scaleY, gfx::Color color, float cellWidth, float cellHeight,
                                  int column, int row, float angle) {
    if (!m_pSprite) return;
    gfx::Rect rect;
    const bool cell = CellRect(cellWidth, cellHeight, column, row, rect);
    // The turning point is the middle of the cell at its drawn size, so the scale is included: a
    // 64-pixel cell at scale 0.5 turns about 16.
    const math::Vec2 centre{cellWidth * scaleX / 2.0f, cellHeight * scaleY / 2.0f};
    m_pSprite->Begin();
    SpriteDraw(texture, cell ? &rect : nullptr, x, y, scaleX, scaleY, color, angle, &centre);
    m_pSprite->End();
}

void CFont::DrawPanel(bool highlighted, float x, float y, float scaleX, float scaleY,
                      gfx::Color color) {
    DrawSprite(highlighted ? m_pPanelHighlighted.get() : m_pPanel.get(), x, y, scaleX, scaleY,
               color);
}

void CFont::DrawCursor(float x, float y, float scaleX, float scaleY, gfx::Color color) {
    // Moves the picture up and left as it grows. At pulse 1.1 the shift is -2.5 pixels on both
    // axes, which keeps a picture 50 pixels wide at scale 1 centred on the same spot.
    const float shift = (1.0f - m_CursorPulse) * 25.0f;
    DrawSprite(m_pCursor.get(), x + shift, y + shift, scaleX * m_CursorPulse,
               scaleY * m_CursorPulse, color);
}

void CFont::DrawScrollbar(float x, float y, float pointerX, float /*unused*/, gfx::Color color,
                          float scaleX, float scaleY) {
    if (!m_pSprite) return;
    m_pSprite->Begin();
    SpriteDraw(m_pScrollbar.get(), nullptr, x, y, scaleX, scaleY, color);
    // pointerX is a screen position of its own, not an offset from x. The pointer sits 8 scaled
    // pixels above the bar's y, so 16 at scaleY 2.
    SpriteDraw(m_pScrollbarPointer.get(), nullptr, pointerX, y - 8.0f * scaleY, scaleX, scaleY,
               color);
    m_pSprite->End();
}

// --- Shadows -------------------------------------------------------------------------------

CShadowCaster BonusShadow(float x, float y, float scale, float shadowPulse) {
    const float s = scale * shadowPulse;
    return {x, y, s, s};
}

bool FlyingObjectShadow(int type, float x, float y, float fieldHalfWidth, float fieldHalfHeight,
                        CShadowCaster& out) {
    if (CastsNoShadow(type)) return false;
    // Objects exactly on the field's edge still cast a shadow. On a false return out keeps its old
    // contents, so callers must test the result first.
    if (std::fabs(x) > fieldHalfWidth || std::fabs(y) > fieldHalfHeight) return false;
    // Type 0 gets a narrow, long shadow moved 8 units down in y; the remaining types get a small
    // even one.
    out = type == 0 ? CShadowCaster{x, y - 8.0f, 0.25f, 2.0f} : CShadowCaster{x, y, 0.3f, 0.3f};
    return true;
}

bool BallShadow(bool inPlay, bool largeBall, float x, float y, CShadowCaster& out) {
    if (!inPlay) return false;
    const float s = largeBall ? 0.85f : 0.6f;
    out = {x, y, s, s};
    return true;
}

CShadowCaster MixerShadow(float x, float y) {
    return {x, y, 0.75f, 0.75f};
}

void CFont::DrawShadows(gfx::Device* device) {
    if (device == nullptr) return;
    gfx::Device& d = *device;
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    d.SetTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
    d.SetTextureStageState(1, TextureStageState::AlphaOp, TextureOp::Disable);
    d.SetRenderState(RenderState::SpecularEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    // The result is source * (1 - source alpha) + destination * (1 - source colour). Where the
    // source is opaque its own colour drops out and it only darkens: a value of 0.75 leaves a
    // quarter of the picture behind, and black leaves it unchanged.
    d.SetRenderState(RenderState::SrcBlend, gfx::Blend::InvSrcAlpha);
    d.SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcColor);
    d.SetMaterial(m_ShadowSources.material ? m_ShadowSources.material() : WhiteMaterial());
    d.SetTexture(0, m_pShadow.get());

    math::Matrix rotation;
    const math::Vec3 angles =
        m_ShadowSources.sceneRotation ? m_ShadowSources.sceneRotation() : math::Vec3{};
    math::MatrixRotationYawPitchRoll(&rotation, angles.x, angles.y, angles.z);

    std::vector<CShadowCaster> casters;
    for (const auto* list : {&m_ShadowSources.bonuses, &m_ShadowSources.flyingObjects,
                             &m_ShadowSources.balls, &m_ShadowSources.mixers}) {
        // The sources share one vector, so each must append to it; clearing it would lose the
        // casters gathered before.
        if (*list) (*list)(casters);
    }
    for (const CShadowCaster& c : casters) {
        math::Matrix scaling, translation, world;
        math::MatrixScaling(&scaling, c.scaleX, c.scaleY, 1.0f);
        math::MatrixTranslation(&translation, c.x, c.y, 3.0f);
        // Scaling comes first, then the move to the caster's place at z 3, and the scene rotation
        // last. Rotating before the move would turn each shadow on the spot instead of carrying it
        // along with the tilted play plane.
        math::MatrixMultiply(&world, &scaling, &translation);
        math::MatrixMultiply(&world, &world, &rotation);
        d.SetTransform(gfx::TransformType::World, world);
        if (m_ShadowSources.drawShadowModel) m_ShadowSources.drawShadowModel(d);
    }

    // Only the texture and blending are undone here; the blend factors, material, world matrix and
    // stage settings stay as set above.
    d.SetTexture(0, nullptr);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
}

// --- Texture matrices ----------------------------------------------------------------------

math::Matrix TextureCellMatrix(float sizeU, float sizeV, float column, float row) {
    math::Matrix m;  // all zero
    m._11 = sizeU;
    m._22 = sizeV;
    // For two-dimensional coordinates the third row acts as the offset, so u becomes u * sizeU +
    // sizeU * column. Size 0.25 at column 2 maps 0..1 to 0.5..0.75.
    m._31 = sizeU * column;
    m._32 = sizeV * row;
    m._33 = 1.0f;
    m._44 = 1.0f;
    return m;
}

void CFont::SetTextureScale(float scale, math::Matrix& matrix) {
    // Only the diagonal changes, so a scroll offset already held in the caller's matrix survives.
    matrix._11 = scale;
    matrix._22 = scale;
    if (m_pDevice != nullptr) m_pDevice->SetTransform(gfx::TransformType::Texture0, matrix);
}

void CFont::ScrollTextureTransform(math::Matrix& matrix, float du, float dv, float /*unused*/,
                                   float timeStep) {
    // The offset builds up in the caller's matrix, which must therefore be kept between frames. A
    // du of 0.5 with a step of 0.02 adds 0.01 per call.
    matrix._31 += du * timeStep;
    matrix._32 += dv * timeStep;
    if (m_pDevice != nullptr) m_pDevice->SetTransform(gfx::TransformType::Texture0, matrix);
}

void CFont::SetTextureCell(float size, float column, float row) {
    SetTextureCellXY(size, size, column, row);
}

void CFont::SetTextureCellXY(float sizeU, float sizeV, float column, float row) {
    // This replaces the whole texture matrix on the device, including any scale or scroll set
    // before.
    if (m_pDevice != nullptr)
        m_pDevice->SetTransform(gfx::TransformType::Texture0,
                                TextureCellMatrix(sizeU, sizeV, column, row));
}
