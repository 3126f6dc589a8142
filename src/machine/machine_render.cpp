// CMachine::Render: the machine of one frame. Its flying objects and its shield first, then,
// unless it is breaking apart, the bar, the pad in three groups (fixed, tilting with the
// movement, and the wings that swing and dip with the bar), the weapon mount with the ion
// cannon's aiming line, and the two blades.

#include "editor/editor.h"
#include "field/block_field.h"
#include "field/device_material.h"
#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "machine/machine_drawing.h"

namespace {

using machine_drawing::Roll;
using machine_drawing::Scaling;
using machine_drawing::Translation;
using math::Matrix;

// Indices of m_Materials the machine draws with.
constexpr std::size_t kGrey = 11;
constexpr std::size_t kBlue = 3;
constexpr std::size_t kRedOrange = 6;
constexpr std::size_t kGreen = 4;
constexpr std::size_t kWhite = 18;
constexpr std::size_t kCyan = 21;
constexpr std::size_t kChargeRing = 32;
constexpr std::size_t kPaleCyan = 33;

// The pad and the mounts hang this far below the bar's centre, the pad a little towards the
// camera.
constexpr float kPadDrop = 11.0f;
constexpr float kPadDepth = 1.5f;
constexpr float kWingDepth = 0.75f;
// The ion cannon's dish: below and in front of the mount, tipped back 49.5 degrees.
constexpr float kDishDrop = 17.0f;
constexpr float kDishDepth = 9.3f;
constexpr float kDishPitch = -0.275f * math::kPi;
// The aiming strip's model is 41 units long.
constexpr float kTargetLineLength = 41.0f;
constexpr float kNoBlockAbove = 1000.0f;
// The blades hang outward from pivots under the pad.
constexpr float kBladeSpin = 15.0f;
constexpr float kBladeSplay = 0.11f * math::kPi;

}  // namespace

void CMachine::Render(float frameTime) {
    using gfx::RenderState;
    using gfx::TextureStageState;
    gfx::Device* device = SceneDevice();
    if (device != nullptr) {
        device->SetRenderState(RenderState::SpecularEnable, 1);
        device->SetRenderState(RenderState::SpecularMaterialSource, gfx::MaterialSource::Material);
        device->SetRenderState(RenderState::NormalizeNormals, 1);
    }

    RenderFlyingObjects();
    RenderShield();

    if (m_BreakingApart != 0) {
        if (device != nullptr) device->SetRenderState(RenderState::SpecularEnable, 0);
        return;
    }
    if (device == nullptr) {
        // Without a device only what the drawing decides for the game runs: the super shot's
        // rays of fire bursts and the ion cannon's target.
        if (m_ShakeCount != 0) RenderSuperShot(frameTime);
        if (m_Weapon == WEAPON_ION_CANNON) UpdateIonTarget();
        return;
    }

    // The body is opaque and lit with highlights whatever the flying objects and the shield
    // left behind (they draw additively without depth writes and switch highlights off).
    device->SetRenderState(RenderState::SpecularEnable, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device->SetTextureStageState(1, TextureStageState::ColorOp, gfx::TextureOp::Disable);
    device->SetTextureStageState(1, TextureStageState::AlphaOp, gfx::TextureOp::Disable);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Linear);

    // The charge rings glow red while a full super charge pulses.
    gfx::Material& charge = m_Materials[kChargeRing];
    charge.Diffuse.g = charge.Diffuse.b = m_ChargePulse;
    charge.Ambient.g = charge.Ambient.b = m_ChargePulse;
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetTexture(0, nullptr);

    const Matrix R = SceneRotation();
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2];
    const float wingSwing = m_SwingLeft + m_SwingRight;
    gfx::Texture* pad = g_Font.m_pPad.get();

    // The bar, stretched to the width level.
    SetWorld(*device, Scaling(m_WidthScale, 1.0f, 1.0f) * Roll(wingSwing) *
                          Translation(x, y + m_Dip, z - 0.5f) * R);
    DrawOwn(*device, MODEL_ROCKET, 2, 2);
    DrawOwn(*device, MODEL_ROCKET, 0, 0);
    DrawOwn(*device, MODEL_ROCKET, 1, m_Magnet != 0 ? 1 : 0);

    // The pad: its fixed chassis, the part that tilts into the movement, the wings.
    const Matrix padPlace = Translation(x, y - kPadDrop, z - kPadDepth) * R;
    SetWorld(*device, padPlace);
    DrawPart(*device, MODEL_PAD, 3, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 11, kPaleCyan, nullptr);
    DrawPart(*device, MODEL_PAD, 4, kChargeRing, nullptr);
    SetWorld(*device, Roll(m_Tilt) * padPlace);
    DrawPart(*device, MODEL_PAD, 0, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 6, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 1, kChargeRing, nullptr);
    DrawPart(*device, MODEL_PAD, 5, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 2, kBlue, nullptr);
    SetWorld(*device, Roll(wingSwing) * Translation(x, y - kPadDrop + m_Dip, z - kWingDepth) * R);
    DrawPart(*device, MODEL_PAD, 9, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 7, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 10, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 8, kRedOrange, nullptr);

    if (m_ShakeCount != 0) {
        RenderSuperShot(frameTime);
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    }

    RenderWeaponMount(*device);

    // The blades spin under the pad, splayed outward and leaning with the tilt.
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetTexture(0, nullptr);
    const Matrix spin = machine_drawing::Yaw(kBladeSpin * m_Clock);
    for (const float side : {-1.0f, 1.0f}) {
        SetWorld(*device, spin * Translation(side * 7.7f, -7.2f, 0.0f) *
                              Roll(m_Tilt + side * kBladeSplay) *
                              Translation(x - side * 1.3f, y - 13.4f, z - kPadDepth) * R);
        DrawPart(*device, MODEL_BLADE, 0, kCyan, nullptr);
    }
}

void CMachine::RenderWeaponMount(gfx::Device& device) {
    const Matrix R = SceneRotation();
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2];
    gfx::Texture* pad = g_Font.m_pPad.get();
    switch (m_Weapon) {
        case WEAPON_LAUNCHER: {
            SetWorld(device, Roll(m_MountSwing) * Translation(x, y - kPadDrop, z - kPadDepth) * R);
            for (uint32_t s = 0; s < 4; ++s)
                DrawOwn(device, MODEL_LAUNCHER, s, s);
            // One missile stands in the rack for each shot left.
            for (int32_t i = 0; i < m_Ammo; ++i) {
                SetWorld(device,
                         Translation(x, y - 3.5f, z - 9.75f - 3.0f * static_cast<float>(i)) * R);
                DrawPart(device, MODEL_SINGLE_MISSILE, 0, kRedOrange, nullptr);
                DrawPart(device, MODEL_SINGLE_MISSILE, 1, kRedOrange, nullptr);
                DrawPart(device, MODEL_SINGLE_MISSILE, 2, kWhite, nullptr);
            }
            break;
        }
        case WEAPON_GUN: {
            const Matrix turn = Roll(m_GunAngle + m_GunKick) * Translation(x, y - kPadDrop, z) * R;
            SetWorld(device, turn);
            for (uint32_t s : {0u, 1u, 5u, 9u})
                DrawPart(device, MODEL_GUN, s, kGrey, pad);
            for (uint32_t s : {2u, 6u, 7u, 8u})
                DrawOwn(device, MODEL_GUN, s, s);
            // The barrel slides back along its axis on each shot.
            SetWorld(device, Translation(0.0f, m_Recoil, 0.0f) * turn);
            DrawPart(device, MODEL_GUN, 10, kGrey, pad);
            DrawOwn(device, MODEL_GUN, 4, 4);
            DrawOwn(device, MODEL_GUN, 11, 11);
            DrawPart(device, MODEL_GUN, 3, kBlue, nullptr);
            break;
        }
        case WEAPON_MACHINE_GUN: {
            SetWorld(device, Translation(x, y - kPadDrop, z) * R);
            DrawOwn(device, MODEL_MACHINE_GUN, 0, 0);
            DrawPart(device, MODEL_MACHINE_GUN, 1, kGrey, pad);
            for (uint32_t s : {2u, 3u, 4u})
                DrawOwn(device, MODEL_MACHINE_GUN, s, s);
            SetWorld(device, Translation(x, y - kPadDrop + m_Recoil, z) * R);
            DrawPart(device, MODEL_MACHINE_GUN, 5, kGrey, nullptr);
            DrawPart(device, MODEL_MACHINE_GUN, 6, kGrey, pad);
            break;
        }
        case WEAPON_ION_CANNON:
            SetWorld(device, Translation(x, y - kPadDrop, z - kPadDepth) * R);
            DrawPart(device, MODEL_ION_CANNON, 0, kGrey, pad);
            DrawPart(device, MODEL_ION_CANNON, 1, kRedOrange, nullptr);
            SetWorld(device, machine_drawing::YawPitchRoll(0.0f, kDishPitch, m_MountSwing) *
                                 Translation(x, y - kDishDrop, z - kDishDepth) * R);
            DrawPart(device, MODEL_ION_CANNON, 2, kBlue, nullptr);
            DrawPart(device, MODEL_ION_CANNON, 3, kGrey, nullptr);
            DrawPart(device, MODEL_ION_CANNON, 4, kGreen, nullptr);
            RenderAimingLine(device);
            break;
        default:  // none, and the magnet, which has no mount
            break;
    }
}

void CMachine::RenderAimingLine(gfx::Device& device) {
    using gfx::TextureStageState;
    m_IonTargetY =
        g_GameBlockField.GetLowestEdgeAt(m_Position, g_Editor.m_Columns, g_Editor.m_Rows);
    const float base = 5.0f - g_Field.m_HalfHeight;
    const float length =
        m_IonTargetY == kNoBlockAbove ? 0.0f : (m_IonTargetY - base) / kTargetLineLength;
    SetWorld(device, Scaling(2.0f, length, 1.0f) *
                         Translation(m_Position[0], base, m_Position[2] + 2.9f) * SceneRotation());
    device.SetMaterial(m_AimMaterial);
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::Modulate);
    device.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device.SetRenderState(gfx::RenderState::DestBlend, gfx::Blend::One);
    m_Models.DrawSubset(MODEL_TARGET_LINE, 0);
}

void CMachine::UpdateIonTarget() {
    m_IonTargetY =
        g_GameBlockField.GetLowestEdgeAt(m_Position, g_Editor.m_Columns, g_Editor.m_Rows);
}

void CMachine::SetWorld(gfx::Device& device, const math::Matrix& world) {
    device.SetTransform(gfx::TransformType::World, world);
}

void CMachine::DrawPart(gfx::Device& device, int32_t model, uint32_t subset, std::size_t material,
                        gfx::Texture* texture) {
    device.SetMaterial(m_Materials[material]);
    device.SetTexture(0, texture);
    m_Models.DrawSubset(model, subset);
}

void CMachine::DrawOwn(gfx::Device& device, int32_t model, uint32_t subset, uint32_t ownMaterial) {
    // The model file's own colours; a file without that material shows grey.
    const CXMesh* mesh = m_Models.Find(model);
    const gfx::Material* own = mesh != nullptr ? mesh->GetMaterial(ownMaterial) : nullptr;
    device.SetMaterial(own != nullptr ? *own : m_Materials[kGrey]);
    device.SetTexture(0, nullptr);
    m_Models.DrawSubset(model, subset);
}
