// The engine's own start-up work: the game started headless on the recording device (no splash
// or fades, which take the time the game sets them), from the settings folder to the last
// loading step, with the texture set's share beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "framework/audio.h"
#include "game/game_app.h"
#include "game/startup_trace.h"
#include "game/static_objects.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_StartUpEngineWork(benchmark::State& state) {
    const fs::path previousDir = fs::current_path();
    fs::current_path(ZL_GAME_DIR);
    const fs::path home =
        fs::temp_directory_path() / ("zl_bench_start_" + std::to_string(getpid()));
    os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
    double textureSet = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(home);
        game::ConstructStaticObjects();
        g_Audio.SetBackend(std::make_shared<platform::RecordingAudioBackend>());
        Clock::time_point before = Clock::now();
        game::SetStepListener([&](std::string_view step) {
            if (step == "input devices") before = Clock::now();
            if (step == "texture set")
                textureSet += std::chrono::duration<double>(Clock::now() - before).count();
        });
        GameRunOptions options;
        options.headless = true;
        options.settingsBase = home.string();
        int exitCode = 0;
        state.ResumeTiming();
        const bool started = g_GameApp.Start(options, exitCode);
        state.PauseTiming();
        game::SetStepListener(nullptr);
        game::DestroyStaticObjects();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
    state.counters["texture_set_s"] =
        benchmark::Counter(textureSet / static_cast<double>(state.iterations()));
    fs::remove_all(home);
    fs::current_path(previousDir);
}
BENCHMARK(BM_StartUpEngineWork)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
