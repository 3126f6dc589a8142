/*
 * Advances the shared spin clock, then sets up the device and draws the balls one by one in the
 * look of the current mode. The mode belongs to the whole set, so the balls of one call all take
 * the same branch: curve first, then zig-zag, then the plain textured model. Two angles last
 * between frames: each ball's rolling angle, written back through its pointer, and the clock from
 * which the timed looks take their turn.
 */
#include "field/ball_drawing.h"

#include "field/device_material.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/machine.h"

float g_BallSpinClock = 0.0f;

namespace {

using math::Matrix;

Matrix Roll(float angle) {
    return math::YawPitchRoll(0.0f, 0.0f, angle);
}

gfx::Material Palette(uint32_t argb) {
    return field::MaterialFromArgb(argb, 0.25f);
}

void DrawPart(gfx::Device& device, int32_t model, uint32_t subset, uint32_t colour) {
    device.SetMaterial(Palette(colour));
    g_Machine.m_Models.DrawSubset(model, subset);
}

}  // namespace

void RenderBalls(gfx::Device* device, const BallSetLook& set, std::span<const BallLook> balls,
                 float machineDip, float dt) {
    // Advanced before the device test, so the clock runs on while there is no device.
    g_BallSpinClock += dt;
    if (device == nullptr) return;
    using gfx::TextureStageState;
    device->SetRenderState(gfx::RenderState::SpecularEnable, 1);
    device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::Disable);
    // Addressing and mip filter are this pass's own, not whatever the last pass left.
    device->SetSamplerState(0, gfx::SamplerState::MipFilter, gfx::TextureFilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::AddressU, gfx::TextureAddress::Wrap);
    device->SetSamplerState(0, gfx::SamplerState::AddressV, gfx::TextureAddress::Wrap);
    device->SetSamplerState(0, gfx::SamplerState::AddressW, gfx::TextureAddress::Wrap);
    // The world matrices scale by 1.12 or 1.44, which stretches the normals too; without this the
    // lighting would change with the ball size.
    device->SetRenderState(gfx::RenderState::NormalizeNormals, 1);
    // Set once for the whole loop, as the branch that draws MODEL_BALL_1 sets no material of its
    // own.
    device->SetMaterial(set.material);

    const Matrix R = SceneRotation();
    const Matrix R12 = Roll(12.0f * g_BallSpinClock);
    const float size = set.large ? 1.44f : 1.12f;
    const float lift = set.large ? 0.9f : 0.1f;
    Matrix S;
    math::MatrixScaling(&S, size, size, size);

    for (const BallLook& ball : balls) {
        // The ball rolls about the axis across its path.
        float spin = ball.spinAngle != nullptr ? *ball.spinAngle : 0.0f;
        // Half the rate of true rolling: with speed 56, radius 2.8 and dt 0.02 the angle falls by
        // 20 * 0.02 * 0.5 = 0.2 radians. A radius of 0 skips the division and keeps the angle.
        if (ball.radius > 0.0f) spin -= (ball.speed / ball.radius) * dt * 0.5f;
        if (ball.spinAngle != nullptr) *ball.spinAngle = spin;
        const math::Vec3 axis{-ball.direction[1], ball.direction[0], 0.0f};
        Matrix A;
        math::MatrixRotationAxis(&A, &axis, spin);
        Matrix T;
        math::MatrixTranslation(&T, ball.position[0],
                                ball.position[1] + (ball.stuck ? machineDip : 0.0f),
                                ball.position[2] - lift);

        // Applied from left to right: size and roll act about the ball's own centre, then it is
        // moved to its place and turned with the scene. Moving before rolling would swing the ball
        // round the origin.
        Matrix world = S * A * T * R;
        device->SetTransform(gfx::TransformType::World, world);
        device->SetTexture(0, set.fire ? g_Font.m_pBall1.get() : g_Font.m_pBall.get());

        if (set.curveTimer != 0.0f) {
            world = S * R12 * T * R;
            device->SetTransform(gfx::TransformType::World, world);
            device->SetTexture(0, nullptr);
            DrawPart(*device, MODEL_BALL_2, 0, kBallBlue);
            DrawPart(*device, MODEL_BALL_2, 1, set.fire ? kBallYellow : kBallSkyBlue);
            DrawPart(*device, MODEL_BALL_2, 2, set.fire ? kBallRed : kBallGreen);
        } else if (set.zigZagTimer != 0.0f) {
            const float angle = g_BallSpinClock * (ball.zigZagCount <= 1 ? 8.0f : -8.0f);
            world = S * Roll(angle) * T * R;
            device->SetTransform(gfx::TransformType::World, world);
            device->SetTexture(0, nullptr);
            if (set.fire) {
                DrawPart(*device, MODEL_BALL_3, 1, kBallYellow);
                DrawPart(*device, MODEL_BALL_3, 0, kBallRed);
            } else {
                DrawPart(*device, MODEL_BALL_3, 0, kBallBlue);
                DrawPart(*device, MODEL_BALL_3, 1, kBallCyan);
            }
        } else {
            g_Machine.m_Models.DrawSubset(MODEL_BALL_1, 0);
        }
    }
    device->SetTexture(0, nullptr);
}
