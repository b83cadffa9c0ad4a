#pragma once
// The main scene's run half in a fresh engine, with a seeded random source, driven frame by
// frame; the runner is the least one, so a run streams at its start speed.
#include <gtest/gtest.h>

#include <set>

#include "editor/TKMain.h"
#include "foundation/ManagedGameObject.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/scenes/scene.h"
#include "run/GameCoinManager.h"
#include "run/GameManager.h"
#include "run/PowerUpObject.h"
#include "run/ZKObstacle.h"
#include "run/ZKSegmentManager.h"
#include "run/stCell.h"
#include "scenes/main_scene.h"
#include "support/engine_fixture.h"

namespace runfixture {

using namespace Vantrel::GameEngine;

class RunTest : public testsupport::EngineTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        TKMain::IsInTestingMode = false;
        TempData::RestoreStartupValues();
        ZKSegmentManager::EditorReset();
        eng::Random::InitState(Seed());
        E().Scenes().RegisterScene("run", [](eng::Scene& s) { scenes::BuildMainRun(s); });
        E().Scenes().LoadScene("run");
        Frames(2);
        gm = GameManager::Instance.Get();
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ZKSegmentManager::EditorReset();
        TempData::RestoreStartupValues();
    }
    virtual uint32_t Seed() const { return 11; }

    GameCoinManager* Coins() const { return GameCoinManager::GetInstance(); }

    // A run whose runner no obstacle or water stops: for tests of the track rather than of the
    // runner, which would otherwise end at the first blocker nobody steers around.
    void StartShieldedRun() {
        // nor does the rainbow road, which ends every shield, come along: it has tests of its own
        gm->inGamePowerUps.rainbowRoadPrefab = nullptr;
        gm->StartNewGame();
        TempData::InvincibilityTimeRemaining = 1e9f;
        TempData::IsInvincible = true;
        // the streaming is what is watched: the runner's coins never reach a coin sprint,
        // whose rebuild of the track ahead has tests of its own
        TempData::CoinSprintValue = 1 << 30;
    }

    // What the live cells hold must be all that the pools have handed out: nothing leaks and
    // nothing is counted twice.
    void ExpectPoolsMatchLiveCells() const {
        size_t coins = 0, obstacles = 0, models = 0;
        for (const auto& c : gm->m_cells) {
            EXPECT_FALSE(c->IsReleased()) << "released cell " << c->id << " still live";
            coins += c->m_Coins.size();
            obstacles += c->m_ObstacleList.size();
            models += c->m_Clouds.size() + c->m_deco.size() + (c->CellModel() ? 1 : 0) + (c->BareGround() ? 1 : 0);
            for (const auto& p : c->PowerUps) models += p && p->mesh ? 1 : 0;
            for (const auto& o : c->m_ObstacleList) {
                EXPECT_EQ(o->m_ParentCell, c.get());
                models += o->ObjectMesh ? 1 : 0;
            }
        }
        EXPECT_EQ(Coins()->ActiveCount(), coins);
        EXPECT_EQ(static_cast<size_t>(gm->ObstaclesInUse()), obstacles);
        EXPECT_EQ(static_cast<size_t>(gm->PooledModelsInUse()), models);
    }

    GameManager* gm = nullptr;
};

}  // namespace runfixture
