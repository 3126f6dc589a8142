// The ball step's hot path: the search for the first block hit. One ball against a full field of
// 20 x 20 x 20 blocks, and 100 balls playing a 20 x 20 x 5 level.
#include <benchmark/benchmark.h>

#include <cmath>

#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "framework/audio.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"
#include "platform/os/crt_rand.h"

namespace {

// The game's objects, a 20 x 20 level layout, the machine at its start and a shield that
// keeps every ball in play.
struct Scene {
    Scene() {
        g_FieldObject.Construct();
        g_Field.LayoutFromSize(20, 20);
        g_GameBlockFieldObject.Construct();
        g_MachineObject.Construct();
        g_Machine.SetPosition(0.0f, g_Machine.m_Height - g_Field.m_HalfHeight + 12.5f, 0.0f);
        g_Machine.m_ShieldTime = 1e9f;
        g_GameProgressObject.Construct();
        g_GameProgress.m_BonusCountdown = 1 << 30;
        g_TowersObject.Construct();
        g_BonusesObject.Construct();
        g_MixersObject.Construct();
        g_ExplosionsObject.Construct();
        g_DebrisObject.Construct();
        g_AudioObject.Construct();
        g_BallSetObject.Construct();
        g_BallSet.m_CurrentSpeed = 100.0f;
    }
    ~Scene() {
        g_BallSetObject.Destroy();
        g_AudioObject.Destroy();
        g_DebrisObject.Destroy();
        g_ExplosionsObject.Destroy();
        g_MixersObject.Destroy();
        g_BonusesObject.Destroy();
        g_TowersObject.Destroy();
        g_GameProgressObject.Destroy();
        g_MachineObject.Destroy();
        g_GameBlockFieldObject.Destroy();
        g_FieldObject.Destroy();
    }

    static void Fill(int layers, int hits) {
        g_GameBlockField.Clear();
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 20; ++r)
                for (int l = 0; l < layers; ++l) {
                    CBlock* b = g_GameBlockField.AddBlock(0, 0, 0);
                    b->m_Style = 0;
                    b->m_Kind = 0;
                    b->m_Hits = hits;
                    b->m_Cell = {static_cast<float>(c), static_cast<float>(r),
                                 static_cast<float>(l)};
                    b->m_Position = g_Field.CellCentre(b->m_Cell[0], b->m_Cell[1], b->m_Cell[2]);
                    g_GameBlockField.OccupyBlockCells(*b);
                    g_GameBlockField.RefileBlock(*b);
                }
    }
};

// One ball flying in the free rows below the blocks of a full field of 8000.
void BM_OneBallStepFullField(benchmark::State& state) {
    Scene scene;
    Scene::Fill(20, 1);
    g_BallSet.AddBall(0.8f, 0.1f, 0.0f, 0.0f, -60.0f, 0.0f, false);
    CBall& ball = *g_BallSet.m_Balls.head->element;
    for (auto _ : state) {
        ball.Update(0.02f);
        benchmark::DoNotOptimize(ball.m_Position);
    }
    state.counters["blocks"] = 8000;
}
BENCHMARK(BM_OneBallStepFullField);

// 100 balls in play on a 20 x 20 x 5 level of blocks with many hits; the level is rebuilt
// (outside the timing) when a quarter of its blocks are gone.
void BM_HundredBallsStep(benchmark::State& state) {
    Scene scene;
    const auto rebuild = [] {
        Scene::Fill(5, 20);
        g_BallSet.RemoveAll();
        os::Srand(7);
        for (int i = 0; i < 100; ++i) {
            const float a = static_cast<float>(os::Rand() % 628) / 100.0f;
            const float x = static_cast<float>(os::Rand() % 200) - 100.0f;
            const float y = -40.0f - static_cast<float>(os::Rand() % 20);
            g_BallSet.AddBall(std::cos(a), std::sin(a), 0.0f, x, y, 0.0f, false);
        }
    };
    rebuild();
    for (auto _ : state) {
        g_BallSet.Update(0.02f);
        if (g_GameBlockField.m_Blocks.head == nullptr || g_GameProgress.m_Score > 150000) {
            state.PauseTiming();
            g_GameProgress.m_Score = 0;
            rebuild();
            state.ResumeTiming();
        }
    }
    state.counters["balls"] = 100;
}
BENCHMARK(BM_HundredBallsStep);

}  // namespace

BENCHMARK_MAIN();
