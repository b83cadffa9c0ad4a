// Frame loop cost with a scene of the size the main menu and a run have.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/time/clock.h"

namespace {

class Mover : public eng::Component {
    ENG_CLASS("Bench.Mover")
    eng::Routine Tick() {
        for (;;) {
            co_await eng::WaitForSeconds(0.25);
            ++ticks;
        }
    }
    int ticks = 0;

protected:
    void Start() override { StartCoroutine(Tick()); }
    void Update() override {
        auto p = transform().LocalPosition();
        p.z += eng::Time::DeltaTime();
        transform().SetLocalPosition(p);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    cfg.clock = std::make_shared<eng::ManualClock>();
    eng::Engine::Init(cfg);
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = eng::CreateGameObject("Obj");
        go->AddComponent<Mover>();
        eng::CreateGameObject("Child", &go->transform());
    }
    auto& e = eng::Engine::Get();
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60);
    for (auto _ : state) e.Step(1.0 / 60);
    eng::Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000);

// A runner-like component that moves every frame.
class Walker : public eng::Component {
    ENG_CLASS("Bench.Walker")

protected:
    void Update() override {
        auto p = transform().LocalPosition();
        p.z += eng::Time::DeltaTime();
        transform().SetLocalPosition(p);
    }
};

// Scenery: a component with no per-frame work, as colliders, renderers and markers are.
class Prop : public eng::Component {
    ENG_CLASS("Bench.Prop")
    int kind = 0;
};

// A fresh engine with `objects` objects of which `movers` have an update; the rest stand still.
void StartSparseScene(int64_t objects, int64_t movers) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    cfg.clock = std::make_shared<eng::ManualClock>();
    eng::Engine::Init(cfg);
    const auto every = objects / movers;
    for (int64_t i = 0; i < objects; ++i) {
        auto* go = eng::CreateGameObject("Obj");
        if (i % every == 0)
            go->AddComponent<Walker>();
        else
            go->AddComponent<Prop>();
    }
}

// A frame of the sparse scene. Compare BM_SparseFrame/5000/500 with BM_SparseFrame/500/500: the frame's cost follows the
// objects that work, not the objects that exist.
void BM_SparseFrame(benchmark::State& state) {
    const auto objects = state.range(0);
    StartSparseScene(objects, state.range(1));
    auto& e = eng::Engine::Get();
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60);
    for (auto _ : state) e.Step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["updates"] = static_cast<double>(e.PassSize(0));
    eng::Engine::Shutdown();
}
BENCHMARK(BM_SparseFrame)->Args({500, 500})->Args({5000, 500});

// The sparse frame with one object made and one destroyed in it, as a coin ring makes and
// drops its holder: a walker with a child joins the end of the scene and the oldest of the
// last few goes. Compare BM_ChurnFrame/5000/500 with BM_ChurnFrame/500/500: a create or destroy
// costs its own work, not a walk of the scene.
void BM_ChurnFrame(benchmark::State& state) {
    StartSparseScene(state.range(0), state.range(1));
    constexpr size_t kLiving = 16;
    std::vector<eng::GameObject*> churn(kLiving, nullptr);
    size_t next = 0;
    auto churnOne = [&] {
        if (churn[next]) eng::Destroy(churn[next]);
        auto* go = eng::CreateGameObject("Ring");
        go->AddComponent<Walker>();
        eng::CreateGameObject("Holder", &go->transform())->AddComponent<Prop>();
        churn[next] = go;
        next = (next + 1) % kLiving;
    };
    auto& e = eng::Engine::Get();
    for (size_t i = 0; i < 2 * kLiving; ++i) {
        churnOne();
        e.Step(1.0 / 60);
    }
    for (auto _ : state) {
        churnOne();
        e.Step(1.0 / 60);
    }
    state.counters["objects"] = static_cast<double>(e.ObjectCount());
    state.counters["updates"] = static_cast<double>(e.PassSize(0));
    eng::Engine::Shutdown();
}
BENCHMARK(BM_ChurnFrame)->Args({500, 500})->Args({5000, 500});

void BM_SceneStart(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    cfg.clock = std::make_shared<eng::ManualClock>();
    eng::Engine::Init(cfg);
    auto& e = eng::Engine::Get();
    e.Scenes().RegisterScene("bench", [](eng::Scene&) {
        for (int i = 0; i < 500; ++i) eng::CreateGameObject("Obj")->AddComponent<Mover>();
    });
    for (auto _ : state) {
        e.Scenes().LoadScene("bench");
        e.Step(1.0 / 60);  // activates at the end of this frame
        e.Step(1.0 / 60);  // starts run on the next
    }
    eng::Engine::Shutdown();
}
BENCHMARK(BM_SceneStart);

}  // namespace

BENCHMARK_MAIN();
