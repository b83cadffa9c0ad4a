// The run controller over whole runs: streaming across area changes, the pools, ending and
// restarting, focus loss, and the frame's gating by state and pause.
#include "platform/device/reachability.h"
#include "foundation/SaveData.h"
#include "platform/prefs/prefs.h"
#include "run/Tile.h"
#include "run/TutorialManager.h"
#include "run/player/PlayerController.h"
#include "run/run_fixture.h"

namespace {

using namespace runfixture;

TEST_F(RunTest, TenMinutesOfStreamingStayBoundedAndEveryAreaChangeKeepsItsTransitionCell) {
    StartShieldedRun();
    int areaChanges = 0, maxLive = 0;
    CellSubTheme area = TempData::CurrentSubTheme;
    for (int f = 0; f < 60 * 600; ++f) {
        Frames(1);
        maxLive = std::max(maxLive, gm->LiveCellCount());
        if (TempData::CurrentSubTheme != area) {
            ++areaChanges;
            area = TempData::CurrentSubTheme;
            // the cell that made the change is live, built, and leads where the run now is
            bool found = false;
            for (const auto& c : gm->m_cells)
                if (c->CellType == CellType::AreaTransition && c->ToTheme() == area) {
                    found = true;
                    EXPECT_TRUE(c->HasInitialized());
                    EXPECT_TRUE(c->CellModel() || c->BareGround());
                }
            EXPECT_TRUE(found) << "frame " << f;
            ExpectPoolsMatchLiveCells();
        }
        if (f % 600 == 0) ExpectPoolsMatchLiveCells();
    }
    EXPECT_GE(areaChanges, 5);
    EXPECT_LE(maxLive, 24);
    // the speed ramps from 0.3 to 0.7 cells a second over 200 s and then holds: 100 + 280 cells,
    // less what each cell advance drops past the cell's end; the speed and slow lanes run over
    // add to that (a speed lane is 1.75 times for 5 s, a slow lane half for 3 s)
    EXPECT_GE(TempData::DistanceThisRun, 380 * 25 - 2 * 25);
    EXPECT_LE(TempData::DistanceThisRun, 380 * 25 * 1.1);
    ExpectPoolsMatchLiveCells();
}

TEST_F(RunTest, EndingARunGivesBackEverythingAndLaysAFreshTrack) {
    gm->StartNewGame();
    Frames(60 * 90);
    const int coinsBefore = static_cast<int>(Coins()->ActiveCount());
    ASSERT_GT(coinsBefore, 0);
    gm->DestroyAllCells();
    EXPECT_EQ(Coins()->ActiveCount(), 0u);
    EXPECT_EQ(gm->ObstaclesInUse(), 0);
    EXPECT_EQ(gm->PooledModelsInUse(), 0);

    gm->CreateCells();
    gm->EndGame();
    TempData::GameState = GameState::MainMenu;
    ExpectPoolsMatchLiveCells();
    EXPECT_EQ(TempData::DistanceThisRun, 0);
    // the menu track starts at the start cell
    ASSERT_FALSE(gm->m_cells.empty());
    EXPECT_EQ(gm->m_cells.front()->CellType, CellType::StartTile);
    EXPECT_EQ(gm->m_cells[1]->TileDefinition, Tile::StraightEmpty);
    // nothing moves in the menu
    const eng::Vector3 at = TempData::PlayerPosition;
    Frames(60);
    EXPECT_EQ(TempData::PlayerPosition, at);
}

TEST_F(RunTest, StartAreaAfterHomeIsParkOrCityAndAfterPlayAgainAlwaysCity) {
    ASSERT_TRUE(TutorialManager::CompletedTutorial() || !TutorialManager::ShowInGameTutorial());
    gm->StartNewGame();  // marks the switched-off tutorial complete
    int park = 0, city = 0;
    for (int i = 0; i < 40; ++i) {
        gm->EndGame();
        (TempData::CurrentSubTheme == CellSubTheme::Park1 ? park : city) += 1;
        EXPECT_TRUE(TempData::CurrentSubTheme == CellSubTheme::Park1 || TempData::CurrentSubTheme == CellSubTheme::Default);
        gm->RunAgain();
        EXPECT_EQ(TempData::CurrentSubTheme, CellSubTheme::Default);
        ExpectPoolsMatchLiveCells();
    }
    EXPECT_GT(park, 5);
    EXPECT_GT(city, 5);
}

TEST_F(RunTest, FrameDoesNothingOutsidePlayingAndOnlyStreamsWhilePaused) {
    gm->StartNewGame();
    Frames(30);
    const float z = TempData::PlayerPosition.z;
    TempData::IsPaused = true;
    const float spin = Coins()->rot;
    Frames(30);
    EXPECT_EQ(TempData::PlayerPosition.z, z);
    EXPECT_GT(Coins()->rot, spin);  // coins still spin
    TempData::IsPaused = false;
    TempData::GameState = GameState::Pause;
    const float spin2 = Coins()->rot;
    Frames(30);
    EXPECT_EQ(TempData::PlayerPosition.z, z);
    EXPECT_EQ(Coins()->rot, spin2);
    TempData::GameState = GameState::Playing;
    Frames(30);
    EXPECT_GT(TempData::PlayerPosition.z, z);
}

TEST_F(RunTest, FocusLossStoresTheUnbankedCoinsAndSavesThem) {
    gm->StartNewGame();
    Frames(10);
    TempData::CoinsCollectedOnRun = 37;
    E().SetFocus(false);
    Frames(1);
    EXPECT_EQ(eng::Prefs::GetInt("Quitting"), 1);
    EXPECT_EQ(eng::Prefs::GetInt("SavedCoins"), 37);
    // banked coins: a later focus loss stores nothing to credit
    TempData::CoinsCollectedOnRun = 0;
    E().SetFocus(true);
    Frames(1);
    E().SetFocus(false);
    Frames(1);
    EXPECT_EQ(eng::Prefs::GetInt("SavedCoins"), 0);
}

TEST_F(RunTest, TimesPlayedCountsEachMainSceneCreation) {
    EXPECT_EQ(eng::Prefs::GetInt("TimesPlayed"), 1);
    E().Scenes().LoadScene("run");
    ZKSegmentManager::EditorReset();
    Frames(2);
    EXPECT_EQ(eng::Prefs::GetInt("TimesPlayed"), 2);
}

struct FakeFeed : GameManager::HouseAdFeed {
    bool done = false, inFlight = false, address = true;
    int requests = 0;
    bool downloaded() const override { return done; }
    bool requestInFlight() const override { return inFlight; }
    bool hasAddress() const override { return address; }
    void GetXMLFromServer(bool force) override {
        EXPECT_TRUE(force);
        ++requests;
        inFlight = true;
    }
};

TEST_F(RunTest, HouseAdvertRetryKeepsOneRequestInFlightAndNoneDuringARun) {
    FakeFeed feed;
    GameManager::houseAdFeed = &feed;
    Frames(60 * 3);
    EXPECT_EQ(feed.requests, 1);  // the first is still under way
    feed.inFlight = false;
    Frames(60 * 2);
    EXPECT_EQ(feed.requests, 2);
    feed.inFlight = false;
    gm->StartNewGame();
    Frames(60 * 3);
    EXPECT_EQ(feed.requests, 2);  // none while a run is played
    TempData::GameState = GameState::MainMenu;
    feed.done = true;
    Frames(60 * 3);
    EXPECT_EQ(feed.requests, 2);
    GameManager::houseAdFeed = nullptr;
}

TEST_F(RunTest, WithoutAFeedAddressTheRetryReadsTheCacheOnceAndStops) {
    FakeFeed feed;
    feed.address = false;
    GameManager::houseAdFeed = &feed;
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);  // offline too: the cache still serves
    Frames(60 * 5);
    EXPECT_EQ(feed.requests, 1);
    eng::Reachability::Reset();
    GameManager::houseAdFeed = nullptr;
}

}  // namespace
