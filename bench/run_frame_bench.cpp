// One playing frame of the run (controller, runner sub-steps and probes, camera, streaming, coin
// spin, obstacle steps) on a track held at 24 live cells, against the same scene's frame outside a run; the counter "of_60fps" is the
// share of a 1/60 s frame the frame takes.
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
    for (int i = 0; i < 60 * 120; ++i) {
        topUp();
        clock->Advance(dt);
        e.Step(dt);
    }
    double total = 0;
    for (auto _ : state) {
        topUp();
        clock->Advance(dt);
        auto t0 = std::chrono::steady_clock::now();
        e.Step(dt);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["live_cells"] = gm->LiveCellCount();
    PlayerController* runner = PlayerController::Instance.Get();
    state.counters["runner_alive"] = runner && runner->currentPlayerState != PlayerState::Dead ? 1 : 0;
    state.counters["of_60fps"] = state.iterations() ? total / static_cast<double>(state.iterations()) / dt : 0;
    eng::Engine::Shutdown();
    ZKSegmentManager::EditorReset();
}

void BM_RunFrame_Menu(benchmark::State& state) { RunFrame(state, false); }
void BM_RunFrame_Playing24Cells(benchmark::State& state) { RunFrame(state, true); }
BENCHMARK(BM_RunFrame_Menu)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrame_Playing24Cells)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
