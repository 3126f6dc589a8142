// Frames per second of the playing scene (backdrop, floor, a ball and the blocks) with a full
// 20 x 20 x 20 level of 8,000 blocks at 1024 x 768, on the recording device and on the GL
// device, and the GL frame of each pack's first level (median and 95th percentile frame
// times). GL needs a display: run under scripts/with-display. Run from anywhere: the game
// folder is found at the build's path.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/intro_camera_flight.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "machine/machine.h"
#include "platform/gfx/gl_device.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;

// Every cell of the 20 x 20 x 20 grid: plain blocks over the atlas cells, every seventh a
// three-pass block.
LevelRecord FullLevel() {
    LevelRecord r;
    r.columns = r.rows = r.layers = 20;
    r.backdrop = 0;
    r.floor = 1;
    for (uint32_t l = 0; l < 20; ++l)
        for (uint32_t row = 0; row < 20; ++row)
            for (uint32_t c = 0; c < 20; ++c) {
                LevelBlock b;
                b.column = c;
                b.row = row;
                b.layer = l;
                // n numbers the cells from 0 to 7999 with the column running fastest. A row of 20
                // is not a multiple of 7, so the style 59 blocks shift from row to row: columns 0,
                // 7 and 14 in the first row, but 1, 8 and 15 in the second, where n starts at 20.
                const uint32_t n = (l * 20 + row) * 20 + c;
                b.style = n % 7 == 0 ? 59 : 0;
                // The remainder is at most 0xBFBFBE, so the sum stays at or below 0xFFFFFE and
                // never carries into the alpha byte, which keeps every block opaque. The product
                // wraps in 32 bits for the last layers, which is harmless for unsigned values.
                b.colour = 0xFF000000 | (0x404040 + (n * 0x0A1B2C) % 0xBFBFBF);
                b.textureWord = LevelBlock::MakeTextureWord(c % 8, row % 8, l % 2 == 1);
                r.blocks.push_back(b);
            }
    return r;
}

// The game objects, the scene resources and the level on the given device: the full level,
// or the first level of the pack folder `pack` of the game folder.
class FrameScene {
public:
    explicit FrameScene(gfx::Device* device, const std::string& pack = {}) {
        os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
        m_PreviousDir = fs::current_path();
        fs::current_path(ZL_GAME_DIR);
        m_Objects = std::make_unique<ScenePreviewObjects>();  // the application among them
        g_GameApp.m_pDevice = device;
        g_GameApp.m_GameState = GAME_STATE_PLAYING;
        LoadScenePreviewResources();
        m_Folder = fs::temp_directory_path() / ("zl_bench_frame_" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
        CGameFiles::SaveLevelFile((m_Folder / "level_1.bbl").string(), FullLevel());
        g_GameBlockField.Clear();
        const std::string folder = pack.empty() ? m_Folder.string() : pack;
        m_Loaded = g_GameFiles.LoadLevel(folder + "/", 0) == CGameFiles::LevelLoadResult::Loaded;
        int32_t intro = 0;
        SetIntroCameraPreset(INTRO_FLIGHT_BEHIND, g_GameProgress.m_BaseCameraDistance, intro);
        while (!StepIntroFlight(intro, g_GameProgress.m_BaseCameraDistance, 0.02f)) {
        }
        m_Ball.position = {g_Machine.m_Position[0], g_Machine.m_Position[1] + 4.0f, 0.0f};
        m_Ball.radius = 2.8f;
        m_Ball.direction = {-0.05f, 1.0f, 0.0f};
        m_Ball.speed = 60.0f;
        m_Ball.spinAngle = &m_Spin;
    }
    ~FrameScene() {
        ReleaseScenePreviewResources();
        g_GameApp.m_pDevice = nullptr;
        m_Objects.reset();
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
        fs::current_path(m_PreviousDir, ignored);
    }
    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;

    bool Loaded() const { return m_Loaded; }
    void Frame() { DrawScenePreview(0.016f, {&m_Ball, 1}); }
    // Reads the level file again into an emptied block field.
    bool Reload() {
        g_GameBlockField.Clear();
        return g_GameFiles.LoadLevel(m_Folder.string() + "/", 0) ==
               CGameFiles::LevelLoadResult::Loaded;
    }

private:
    std::unique_ptr<ScenePreviewObjects> m_Objects;
    fs::path m_PreviousDir;
    fs::path m_Folder;
    bool m_Loaded = false;
    float m_Spin = 0.0f;
    BallLook m_Ball;
};

gfx::PresentParameters Screen() {
    gfx::PresentParameters p;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = gfx::Format::X8R8G8B8;
    p.EnableAutoDepthStencil = true;
    return p;
}

void Report(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    int blocks = 0;
    for (bool more = g_GameBlockField.m_Blocks.First(); more;
         more = g_GameBlockField.m_Blocks.Next())
        ++blocks;
    state.counters["blocks"] = blocks;
    state.counters["blocks_drawn"] = g_GameBlockField.m_BlocksDrawn;
}

void BM_FullLevelFrameRecording(benchmark::State& state) {
    gfx::RecordingDevice device(Screen());
    device.KeepGeometry(false);
    // Declared after the device and so destroyed before it, also on the early return below.
    FrameScene scene(&device);
    if (!scene.Loaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        device.Present();
        device.ClearRecording();
    }
    Report(state);
}
BENCHMARK(BM_FullLevelFrameRecording)->Unit(benchmark::kMillisecond);

// Loading the full level: reading the file, setting up 8,000 blocks, the grid and the index.
void BM_FullLevelLoad(benchmark::State& state) {
    gfx::RecordingDevice device(Screen());
    device.KeepGeometry(false);
    FrameScene scene(&device);
    for (auto _ : state) {
        if (!scene.Reload()) {
            state.SkipWithError("the level did not load");
            return;
        }
    }
    Report(state);
}
BENCHMARK(BM_FullLevelLoad)->Unit(benchmark::kMillisecond);

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_FullLevelFrameGl(benchmark::State& state) {
    std::string error;
    auto device = gfx::GlDevice::CreateOffscreen(1024, 768, &error);
    if (!device) {
        state.SkipWithError(("no GL device: " + error).c_str());
        return;
    }
    FrameScene scene(device.get());
    if (!scene.Loaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    const uint64_t draws = device->GlDrawCount();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        scene.Frame();
        device->Present();
        device->Finish();
    }
    Report(state);
    state.counters["gl_draws"] = benchmark::Counter(
        static_cast<double>(device->GlDrawCount() - draws), benchmark::Counter::kAvgIterations);
    // The renderer's threads too: the work a frame costs, whatever else the machine runs.
    state.counters["all_threads_cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullLevelFrameGl)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The first level of pack 1..4, with the median and 95th percentile of the frame times.
void BM_PackLevelFrameGl(benchmark::State& state) {
    std::string error;
    auto device = gfx::GlDevice::CreateOffscreen(1024, 768, &error);
    if (!device) {
        state.SkipWithError(("no GL device: " + error).c_str());
        return;
    }
    FrameScene scene(device.get(), "LevelPack_" + std::to_string(state.range(0)));
    if (!scene.Loaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    const uint64_t draws = device->GlDrawCount();
    std::vector<double> frames;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        device->Present();
        device->Finish();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    Report(state);
    state.counters["gl_draws"] = benchmark::Counter(
        static_cast<double>(device->GlDrawCount() - draws), benchmark::Counter::kAvgIterations);
    // The renderer's threads too: the work a frame costs, whatever else the machine runs.
    state.counters["all_threads_cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
}
BENCHMARK(BM_PackLevelFrameGl)
    ->Unit(benchmark::kMillisecond)
    ->DenseRange(1, 4)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
