/*
 * Copies a beam's point records into a vertex buffer on each draw and renders them as additive
 * point sprites. The owner creates the buffer, sets m_Count and appends the records; the drawing
 * then takes the smallest of that count, the list length and the buffer's capacity. Points move
 * only in the list, so a draw shows the positions of the latest update. The two free functions set
 * and undo device state shared by all beams, so one pair can enclose many draws.
 */
#include "machine/laser_beam_points.h"

bool CLaserBeamPoints::CreateVertexBuffer(gfx::Device* device, int32_t count) {
    // The old buffer goes first, so a failed call leaves none and DrawPoints then returns false.
    m_pVertexBuffer.reset();
    if (device == nullptr || count <= 0 || count > kMaxBeamPoints) return false;
    // Each point takes 20 bytes, so 20 points need 400.
    m_pVertexBuffer =
        device->CreateVertexBuffer(static_cast<uint32_t>(count) * kBeamPointStride, kBeamPointUsage,
                                   kBeamPointFvf, gfx::Pool::Managed);
    return m_pVertexBuffer != nullptr;
}

bool CLaserBeamPoints::DrawPoints(gfx::Device& device, const math::Matrix& world) {
    if (!m_pVertexBuffer) return false;
    device.SetStreamSource(0, m_pVertexBuffer.get(), 0, kBeamPointStride);
    device.SetFVF(kBeamPointFvf);
    void* data = nullptr;
    if (!gfx::Succeeded(m_pVertexBuffer->Lock(0, 0, &data, gfx::Lock::Discard))) return false;
    auto* out = static_cast<BeamPointVertex*>(data);
    // Taken from the buffer itself, so a list longer than the buffer cannot write past its end.
    const int32_t capacity = static_cast<int32_t>(m_pVertexBuffer->Size() / kBeamPointStride);
    int32_t written = 0;
    for (auto* node = m_Particles.head; node != nullptr && written < capacity; node = node->next) {
        const CBeamPoint& p = *node->element;
        out[written++] = {p.position.x, p.position.y, p.position.z, p.size, p.colour};
    }
    m_pVertexBuffer->Unlock();
    device.SetTransform(gfx::TransformType::World, world);
    const int32_t points = m_Count < written ? m_Count : written;
    // An empty beam counts as drawn, so the device is never asked for zero primitives.
    if (points <= 0) return true;
    return gfx::Succeeded(
        device.DrawPrimitive(gfx::PrimitiveType::PointList, 0, static_cast<uint32_t>(points)));
}

void CLaserBeamPoints::ReleaseParticles() {
    m_pVertexBuffer.reset();
    m_Particles.Clear();
}

// The list owns the point, so the pointer is good until ReleaseParticles. m_Count is not raised
// here; the caller keeps it.
CBeamPoint* CLaserBeamPoints::AppendParticle() {
    auto* point = new CBeamPoint;
    m_Particles.AppendElement(point);
    return point;
}

void SetBeamEffectRenderStates(gfx::Device& d) {
    using gfx::RenderState;
    using gfx::TextureOp;
    using gfx::TextureStageState;
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    d.SetTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
    d.SetTextureStageState(1, TextureStageState::AlphaOp, TextureOp::Disable);
    d.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Linear);
    d.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Linear);
    d.SetRenderState(RenderState::ZWriteEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    d.SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, gfx::Blend::One);
    d.SetRenderState(RenderState::Lighting, 0u);
    d.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    d.SetRenderState(RenderState::ShadeMode, gfx::ShadeMode::Flat);
    d.SetRenderState(RenderState::PointSpriteEnable, 1u);
    d.SetRenderState(RenderState::PointScaleEnable, 1u);
    d.SetRenderState(RenderState::PointSize, gfx::FloatBits(0.04f));
    d.SetRenderState(RenderState::PointSizeMin, gfx::FloatBits(0.0f));
    d.SetRenderState(RenderState::PointScaleA, gfx::FloatBits(0.0f));
    d.SetRenderState(RenderState::PointScaleB, gfx::FloatBits(0.0f));
    // With A and B at zero, the sprite size falls off as 1 / (sqrt(3.5) * distance), so doubling
    // the distance halves it. Render states take integers, hence the float's raw bits.
    d.SetRenderState(RenderState::PointScaleC, gfx::FloatBits(3.5f));
}

// The filters, blend factors, cull mode and point sizes are not put back, so later drawing must
// set those it depends on.
void RestoreBeamEffectRenderStates(gfx::Device& d) {
    using gfx::RenderState;
    d.SetTexture(0, nullptr);
    d.SetRenderState(RenderState::ShadeMode, gfx::ShadeMode::Gouraud);
    d.SetRenderState(RenderState::PointSpriteEnable, 0u);
    d.SetRenderState(RenderState::PointScaleEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    d.SetRenderState(RenderState::ZWriteEnable, 1u);
    d.SetRenderState(RenderState::Lighting, 1u);
}
