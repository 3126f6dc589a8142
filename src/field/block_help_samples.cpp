// CBlockField::RenderHelpSamples: nine sample blocks beside the texts of the blocks help page,
// drawn with the block meshes and the block drawing's states.
#include "field/block_help_samples.h"

#include "field/block_drawing.h"
#include "field/block_field.h"
#include "field/device_material.h"
#include "framework/font.h"
#include "game/scene_camera.h"

CHelpSampleAnimation g_HelpSampleAnimation;

void CHelpSampleAnimation::Advance(float dt) {
    clock += dt;
    CFont::PingPong(pulseDirection, 0.75f, 1.0f, 0.375f, pulse, dt);
    CFont::PingPong(pistonDirection, 0.0f, 1.5f, 5.0f, piston, dt);
}

namespace {

using math::Matrix;
using math::Scaling;
using math::Translation;

constexpr float kPi = math::kPi;

Matrix Pitch(float a) {
    return math::YawPitchRoll(0.0f, a, 0.0f);
}
Matrix Roll(float a) {
    return math::YawPitchRoll(0.0f, 0.0f, a);
}
Matrix Yaw(float a) {
    return math::YawPitchRoll(a, 0.0f, 0.0f);
}

constexpr int32_t kExplosiveMesh = 20;
constexpr int32_t kExplosiveChainMesh = 21;
constexpr int32_t kIndestructibleMesh = 22;
constexpr int32_t kPusherMesh = 32;
constexpr int32_t kDropMesh = 33;
constexpr int32_t kSwitchMesh = 34;
constexpr int32_t kGeneratorMesh = 68;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Which texture a sample is drawn with.
enum class HelpSampleTexture { Atlas, Indestructible };

// One draw of the samples: a subset of a block mesh with a colour material at a world matrix
// (before the scene rotation).
struct HelpSampleDraw {
    int32_t mesh;
    uint32_t subset;
    uint32_t colour;  // ARGB of the machine's colour material
    HelpSampleTexture texture;
    Matrix world;
};

constexpr int kHelpSampleDrawCount = 14;

void HelpSampleDraws(const CHelpSampleAnimation& a, HelpSampleDraw (&out)[kHelpSampleDrawCount]) {
    const float t = a.clock;
    const float p = a.pulse;
    const float q = a.piston;
    const auto atlas = HelpSampleTexture::Atlas;
    const Matrix upright = Pitch(kPi / 2.0f);
    const Matrix switchOn = Translation(-78.0f, -10.0f, 0.0f);
    const Matrix switchOff = Translation(-78.0f, -18.0f, 0.0f);
    const Matrix pusher = Translation(15.0f, 12.0f, 0.0f);
    const Matrix pusherTurned = Translation(15.0f, 3.0f, 0.0f);
    const Matrix generator = Pitch(-0.15f * kPi) * Translation(15.0f, -13.0f, 0.0f);
    const HelpSampleDraw draws[kHelpSampleDrawCount] = {
        // The two explosive blocks pulse.
        {kExplosiveMesh, 0, kYellow, atlas,
         Scaling(p) * upright * Translation(-78.0f, 12.0f, 0.0f)},
        {kExplosiveChainMesh, 0, kGreen, atlas,
         Scaling(p) * upright * Translation(-78.0f, 4.0f, 0.0f)},
        // A switch on (its light turned over) and one off; their lights pulse.
        {kSwitchMesh, 0, kWhite, atlas, switchOn},
        {kSwitchMesh, 1, kGreen, atlas, Scaling(p) * Roll(kPi) * switchOn},
        {kSwitchMesh, 0, kWhite, atlas, switchOff},
        {kSwitchMesh, 1, kRed, atlas, Scaling(p) * switchOff},
        // The drop block and the indestructible block turn in opposite senses.
        {kDropMesh, 0, kYellow, atlas,
         Roll(3.0f * t) * upright * Translation(-79.0f, -33.0f, 0.0f)},
        {kIndestructibleMesh, 0, kWhite, HelpSampleTexture::Indestructible,
         Roll(-3.0f * t) * upright * Translation(-78.0f, -48.0f, 0.0f)},
        // Two pushers facing each other, their pistons moving in opposite directions.
        {kPusherMesh, 0, kRed, atlas, pusher},
        {kPusherMesh, 1, kWhite, atlas, Translation(2.0f * q, 0.0f, 0.0f) * pusher},
        {kPusherMesh, 0, kYellow, atlas, Roll(kPi) * pusherTurned},
        {kPusherMesh, 1, kWhite, atlas,
         Roll(kPi) * Translation(-2.0f * q, 0.0f, 0.0f) * pusherTurned},
        // The generator, its top turning.
        {kGeneratorMesh, 0, kBlue, atlas, generator},
        {kGeneratorMesh, 1, kWhite, atlas, Yaw(3.0f * t) * generator},
    };
    for (int i = 0; i < kHelpSampleDrawCount; ++i)
        out[i] = draws[i];
}

}  // namespace

void CBlockField::RenderHelpSamples(float dt) {
    g_HelpSampleAnimation.Advance(dt);
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::TextureStageState;

    const Matrix S = SceneRotation();
    SetBlockPassStates(*device);
    device->SetRenderState(RenderState::NormalizeNormals, 1);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Count2);
    device->SetTexture(0, g_Font.m_pAtlas1.get());
    g_Font.SetTextureCell(0.125f, 0.0f, 0.0f);

    HelpSampleDraw draws[kHelpSampleDrawCount];
    HelpSampleDraws(g_HelpSampleAnimation, draws);
    HelpSampleTexture current = HelpSampleTexture::Atlas;
    for (const HelpSampleDraw& d : draws) {
        if (d.texture != current) {
            current = d.texture;
            if (current == HelpSampleTexture::Indestructible) {
                device->SetTexture(0, g_Font.m_pPb.get());
                g_Font.SetTextureCellXY(1.0f, 0.125f, 0.0f, 2.0f);
            } else {
                device->SetTexture(0, g_Font.m_pAtlas1.get());
                g_Font.SetTextureCell(0.125f, 0.0f, 0.0f);
            }
        }
        device->SetMaterial(field::ColourMaterial(d.colour));
        device->SetTransform(gfx::TransformType::World, d.world * S);
        m_Meshes.DrawSubset(d.mesh, d.subset);
    }

    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetTexture(0, nullptr);
}
