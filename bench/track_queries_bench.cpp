// A frame's worth of the runner's physics queries against the live track: cells of catalogue
// models with obstacles on them, the collision query over the cells, ground and shadow rays,
// forward and pipe rays, and the side probes of a lane change.
//
// The same frame runs over 12 and 24 live cells, and over only the runner's own cell (the other
// cells laid but switched off), the ideal a broad phase can reach: the three should cost about
// the same.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/PoolingManager.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/model_catalogue.h"
#include "platform/time/clock.h"
#include "run/stCell.h"

namespace {

using namespace Vantrel::GameEngine;
using eng::LayerMask;
using eng::Vector3;

const LayerMask kGround = LayerMask::AllExcept({13});
const LayerMask kShadow = LayerMask::AllExcept({18});
const LayerMask kForward = LayerMask::AllExcept({9, 11, 13, 14, 17, 18, 22, 23});
const LayerMask kSide = LayerMask::AllExcept({18, 22});

const char* const kCellModels[] = {
    "Environment/Normal/City1/City Straight", "Environment/Normal/City1/City Crossroad",
    "Environment/Normal/Park1/Park Straight", "Environment/Normal/City1/City to_Park1",
};
const char* const kObstacles[] = {
    "Obstacles/Barricade", "Obstacles/FlyingBirds", "Obstacles/Tree",     "Obstacles/Hoop",
    "Obstacles/RampBlueLong", "Obstacles/Tunnel",   "Obstacles/SpeedLane", "Obstacles/BirdNest",
};

struct Track {
    std::vector<std::shared_ptr<stCell>> cells;
};

// Lays `count` cells 39.99 apart, each with its model, six obstacles across the lanes and two
// clouds, all taken from the pools as a run does.
Track LayTrack(int count) {
    eng::CreateGameObject("PoolingManager")->AddComponent<PoolingManager>();
    Track t;
    std::shared_ptr<stCell> prev;
    for (int i = 0; i < count; ++i) {
        float z = stCell::kCellLength * static_cast<float>(i);
        auto cell = std::make_shared<stCell>(0.f, 0.f, z, CellType::Run, prev);
        cell->SetCellModel(PoolingManager::Create(eng::ModelCatalogue::Find(kCellModels[i % 4]), {0, 0, z}));
        for (int k = 0; k < 6; ++k) {
            float lane = -1.5f + 1.5f * static_cast<float>(k % 3);
            Vector3 at{lane, 0, z - 15 + 6 * static_cast<float>(k)};
            cell->m_deco.push_back(PoolingManager::Create(eng::ModelCatalogue::Find(kObstacles[(i + k) % 8]), at));
        }
        for (int k = 0; k < 2; ++k)
            cell->m_Clouds.push_back(PoolingManager::Create(eng::ModelCatalogue::Find("Clouds/Cloud1"), {0, 26, z}));
        if (prev) {
            prev->NeighbourN = cell;
            cell->NeighbourS = prev;
        }
        t.cells.push_back(cell);
        prev = cell;
    }
    return t;
}

// The queries of one 60 fps frame in the worst case: one sub-step with its ground and shadow
// rays, the shadow ray of the frame, one collision sample with the point probes of a lane change
// (centre, side, side ahead), the forward ray and the pipe ray of a slide, and the two side probes.
int RunnerFrame(const Track& t, Vector3 p, eng::RaycastHit& hit) {
    int hits = 0;
    hits += eng::Physics::Raycast(p + Vector3{0, 0.55f, 0}, Vector3::Down(), hit, 1000, kGround);
    hits += eng::Physics::Raycast(p + Vector3{0, 0.55f, 0}, Vector3::Down(), hit, 100, kShadow);
    hits += eng::Physics::Raycast(p + Vector3{0, 0.55f, 0}, Vector3::Down(), hit, 100, kShadow);
    hits += stCell::CheckIfCollides(t.cells, p + Vector3{0, 0.1f, 0.05f}) != nullptr;
    hits += stCell::CheckIfCollides(t.cells, p + Vector3{0.25f, 0.1f, 0.05f}) != nullptr;
    hits += stCell::CheckIfCollides(t.cells, p + Vector3{0.25f, 0.1f, 0.95f}) != nullptr;
    hits += eng::Physics::Raycast(p + Vector3{0, 0.1f, 0.05f}, Vector3::Forward(), hit, 1000, kForward);
    hits += eng::Physics::Raycast(p + Vector3{0, 0.1f, 0.05f}, Vector3::Forward(), hit, 1000, kForward);
    hits += eng::Physics::Raycast(p + Vector3{0, 0.1f, 0.85f}, Vector3::Right(), hit, 100, kSide);
    hits += eng::Physics::Raycast(p + Vector3{0, 0.1f, -0.1f}, Vector3::Right(), hit, 100, kSide);
    return hits;
}

// Switches every object of the cell on or off.
void SetCellActive(stCell& cell, bool active) {
    auto set = [active](ManagedGameObject* m) {
        if (m && m->gameObject()) m->gameObject()->SetActive(active);
    };
    set(cell.CellModel());
    for (ManagedGameObject* m : cell.m_deco) set(m);
    for (ManagedGameObject* m : cell.m_Clouds) set(m);
}

// The cell whose ground the runner stands on.
int OwnCell(float z) { return static_cast<int>(std::floor(z / stCell::kCellLength + 0.5f)); }

void BM_RunnerFrameQueries(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    cfg.clock = std::make_shared<eng::ManualClock>();
    eng::Engine::Init(cfg);
    Track t = LayTrack(static_cast<int>(state.range(0)));
    eng::RaycastHit hit;
    float z = -5.89f;
    for (auto _ : state) {
        // the runner moves on through the first cells as it would at top speed
        z += 28.0f / 60.0f;
        if (z > 3 * stCell::kCellLength) z = -5.89f;
        benchmark::DoNotOptimize(RunnerFrame(t, {0.75f, 0, z}, hit));
    }
    state.counters["colliders"] = static_cast<double>(eng::Physics::ColliderCount());
    t.cells.clear();
    eng::Engine::Shutdown();
}
BENCHMARK(BM_RunnerFrameQueries)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_RunnerFrameQueriesOwnCellOnly(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    eng::EngineConfig cfg;
    cfg.clock = std::make_shared<eng::ManualClock>();
    eng::Engine::Init(cfg);
    Track t = LayTrack(4);  // the runner below crosses the first four cells
    eng::RaycastHit hit;
    float z = -5.89f;
    int own = 0;
    for (size_t i = 1; i < t.cells.size(); ++i) SetCellActive(*t.cells[i], false);
    for (auto _ : state) {
        z += 28.0f / 60.0f;
        if (z > 3 * stCell::kCellLength) z = -5.89f;
        if (OwnCell(z) != own) {
            // Handing over to the next cell is not part of the frame being measured; the query
            // afterwards lets the broad phase settle outside the timing too.
            state.PauseTiming();
            SetCellActive(*t.cells[static_cast<size_t>(own)], false);
            own = OwnCell(z);
            SetCellActive(*t.cells[static_cast<size_t>(own)], true);
            benchmark::DoNotOptimize(eng::Physics::Raycast({0, 100, 0}, Vector3::Down(), hit));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(RunnerFrame(t, {0.75f, 0, z}, hit));
    }
    t.cells.clear();
    eng::Engine::Shutdown();
}
BENCHMARK(BM_RunnerFrameQueriesOwnCellOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
