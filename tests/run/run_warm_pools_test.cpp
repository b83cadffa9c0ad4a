// What a run hands out and takes back is made while the scene starts or in the run's first
// stretch, never later: after a warm-up, play through a rainbow road and back, coin sprints
// with their rings, and daily-word letters put out and taken grows no pool, makes no new ring
// holder, runner model or camera target, and a letter shows the picture decoded before; nor
// does it make any heap allocation.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editor/TKMain.h"
#include "foundation/PoolingManager.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/scenes/scene.h"
#include "progression/DailyTaskManager.h"
#include "run/GameManager.h"
#include "run/PowerUpObject.h"
#include "run/ZKSegmentManager.h"
#include "run/camera/GameCamera.h"
#include "run/player/PlayerController.h"
#include "run/player/PlayerPowerups.h"
#include "scenes/main_scene.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

class WarmPools : public testsupport::EngineTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        TKMain::IsInTestingMode = false;
        TempData::RestoreStartupValues();
        ZKSegmentManager::EditorReset();
        eng::Random::InitState(5);
        // a word whose letters all have pictures, none collected yet
        eng::Prefs::SetString("CurrentWord", "DREAM");
        eng::Prefs::SetInt("NumLetters", 0);
        E().Scenes().RegisterScene("main", [](eng::Scene& s) { scenes::BuildMainScene(s); });
        E().Scenes().LoadScene("main");
        Frames(2);
        gm = GameManager::Instance.Get();
        ASSERT_NE(gm, nullptr);
        gm->StartNewGame();
        Frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ZKSegmentManager::EditorReset();
        TempData::RestoreStartupValues();
    }

    struct Seen {
        int rainbowRoads = 0, coinSprints = 0, letters = 0;
    };
    // A stretch of play with a rainbow road taken near its start, a coin sprint due every few
    // seconds and a daily-word letter put out as often (one of them taken), on the word begun
    // afresh. No obstacle ends it: the rainbow road ends every shield, so the shield is put back
    // each frame.
    Seen Play(int frames) {
        if (DailyTaskManager* m = DailyTaskManager::Manager.Get()) m->m_WordLetterIndex = 0;
        DailyTaskManager::SpawningLetters = true;
        Seen seen;
        for (int i = 0; i < frames; ++i) {
            PlayerController* p = PlayerController::Instance.Get();
            if (!p || !p->Powerups()) break;
            if (i == 60) p->Powerups()->Apply(PowerUpObject(nullptr, PowerUpType::RainbowRoad));
            if (i % 400 == 200) TempData::CoinSprint = TempData::CoinSprintValue;
            if (i % 300 == 0) gm->spawnLetter = true;
            if (i == 550 && DailyTaskManager::LetterObject)
                p->Powerups()->Apply(PowerUpObject(nullptr, PowerUpType::DailyTaskLetter));
            TempData::IsInvincible = true;
            TempData::InvincibilityTimeRemaining = 1e6f;
            const bool rainbow = gm->RainbowRoadActive();
            const bool sprint = TempData::CoinSprintEnabled;
            const bool letter = DailyTaskManager::LetterObject != nullptr;
            Frames(1);
            seen.rainbowRoads += !rainbow && gm->RainbowRoadActive();
            seen.coinSprints += !sprint && TempData::CoinSprintEnabled && !gm->RainbowRoadActive();
            seen.letters += !letter && DailyTaskManager::LetterObject != nullptr;
        }
        return seen;
    }
    std::map<const eng::Template*, size_t> PoolSizes() const {
        std::map<const eng::Template*, size_t> out;
        for (const auto& [t, pool] : PoolingManager::Manager()->Pools()) out[t.get()] = pool.Objects.size();
        return out;
    }
    std::set<const eng::GameObject*> RingHolders() {
        std::set<const eng::GameObject*> out;
        E().Visit([&](eng::GameObject* g) {
            if (g->Name() == "CoinRing") out.insert(g);
        });
        return out;
    }

    GameManager* gm = nullptr;
};

TEST_F(WarmPools, RainbowRoadsCoinSprintsAndLettersGrowNoPoolOnceWarm) {
    // the scene started with its track pools filled to what a run can hold out at once
    const auto atStart = PoolSizes();
    Play(10000);
    ASSERT_EQ(TempData::GameState, GameState::Playing) << "the runner lives through the warm-up";
    const auto warm = PoolSizes();
    const auto holders = RingHolders();
    ASSERT_FALSE(holders.empty()) << "the warm-up's sprints laid rings";
    DailyTaskManager* words = DailyTaskManager::Manager.Get();
    ASSERT_NE(words, nullptr);
    const auto pictureD = words->LetterPicture('D');
    ASSERT_NE(pictureD, nullptr);

    PlayerController* runner = PlayerController::Instance.Get();
    ASSERT_NE(runner, nullptr);
    const eng::GameObject* model = runner->_playerObject.Get();
    const eng::GameObject* target = runner->gameCamera ? runner->gameCamera->cameraTarget.Get() : nullptr;
    ASSERT_NE(model, nullptr);

    const Seen seen = Play(10000);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_GE(seen.rainbowRoads, 1);
    EXPECT_GE(seen.coinSprints, 1);
    EXPECT_GE(seen.letters, 3);
    EXPECT_EQ(PoolSizes(), warm) << "a pool grew during play";
    for (const auto& [t, n] : warm) {
        // obstacles and clouds were full from the start; nothing of theirs was made in play
        const std::string& id = t->id;
        if (id.rfind("Obstacles/", 0) != 0 && id.rfind("Clouds/", 0) != 0) continue;
        auto it = atStart.find(t);
        EXPECT_EQ(it == atStart.end() ? 0 : it->second, n) << id;
    }
    for (const eng::GameObject* g : RingHolders()) EXPECT_TRUE(holders.count(g)) << "a ring made a new holder";
    EXPECT_EQ(words->LetterPicture('D'), pictureD) << "a letter's picture is decoded once";
    // the switches onto the rainbow road and back made the runner anew from what it had
    EXPECT_EQ(runner->_playerObject.Get(), model);
    EXPECT_EQ(runner->gameCamera->cameraTarget.Get(), target);
    EXPECT_EQ(runner->currentPlayerState, PlayerState::Running);
}

TEST_F(WarmPools, RainbowRoadsCoinSprintsAndLettersAllocateNothingOnceWarm) {
    Play(10000);
    ASSERT_EQ(TempData::GameState, GameState::Playing) << "the runner lives through the warm-up";
    Seen seen;
    size_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        seen = Play(10000);
        allocations = scope.Count();
    }
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_GE(seen.rainbowRoads, 1);
    EXPECT_GE(seen.coinSprints, 1);
    EXPECT_GE(seen.letters, 3);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
