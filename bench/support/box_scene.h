#pragma once
// The scene both draw-submission benchmarks measure: a 1024 x 768 back buffer, the play camera
// with one point light, and a grid of 8,000 block-sized boxes, each drawn with its own world
// transform and material.

#include "platform/gfx/device.h"
#include "platform/gfx/recording_device.h"

namespace benchsupport {

constexpr int kBoxDraws = 8000;

// The back buffer of the recording device runs.
inline gfx::PresentParameters BackBuffer() {
    gfx::PresentParameters p;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.EnableAutoDepthStencil = true;
    return p;
}

// The camera 168 units in front of the grid, a white point light behind it, specular lighting.
inline void SetBoxScene(gfx::Device& device) {
    using namespace gfx;
    Matrix view, proj;
    const math::Vec3 eye{0, 0, -168}, at{0, 0, 0}, up{0, 1, 0};
    math::MatrixLookAtLH(&view, &eye, &at, &up);
    math::MatrixPerspectiveFovLH(&proj, math::kPi / 4, 4.0f / 3.0f, 50.0f, 5000.0f);
    device.SetTransform(TransformType::View, view);
    device.SetTransform(TransformType::Projection, proj);
    Light light;
    light.Type = LightType::Point;
    light.Diffuse = light.Specular = {1, 1, 1, 1};
    light.Position = {0, 0, -300};
    light.Range = 1000;
    light.Attenuation0 = 1;
    device.SetLight(0, light);
    device.LightEnable(0, true);
    device.SetRenderState(RenderState::Ambient, 0x484848);
    device.SetRenderState(RenderState::SpecularEnable, 1);
    device.SetRenderState(RenderState::NormalizeNormals, 1);
}

// One frame of the grid: `drawBox(i)` draws box i after its world transform and material are set.
template <typename DrawBox>
void DrawBoxFrame(gfx::Device& device, DrawBox&& drawBox) {
    using namespace gfx;
    device.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device.BeginScene();
    for (int i = 0; i < kBoxDraws; ++i) {
        Matrix world;
        math::MatrixTranslation(&world, float(i % 20) * 12 - 114, float((i / 20) % 20) * 6 - 57,
                                float(i / 400) * -6);
        device.SetTransform(TransformType::World, world);
        Material m;
        m.Diffuse = m.Ambient = {float(i % 7) / 7.0f, float(i % 11) / 11.0f, 0.5f, 1.0f};
        m.Specular = {0.15f, 0.15f, 0.15f, 1};
        m.Power = 100;
        device.SetMaterial(m);
        drawBox(i);
    }
    device.EndScene();
}

}  // namespace benchsupport
