// One playing frame of the run (controller, runner sub-steps and probes, camera, streaming, coin
// spin, obstacle steps) on a track held at 24 live cells, against the same scene's frame outside a run; the counter "of_60fps" is the
// share of a 1/60 s frame the frame takes. A playing run whose runner dies during the warm-up or
// any timed frame is reported as an error and the program exits with a failure: a dead runner's
// frame is not the frame being measured.
#include <benchmark/benchmark.h>

#include <chrono>

#include "editor/TKMain.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/scenes/scene.h"
#include "platform/time/clock.h"
#include "run/GameManager.h"
#include "run/ZKSegmentManager.h"
#include "run/player/PlayerController.h"
#include "scenes/main_scene.h"

namespace {

using namespace Vantrel::GameEngine;

bool g_runnerDied = false;

bool RunnerAlive() {
    PlayerController* runner = PlayerController::Instance.Get();
    return runner && runner->currentPlayerState != PlayerState::Dead && TempData::GameState == GameState::Playing;
}

void RunFrame(benchmark::State& state, bool playing) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    auto clock = std::make_shared<eng::ManualClock>();
    cfg.clock = clock;
    eng::Engine::Init(cfg);
    TKMain::IsInTestingMode = false;
    TempData::RestoreStartupValues();
    ZKSegmentManager::EditorReset();
    eng::Random::InitState(3);
    auto& e = eng::Engine::Get();
    e.Scenes().RegisterScene("run", [](eng::Scene& s) { scenes::BuildMainRun(s); });
    e.Scenes().LoadScene("run");
    const double dt = 1.0 / 60;
    for (int i = 0; i < 2; ++i) e.Step(dt);
    GameManager* gm = GameManager::Instance.Get();
    if (playing) {
        // the rainbow road ends every shield, so it does not come along
        gm->inGamePowerUps.rainbowRoadPrefab = nullptr;
        gm->StartNewGame();
        // shielded, so the runner lives through the warm-up and every timed frame runs its
        // sub-steps, rays and camera rather than standing dead at the first obstacle
        TempData::InvincibilityTimeRemaining = 1e9f;
        TempData::IsInvincible = true;
    }
    auto topUp = [&] {
        // more track ahead than the streaming keeps by itself, as a long segment leaves it
        while (gm->LiveCellCount() < 24) {
            ZKSegmentManager::AddSegments(1);
            gm->CreateNextCell(gm->m_cells.back(), gm->LiveCellCount());
        }
    };
    // warm: every pool filled by a couple of minutes of running
    bool alive = true;
    for (int i = 0; i < 60 * 120 && alive; ++i) {
        topUp();
        clock->Advance(dt);
        e.Step(dt);
        alive = !playing || RunnerAlive();
    }
    double total = 0;
    long long livingFrames = 0;
    for (auto _ : state) {
        if (!alive) {
            state.SkipWithError("the runner died: the frames are not a living runner's");
            g_runnerDied = true;
            break;
        }
        topUp();
        clock->Advance(dt);
        auto t0 = std::chrono::steady_clock::now();
        e.Step(dt);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += s;
        state.SetIterationTime(s);
        if (playing) {
            alive = RunnerAlive();
            livingFrames += alive ? 1 : 0;
        }
    }
    if (!alive && !g_runnerDied) {
        state.SkipWithError("the runner died during a timed frame");
        g_runnerDied = true;
    }
    state.counters["live_cells"] = gm->LiveCellCount();
    if (playing) {
        state.counters["runner_alive"] = alive ? 1 : 0;
        state.counters["living_frames"] = static_cast<double>(livingFrames);
    }
    state.counters["of_60fps"] = state.iterations() ? total / static_cast<double>(state.iterations()) / dt : 0;
    eng::Engine::Shutdown();
    ZKSegmentManager::EditorReset();
}

void BM_RunFrame_Menu(benchmark::State& state) { RunFrame(state, false); }
void BM_RunFrame_Playing24Cells(benchmark::State& state) { RunFrame(state, true); }
BENCHMARK(BM_RunFrame_Menu)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_Playing24Cells)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_runnerDied ? 1 : 0;
}
