/*
 * Drives TempData's static run state directly and checks what it stores and which mission progress
 * it announces. The fixture hooks Mission::ProgressObserver, so a call such as AddCoinsToRun
 * leaves its reports in a vector that the test compares whole, order included. Because the state
 * is static, tests that need a known start call ResetData first and set their own fields after it.
 * The speed tests publish a value through RemoteConfigService and then RemoteConfiguration before
 * TempData reads it. The last test covers a wait object from GameConstants that two coroutines
 * share.
 */
#include <gtest/gtest.h>

#include <limits>

#include <utility>
#include <vector>

#include "foundation/GameConstants.h"
#include "foundation/TempData.h"
#include "foundation_fixture.h"
#include "run/stCell.h"

using namespace Vantrel::GameEngine;

namespace {

using Report = std::pair<MissionType, float>;

// Keeps progress reports in the order they arrive. The vector grows for the whole test, so a test
// that checks a second step clears it first.
class TempDataTest : public testsupport::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        Mission::ProgressObserver = [this](MissionType t, float a) { reports.emplace_back(t, a); };
    }
    std::vector<Report> reports;
};

// Startup and reset are two different states. Three timers go from their negative startup values
// to 0, the coin multiplier timer stays at -10000, and the resurrection cooldown goes from 0 to 4.
TEST_F(TempDataTest, StartupAndResetValues) {
    EXPECT_EQ(TempData::MagnetTimeRemaining, -10000.0f);
    EXPECT_EQ(TempData::doubleJumpTimeRemaining, -1000.0f);
    EXPECT_EQ(TempData::ScoreMultiplierTimeRemaining, -10000.0f);
    EXPECT_EQ(TempData::CoinMultiplierTimeRemaining, -10000.0f);
    EXPECT_EQ(TempData::ResurrectionCooldownLeft, 0.0f);
    EXPECT_EQ(TempData::CoinSprintValue, 200);
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.3f);
    EXPECT_EQ(TempData::CurrentSubTheme, CellSubTheme::Park1);

    // what ResetData must leave to its owners
    TempData::CurrentTheme = CellTheme::RainbowRoad;
    // City2 differs from the startup value Park1, so finding it after the reset proves that
    // ResetData left the field alone.
    TempData::CurrentSubTheme = CellSubTheme::City2;
    TempData::GameState = GameState::Playing;
    TempData::IsPaused = true;
    TempData::canSwipeLeft = true;
    TempData::ChallengeModeEnabled = true;
    TempData::CoinSprintValue = 800;
    TempData::CoinsCollectedOnRun = 55;
    TempData::PlayerRunSpeed = 0.6f;

    TempData::ResetData();
    EXPECT_EQ(TempData::MagnetTimeRemaining, 0.0f);
    EXPECT_EQ(TempData::doubleJumpTimeRemaining, 0.0f);
    EXPECT_EQ(TempData::ScoreMultiplierTimeRemaining, 0.0f);
    EXPECT_EQ(TempData::CoinMultiplierTimeRemaining, -10000.0f);
    EXPECT_EQ(TempData::ResurrectionCooldownLeft, 4.0f);
    EXPECT_EQ(TempData::CoinSprintValue, 200);
    EXPECT_EQ(TempData::CoinsCollectedOnRun, 0);
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.3f);
    EXPECT_FALSE(TempData::HasDoubleCoinsUpgrade);

    EXPECT_EQ(TempData::CurrentTheme, CellTheme::RainbowRoad);
    EXPECT_EQ(TempData::CurrentSubTheme, CellSubTheme::City2);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_TRUE(TempData::IsPaused);
    EXPECT_TRUE(TempData::canSwipeLeft);
    EXPECT_TRUE(TempData::ChallengeModeEnabled);
}

TEST_F(TempDataTest, ResetReadsTheCoinDoublerAndTheStartSpeed) {
    SaveData::SetIntSecure("dblCoins", 1);
    eng::RemoteConfigService::SetDefaults({{"Min_Speed", "0.45"}});
    RemoteConfiguration::AssignRemoteConfigValues();
    TempData::ResetData();
    EXPECT_TRUE(TempData::HasDoubleCoinsUpgrade);
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.45f);
}

TEST_F(TempDataTest, TheStartSpeedIsReadAtFirstUseNotAtStartUp) {
    // as at program start: the tuning values are published after the fields were set up
    TempData::RestoreStartupValues();
    eng::RemoteConfigService::SetDefaults({{"Min_Speed", "0.45"}});
    RemoteConfiguration::AssignRemoteConfigValues();
    EXPECT_EQ(TempData::UnaffectedPlayerRunSpeed, 0.45f);
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.45f);
    // once read, a field keeps its value when the table changes again
    eng::RemoteConfigService::SetDefaults({{"Min_Speed", "0.5"}});
    RemoteConfiguration::AssignRemoteConfigValues();
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.45f);
    // The addition works on the held 0.45 and gives 0.5. Reading the table again here would start
    // from 0.5 and end at 0.55.
    TempData::PlayerRunSpeed += 0.05f;
    EXPECT_FLOAT_EQ(TempData::PlayerRunSpeed, 0.5f);
}

// The doubler changes the coins credited but not the sprint count: one coin gives 2 coins and 1
// sprint step. On the tutorial cell the same coin is worth 9 sprint steps, while a shiny coin or a
// running sprint adds none.
TEST_F(TempDataTest, CoinsToTheRun) {
    stCell tutorialCell;
    tutorialCell.CellSubTheme = CellSubTheme::Tutorial;
    stCell parkCell;
    parkCell.CellSubTheme = CellSubTheme::Park1;
    struct Case {
        const char* what;
        int coins;
        bool shiny, doubler, sprinting;
        stCell* cell;
        int expectCoins, expectSprint;
    } cases[] = {
        {"ordinary coin, no cell yet", 1, false, false, false, nullptr, 1, 1},
        {"ordinary coin doubled", 1, false, true, false, &parkCell, 2, 1},
        {"ordinary coin on the tutorial", 1, false, false, false, &tutorialCell, 1, 9},
        {"shiny coin is never doubled", 5, true, true, false, &parkCell, 5, 0},
        {"a running sprint is not advanced", 1, false, false, true, &parkCell, 1, 0},
    };
    for (auto& c : cases) {
        // The reset has to come before the case's own fields, since it zeroes the coin total and
        // loads HasDoubleCoinsUpgrade from the save data again.
        TempData::ResetData();
        TempData::HasDoubleCoinsUpgrade = c.doubler;
        TempData::CoinSprintEnabled = c.sprinting;
        TempData::PlayerCurrentCell = c.cell;
        reports.clear();
        TempData::AddCoinsToRun(c.coins, c.shiny);
        EXPECT_EQ(TempData::CoinsCollectedOnRun, c.expectCoins) << c.what;
        EXPECT_EQ(TempData::CoinSprint, c.expectSprint) << c.what;
        // The report carries the credited amount, after doubling. There is exactly one, because
        // the reset leaves the magnet timer at 0.
        EXPECT_EQ(reports, (std::vector<Report>{{MissionType::CollectCoins, float(c.expectCoins)}})) << c.what;
    }
    // The cells are locals of this test, so the static pointer must let go of them before they are
    // destroyed.
    TempData::PlayerCurrentCell = nullptr;
}

TEST_F(TempDataTest, MagnetCoinsAreReportedThreeWaysInOrder) {
    TempData::ResetData();
    TempData::MagnetTimeRemaining = 3;
    TempData::AddCoinsToRun(2, false);
    EXPECT_EQ(reports, (std::vector<Report>{{MissionType::CollectCoins, 2.0f},
                                            {MissionType::MagnetCoins, 2.0f},
                                            {MissionType::PickupWithMagnet, 2.0f}}));
}

// The two "without" reports depend on the run so far: with no powerups and no coins 25 units are
// reported three ways, and once both counts are above zero only RunDistance remains.
TEST_F(TempDataTest, DistanceAndScoreReports) {
    TempData::ResetData();
    TempData::AddDistanceToRun(25);
    EXPECT_EQ(reports, (std::vector<Report>{{MissionType::RunDistance, 25.0f},
                                            {MissionType::DistanceWithoutPowerup, 25.0f},
                                            {MissionType::DistanceWithoutCoins, 25.0f}}));
    reports.clear();
    TempData::PowerupsCollected = 1;
    TempData::CoinsCollectedOnRun = 3;
    TempData::AddDistanceToRun(10);
    EXPECT_EQ(reports, (std::vector<Report>{{MissionType::RunDistance, 10.0f}}));
    EXPECT_EQ(TempData::DistanceThisRun, 35);

    reports.clear();
    TempData::AddScoreToRun(1.5f);
    // A running multiplier timer adds a second report but does not scale the score here: 1.5 + 2.0
    // gives 3.5.
    TempData::ScoreMultiplierTimeRemaining = 2;
    TempData::AddScoreToRun(2.0f);
    EXPECT_EQ(reports, (std::vector<Report>{{MissionType::GainPoints, 1.5f},
                                            {MissionType::GainPoints, 2.0f},
                                            {MissionType::GainPointsWithMultiplier, 2.0f}}));
    EXPECT_EQ(TempData::ScoreThisRun, 3.5f);
}

// The score limit 2147483520 is the largest float below 2^31, so a full score still fits a 32-bit
// int when converted. A NaN is dropped, since adding it would turn the total into NaN for good.
TEST_F(TempDataTest, TheRunsScoreAndDistanceStopAtWhatTheirFiguresHold) {
    TempData::ResetData();
    TempData::AddScoreToRun(3e38f);
    TempData::AddScoreToRun(3e38f);  // would be infinite
    EXPECT_EQ(TempData::ScoreThisRun, TempData::kLargestScore);
    EXPECT_EQ(static_cast<long long>(TempData::ScoreThisRun), 2147483520LL);
    TempData::AddScoreToRun(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(TempData::ScoreThisRun, TempData::kLargestScore);

    TempData::DistanceThisRun = std::numeric_limits<int>::max() - 5;
    // Only 5 units of room are left, so a plain int addition of 25 would overflow; the total stops
    // at the maximum instead.
    TempData::AddDistanceToRun(25);
    EXPECT_EQ(TempData::DistanceThisRun, std::numeric_limits<int>::max());
    TempData::DistanceThisRun = 0;
    TempData::ScoreThisRun = 0;
}

TEST_F(TempDataTest, ScoreMultiplierIncludesTheMissionRank) {
    Mission::CurrentRank = 3;
    TempData::SetScoreMultiplier(2);
    EXPECT_EQ(TempData::ScoreMultiplier(), 6);
    EXPECT_EQ(TempData::InnerScoreMultiplier, 2);
}

// Switching the override on leaves the speed as it is. Switching it off copies
// UnaffectedPlayerRunSpeed, so the result is 0.5 and not the 0.4 that was in use before the
// override.
TEST_F(TempDataTest, ClearingTheSpeedOverrideRestoresTheRampSpeed) {
    TempData::UnaffectedPlayerRunSpeed = 0.5f;
    TempData::PlayerRunSpeed = 0.4f;
    TempData::SetSpeedOverride(true);
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.4f);
    TempData::PlayerRunSpeed = 0.9f;
    TempData::SetSpeedOverride(false);
    EXPECT_FALSE(TempData::SpeedOverride());
    EXPECT_EQ(TempData::PlayerRunSpeed, 0.5f);
}

class WaitsOnSharedConstants : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Tests.WaitsOnSharedConstants")
public:
    int resumed = 0;
    eng::Routine Wait() {
        co_await GameConstants::waitForHalfSecond;
        ++resumed;
    }
};

// Each block of 8 frames is 0.25 s, and 1/32 s is exact in binary, so the sums do not drift. The
// first routine resumes at 0.5 s and the second at 0.75 s. If the shared object held a single
// deadline, the two could not finish half a second after their own starts.
TEST_F(TempDataTest, SharedWaitsServeSeveralRoutines) {
    auto* c = eng::CreateGameObject("Waiter")->AddComponent<WaitsOnSharedConstants>();
    c->StartCoroutine(c->Wait());
    Frames(8, 0.03125);
    c->StartCoroutine(c->Wait());  // starts 0.25 s after the first
    Frames(8, 0.03125);
    EXPECT_EQ(c->resumed, 1);
    Frames(8, 0.03125);
    EXPECT_EQ(c->resumed, 2);
}

}  // namespace
