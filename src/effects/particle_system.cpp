/*
 * Copies a system's particles into a vertex buffer and draws them as a list of points. DrawPoints
 * binds the buffer, has FillVertexBuffer rewrite it from the particle list and passes the number
 * written to DrawPointList. The buffer has to be created beforehand, otherwise DrawPoints gives
 * false. Two free functions set and undo the device states for additive sprites and belong around
 * such drawing.
 */
#include "effects/particle_system.h"

#include <algorithm>

using gfx::RenderState;

bool CParticleSystem::CreateVertexBuffer(gfx::Device* device, int32_t count) {
    m_pVertexBuffer.reset();
    // A refused count still costs the old buffer, which is already released. Ruling out negatives
    // keeps the unsigned cast below from producing a huge size.
    if (device == nullptr || count <= 0 || count > kMaxParticleCount) return false;
    m_pVertexBuffer = device->CreateVertexBuffer(static_cast<uint32_t>(count) * kPointStride,
                                                 kPointUsage, kPointFvf, gfx::Pool::Managed);
    return m_pVertexBuffer != nullptr;
}

int32_t CParticleSystem::BufferCapacity() const {
    return m_pVertexBuffer ? static_cast<int32_t>(m_pVertexBuffer->Size() / kPointStride) : 0;
}

int32_t CParticleSystem::FillVertexBuffer() {
    // -1 means failure, while 0 means a filled buffer without particles; DrawPoints treats the two
    // differently.
    if (!m_pVertexBuffer) return -1;
    void* data = nullptr;
    if (!gfx::Succeeded(m_pVertexBuffer->Lock(0, 0, &data, gfx::Lock::Discard))) return -1;
    auto* out = static_cast<PointVertex*>(data);
    const int32_t capacity = BufferCapacity();
    int32_t written = 0;
    // Particles beyond the capacity are left out, so the oldest entries of the list have
    // precedence.
    for (auto* node = m_Particles.head; node != nullptr && written < capacity; node = node->next) {
        const CParticle& p = *node->element;
        out[written++] = {p.position.x, p.position.y, p.position.z, p.size, p.colour};
    }
    m_pVertexBuffer->Unlock();
    return written;
}

bool CParticleSystem::DrawPointList(gfx::Device& device, int32_t count) {
    // The smaller number wins: with m_Count at 30 and 25 points written, 25 are drawn. Nothing to
    // draw counts as success.
    const int32_t points = std::min(m_Count, count);
    if (points <= 0) return true;
    return gfx::Succeeded(
        device.DrawPrimitive(gfx::PrimitiveType::PointList, 0, static_cast<uint32_t>(points)));
}

bool CParticleSystem::DrawPoints(gfx::Device& device, const math::Matrix& world) {
    device.SetStreamSource(0, m_pVertexBuffer.get(), 0, kPointStride);
    device.SetFVF(kPointFvf);
    const int32_t written = FillVertexBuffer();
    if (written < 0) return false;
    device.SetTransform(gfx::TransformType::World, world);
    return DrawPointList(device, written);
}

void CParticleSystem::ReleaseParticles() {
    m_pVertexBuffer.reset();
    m_Particles.Clear();
}

// The particle is already in the list when the caller gets it to fill in. m_Count is not changed
// here, and DrawPointList draws no more than m_Count points.
CParticle* CParticleSystem::AppendParticle() {
    auto* particle = new CParticle;
    m_Particles.AppendElement(particle);
    return particle;
}

void SetEffectRenderStates(gfx::Device& d) {
    using gfx::TextureOp;
    using gfx::TextureStageState;
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    d.SetTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
    d.SetTextureStageState(1, TextureStageState::AlphaOp, TextureOp::Disable);
    d.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Linear);
    d.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Linear);
    // Particles do not write depth, so they cannot hide one another; whether they are depth-tested
    // is left as it was.
    d.SetRenderState(RenderState::ZWriteEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    d.SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    // Additive blending: a colour value of 200 at half alpha adds 100 to the pixel, so overlapping
    // particles grow brighter without needing to be sorted.
    d.SetRenderState(RenderState::DestBlend, gfx::Blend::One);
    d.SetRenderState(RenderState::Lighting, 0u);
    d.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    d.SetRenderState(RenderState::ShadeMode, gfx::ShadeMode::Flat);
    d.SetRenderState(RenderState::PointSpriteEnable, 1u);
    d.SetRenderState(RenderState::PointScaleEnable, 1u);
    // Render states take 32-bit integers, so floats are passed as their bit pattern.
    d.SetRenderState(RenderState::PointSize, gfx::FloatBits(0.04f));
    d.SetRenderState(RenderState::PointSizeMin, gfx::FloatBits(0.0f));
    d.SetRenderState(RenderState::PointScaleA, gfx::FloatBits(0.0f));
    d.SetRenderState(RenderState::PointScaleB, gfx::FloatBits(0.0f));
    // With A and B at zero, the size on screen falls in proportion to distance: viewport height x
    // size / (distance x sqrt(3.5)). A size of 5 at distance 100 and a height of 768 gives about
    // 20 pixels.
    d.SetRenderState(RenderState::PointScaleC, gfx::FloatBits(3.5f));
}

// Sets fixed values, not those found before the effects. Blend factors, culling, filters and point
// scale factors stay as SetEffectRenderStates left them, so later drawing that depends on them
// must set its own.
void RestoreEffectRenderStates(gfx::Device& d) {
    d.SetTexture(0, nullptr);
    d.SetRenderState(RenderState::ShadeMode, gfx::ShadeMode::Gouraud);
    d.SetRenderState(RenderState::PointSpriteEnable, 0u);
    d.SetRenderState(RenderState::PointScaleEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    d.SetRenderState(RenderState::ZWriteEnable, 1u);
    d.SetRenderState(RenderState::Lighting, 1u);
}
