/*
 * Turns sprite draws into screen-space triangles and submits them in batches, one batch per
 * unbroken run of draws with the same texture. Begin captures the device state in m_Saved, which
 * doubles as the flag that Draw and End test. Draw computes four corners and appends them to
 * m_Batch, and a change of texture or End sends the queue through Flush. The sprite states are set
 * only at that point, so the device stays untouched while quads are merely queued.
 */
#include "platform/gfx/sprite.h"

#include <cmath>

namespace gfx {

namespace {
// Must match Sprite::Vertex field for field: four position floats, the colour, one texture pair,
// 28 bytes in all.
constexpr uint32_t kSpriteFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;

void SetSpriteStates(Device& d) {
    using RS = RenderState;
    using TSS = TextureStageState;
    d.SetRenderState(RS::AlphaBlendEnable, 1);
    d.SetRenderState(RS::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RS::DestBlend, Blend::InvSrcAlpha);
    // With AlphaRef 0 and Greater, pixels whose texel alpha times vertex alpha is zero are dropped
    // before blending.
    d.SetRenderState(RS::AlphaTestEnable, 1);
    d.SetRenderState(RS::AlphaFunc, Cmp::Greater);
    d.SetRenderState(RS::AlphaRef, 0);
    d.SetRenderState(RS::ZEnable, 0);
    d.SetRenderState(RS::ZWriteEnable, 0);
    // A negative scale on one axis mirrors the quad and reverses its winding, so culling has to be
    // off for it to show.
    d.SetRenderState(RS::CullMode, Cull::None);
    d.SetRenderState(RS::FillMode, FillMode::Solid);
    d.SetRenderState(RS::ShadeMode, ShadeMode::Gouraud);
    d.SetRenderState(RS::Lighting, 0);
    d.SetRenderState(RS::SpecularEnable, 0);
    d.SetRenderState(RS::FogEnable, 0);
    d.SetRenderState(RS::ColorWriteEnable, 0xF);
    d.SetTextureStageState(0, TSS::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TSS::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TSS::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TSS::AlphaOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TSS::AlphaArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TSS::AlphaArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TSS::TexCoordIndex, 0);
    d.SetTextureStageState(0, TSS::TextureTransformFlags, TextureTransformFlags::Disable);
    // Disabling stage 1 ends the texture cascade, so a second texture the caller left bound has no
    // effect.
    d.SetTextureStageState(1, TSS::ColorOp, TextureOp::Disable);
    d.SetTextureStageState(1, TSS::AlphaOp, TextureOp::Disable);
    d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
    d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
    // Only level 0 is sampled, even when a sprite is drawn much smaller than its texture.
    d.SetSamplerState(0, SamplerState::MipFilter, TextureFilter::None);
    d.SetSamplerState(0, SamplerState::AddressU, TextureAddress::Clamp);
    d.SetSamplerState(0, SamplerState::AddressV, TextureAddress::Clamp);
    d.SetFVF(kSpriteFvf);
}
}  // namespace

// A second Begin without an End is refused, which keeps the first saved state from being
// overwritten by a later one. If the state block cannot be created, m_Saved stays null and the
// sprite remains closed.
Result Sprite::Begin() {
    if (m_Saved != nullptr) return Result::InvalidCall;
    m_Saved = m_Device.CreateStateBlock(StateBlockType::All);
    if (m_Saved == nullptr) return Result::InvalidCall;
    m_Batch.clear();
    m_BatchTexture = nullptr;
    return Result::Ok;
}

// Works out the quad on the CPU and only queues it. The texture is kept as a raw pointer, so it
// must stay alive until the batch is flushed, at the latest in End.
Result Sprite::Draw(Texture* texture, const Rect* source, const math::Vec2* scaling,
                    const math::Vec2* rotationCenter, float rotation, const math::Vec2* translation,
                    Color color) {
    if (m_Saved == nullptr) return Result::InvalidCall;
    if (texture == nullptr) return Result::Ok;
    const Rect src = source != nullptr ? *source
                                       : Rect{0, 0, static_cast<int32_t>(texture->Width()),
                                              static_cast<int32_t>(texture->Height())};
    const math::Vec2 s = scaling != nullptr ? *scaling : math::Vec2{1.0f, 1.0f};
    const math::Vec2 c = rotationCenter != nullptr ? *rotationCenter : math::Vec2{};
    const math::Vec2 t = translation != nullptr ? *translation : math::Vec2{};
    const float cs = std::cos(rotation), sn = std::sin(rotation);
    const float w = static_cast<float>(src.right - src.left);
    const float h = static_cast<float>(src.bottom - src.top);
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    // Example: a 64x32 source, scaling (2, 2), centre (64, 32), a quarter turn and translation
    // (100, 100). The top left corner starts at (-64, -32) from the centre, turns to (32, -64),
    // and ends at (195.5, 67.5) after the half pixel shift.
    auto corner = [&](float px, float py, float u, float v) {
        // Scale, turn about the centre, move (D3DXMatrixTransformation2D), then shift by half
        // a pixel so texel centres land on pixel centres.
        const float x = px * s.x - c.x, y = py * s.y - c.y;
        const float rx = x * cs - y * sn + c.x + t.x;
        const float ry = x * sn + y * cs + c.y + t.y;
        return Vertex{rx - 0.5f, ry - 0.5f, 0.0f, 1.0f, color, u, v};
    };
    // Texture coordinates are fractions of the whole texture: a left edge of 32 in a 128 wide
    // texture gives u0 = 0.25.
    const float u0 = static_cast<float>(src.left) / tw, u1 = static_cast<float>(src.right) / tw;
    const float v0 = static_cast<float>(src.top) / th, v1 = static_cast<float>(src.bottom) / th;
    const Vertex tl = corner(0, 0, u0, v0), tr = corner(w, 0, u1, v0);
    const Vertex bl = corner(0, h, u0, v1), br = corner(w, h, u1, v1);
    // The queued quads belong to the old texture, so they go out before the pointer changes. On
    // the first Draw the queue is empty and Flush returns at once.
    if (texture != m_BatchTexture) Flush();
    m_BatchTexture = texture;
    // Two triangles sharing the bl-tr diagonal; six vertices per quad keep the batch a plain
    // triangle list.
    m_Batch.insert(m_Batch.end(), {tl, tr, bl, bl, tr, br});
    return Result::Ok;
}

void Sprite::Flush() {
    if (m_Batch.empty()) return;
    // States are set again for each batch, so changes the caller made since the last one cannot
    // leak into these quads.
    SetSpriteStates(m_Device);
    m_Device.SetTexture(0, m_BatchTexture);
    m_Device.DrawPrimitiveUP(PrimitiveType::TriangleList, static_cast<uint32_t>(m_Batch.size() / 3),
                             m_Batch.data(), sizeof(Vertex));
    m_Batch.clear();
}

// The flush must come before Apply, or the last batch would put the sprite states back over the
// restored ones. Releasing m_Saved closes the sprite, so Begin may be called again.
Result Sprite::End() {
    if (m_Saved == nullptr) return Result::InvalidCall;
    Flush();
    m_Saved->Apply();
    m_Saved.reset();
    m_BatchTexture = nullptr;
    return Result::Ok;
}

}  // namespace gfx
