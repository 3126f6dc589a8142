// The ball set's drawing: hands its balls and modes over to the ball drawing.

#include <vector>

#include "field/ball_drawing.h"
#include "field/ball_set.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/machine.h"

// Feeds the two drawing passes of the ball set. Render copies the list into flat records and
// passes them on with the shared modes; the one thing that flows back is the rolling angle,
// through a pointer into each ball. RenderTrails draws the trails itself as additive point
// sprites, setting up its device states first and putting part of them back afterwards. Both walk
// m_Balls with the list's own cursor, so code called inside the loops must not restart it.
void CBallSet::Render(float dt) {
    std::vector<BallLook> looks;
    looks.reserve(static_cast<std::size_t>(m_BallCount));
    for (bool ok = m_Balls.First(); ok; ok = m_Balls.Next()) {
        CBall* ball = m_Balls.Current();
        BallLook look;
        look.position = ball->m_Position;
        look.radius = ball->m_Radius;
        look.direction = ball->m_Direction;
        look.speed = ball->m_Speed;
        look.stuck = ball->m_Stuck != 0;
        look.zigZagCount = ball->m_ZigZagCount;
        // Points into the ball, so the angle advanced while drawing is still there next frame.
        look.spinAngle = &ball->m_SpinAngle;
        looks.push_back(look);
    }
    BallSetLook set;
    set.material = m_Material;
    set.large = HasMode(MODE_LARGE);
    set.fire = HasMode(MODE_FIRE);
    set.curveTimer = m_CurveTimer;
    set.zigZagTimer = m_ZigZagTimer;
    RenderBalls(SceneDevice(), set, looks, g_Machine.m_Dip, dt);
}

void CBallSet::RenderTrails() {
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::TextureOp;
    using gfx::TextureStageState;
    device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    device->SetTextureStageState(1, TextureStageState::ColorOp, TextureOp::Disable);
    device->SetTextureStageState(1, TextureStageState::AlphaOp, TextureOp::Disable);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Linear);
    // The particles add their light to the picture, so their order does not matter; with depth
    // writes off they do not hide one another.
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::Blend::One);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    device->SetRenderState(RenderState::ShadeMode, gfx::ShadeMode::Flat);
    device->SetRenderState(RenderState::PointSpriteEnable, 1);
    device->SetRenderState(RenderState::PointScaleEnable, 1);
    // With factors A and B at 0 and C at 1, the size on screen falls off as one over the distance:
    // in a viewport 600 pixels high, 0.04 gives 600 * 0.04 / 24 = 1 pixel at distance 24.
    // FloatBits is needed because render states take 32-bit integers.
    device->SetRenderState(RenderState::PointSize, gfx::FloatBits(0.04f));
    device->SetRenderState(RenderState::PointSizeMin, gfx::FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleA, gfx::FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleB, gfx::FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleC, gfx::FloatBits(1.0f));
    device->SetTexture(0, g_Font.m_pParticleSprites[0].get());
    device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    // Alpha comes from the vertex colour alone; this replaces the modulate set for alpha above.
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    for (bool ok = m_Balls.First(); ok; ok = m_Balls.Next()) {
        CBall* ball = m_Balls.Current();
        if (ball->m_Trail.m_Count > 0) ball->m_Trail.Render(device, 0);
    }
    // Blend factors, cull mode, filters and point sizes are not put back, so a later pass has to
    // set its own.
    device->SetRenderState(RenderState::ShadeMode, gfx::ShadeMode::Gouraud);
    device->SetRenderState(RenderState::PointSpriteEnable, 0);
    device->SetRenderState(RenderState::PointScaleEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::Lighting, 1);
    device->SetTexture(0, nullptr);
}
