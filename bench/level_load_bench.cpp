// Start-up cost of reading the packaged level pair through the run's loaders.
#include <benchmark/benchmark.h>

#include "editor/TKMain.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/time/clock.h"
#include "run/MWSegmentLoader.h"
#include "run/TileLoader.h"
#include "run/ZKSegmentManager.h"

namespace {

using namespace Vantrel::GameEngine;

// Building the loaders, destroying them and stepping the engine happen while timing is paused, so
// the measured time is the two Load calls alone.
void BM_LoadLevelFiles(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    cfg.clock = std::make_shared<eng::ManualClock>();
    eng::Engine::Init(cfg);
    TKMain::IsInTestingMode = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Runs before the new loaders exist, so an iteration does not start from the segments of
        // the one before.
        ZKSegmentManager::EditorReset();
        eng::GameObject* go = eng::CreateGameObject("LevelLoaders");
        go->AddComponent<TileLoader>();
        go->AddComponent<MWSegmentLoader>();
        state.ResumeTiming();
        // The && skips the segment load when the tile load fails, and such an iteration times the
        // tiles only.
        bool ok = TileLoader::Load("ServerData_tiles") && MWSegmentLoader::Load("ServerData_segments");
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        eng::Destroy(go);
        eng::Engine::Get().Step(1.0 / 60);
        eng::Log::ClearRecent();
        state.ResumeTiming();
    }
    ZKSegmentManager::EditorReset();
    eng::Engine::Shutdown();
}
BENCHMARK(BM_LoadLevelFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
