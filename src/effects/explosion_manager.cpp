/*
 * Keeps a list of effects from creation to removal and draws them, followed by a glow point on
 * each ball up to the buffer's limit. The Create methods check the type, build an effect as burst
 * or emitter and append it; Update steps the list and then drops at most one finished effect. Each
 * effect's start time and life decide its expiry, so stepping has to come before removal.
 * Rendering sets the shared effect states once for the whole list and restores them at the end.
 */
#include "effects/explosion_manager.h"

#include <cstdlib>

#include "effects/effects_scene.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "framework/app_timer.h"
#include "framework/font.h"

ZL_DEFINE_STATIC_OBJECT(CExplosionManager, g_Explosions);

namespace {

constexpr float kGlowSize = 5.0f;
constexpr uint32_t kGlowColour = 0xFFFFFFFF;

// Tested before anything is allocated, so a refused type leaves nothing to free, and SectionOf
// gives a real section for each type that passes.
bool ValidType(int type) {
    return type >= 0 && type < kExplosionTypeCount;
}

// Returns a borrowed pointer that stays owned by the font. It is null when the font object is not
// alive or the index has no slot, and Render hands that null to SetTexture.
gfx::Texture* ParticleSprite(int index) {
    if (!g_FontObject.Alive() || index < 0 || index >= CFont::kParticleSpriteSlots) return nullptr;
    return g_Font.m_pParticleSprites[static_cast<std::size_t>(index)].get();
}

// The effect of an emitter block stands at half the block's position, 2.5 nearer the camera.
bool NearEmitterBlock(const CExplosion& e, const math::Vec3& blockPosition) {
    // A block at (40, 60, 5) is matched by an effect whose origin is within 1 of (20, 30, 0) on
    // each axis. Since positions are halved, that tolerance equals 2 units of block position.
    const float x = blockPosition[0] / 2.0f, y = blockPosition[1] / 2.0f,
                z = blockPosition[2] / 2.0f - 2.5f;
    return std::abs(e.m_Origin[0] - x) <= 1.0f && std::abs(e.m_Origin[1] - y) <= 1.0f &&
           std::abs(e.m_Origin[2] - z) <= 1.0f;
}

}  // namespace

// The old buffer goes first, so after a failure there is none and the glow is skipped.
// m_GlowCapacity sizes the buffer here and limits the writing in RenderGlowPoints, so it must not
// be raised without creating the buffer again.
bool CExplosionManager::CreateVertexBuffer(gfx::Device* device) {
    m_pGlowBuffer.reset();
    if (device == nullptr) return false;
    m_pGlowBuffer = device->CreateVertexBuffer(static_cast<uint32_t>(m_GlowCapacity) * kPointStride,
                                               kPointUsage, kPointFvf, gfx::Pool::Managed);
    return m_pGlowBuffer != nullptr;
}

// The list takes over the effect, and the count moves with it; RemoveOneExpired and Clear keep the
// two in step.
bool CExplosionManager::Append(CExplosion* effect) {
    m_Effects.AppendElement(effect);
    ++m_EffectCount;
    return true;
}

// True means the effect was added, even if its vertex buffer could not be made.
bool CExplosionManager::Create(gfx::Device* device, float x, float y, float z, uint32_t argb,
                               int type, int texture) {
    if (!ValidType(type)) return false;
    auto* effect = new CExplosion;
    if (CExplosion::IsEmitterType(type))
        effect->InitEmitter(device, x, y, z, argb, type, texture);
    else
        effect->InitBurst(device, x, y, z, argb, type, texture);
    return Append(effect);
}

bool CExplosionManager::CreateDirected(gfx::Device* device, float x, float y, float z, float dx,
                                       float dy, float dz, uint32_t argb, int type, int texture) {
    if (!ValidType(type)) return false;
    auto* effect = new CExplosion;
    if (CExplosion::IsEmitterType(type))
        effect->InitEmitterDirected(device, x, y, z, dx, dy, dz, argb, type, texture);
    else
        effect->InitBurst(device, x, y, z, argb, type, texture);
    return Append(effect);
}

// For a burst type the second point, direction and flag are dropped.
bool CExplosionManager::CreateFromParams(gfx::Device* device, float x, float y, float z, float x2,
                                         float y2, float z2, float dx, float dy, float dz,
                                         uint8_t flag, uint32_t argb, int type, int texture) {
    if (!ValidType(type)) return false;
    auto* effect = new CExplosion;
    if (CExplosion::IsEmitterType(type))
        effect->InitEmitterFromParams(device, {x, y, z}, {x2, y2, z2}, {dx, dy, dz}, flag, argb,
                                      type, texture);
    else
        effect->InitBurst(device, x, y, z, argb, type, texture);
    return Append(effect);
}

void CExplosionManager::Update(float dt) {
    for (auto* node = m_Effects.head; node != nullptr; node = node->next)
        node->element->Update(dt);
    // Must follow the loop: running emitters renew their start time there. After a pause of 1
    // second, testing first would expire a running emitter with a life of 0.6.
    RemoveOneExpired();
}

void CExplosionManager::RemoveOneExpired() {
    const float now = static_cast<float>(AppTimer());
    for (auto* node = m_Effects.head; node != nullptr; node = node->next) {
        const CExplosion& e = *node->element;
        // For a stopped emitter the start time is -1, so its age is now + 1 and passes any life of
        // up to a second as soon as the timer is above 0.
        if (!(now - e.m_StartTime > e.m_TimeLive)) continue;
        // A stopped smoke or exhaust trail stays until its last particle has gone.
        if (CExplosion::IsTrailingEmitterType(e.m_Type) && e.m_Particles.head != nullptr) continue;
        m_Effects.Remove(node);
        --m_EffectCount;
        // Leaving at once means the removed node is not read again. Five bursts that end together
        // take five updates to go.
        return;
    }
}

bool CExplosionManager::Render(gfx::Device* device) {
    if (device == nullptr) return false;
    gfx::Device& d = *device;
    SetEffectRenderStates(d);
    for (auto* node = m_Effects.head; node != nullptr; node = node->next) {
        CExplosion& e = *node->element;
        d.SetTexture(0, ParticleSprite(e.m_Texture));
        e.Render(d);
    }
    const bool glowDrawn = RenderGlowPoints(d);
    // RenderGlowPoints switches depth testing off on all its paths, including the early returns,
    // so it is switched on again here. The result reports the glow alone; effects that fail to
    // draw do not change it.
    d.SetRenderState(gfx::RenderState::ZEnable, 1u);
    RestoreEffectRenderStates(d);
    return glowDrawn;
}

bool CExplosionManager::RenderGlowPoints(gfx::Device& d) {
    d.SetTexture(0, ParticleSprite(0));
    d.SetRenderState(gfx::RenderState::ZEnable, 0u);
    // Having no buffer or no ball set counts as success, since there is nothing to draw.
    if (!m_pGlowBuffer || !g_BallSetObject.Alive()) return true;
    void* data = nullptr;
    if (!gfx::Succeeded(m_pGlowBuffer->Lock(0, 0, &data, gfx::Lock::Discard))) return false;
    auto* out = static_cast<PointVertex*>(data);
    // One slot is kept free, as the game always did: at most capacity - 1 points.
    const int32_t limit = m_GlowCapacity - 1;
    int32_t n = 0;
    // With the usual capacity of 20 the first 19 balls in the list get a glow.
    for (auto* node = g_BallSet.m_Balls.head; node != nullptr && n < limit; node = node->next) {
        const math::Vec3& p = node->element->m_Position;
        out[n++] = {p[0], p[1], p[2], kGlowSize, kGlowColour};
    }
    m_pGlowBuffer->Unlock();
    d.SetStreamSource(0, m_pGlowBuffer.get(), 0, kPointStride);
    d.SetFVF(kPointFvf);
    // The ball positions are used as they are, so the scene rotation is the whole world transform.
    d.SetTransform(gfx::TransformType::World, EffectsSceneRotation());
    // An empty ball list skips the draw call and still reports success.
    if (n > 0 && !gfx::Succeeded(
                     d.DrawPrimitive(gfx::PrimitiveType::PointList, 0, static_cast<uint32_t>(n))))
        return false;
    return true;
}

void CExplosionManager::ReactToBlocks() {
    if (!g_GameBlockFieldObject.Alive()) return;
    for (auto* block = g_GameBlockField.m_Blocks.head; block != nullptr; block = block->next) {
        const CBlock& b = *block->element;
        if (b.m_Style != STYLE_EMITTER_2) continue;
        for (auto* node = m_Effects.head; node != nullptr; node = node->next) {
            CExplosion& e = *node->element;
            if (!NearEmitterBlock(e, b.m_Position)) continue;
            // UpdateEmitter reads size and speed at every step, so particles already in flight
            // change too; the new K1 affects just those emitted later. The values are fixed, so
            // repeating the call changes nothing more.
            if (b.m_Hits == 1) {
                e.m_K1 = e.m_K2;
                e.m_StartSize = 25.0f;
                e.m_Speed1 = 80.0f;
                return;
            }
            if (b.m_Hits == 2) {
                e.m_Speed1 = 40.0f;
                return;
            }
            break;  // any other count: on to the next block
        }
    }
}

// Running emitters are freed as well, so a pointer kept in order to stop one must be dropped
// before it is used again.
bool CExplosionManager::Clear() {
    m_Effects.Clear();
    m_EffectCount = 0;
    return true;
}

bool CExplosionManager::Destroy() {
    Clear();
    m_pGlowBuffer.reset();
    return true;
}
