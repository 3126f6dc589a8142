// CField::Render: the floor plane of the field.
#include "field/field_render.h"

#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "machine/machine.h"

namespace {

// The floor lies behind the play layer, away from the camera.
constexpr float kFloorDepth = 7.2f;

}  // namespace

// Keeps the index within the bounds of m_pFloors: -1 and 16 both give 0, 15 stays 15.
int32_t FloorTextureIndex(int32_t index) {
    return index >= 0 && index < CField::kFloorCount ? index : 0;
}

// Draws the plane model in three subsets, the first with the rim texture and the other two with
// the level's floor texture. Without a device it draws nothing.
void CField::Render() {
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::SamplerState;
    device->SetRenderState(gfx::RenderState::SpecularEnable, 0);
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    // The floor shows its textures' colours, unlit.
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::Disable);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device->SetSamplerState(0, SamplerState::MinFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, SamplerState::MagFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, SamplerState::MipFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Wrap);
    device->SetSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Wrap);
    device->SetSamplerState(0, SamplerState::AddressW, gfx::TextureAddress::Wrap);

    math::Matrix scale, shift;
    // z keeps scale 1, so the floor's depth does not depend on the level size. Ten columns give a
    // half width of 62 and an x scale of 62 / 63.
    math::MatrixScaling(&scale, m_ScaleX, m_ScaleY, 1.0f);
    math::MatrixTranslation(&shift, 0.0f, 0.0f, kFloorDepth);
    const math::Matrix world = scale * shift * SceneRotation();
    device->SetTransform(gfx::TransformType::World, world);

    // The rim alternates with the level number: odd levels base_1.jpg, even ones base.jpg.
    device->SetTexture(
        0, (g_GameProgress.m_Level % 2) != 0 ? g_Font.m_pBase1.get() : g_Font.m_pBase.get());
    // DrawSubset uses whatever texture is bound to stage 0, so each texture is set before its
    // subsets; 1 and 2 share the floor texture.
    g_Machine.m_Models.DrawSubset(MODEL_PLANE, 0);
    device->SetTexture(
        0, g_Font.m_pFloors[static_cast<std::size_t>(FloorTextureIndex(m_FloorIndex))].get());
    g_Machine.m_Models.DrawSubset(MODEL_PLANE, 1);
    g_Machine.m_Models.DrawSubset(MODEL_PLANE, 2);
    // Unbinds the floor texture so that later drawing does not pick it up by accident.
    device->SetTexture(0, nullptr);
}
