// What the pickup spots of the track carry, the four spawn timers, and the rainbow road.
#include "foundation/RemoteConfiguration.h"
#include "platform/core/gameobject.h"
#include "platform/core/template.h"
#include "platform/services/remote_config.h"
#include "progression/Challenge.h"
#include "run/PowerUpObject.h"
#include "run/Tile.h"
#include "run/player/PlayerController.h"
#include "run/run_fixture.h"

namespace {

using namespace runfixture;

// Tests pickups on cells of their own, outside the running track. The cells are held in made_, and
// a test lets them go with TearDownCells while the scene still exists.
class PickupsTest : public RunTest {
protected:
    void TearDown() override {
        // Remote values are shared by the whole process. The service is emptied and the defaults
        // are put back before the base class tears down, or the short delays of one test would
        // carry over into the next.
        eng::RemoteConfigService::SetDefaults({});
        RemoteConfiguration::RestoreDefaults();
        RunTest::TearDown();
    }

    // A cell far ahead of the track whose tile has the given spots (cell-relative positions).
    std::shared_ptr<stCell> CellWithSpots(std::vector<eng::Vector3> spots) {
        auto tile = std::make_shared<Tile>();
        tile->Name = "spots";
        tile->Type = CellType::Run;
        for (eng::Vector3 p : spots) {
            PowerUpDefinition d;
            d.position = p;
            tile->Powerups.push_back(d);
        }
        // The 4000 is the start of the cell along z, and the z of a spot is added to it, so a spot
        // at z 3 puts its pickup at 4003.
        auto cell = std::make_shared<stCell>(0, 0, 4000, CellType::Run, nullptr);
        cell->TileDefinition = tile;
        made_.push_back(cell);
        return cell;
    }

    // Lists pickups in the order they were placed. A spot that stayed empty leaves no trace here,
    // so callers have to account for it themselves.
    static std::vector<PowerUpType> Kinds(const stCell& cell) {
        std::vector<PowerUpType> out;
        for (const auto& p : cell.PowerUps) out.push_back(p->type);
        return out;
    }

    void SetFlags(bool letter, bool power, bool shop, bool rainbow) {
        gm->spawnLetter = letter, gm->spawnPowerUp = power, gm->shoppingCardSpawn = shop, gm->spawnRainbowRoad = rainbow;
    }

    // Two steps are needed: the first hands the values to the service, the second makes
    // RemoteConfiguration take them over. Call it before the run or the phase that should use
    // them.
    void Publish(std::vector<std::pair<std::string, std::string>> values) {
        eng::RemoteConfigService::SetDefaults(values);
        RemoteConfiguration::AssignRemoteConfigValues();
    }

    void TearDownCells() {
        // The cells are released first and forgotten afterwards, so that calling this again in the
        // same test does not release a cell twice.
        for (auto& c : made_) c->Release();
        made_.clear();
    }

    std::vector<std::shared_ptr<stCell>> made_;
};

// Relies on the four shopping items standing next to each other in the enum. A kind inserted
// between them would count as shopping too.
bool IsShopping(PowerUpType t) { return t >= PowerUpType::ShoppingItem1 && t <= PowerUpType::ShoppingItem4; }
// The three kinds that a raised power-up flag may turn into. The draw is random, so the tests
// check for membership and not for one kind.
bool IsRandomPowerUp(PowerUpType t) {
    return t == PowerUpType::Magnet || t == PowerUpType::ScoreMultiplier || t == PowerUpType::DoubleJump;
}

// A spot serves one raised flag and lowers it, in the order letter, power-up, shopping, rainbow
// road. With all four raised and five spots, the fifth stays empty; with power-up and rainbow
// raised and a single spot, the rainbow flag has to wait.
TEST_F(PickupsTest, EachSpotTakesTheFirstRaisedKindInOrder) {
    // the scene of these tests has no daily word: a letter's turn uses its spot with nothing on it
    struct Case {
        const char* what;
        bool letter, power, shop, rainbow;
        int spots;
        std::vector<char> expect;  // L: nothing (the letter's turn), P: power-up, S: shopping, R: rainbow
        bool rainbowLeft;          // a flag no spot was left for stays raised
    } cases[] = {
        {"all raised", true, true, true, true, 5, {'L', 'P', 'S', 'R'}, false},
        {"none raised", false, false, false, false, 2, {}, false},
        {"only shopping", false, false, true, false, 3, {'S'}, false},
        {"power-up and rainbow", false, true, false, true, 1, {'P'}, true},
        {"rainbow last", false, false, false, true, 1, {'R'}, false},
    };
    for (const Case& c : cases) {
        SetFlags(c.letter, c.power, c.shop, c.rainbow);
        // Only the number of spots matters here, so they all share one position.
        auto cell = CellWithSpots(std::vector<eng::Vector3>(static_cast<size_t>(c.spots), {0, 0.5f, 0}));
        gm->CreatePowerUps(*cell);
        std::vector<char> got;
        // The letter's turn leaves no pickup to be found in the cell, so it is entered by hand.
        // Its flag must still come down, which the check on the flags covers.
        if (c.letter) got.push_back('L');  // spot 1 consumed without a pickup
        for (PowerUpType t : Kinds(*cell))
            got.push_back(IsRandomPowerUp(t) ? 'P' : IsShopping(t) ? 'S' : t == PowerUpType::RainbowRoad ? 'R' : '?');
        EXPECT_EQ(got, c.expect) << c.what;
        EXPECT_FALSE(gm->spawnLetter || gm->spawnPowerUp || gm->shoppingCardSpawn) << c.what;
        EXPECT_EQ(gm->spawnRainbowRoad, c.rainbowLeft) << c.what;
        EXPECT_EQ(cell->PowerUps.size() + (c.letter ? 1 : 0), c.expect.size()) << c.what;
        TearDownCells();
    }
}

TEST_F(PickupsTest, SpotsStayEmptyInACoinSprintOnTheRainbowRoadAndFillWithTokensInATokenChallenge) {
    SetFlags(true, true, true, true);
    auto sprint = CellWithSpots({{0, 0.5f, 0}});
    // The flags are raised once for the whole test. Each mode is switched on around a single call
    // and off again, so that the next part sees only its own mode.
    TempData::CoinSprintEnabled = true;
    gm->InitializeTilePowerups(*sprint);
    TempData::CoinSprintEnabled = false;
    EXPECT_TRUE(sprint->PowerUps.empty());

    auto rainbow = CellWithSpots({{0, 0.5f, 0}});
    TempData::CurrentTheme = CellTheme::RainbowRoad;
    gm->InitializeTilePowerups(*rainbow);
    TempData::CurrentTheme = CellTheme::NewYork;
    EXPECT_TRUE(rainbow->PowerUps.empty());
    // The cell is not marked as filled either, so being skipped on the rainbow road differs from
    // having been filled with nothing.
    EXPECT_FALSE(rainbow->HasInitializedPowerups());
    // neither consumed a flag
    EXPECT_TRUE(gm->spawnLetter && gm->spawnPowerUp && gm->shoppingCardSpawn && gm->spawnRainbowRoad);

    Challenge tokens;
    tokens.challengeType = ChallengeType::Tokens;
    TempData::ChallengeModeEnabled = true;
    // Points to a local object, so it has to be set back to null before the test ends.
    TempData::Challenge = &tokens;
    auto cell = CellWithSpots({{-1.5f, 0.5f, 3}, {1.5f, 0.5f, -6}});
    gm->CreatePowerUps(*cell);
    TempData::ChallengeModeEnabled = false;
    TempData::Challenge = nullptr;
    // Each spot gets two tokens, so two spots make four, and no other kind is mixed in although
    // all flags are raised.
    ASSERT_EQ(Kinds(*cell), std::vector<PowerUpType>(4, PowerUpType::ChallengeToken));
    // The first two tokens belong to the first spot and share its position: z 3 in a cell that
    // starts at 4000 gives 4003.
    EXPECT_EQ(cell->PowerUps[0]->mesh->transform()->Position(), cell->PowerUps[1]->mesh->transform()->Position());
    EXPECT_EQ(cell->PowerUps[0]->mesh->transform()->Position(), (eng::Vector3{-1.5f, 0.5f, 4003}));
    // Tokens do not use up the flags, which stay raised for spots that come later.
    EXPECT_TRUE(gm->spawnLetter && gm->spawnPowerUp);
    TearDownCells();
}

TEST_F(PickupsTest, AMissingModelLeavesTheSpotToTheNextKind) {
    // no magnet model: a power-up draw of the magnet falls through, its flag stays down
    gm->inGamePowerUps.magnetPrefab = nullptr;
    // Every entry is the magnet, so the random draw is certain to pick the kind whose model was
    // just taken away.
    gm->randomPowerupsForSpawn = {PowerUpType::Magnet, PowerUpType::Magnet, PowerUpType::Magnet};
    SetFlags(false, true, false, true);
    auto cell = CellWithSpots({{0, 0.5f, 0}});
    gm->CreatePowerUps(*cell);
    // There is one spot and two raised flags. The power-up turn lowers its flag but finds no
    // model, so the same spot moves on and takes the rainbow road pickup.
    EXPECT_EQ(Kinds(*cell), std::vector<PowerUpType>{PowerUpType::RainbowRoad});
    EXPECT_FALSE(gm->spawnPowerUp);

    // an edition with a single shopping item: the other three kinds have no model
    gm->_shoppingListPrefabs.resize(1);
    int placed = 0, fellThrough = 0;
    // The shopping item is drawn at random, so both outcomes are counted over many rounds. If the
    // four items are equally likely, the chance that 40 draws all miss the one with a model is
    // 0.75 to the power of 40, about 1 in 100000.
    for (int i = 0; i < 40; ++i) {
        // Raised again in each round because a spot lowers the flags it serves. The rainbow flag
        // is there to catch the rounds in which the item has no model.
        SetFlags(false, false, true, true);
        auto c = CellWithSpots({{0, 0.5f, 0}});
        gm->CreatePowerUps(*c);
        ASSERT_EQ(c->PowerUps.size(), 1u);
        if (c->PowerUps[0]->type == PowerUpType::ShoppingItem1) ++placed;
        else if (c->PowerUps[0]->type == PowerUpType::RainbowRoad) ++fellThrough;
        TearDownCells();
    }
    EXPECT_GT(placed, 0);
    EXPECT_GT(fellThrough, 0);
    EXPECT_EQ(placed + fellThrough, 40);
    // The list now has one entry, so the fourth item lies past its end. The lookup has to answer
    // with null and not read beyond the list.
    EXPECT_EQ(gm->GetPowerUpGameObject(PowerUpType::ShoppingItem4), nullptr);
}

// The pickup itself stands at the height of the spot, while its model is a child with an offset of
// its own. On a spot at height 2 the child stays at 0; on one at 0.5 it is lifted above 0 so that
// the model does not sit too low.
TEST_F(PickupsTest, ARaisedRainbowPickupShowsItsModelAtTheSpotsHeight) {
    SetFlags(false, false, false, true);
    auto high = CellWithSpots({{0, 2, 0}});
    gm->CreatePowerUps(*high);
    ASSERT_EQ(high->PowerUps.size(), 1u);
    eng::Transform* t = high->PowerUps[0]->mesh->transform();
    ASSERT_GT(t->ChildCount(), 0);
    EXPECT_EQ(t->GetChild(0)->LocalPosition().y, 0);

    SetFlags(false, false, false, true);
    auto low = CellWithSpots({{0, 0.5f, 0}});
    gm->CreatePowerUps(*low);
    EXPECT_GT(low->PowerUps[0]->mesh->transform()->GetChild(0)->LocalPosition().y, 0);
    TearDownCells();

    // a model without a child on a raised spot is placed as it is
    gm->inGamePowerUps.rainbowRoadPrefab = eng::MakeTemplate("Bare", [] { return eng::CreateGameObject("Bare"); });
    SetFlags(false, false, false, true);
    auto cell = CellWithSpots({{0, 2, 0}});
    // Called directly to see its result: placing the pickup counts as a success even though there
    // is no child whose height could be set.
    EXPECT_TRUE(gm->SpawnRainbowRoad(cell->TileDefinition->Powerups[0], *cell));
    TearDownCells();
}

TEST_F(PickupsTest, TimersRaiseTheirFlagsOneIntervalApartUntilTheRunEnds) {
    // Four different intervals, of 1, 0.5, 2 and 3 seconds, so that each flag rises at a moment of
    // its own. They are published before the run starts because its timers use them.
    Publish({{"PowerUp_Delay", "1"}, {"Shopping_Delay", "0.5"}, {"Letter_Delay", "2"}, {"RainbowRoad_SpawnTime", "3"}});
    gm->StartNewGame();
    // the run's start raises every flag; spots take them
    EXPECT_TRUE(gm->spawnPowerUp && gm->spawnLetter && gm->shoppingCardSpawn && gm->spawnRainbowRoad);
    // Lowered by hand in place of spots that would take them. Whatever is raised from here on
    // comes from a timer.
    SetFlags(false, false, false, false);
    Frames(27);  // 0.45 s
    EXPECT_FALSE(gm->shoppingCardSpawn);
    Frames(6);  // 0.55 s
    EXPECT_TRUE(gm->shoppingCardSpawn);
    EXPECT_FALSE(gm->spawnPowerUp);
    // After 33 frames, 0.55 s, the interval of 0.5 s has run out once and 0.05 s of the next one
    // has passed, which leaves 0.45. The tolerance of 0.02 is a little more than one frame.
    EXPECT_NEAR(gm->shoppingCardSpawnTimer, 0.45f, 0.02f);  // the next interval has started
    Frames(30);  // 1.05 s
    EXPECT_TRUE(gm->spawnPowerUp);
    EXPECT_FALSE(gm->spawnLetter || gm->spawnRainbowRoad);
    // This passes both the 2 s of the letter and the 3 s of the rainbow road. A flag stays raised
    // until a spot takes it, so both can be checked together at the end.
    Frames(60 * 2);  // 3.05 s
    EXPECT_TRUE(gm->spawnLetter && gm->spawnRainbowRoad);

    // the timers count paused frames too
    SetFlags(false, false, false, false);
    TempData::IsPaused = true;
    // 40 frames are about 0.67 s, longer than the shopping interval of 0.5 s, so the flag must
    // rise wherever in its interval the timer stood.
    Frames(40);
    TempData::IsPaused = false;
    EXPECT_TRUE(gm->shoppingCardSpawn);

    gm->EndGame();
    TempData::GameState = GameState::MainMenu;
    SetFlags(false, false, false, false);
    // Read after the run has ended and compared exactly after 240 frames. Those 4 s are longer
    // than the longest interval, so an unchanged value shows that the timer stands still and has
    // not merely missed its moment.
    const float left = gm->powerUpSpawnTimer;
    Frames(60 * 4);
    EXPECT_EQ(gm->powerUpSpawnTimer, left);
    EXPECT_FALSE(gm->spawnPowerUp || gm->shoppingCardSpawn || gm->spawnLetter || gm->spawnRainbowRoad);
}

TEST_F(PickupsTest, AStarChallengeRunStartsNoTimer) {
    // The challenge keeps its default type. With it, the start of the run leaves the four flags
    // down, where a normal run raises them all.
    Challenge coins;
    TempData::ChallengeModeEnabled = true;
    TempData::Challenge = &coins;
    gm->StartNewGame();
    EXPECT_FALSE(gm->spawnPowerUp || gm->spawnLetter || gm->shoppingCardSpawn || gm->spawnRainbowRoad);
    Frames(60 * 11);
    // 660 frames are 11 s of running, in which neither of these two flags may rise.
    EXPECT_FALSE(gm->spawnPowerUp || gm->shoppingCardSpawn);
    TempData::ChallengeModeEnabled = false;
    TempData::Challenge = nullptr;
}

// Adds a run that is already under way and has known figures, so that a test can tell what the
// phase keeps and what it resets.
class RainbowRoadTest : public PickupsTest {
protected:
    void StartRun() {
        gm->StartNewGame();
        TempData::IsInvincible = true;  // the runner's survival is not what is watched here
        TempData::CoinSprintValue = 1 << 30;
        Frames(60 * 4);
        // Set after the 4 s of running, so that the run itself does not change them first. The
        // values are odd enough not to be mistaken for a reset or a default.
        TempData::CoinsCollectedOnRun = 17;
        TempData::ScoreThisRun = 432;
        TempData::ResurrectionsThisRun = 1;
    }
    // Looks the wings up anew at each call, so no pointer is held across a change of phase. It
    // gives null when there is no player object or no child of that name, so callers check for
    // that before they use the result.
    eng::GameObject* Wings() {
        eng::GameObject* m = PlayerController::Instance->_playerObject.Get();
        eng::Transform* w = m ? m->transform().Find("Wings") : nullptr;
        return w ? w->gameObject() : nullptr;
    }
};

TEST_F(RainbowRoadTest, ThePhaseRebuildsTheTrackSpeedsUpAndCarriesTheRunsFigures) {
    StartRun();
    const int distance = TempData::DistanceThisRun;
    // Must be above 0, or the check after the switch could not tell a distance that was carried
    // over from one that was reset.
    ASSERT_GT(distance, 0);
    TempData::InvincibilityTimeRemaining = 5;  // a shield running when the phase begins
    // Called directly, this switches at once, with no fade in between, so the results can be
    // checked without running a frame.
    gm->ActivateRainbowRoad();
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::RainbowRoad);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 17);
    EXPECT_EQ(TempData::DistanceThisRun, distance);
    EXPECT_EQ(TempData::ScoreThisRun, 432);
    EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
    EXPECT_TRUE(TempData::SpeedOverride());
    // One and a half times the lowest configured speed, whatever the runner's speed was before.
    EXPECT_FLOAT_EQ(static_cast<float>(TempData::PlayerRunSpeed), RemoteConfiguration::MinSpeed() * 1.5f);
    EXPECT_TRUE(TempData::canDoubleJump);
    EXPECT_TRUE(TempData::CoinSprintEnabled);
    EXPECT_EQ(TempData::CurrentSubTheme, CellSubTheme::Default);
    ASSERT_NE(Wings(), nullptr);
    EXPECT_TRUE(Wings()->ActiveSelf());
    // 7 frames are about 0.117 s, just over a tenth of a second, while the shield had 5 s left. It
    // was therefore cut short and did not run out.
    Frames(7);
    EXPECT_LE(TempData::InvincibilityTimeRemaining, 0);  // the shield ended within a tenth of a second
    // no obstacles, tile coins or pickups on the rainbow road
    Frames(60 * 5);
    // After 5 s of running, the track also holds cells that were added during the phase, not only
    // those of the first rebuild. All of them must be bare.
    for (const auto& c : gm->m_cells) {
        EXPECT_EQ(c->CellTheme, CellTheme::RainbowRoad);
        EXPECT_TRUE(c->m_ObstacleList.empty());
        EXPECT_TRUE(c->PowerUps.empty());
    }
    EXPECT_TRUE(TempData::CoinSprintEnabled);  // a sprint that lasts the whole phase

    gm->DeactivateRainbowRoad();
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::NewYork);
    EXPECT_FALSE(TempData::SpeedOverride());
    EXPECT_FALSE(TempData::canDoubleJump);
    EXPECT_FALSE(TempData::CoinSprintEnabled);
    EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
    // At least as much and not equal, because the runner kept moving for more than 5 s during the
    // phase.
    EXPECT_GE(TempData::DistanceThisRun, distance);
    ASSERT_NE(Wings(), nullptr);
    EXPECT_FALSE(Wings()->ActiveSelf());
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    // The track has been rebuilt twice by now, so this is where pooled objects that were lost or
    // handed back twice would show.
    ExpectPoolsMatchLiveCells();
}

// What stops the countdown here is a GameState other than Playing. The spawn timers are tested
// above with IsPaused, and they go on counting.
TEST_F(RainbowRoadTest, TheCountdownCountsOnlyPlayingFramesThenFadesBack) {
    Publish({{"RainbowRoad_Duration", "4"}});
    StartRun();
    gm->ActivateRainbowRoad();
    Frames(60 * 2);
    TempData::GameState = GameState::Pause;  // the pause screen
    Frames(60 * 10);
    TempData::GameState = GameState::Playing;
    // Of the 4 s, the 2 s before the pause are gone and the 10 s on the pause screen took nothing,
    // so 2 s are left.
    EXPECT_NEAR(gm->rainbowRoadDuration, 2, 0.05f);
    // 125 frames are about 2.08 s, so the countdown ended some 0.08 s ago. The theme changes only
    // behind the covered screen, which is why the rainbow road is still there.
    Frames(60 * 2 + 5);  // the countdown is out; the fade covers the screen for 1.5 s
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::RainbowRoad);
    // Another 2 s go past the 1.5 s that the fade needs to cover the screen, so the normal road is
    // back by then.
    Frames(60 * 2);
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::NewYork);
    EXPECT_GE(TempData::CoinsCollectedOnRun, 17);  // with the coin sprint's coins on top
}

TEST_F(RainbowRoadTest, AnEndedRunEndsThePhaseAndTheNextRunStartsOnTheNormalRoad) {
    StartRun();
    gm->ActivateRainbowRoad();
    Frames(60);
    // Ends the phase by itself, without DeactivateRainbowRoad being called. Theme, speed, sprint
    // and the cells still on the track must all be back to normal right after it.
    gm->EndGame();
    TempData::GameState = GameState::MainMenu;
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::NewYork);
    EXPECT_FALSE(TempData::SpeedOverride());
    EXPECT_FALSE(TempData::CoinSprintEnabled);
    for (const auto& c : gm->m_cells) EXPECT_EQ(c->CellTheme, CellTheme::NewYork);
    gm->StartNewGame();
    Frames(60 * 30);  // longer than a whole phase: no countdown comes back to end anything
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::NewYork);
    // Nothing is left of the first run's countdown, so it cannot end a phase of the new run early.
    EXPECT_EQ(gm->rainbowRoadDuration, 0);

    // a fade started by a pickup whose run ends before its midpoint changes nothing
    gm->EndGame();
    TempData::GameState = GameState::MainMenu;
    // Stands for the midpoint of a fade that is reached when the run is already over. With the
    // game in the main menu, the call must leave the theme alone.
    gm->ActivateRainbowRoad();
    EXPECT_EQ(TempData::CurrentTheme, CellTheme::NewYork);
}

}  // namespace
