// Draw submission: 8,000 single-subset mesh draws per frame, each with its own world
// transform and material, on the recording device and on the GL device (needs a display).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/gfx/device_mesh.h"
#include "platform/gfx/gl_device.h"
#include "platform/gfx/recording_device.h"
#include "support/box_scene.h"

namespace {

using namespace gfx;

// The field order must match the vertex format given to DeviceMesh::Create: position, normal, one
// texture pair, eight floats without padding.
struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

// A block-sized box: 24 vertices, 12 faces, one subset.
std::unique_ptr<DeviceMesh> MakeBox(Device& device) {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> idx;
    // The normals come in pairs per axis, so f / 2 below is the axis the face looks along.
    const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        const uint32_t base = static_cast<uint32_t>(v.size());
        for (int k = 0; k < 4; ++k) {
            // The two low bits of k pick the corner. For f = 3 and k = 1, a is 1 and b is -1, so p
            // is (1, 1, -1) and the scaled vertex is (6, 3, -3).
            const float a = (k & 1) ? 1.0f : -1.0f, b = (k & 2) ? 1.0f : -1.0f;
            float p[3];
            const int axis = f / 2;
            p[axis] = n[f][axis];
            p[(axis + 1) % 3] = a;
            p[(axis + 2) % 3] = b;
            v.push_back({p[0] * 6, p[1] * 3, p[2] * 3, n[f][0], n[f][1], n[f][2], a, b});
        }
        // Two triangles share the diagonal from base + 1 to base + 2; face 2 gives 8, 9, 10 and
        // 10, 9, 11.
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    return DeviceMesh::Create(
        device, Fvf::Xyz | Fvf::Normal | Fvf::Tex1,
        {reinterpret_cast<const uint8_t*>(v.data()), v.size() * sizeof(MeshVertex)}, idx, {},
        Pool::Managed);
}

void DrawFrame(Device& device, DeviceMesh& mesh) {
    // The box number is ignored because all draws use the same mesh; DrawBoxFrame has already set
    // that box's transform and material.
    benchsupport::DrawBoxFrame(device, [&mesh](int) { mesh.DrawSubset(0); });
}

void BM_MeshDrawsRecording(benchmark::State& state) {
    RecordingDevice device(benchsupport::BackBuffer());
    device.KeepGeometry(false);
    auto mesh = MakeBox(device);
    benchsupport::SetBoxScene(device);
    for (auto _ : state) {
        DrawFrame(device, *mesh);
        device.Present();
        device.ClearRecording();
    }
    // The value is per iteration, and the library multiplies it by the iterations before dividing
    // by time: 100 frames in 2 seconds give 400,000 draws per second.
    state.counters["draws_per_second"] =
        benchmark::Counter(benchsupport::kBoxDraws, benchmark::Counter::kIsIterationInvariantRate);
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
    benchsupport::SetBoxScene(*device);
    for (auto _ : state) {
        DrawFrame(*device, *mesh);
        device->Present();
        device->Finish();
    }
    state.SetLabel(device->RendererName());
    state.counters["draws_per_second"] =
        benchmark::Counter(benchsupport::kBoxDraws, benchmark::Counter::kIsIterationInvariantRate);
}
// With UseRealTime the rate is taken from wall-clock time, so time spent waiting counts as well as
// CPU time.
BENCHMARK(BM_MeshDrawsGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
