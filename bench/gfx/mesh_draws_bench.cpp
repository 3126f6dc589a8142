// Draw submission: 8,000 single-subset mesh draws per frame, each with its own world
// transform and material, on the recording device and on the GL device (needs a display).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/gfx/device_mesh.h"
#include "platform/gfx/gl_device.h"
#include "platform/gfx/recording_device.h"

namespace {

using namespace gfx;

constexpr int kDraws = 8000;

struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// A block-sized box: 24 vertices, 12 faces, one subset.
std::unique_ptr<DeviceMesh> MakeBox(Device& device) {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        const uint32_t base = static_cast<uint32_t>(v.size());
        for (int k = 0; k < 4; ++k) {
            const float a = (k & 1) ? 1.0f : -1.0f, b = (k & 2) ? 1.0f : -1.0f;
            float p[3];
            const int axis = f / 2;
            p[axis] = n[f][axis];
            p[(axis + 1) % 3] = a;
            p[(axis + 2) % 3] = b;
            v.push_back({p[0] * 6, p[1] * 3, p[2] * 3, n[f][0], n[f][1], n[f][2], a, b});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    return DeviceMesh::Create(
        device, Fvf::Xyz | Fvf::Normal | Fvf::Tex1,
        {reinterpret_cast<const uint8_t*>(v.data()), v.size() * sizeof(MeshVertex)}, idx, {},
        Pool::Managed);
}

void SetScene(Device& device) {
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

void DrawFrame(Device& device, DeviceMesh& mesh) {
    device.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device.BeginScene();
    for (int i = 0; i < kDraws; ++i) {
        Matrix world;
        math::MatrixTranslation(&world, float(i % 20) * 12 - 114, float((i / 20) % 20) * 6 - 57,
                                float(i / 400) * -6);
        device.SetTransform(TransformType::World, world);
        Material m;
        m.Diffuse = m.Ambient = {float(i % 7) / 7.0f, float(i % 11) / 11.0f, 0.5f, 1.0f};
        m.Specular = {0.15f, 0.15f, 0.15f, 1};
        m.Power = 100;
        device.SetMaterial(m);
        mesh.DrawSubset(0);
    }
    device.EndScene();
}

void BM_MeshDrawsRecording(benchmark::State& state) {
    PresentParameters p;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.EnableAutoDepthStencil = true;
    RecordingDevice device(p);
    device.KeepGeometry(false);
    auto mesh = MakeBox(device);
    SetScene(device);
    for (auto _ : state) {
        DrawFrame(device, *mesh);
        device.Present();
        device.ClearRecording();
    }
    state.counters["draws_per_second"] =
        benchmark::Counter(kDraws, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshDrawsRecording)->Unit(benchmark::kMillisecond);

void BM_MeshDrawsGl(benchmark::State& state) {
    std::string error;
    auto device = GlDevice::CreateOffscreen(1024, 768, &error);
    if (device == nullptr) {
        state.SkipWithError(("no GL device: " + error).c_str());
        return;
    }
    auto mesh = MakeBox(*device);
    SetScene(*device);
    for (auto _ : state) {
        DrawFrame(*device, *mesh);
        device->Present();
        device->Finish();
    }
    state.SetLabel(device->RendererName());
    state.counters["draws_per_second"] =
        benchmark::Counter(kDraws, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshDrawsGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
