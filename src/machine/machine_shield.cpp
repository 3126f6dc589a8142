// CMachine::RenderShield: while the shield runs, three glowing bars on each side reach from 12
// units beside the machine's centre to the wall, drawn additively without depth writes.

#include <cmath>

#include "field/device_material.h"
#include "field/field.h"
#include "field/scene_models.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "machine/machine_drawing.h"

namespace {

// The line model is 63 units long; the bars start this far beside the machine's centre.
constexpr float kLineLength = 63.0f;
constexpr float kGap = 12.0f;
constexpr float kBarDrop = 7.5f;
constexpr float kBarDepths[] = {0.0f, -2.0f, -4.0f};
constexpr float kBarThickness = 0.3f;

}  // namespace

void CMachine::RenderShield() {
    if (m_ShieldTime <= 0.0f) return;
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::TextureStageState;
    device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::Modulate);
    device->SetTextureStageState(1, TextureStageState::ColorOp, gfx::TextureOp::Disable);
    device->SetTextureStageState(1, TextureStageState::AlphaOp, gfx::TextureOp::Disable);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::Blend::One);
    device->SetMaterial(m_ShieldMaterial);
    // The line model is untextured; whatever the bonuses drawn before left bound is not its.
    device->SetTexture(0, nullptr);

    const float W = g_Field.m_HalfWidth;
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2];
    const math::Matrix tip = machine_drawing::Pitch(-math::kPi / 2.0f);
    const math::Matrix R = SceneRotation();
    const float rightCentre = (W + x + kGap) / 2.0f;
    const float rightScale = 0.93f * (W - x - kGap) / kLineLength;
    const float leftCentre = (x - W - kGap) / 2.0f;
    const float leftScale = 0.94f * std::fabs(kGap - x - W) / kLineLength;
    for (const auto& [centre, scale] :
         {std::pair{rightCentre, rightScale}, std::pair{leftCentre, leftScale}}) {
        for (const float depth : kBarDepths) {
            device->SetTransform(
                gfx::TransformType::World,
                machine_drawing::Scaling(scale, kBarThickness, kBarThickness) * tip *
                    machine_drawing::Translation(centre, y - kBarDrop, z + depth) * R);
            m_Models.DrawSubset(MODEL_LINE, 0);
        }
    }
}
