/*
 * Resets the state of the running game and keeps the run's counters. RestoreStartupValues puts
 * back the state of a fresh process, while ResetData prepares a run and reads the saved coin
 * upgrade and the tuned minimum speed. During the run the three Add methods update a total and
 * pass the gain on to the missions, with extra progress when a power-up timer is above zero or
 * when nothing has been collected yet.
 */
#include "foundation/TempData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "progression/Mission.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
// Runs the restore during static initialisation, with the comma operator supplying the value. The
// inline members are defined in the header above, so they are already constructed when this runs.
const bool g_startup = (TempData::RestoreStartupValues(), true);
}  // namespace

void TempData::ResetData() {
    SuperBoostTime = 0;
    CoinSprintTime = 0;
    InCutscene = false;
    ScoreThisRun = 0;
    CoinSprintValue = 200;
    CoinSprint = 0;
    SuperBoostLevel = 0;
    InvincibilityCooldown = 0;
    InvincibilityTimeRemaining = 0;
    MagnetTimeRemaining = 0;
    doubleJumpTimeRemaining = 0;
    ScoreMultiplierTimeRemaining = 0;
    ResurrectionsThisRun = 0;
    PowerupsCollected = 0;
    // Sampled when the run is reset: AddCoinsToRun looks at this flag and not at the save.
    HasDoubleCoinsUpgrade = SaveData::CoinDoubler() == 1;
    ChallengeTimer = 0;
    ChallengeDistance = 0;
    ChallengeTokensCollected = 0;
    // Assigning marks the speed as set, so a tuning value that arrives later does not change it.
    PlayerRunSpeed = RemoteConfiguration::MinSpeed();
    DistanceThisRun = 0;
    ResurrectionCooldownLeft = 4;
    CoinSprintEnabled = false;
    CoinsCollectedOnRun = 0;
}

// Defined here so that the header does not need RemoteConfiguration.
float FirstUseSpeed::StartValue() { return RemoteConfiguration::MinSpeed(); }

// With a power-up factor of 2 and rank 5 the result is 10.
int TempData::ScoreMultiplier() { return InnerScoreMultiplier * Mission::CurrentRank; }
void TempData::SetScoreMultiplier(int value) { InnerScoreMultiplier = value; }

bool TempData::SpeedOverride() { return speedOverride_; }

// Clearing copies the unaffected speed even if no override was set. If that speed was never used,
// the copy reads MinSpeed at that moment.
void TempData::SetSpeedOverride(bool value) {
    speedOverride_ = value;
    if (!value) PlayerRunSpeed = UnaffectedPlayerRunSpeed;
}

// Shiny coins are neither doubled nor counted for the sprint, but they do join the total and the
// missions. The sprint grows per call, not per coin: 3 plain coins with the doubler add 6 to the
// total and 1 to CoinSprint, or 9 in the tutorial.
void TempData::AddCoinsToRun(int coins, bool isShiny) {
    if (!isShiny) {
        if (HasDoubleCoinsUpgrade) coins *= 2;
        if (!CoinSprintEnabled) {
            // before the first cell there is no cell: that is not the tutorial
            bool tutorial = PlayerCurrentCell && PlayerCurrentCell->CellSubTheme == GameEngine::CellSubTheme::Tutorial;
            CoinSprint += tutorial ? 9 : 1;
        }
    }
    CoinsCollectedOnRun += coins;
    auto amount = static_cast<float>(coins);
    Mission::AddProgressToMissions(MissionType::CollectCoins, amount);
    if (MagnetTimeRemaining > 0) {
        Mission::AddProgressToMissions(MissionType::MagnetCoins, amount);
        Mission::AddProgressToMissions(MissionType::PickupWithMagnet, amount);
    }
}

void TempData::AddDistanceToRun(int metres) {
    // The sum is made in 64 bits so that it cannot overflow before the clamp brings it back into
    // the range of int.
    DistanceThisRun = static_cast<int>(std::clamp<long long>(static_cast<long long>(DistanceThisRun) + metres, 0,
                                                             std::numeric_limits<int>::max()));
    auto amount = static_cast<float>(metres);
    Mission::AddProgressToMissions(MissionType::RunDistance, amount);
    if (PowerupsCollected <= 0) Mission::AddProgressToMissions(MissionType::DistanceWithoutPowerup, amount);
    if (CoinsCollectedOnRun <= 0) Mission::AddProgressToMissions(MissionType::DistanceWithoutCoins, amount);
}

void TempData::AddScoreToRun(float points) {
    // One NaN would stay in the total for the rest of the run, because std::min(NaN, limit)
    // returns its first argument.
    if (!std::isfinite(points)) return;
    ScoreThisRun = std::min(ScoreThisRun + points, kLargestScore);
    Mission::AddProgressToMissions(MissionType::GainPoints, points);
    if (ScoreMultiplierTimeRemaining > 0) Mission::AddProgressToMissions(MissionType::GainPointsWithMultiplier, points);
}

// Repeats the initialisers in the header, so a new field or a changed default has to be entered in
// both places.
void TempData::RestoreStartupValues() {
    GameState = GameEngine::GameState::MainMenu;
    IsPaused = false;
    InCutscene = false;
    CurrentTheme = GameEngine::CellTheme::NewYork;
    CurrentSubTheme = GameEngine::CellSubTheme::Park1;
    TileSpawnList.clear();
    PlayerCurrentCell = nullptr;
    PlayerPosition = {};
    PlayerTimer = 0;
    // Forgotten rather than assigned: reading MinSpeed here would fix the speed before the
    // published tuning values arrive.
    PlayerRunSpeed.Forget();
    UnaffectedPlayerRunSpeed.Forget();
    speedTime = 0;
    canSwipeLeft = canSwipeRight = canSwipeUp = canSwipeDown = canDoubleTap = false;
    CurrentCharacterCostume = 0;
    CharacterUsedOnRun = 0;
    CharacterCostumeUsedOnRun = 0;
    scratchCardFirst = false;

    DistanceThisRun = 0;
    ScoreThisRun = 0;
    CoinsCollectedOnRun = 0;
    InnerScoreMultiplier = 1;
    HasDoubleCoinsUpgrade = false;
    PowerupsCollected = 0;
    CoinSprint = 0;
    CoinSprintValue = 200;
    CoinSprintTime = 0;
    CoinSprintEnabled = false;
    SuperBoostLevel = 0;
    IsSuperBoosting = false;
    SuperBoostTime = 0;
    BoostTimeRemaining = 0;
    InvincibilityTimeRemaining = 0;
    InvincibilityCooldown = 0;
    IsInvincible = false;
    MagnetTimeRemaining = -10000;
    CoinMultiplierTimeRemaining = -10000;
    ScoreMultiplierTimeRemaining = -10000;
    canDoubleJump = false;
    doubleJumpTimeRemaining = -1000;

    ResurrectionsThisRun = 0;
    BoughtResurrectionsThisRun = 0;
    IsResurrectionActive = false;
    ResurrectionTimeLeft = 0;
    ResurrectionCooldownLeft = 0;
    Challenge = nullptr;
    ChallengeModeEnabled = false;
    ChallengeWasCompleted = false;
    ChallengeSpeedMultiplier = 1;
    ChallengeTimer = 0;
    ChallengeDistance = 0;
    ChallengeTokensCollected = 0;

    // Written directly because SetSpeedOverride(false) would assign PlayerRunSpeed and so undo the
    // Forget above.
    speedOverride_ = false;
}

}  // namespace Vantrel::GameEngine
