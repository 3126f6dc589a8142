// Draw submission through the mesh list: 8,000 DrawSubset calls per frame over a list of 100
// block-sized meshes of two subsets, each with its own world transform and material, on the
// recording device and on the GL device (needs a display).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/graphics_app.h"
#include "framework/mesh_list.h"
#include "platform/gfx/gl_device.h"
#include "platform/gfx/recording_device.h"
#include "support/box_scene.h"

namespace {

using namespace gfx;

constexpr int kMeshes = 100;

// A 12 x 6 x 6 box as a text ".x": the front face (towards -z) in material 0, the other five
// faces in material 1.
std::string BoxFile() {
    std::ostringstream x;
    x << "xof 0303txt 0032\nMesh Box {\n 24;\n";
    const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        for (int k = 0; k < 4; ++k) {
            float p[3];
            p[axis] = n[f][axis];
            p[(axis + 1) % 3] = (k & 1) ? 1.0f : -1.0f;
            p[(axis + 2) % 3] = (k & 2) ? 1.0f : -1.0f;
            x << ' ' << p[0] * 6 << ';' << p[1] * 3 << ';' << p[2] * 3 << ';'
              << (f == 5 && k == 3 ? ";\n" : ",\n");
        }
    }
    x << " 12;\n";
    for (int f = 0; f < 6; ++f) {
        const int b = f * 4;
        x << " 3;" << b << ',' << b + 1 << ',' << b + 2 << ";, 3;" << b + 2 << ',' << b + 1 << ','
          << b + 3 << (f == 5 ? ";;\n" : ";,\n");
    }
    x << " MeshNormals { 6;\n";
    for (int f = 0; f < 6; ++f)
        x << "  " << n[f][0] << ';' << n[f][1] << ';' << n[f][2] << (f == 5 ? ";;\n" : ";,\n");
    x << "  12;\n";
    for (int f = 0; f < 12; ++f)
        x << "  3;" << f / 2 << ',' << f / 2 << ',' << f / 2 << (f == 11 ? ";;\n" : ";,\n");
    x << " }\n MeshMaterialList { 2; 12; 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1;;\n"
      << "  Material { 1;1;1;1;; 100; 1;1;1;; 0;0;0;; }\n"
      << "  Material { 0.5;0.5;0.5;1;; 100; 1;1;1;; 0;0;0;; } }\n}\n";
    return x.str();
}

// The box file in a folder of its own for the run.
class BoxFixture {
public:
    BoxFixture()
        : m_Folder(std::filesystem::temp_directory_path() /
                   ("zl_bench_mesh_list_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(m_Folder);
        std::ofstream(m_Folder / "box.x") << BoxFile();
    }
    ~BoxFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    std::string Path() const { return (m_Folder / "box.x").string(); }

private:
    std::filesystem::path m_Folder;
};

// Loads the list on the application's device; false when a mesh did not load.
bool LoadList(CMeshList& list, const BoxFixture& box) {
    for (int i = 0; i < kMeshes; ++i)
        if (!list.AddFromFile(box.Path())) return false;
    return list.CloneAllToDevice();
}

void DrawFrame(Device& device, CMeshList& list) {
    benchsupport::DrawBoxFrame(device, [&list](int i) {
        list.DrawSubset(i % kMeshes, static_cast<uint32_t>(i / kMeshes) % 2);
    });
}

void BM_MeshListDrawsRecording(benchmark::State& state) {
    BoxFixture box;
    RecordingDevice device(benchsupport::BackBuffer());
    device.KeepGeometry(false);
    CGraphicsApp app;
    app.m_pDevice = &device;
    CMeshList list;
    if (!LoadList(list, box)) {
        state.SkipWithError("the box mesh did not load");
        return;
    }
    benchsupport::SetBoxScene(device);
    for (auto _ : state) {
        DrawFrame(device, list);
        device.Present();
        device.ClearRecording();
    }
    list.DestroyAll();
    state.counters["draws_per_second"] =
        benchmark::Counter(benchsupport::kBoxDraws, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshListDrawsRecording)->Unit(benchmark::kMillisecond);

void BM_MeshListDrawsGl(benchmark::State& state) {
    BoxFixture box;
    std::string error;
    auto device = GlDevice::CreateOffscreen(1024, 768, &error);
    if (device == nullptr) {
        state.SkipWithError(("no GL device: " + error).c_str());
        return;
    }
    CGraphicsApp app;
    app.m_pDevice = device.get();
    CMeshList list;
    if (!LoadList(list, box)) {
        state.SkipWithError("the box mesh did not load");
        return;
    }
    benchsupport::SetBoxScene(*device);
    for (auto _ : state) {
        DrawFrame(*device, list);
        device->Present();
        device->Finish();
    }
    list.DestroyAll();
    state.SetLabel(device->RendererName());
    state.counters["draws_per_second"] =
        benchmark::Counter(benchsupport::kBoxDraws, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeshListDrawsGl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
