// CTowers::Render: the two towers beside the field, each a head that turns with its aim and a
// radar dish spinning on it, a body and a base.
#include <algorithm>
#include <cmath>

#include "field/device_material.h"
#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "machine/towers.h"

namespace {

// The towers' models in the machine's model list.
constexpr int32_t kHeadModel = 13;  // dot.x
constexpr int32_t kBodyModel = 14;  // tower.x
constexpr int32_t kBaseModel = 15;  // tower_base.x

// The machine's grey (entry 15 of its materials) and its red-orange (entry 6).
constexpr uint32_t kTowerGrey = 0xFF888888;
constexpr uint32_t kTowerRed = 0xFFFF2200;

constexpr float kPi = math::kPi;

using math::RotationX;
using math::RotationZ;
using math::Scaling;
using math::Translation;

// acos of a component of a unit vector that rounding may have taken just past +-1.
float Acos(float c) {
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

}  // namespace

void CTowers::Render() {
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::SamplerState;
    using gfx::TextureStageState;
    device->SetRenderState(RenderState::SpecularEnable, 0u);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0u);
    device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::SelectArg1);
    device->SetSamplerState(0, SamplerState::MinFilter, gfx::TextureFilter::None);
    device->SetSamplerState(0, SamplerState::MagFilter, gfx::TextureFilter::None);
    device->SetSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Wrap);
    device->SetSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Wrap);
    device->SetSamplerState(0, SamplerState::AddressW, gfx::TextureAddress::Wrap);
    device->SetMaterial(field::ColourMaterial(kTowerGrey));

    const math::Matrix scene = SceneRotation();
    // The towers' stone alternates with the level number as the field's rim does.
    gfx::Texture* base =
        (g_GameProgress.m_Level % 2) != 0 ? g_Font.m_pBase1.get() : g_Font.m_pBase.get();
    const Geometry g = CurrentGeometry();
    const auto world = [device](const math::Matrix& m) {
        device->SetTransform(gfx::TransformType::World, m);
    };

    // A head: its textured shell, the untextured lens, then the radar dish on top.
    const auto drawHead = [&](const math::Matrix& turn, float x) {
        const math::Matrix place = Translation(x, g.y, -23.5f) * scene;
        world(turn * place);
        device->SetTexture(0, base);
        g_Machine.m_Models.DrawSubset(kHeadModel, 0);
        g_Machine.m_Models.DrawSubset(kHeadModel, 2);
        device->SetTexture(0, nullptr);
        device->SetMaterial(field::ColourMaterial(kTowerRed));
        g_Machine.m_Models.DrawSubset(kHeadModel, 1);
        world(RotationZ(m_RadarAngle) * Translation(4.1f, 6.2f, 0.0f) * turn * place);
        device->SetTexture(0, g_Font.m_pRadar.get());
        g_Machine.m_Models.DrawSubset(kHeadModel, 3);
    };
    drawHead(RotationX(Acos(m_AimRight[2]) - kPi / 2) * RotationZ(Acos(m_AimRight[1]) + kPi),
             g.rightX);
    drawHead(RotationX(Acos(m_AimLeft[2]) - kPi / 2) * RotationZ(kPi - Acos(m_AimLeft[1])),
             g.leftX);

    const auto drawBody = [&](float x) {
        world(Translation(x, g.y, -5.0f) * scene);
        device->SetTexture(0, base);
        g_Machine.m_Models.DrawSubset(kBodyModel, 0);
        device->SetTexture(0, nullptr);
        g_Machine.m_Models.DrawSubset(kBodyModel, 1);
    };
    const float scaleY = g_Field.m_ScaleY;
    world(Scaling(1.0f, scaleY, 1.0f) * Translation(g.leftX, g.y + 4.0f, 7.0f) * scene);
    device->SetTexture(0, base);
    g_Machine.m_Models.DrawSubset(kBaseModel, 0);
    drawBody(g.leftX);

    math::Matrix turnRound;
    math::MatrixRotationYawPitchRoll(&turnRound, -kPi, 0.0f, 0.0f);
    world(Scaling(1.0f, scaleY, 1.0f) * turnRound * Translation(g.rightX, g.y + 4.0f, -9.5f) *
          scene);
    device->SetTexture(0, base);
    g_Machine.m_Models.DrawSubset(kBaseModel, 0);
    drawBody(g.rightX);

    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::SpecularEnable, 0u);
}
