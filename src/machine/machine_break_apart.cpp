// The machine breaking apart under a falling block: its pieces fly off, fading, then come back
// three times faster and join again at width level 0 (about 1.47 seconds in all).

#include "field/scene_models.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "machine/machine_drawing.h"

namespace {

using machine_drawing::Pitch;
using machine_drawing::Roll;
using machine_drawing::Scaling;
using machine_drawing::Translation;
using machine_drawing::Yaw;
using math::Matrix;

constexpr float kLowestValue = -130.0f;  // the pieces turn back here, invisible
constexpr float kWholeValue = 255.0f;    // and are whole again above this
constexpr float kReturnFactor = 3.0f;
// How far each piece flies for the same time.
constexpr float kPieceReach[4] = {2.0f, 1.2f, 1.5f, 0.9f};
// Colour materials that fade with the pieces.
constexpr std::size_t kFadingMaterials[] = {0, 3, 6, 11};
// All three also stand in kFadingMaterials. A material drawn here but absent from that list would
// stay opaque while the rest fades.
constexpr std::size_t kGrey = 11, kBlue = 3, kRedOrange = 6;

}  // namespace

// One signed factor f drives the value, the flight and the spin. It is 1 on the way out and -3 on
// the way back, so the return covers the 385 units between 255 and -130 in a third of the time.
void CMachine::UpdateBreakApart(float dt) {
    if (m_BreakingApart == 0) return;
    const float f = m_BreakApartSign * m_BreakApartFactor;
    m_BreakApartValue -= m_BreakApartRate * f * dt;
    // The index also picks from kPieceReach, so there must be no more than four directions.
    for (std::size_t i = 0; i < m_PieceDirections.size(); ++i) {
        math::Vec3& d = m_PieceDirections[i];
        // The heading bends toward -z on the way out and, as f turns negative, back toward +z on
        // the return. Normalising keeps the bend from changing the length of the step.
        d[2] -= f * dt;
        d = math::Normalize(d);
        const float step = dt * m_BreakApartSpeed * f * kPieceReach[i];
        for (int axis = 0; axis < 3; ++axis)
            m_PieceOffsets[i][axis] += d[axis] * step;
    }
    m_PieceAngles[0] += 2.0f * f * dt;
    m_PieceAngles[1] += 6.0f * f * dt;
    m_PieceAngles[2] += 10.0f * f * dt;

    // The clamp matters: a value left below the limit could still be there after a short next step
    // and flip the sign again. The width changes here because RenderBreakApart draws nothing below
    // 0, so the jump is not seen.
    if (m_BreakApartValue < kLowestValue) {
        // Turned back: the pieces return faster, to a machine of the base width.
        m_BreakApartValue = kLowestValue;
        m_BreakApartFactor = kReturnFactor;
        m_BreakApartSign = -m_BreakApartSign;
        m_HalfWidth = m_BaseHalfWidth;
        m_WidthScale = 1.0f;
        m_WidthLevel = 0;
        m_WidthPending = 0.0f;
    }
    // The comparison is strict, so a value resting at exactly 255 does not end the sequence.
    // Stepwise bending does not retrace the path exactly, so offsets, angles and directions are
    // reset to remove what is left over.
    if (m_BreakApartValue > kWholeValue) {
        m_PieceOffsets = {};
        m_PieceAngles = {};
        m_PieceDirections = kPieceStartDirections;
        m_BreakingApart = 0;
        m_Weapon = WEAPON_NONE;
        m_BreakApartValue = kWholeValue;
        m_BreakApartFactor = 1.0f;
        m_BreakApartSign = 1.0f;
    }
}

void CMachine::RenderBreakApart(float frameTime) {
    (void)frameTime;
    // From 0 down to -130 and back the pieces keep moving undrawn, which also keeps alpha from
    // going negative.
    if (m_BreakingApart == 0 || m_BreakApartValue < 0.0f) return;
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    device->SetRenderState(RenderState::SpecularEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    // A value of 127.5 gives alpha 0.5.
    const float alpha = m_BreakApartValue / kWholeValue;
    for (const std::size_t k : kFadingMaterials) {
        m_Materials[k].Diffuse.a = alpha;
        m_Materials[k].Ambient.a = alpha;
    }
    device->SetTexture(0, nullptr);

    const Matrix R = SceneRotation();
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2];
    // The flight offset is added to the part's place before the scene rotation, so the pieces fly
    // along the field's axes and turn with the scene.
    const auto at = [&](float px, float py, float pz, std::size_t piece) {
        const math::Vec3& o = m_PieceOffsets[piece];
        return Translation(px + o[0], py + o[1], pz + o[2]);
    };
    const float a0 = m_PieceAngles[0], a1 = m_PieceAngles[1], a2 = m_PieceAngles[2];
    gfx::Texture* pad = g_Font.m_pPad.get();
    // The old width shows on the way out, and 1 on the return.
    const Matrix widthScale = Scaling(m_WidthScale, 1.0f, 1.0f);

    // The bar tumbles away.
    SetWorld(*device,
             widthScale * machine_drawing::YawPitchRoll(a2, a1, 0.0f) * at(x, y + m_Dip, z, 0) * R);
    DrawPart(*device, MODEL_ROCKET, 0, kBlue, nullptr);
    DrawPart(*device, MODEL_ROCKET, 1, kBlue, nullptr);
    DrawPart(*device, MODEL_ROCKET, 2, kGrey, nullptr);
    // The pad falls into three pieces.
    SetWorld(*device, Roll(a0) * at(x, y - 11.0f + m_Dip, z, 1) * R);
    DrawPart(*device, MODEL_PAD, 1, kRedOrange, nullptr);
    SetWorld(*device, Pitch(-a0) * at(x, y - 11.0f, z, 2) * R);
    DrawPart(*device, MODEL_PAD, 3, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 4, kGrey, nullptr);
    SetWorld(*device, Yaw(-a2) * at(x, y - 11.0f, z, 3) * R);
    DrawPart(*device, MODEL_PAD, 0, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 6, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 1, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 5, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 2, kBlue, nullptr);
    // The wings spin where they were.
    SetWorld(*device, widthScale * Yaw(a2) * Translation(x, y - 11.0f + m_Dip, z - 0.75f) * R);
    DrawPart(*device, MODEL_PAD, 9, kGrey, pad);
    DrawPart(*device, MODEL_PAD, 7, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 10, kGrey, nullptr);
    DrawPart(*device, MODEL_PAD, 8, kRedOrange, nullptr);

    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}
