/*
 * Draws the level's background with the scene's rotation, either as a cube carrying two textures
 * or as a sphere carrying one. Render first forces the level's index into the drawable range, then
 * derives texture slots and geometry from that same value, so the two cannot disagree. It sets its
 * own texture, sampler and depth states and afterwards resets the depth test, the texture and
 * blending; the linear filters, mirrored addressing and texture-alone colour stage stay set for
 * whatever is drawn next.
 */
#include "field/backdrop.h"

#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/machine.h"

CBackdrop g_Backdrop;

namespace {

constexpr float kLandscapeScale = 500.0f;
constexpr float kSkyScale = 40.0f;
// The landscape stands tilted back against the scene's pitch.
constexpr float kLandscapeTilt = 3.0f * math::kPi / 8.0f;

}  // namespace

int32_t CBackdrop::DrawnIndex(int32_t index) {
    return index >= 0 && index < CField::kBackdropCount ? index : 0;
}

// Slots: 0..3 hold background 1.jpg .. 4.jpg, 4 + k holds bg_(k + 1).jpg.
int CBackdrop::FirstTextureSlot(int32_t index) {
    // Indices 0 and 1 own two slots each (0 and 1, 2 and 3), later ones a single slot: index 1
    // gives 2, index 2 gives 4 and index 10 gives 12.
    index = DrawnIndex(index);
    return index <= 1 ? 2 * index : index + 2;
}

int CBackdrop::SecondTextureSlot(int32_t index) {
    index = DrawnIndex(index);
    // Differs from the first slot only for the two-texture landscapes: index 1 gives 3, while
    // index 5 gives 7 from both functions.
    return index <= 1 ? 2 * index + 1 : index + 2;
}

void CBackdrop::Render(gfx::Device* device) {
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::SamplerState;
    const int32_t index = DrawnIndex(g_Field.m_BackdropIndex);

    // The texture's colour alone, unlit, mirrored at the edges, behind everything.
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device->SetSamplerState(0, SamplerState::MinFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, SamplerState::MagFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, SamplerState::MipFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Mirror);
    device->SetSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Mirror);
    device->SetSamplerState(0, SamplerState::AddressW, gfx::TextureAddress::Mirror);
    device->SetRenderState(RenderState::ZFunc, gfx::Cmp::Always);

    gfx::Texture* first =
        g_Font.m_pBackgrounds[static_cast<std::size_t>(FirstTextureSlot(index))].get();
    gfx::Texture* second =
        g_Font.m_pBackgrounds[static_cast<std::size_t>(SecondTextureSlot(index))].get();
    math::Matrix scale, rotation, world;
    if (index <= 1) {
        math::MatrixScaling(&scale, kLandscapeScale, kLandscapeScale, kLandscapeScale);
        math::MatrixRotationYawPitchRoll(&rotation, g_SceneYaw, g_ScenePitch - kLandscapeTilt,
                                         g_SceneRoll);
        world = scale * rotation;
        device->SetTransform(gfx::TransformType::World, world);
        device->SetTexture(0, first);
        for (uint32_t subset : {0u, 2u, 3u, 5u})
            g_Machine.m_Models.DrawSubset(MODEL_SKYBOX_CUBE, subset);
        device->SetTexture(0, second);
        g_Machine.m_Models.DrawSubset(MODEL_SKYBOX_CUBE, 4);

        math::Matrix turn;
        math::MatrixRotationYawPitchRoll(&turn, math::kPi, 0.0f, 0.0f);
        // The half turn comes before the tilt in the product, so subset 1 is turned about the
        // cube's own upright axis and then tilted with the other faces.
        world = scale * turn * rotation;
        device->SetTransform(gfx::TransformType::World, world);
        device->SetTexture(0, first);
        g_Machine.m_Models.DrawSubset(MODEL_SKYBOX_CUBE, 1);
    } else {
        math::MatrixScaling(&scale, kSkyScale, kSkyScale, kSkyScale);
        world = scale * SceneRotation();
        device->SetTransform(gfx::TransformType::World, world);
        device->SetTexture(0, first);
        g_Machine.m_Models.DrawSubset(MODEL_SKYBOX_SPHERE, 0);
    }

    // Undoes Always, which would let far objects drawn later cover near ones.
    device->SetRenderState(RenderState::ZFunc, gfx::Cmp::LessEqual);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}
