// The runner's crash and what follows (death animation, save-me offer, revive and its
// protection, the run's end with its records), and what it collects (coins, the magnet, the
// shield, pickups).
#include <map>

#include "foundation/ManagedGameObject.h"
#include "foundation/SaveData.h"
#include "platform/core/template.h"
#include "platform/render/model_catalogue.h"
#include "progression/Mission.h"
#include "run/Coin.h"
#include "run/PowerUpObject.h"
#include "run/runner_fixture.h"

namespace {

using namespace runnerfixture;

class RunnerCrashTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        Mission::ProgressObserver = [this](MissionType t, float v) { reported[t] += v; };
    }
    void TearDown() override {
        Mission::ProgressObserver = nullptr;
        RunnerTest::TearDown();
    }
    eng::GameObject* Blocker(float ahead) {
        return Box("Blocker", {0, 1.25f, Model().z + ahead}, {1.3f, 2.5f, 3}, eng::layers::Default);
    }
    bool Dead() const { return player->currentPlayerState == PlayerState::Dead; }
    Coin* PlaceCoin(eng::Vector3 at) {
        Coin* c = eng::CreateGameObject("coin")->AddComponent<Coin>();
        c->Activate(at, nullptr, 0);
        TempData::PlayerCurrentCell->m_Coins.push_back(c);
        return c;
    }
    std::map<MissionType, float> reported;
};

TEST_F(RunnerCrashTest, ACrashPlaysItsAnimationThenOffersSaveMeOnceAndCountsThePartCellOnce) {
    Start();
    Blocker(8);
    ASSERT_TRUE(RunUntil([&] { return Dead(); }, 3));
    const int distance = TempData::DistanceThisRun;
    EXPECT_EQ(distance, static_cast<int>(TempData::PlayerTimer * 25));
    EXPECT_EQ(reported[MissionType::DieBefore100], 1);
    EXPECT_EQ(reported[MissionType::Crash], 1);
    // later contacts while dead change nothing
    player->KillPlayer(false, nullptr);
    EXPECT_EQ(TempData::DistanceThisRun, distance);
    Frames(90);  // 1.5 s: still the animation
    EXPECT_FALSE(player->IsInResurrectionMenu());
    Frames(10);
    EXPECT_TRUE(player->IsInResurrectionMenu());
    player->KillPlayer(false, nullptr);
    EXPECT_EQ(TempData::DistanceThisRun, distance);
    EXPECT_EQ(reported[MissionType::DieBefore100], 1);

    // declined (twice, as a button and a countdown might): the records are saved once
    SaveData::SetFurthestDistance(distance + 50);
    SaveData::SetTotalDistance(1000);
    player->SendToDeathMenu();
    player->SendToDeathMenu();
    EXPECT_EQ(TempData::GameState, GameState::Death);
    EXPECT_EQ(SaveData::TotalDistance(), 1000 + distance);
    EXPECT_EQ(SaveData::FurthestDistance(), distance + 50);  // not beaten: kept
    EXPECT_EQ(reported[MissionType::PlayGame], 1);
}

TEST_F(RunnerCrashTest, ACrashOnACellWithoutATileDoesNothingAtAll) {
    Start();
    TempData::PlayerCurrentCell->TileDefinition = nullptr;  // a start or revive cell
    player->KillPlayer(false, nullptr);
    EXPECT_FALSE(Dead());
    EXPECT_EQ(TempData::DistanceThisRun, 0);
    EXPECT_EQ(reported[MissionType::DieBefore100], 0);
    // the effects stay on the runner
    EXPECT_EQ(player->particleHolder->transform().Parent(), &player->_playerObject->transform());
}

TEST_F(RunnerCrashTest, DieBefore100CountsOnlyRunsOfAtMost100Metres) {
    Start();
    TempData::DistanceThisRun = 90;
    TempData::PlayerTimer = 0.5f;
    player->KillPlayer(false, nullptr);  // 90 + 12 = 102 m
    EXPECT_EQ(TempData::DistanceThisRun, 102);
    EXPECT_EQ(reported[MissionType::DieBefore100], 0);
}

TEST_F(RunnerCrashTest, AReviveProtectsWithinItsCellAndACrashThereRevivesWithoutTheOffer) {
    Start();
    eng::GameObject* blocker = Blocker(8);
    ASSERT_TRUE(RunUntil([&] { return player->IsInResurrectionMenu(); }, 5));
    eng::Destroy(blocker);
    player->OnMenuResurrect();
    player->OnMenuResurrect();  // a second answer starts no second revive
    ASSERT_TRUE(RunUntil([&] { return !Dead(); }, 1));
    EXPECT_EQ(reported[MissionType::Revive], 1);
    EXPECT_TRUE(TempData::IsResurrectionActive);
    Frames(1);
    ASSERT_GE(TempData::PlayerTimer, 0.3f);
    EXPECT_TRUE(TempData::IsResurrectionActive);
    EXPECT_TRUE(TempData::PlayerCurrentCell->RezUsedOnCell);

    // without a run controller the runner stays on its tiled cell: a crash there, inside the
    // protection, revives by itself
    player->KillPlayer(false, nullptr);
    ASSERT_TRUE(Dead());
    bool offered = false;
    ASSERT_TRUE(RunUntil([&] {
        offered = offered || player->IsInResurrectionMenu();
        return !Dead();
    }, 3));
    EXPECT_FALSE(offered);
    EXPECT_EQ(reported[MissionType::Revive], 2);

    // leaving the cell ends the protection and counts the revive
    TempData::PlayerTimer = 1;
    Frames(1);
    EXPECT_FALSE(TempData::IsResurrectionActive);
    EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
}

TEST_F(RunnerCrashTest, AReviveEarlyInItsCellGivesNoProtection) {
    Start();
    TempData::PlayerTimer = 0.1f;
    player->KillPlayer(false, nullptr);
    ASSERT_TRUE(RunUntil([&] { return player->IsInResurrectionMenu(); }, 2));
    TempData::PlayerTimer = 0.1f;
    player->OnMenuResurrect();
    ASSERT_TRUE(RunUntil([&] { return !Dead(); }, 1));
    Frames(1);
    EXPECT_FALSE(TempData::IsResurrectionActive);
}

TEST_F(RunnerCrashTest, TheShieldCarriesTheRunnerThroughAnObstacleAndEndsWithItsCooldown) {
    Start();
    player->Powerups()->StartShield();
    EXPECT_EQ(reported[MissionType::UseHelmet], 1);
    EXPECT_FLOAT_EQ(player->rainbowMaterial->GetFloat("_Alpha"), 0.9f);
    Blocker(8);
    const float z = Model().z;
    Frames(120);
    EXPECT_FALSE(Dead());
    EXPECT_GT(Model().z, z + 12);
    // the last second blinks eight times a second
    TempData::InvincibilityTimeRemaining = 0.9f;
    Frames(1);
    const float a = player->rainbowMaterial->GetFloat("_Alpha");
    EXPECT_TRUE(a == 0 || a == 1);
    TempData::InvincibilityTimeRemaining = 0.01f;
    Frames(1);
    EXPECT_EQ(TempData::InvincibilityTimeRemaining, 0);
    EXPECT_FLOAT_EQ(TempData::InvincibilityCooldown, 5);
    EXPECT_FLOAT_EQ(player->rainbowMaterial->GetFloat("_Alpha"), 0);
    // unshielded, the next obstacle kills
    Blocker(8);
    EXPECT_TRUE(RunUntil([&] { return Dead(); }, 3));
}

// A protected runner passes through obstacles, but a slide start in its path still lays it on
// its belly, once, however far it moves between two frames.
TEST_F(RunnerCrashTest, AProtectedRunnerBellySlidesAtEverySlideStartAtAnySpeed) {
    const float speeds[] = {0.3f, 0.7f, 1.5f, 3.5f};  // cells a second
    for (const bool boosted : {false, true}) {
        for (const float speed : speeds) {
            SCOPED_TRACE(std::string(boosted ? "super boost" : "shield") + " at " + std::to_string(speed));
            TearDown();
            SetUp();
            Start();
            if (boosted) player->currentPlayerState = PlayerState::SuperBoost;
            else player->Powerups()->StartShield();
            TempData::SetSpeedOverride(true);
            TempData::PlayerRunSpeed = speed;
            Frames(2);
            const float z = Model().z;
            // two slide starts, the second far enough on that the first slide has ended
            const float first = z + 6, second = z + 6 + std::max(12.0f, speed * stCell::kCellLength * 1.25f);
            for (float at : {first, second})
                eng::Instantiate(eng::ModelCatalogue::Find("Obstacles/Slide"), {0, 0, at}, eng::Quaternion::Identity());
            reported.clear();
            const float seconds = (second - z + 2) / (speed * stCell::kCellLength) + 0.2f;
            ASSERT_TRUE(RunUntil([&] { return Model().z > first + 1; }, seconds));
            EXPECT_EQ(reported[MissionType::Slide], 1) << "past the first";
            ASSERT_TRUE(RunUntil([&] { return Model().z > second + 1; }, seconds));
            EXPECT_EQ(reported[MissionType::Slide], 2) << "past the second";
            EXPECT_FALSE(Dead());
        }
    }
}

TEST_F(RunnerCrashTest, TheMagnetPullsCoinsWithinItsRangeAndLeavesTheOthers) {
    Start();
    Frames(1);
    const eng::Vector3 at = Model();
    // ahead, so the runner closes on them as they come
    Coin* near = PlaceCoin({at.x + 4, 0.5f, at.z + 8});
    Coin* far = PlaceCoin({at.x + 10.5f, 0.5f, at.z + 8});
    Coin* taken = PlaceCoin({at.x, 0.5f, at.z + 0.5f});  // in the lane: taken with or without magnet
    Frames(5);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 1);
    EXPECT_FALSE(std::find(TempData::PlayerCurrentCell->m_Coins.begin(), TempData::PlayerCurrentCell->m_Coins.end(),
                           taken) != TempData::PlayerCurrentCell->m_Coins.end());
    const eng::Vector3 farAt = far->Position, nearAt = near->Position;
    EXPECT_EQ(nearAt.x, at.x + 4);  // no magnet: nothing moves
    TempData::MagnetTimeRemaining = 10;
    Frames(60);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 2);  // pulled in and taken
    EXPECT_EQ(far->Position, farAt);
    // an inactive coin (already taken, back in its pool) is left alone
    far->Deactivate();
    far->Position = {at.x, 0.5f, Model().z + 2};
    const eng::Vector3 parked = far->Position;
    Frames(5);
    EXPECT_EQ(far->Position, parked);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 2);
}

TEST_F(RunnerCrashTest, PickupsWithinReachAreTakenAndTheirTimersFollowTheUpgradeTables) {
    Start();
    SaveData::SetMagnet(2);
    Frames(1);
    const eng::Vector3 at = Model();
    std::vector<std::unique_ptr<ManagedGameObject>> models;  // the pool's part: they outlive the pickups
    auto pickup = [&](PowerUpType type, eng::Vector3 p) {
        eng::GameObject* go = eng::CreateGameObject("pickup");
        go->transform().SetPosition(p);
        models.push_back(std::make_unique<ManagedGameObject>(go));
        auto item = std::make_shared<PowerUpObject>(models.back().get(), type);
        TempData::PlayerCurrentCell->PowerUps.push_back(item);
        return item;
    };
    auto magnet = pickup(PowerUpType::Magnet, {at.x, 0.5f, at.z + 1});
    auto box = pickup(PowerUpType::MysteryBox, {at.x, 0.5f, at.z + 1.1f});
    auto aside = pickup(PowerUpType::DoubleJump, {at.x + 1.5f, 0.5f, at.z + 1});
    const int boxes = SaveData::UnopenedBoxes();
    Frames(10);
    EXPECT_EQ(TempData::PowerupsCollected, 2);
    EXPECT_EQ(reported[MissionType::PickUpPowerup], 2);
    EXPECT_EQ(reported[MissionType::PickUpMagnet], 1);
    EXPECT_NEAR(TempData::MagnetTimeRemaining, SaveData::MagnetLengths[2] - 9 / 60.0f, 0.1f);
    EXPECT_EQ(SaveData::UnopenedBoxes(), boxes + 1);
    ASSERT_EQ(TempData::PlayerCurrentCell->PowerUps.size(), 1u);
    EXPECT_EQ(TempData::PlayerCurrentCell->PowerUps[0], aside);
    EXPECT_EQ(magnet->mesh, nullptr);
}

}  // namespace
