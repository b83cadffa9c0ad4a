#pragma once
// What exists once in the running game and is never stored: the application state, the pause
// flag, the current area and the state of the run in progress (speed, distance, score, coins,
// power-up timers, revives, challenge), plus the run counters that feed the missions.
//
// The fields hold their start-up values until an owner or ResetData changes them.
#include <memory>

#include "platform/core/math.h"
#include "run/CellTheme.h"
#include "run/TileQueue.h"

namespace Vantrel::GameEngine {

class Tile;
class stCell;
class Challenge;

// A run speed that takes its start value, the tuning table's MinSpeed, when it is first read or
// changed rather than when the program starts: published tuning values arrive after start-up.
// Reads and writes as a float.
class FirstUseSpeed {
public:
    operator float() const { return Get(); }  // NOLINT: used as the float it stands for
    float Get() const {
        if (!set_) {
            value_ = StartValue();
            set_ = true;
        }
        return value_;
    }
    FirstUseSpeed& operator=(float v) {
        value_ = v;
        set_ = true;
        return *this;
    }
    FirstUseSpeed& operator=(const FirstUseSpeed& other) { return *this = other.Get(); }
    FirstUseSpeed& operator+=(float v) { return *this = Get() + v; }
    FirstUseSpeed& operator-=(float v) { return *this = Get() - v; }
    FirstUseSpeed& operator*=(float v) { return *this = Get() * v; }
    FirstUseSpeed& operator/=(float v) { return *this = Get() / v; }
    // Back to unused: the next use reads MinSpeed again.
    void Forget() { set_ = false; }

private:
    static float StartValue();
    mutable float value_ = 0;
    mutable bool set_ = false;
};

enum class GameState {
    MainMenu = 0,
    MenuStatistics = 1,
    MenuOptions = 2,
    MenuStore = 3,
    MenuCharacterSelect = 4,
    MenuMoreCoins = 5,
    Playing = 6,
    Pause = 7,
    Death = 8,
};

class TempData {
public:
    // ---- application and run control
    static inline GameEngine::GameState GameState = GameEngine::GameState::MainMenu;
    static inline bool IsPaused = false;
    static inline bool InCutscene = false;
    static inline GameEngine::CellTheme CurrentTheme = GameEngine::CellTheme::NewYork;
    static inline GameEngine::CellSubTheme CurrentSubTheme = GameEngine::CellSubTheme::Park1;
    static inline TileQueue TileSpawnList;  // first in, first out
    static inline stCell* PlayerCurrentCell = nullptr;
    static inline eng::Vector3 PlayerPosition{};
    static inline float PlayerTimer = 0;
    static inline FirstUseSpeed PlayerRunSpeed;            // MinSpeed at first use
    static inline FirstUseSpeed UnaffectedPlayerRunSpeed;  // MinSpeed at first use
    static inline float speedTime = 0;
    static inline bool canSwipeLeft = false;
    static inline bool canSwipeRight = false;
    static inline bool canSwipeUp = false;
    static inline bool canSwipeDown = false;
    static inline bool canDoubleTap = false;
    static inline int CurrentCharacterCostume = 0;
    static inline int CharacterUsedOnRun = 0;
    static inline int CharacterCostumeUsedOnRun = 0;
    static inline bool scratchCardFirst = false;

    // ---- run figures and power-ups
    static inline int DistanceThisRun = 0;
    static inline float ScoreThisRun = 0;
    // The score stops here: the largest float below 2^31, so the score is a whole number that
    // every figure showing it (the HUD, the results, the dump) can hold.
    static constexpr float kLargestScore = 2147483520.0f;
    static inline int CoinsCollectedOnRun = 0;
    static inline int InnerScoreMultiplier = 1;
    static inline bool HasDoubleCoinsUpgrade = false;
    static inline int PowerupsCollected = 0;
    static inline int CoinSprint = 0;
    static inline int CoinSprintValue = 200;
    static inline float CoinSprintTime = 0;
    static inline bool CoinSprintEnabled = false;
    static inline int SuperBoostLevel = 0;
    static inline bool IsSuperBoosting = false;
    static inline float SuperBoostTime = 0;
    static inline float BoostTimeRemaining = 0;
    static inline float InvincibilityTimeRemaining = 0;
    static inline float InvincibilityCooldown = 0;
    static inline bool IsInvincible = false;
    // Far below zero at start-up so that the HUD bars read "not running" before the first run.
    static inline float MagnetTimeRemaining = -10000;
    static inline float CoinMultiplierTimeRemaining = -10000;
    static inline float ScoreMultiplierTimeRemaining = -10000;
    static inline bool canDoubleJump = false;
    static inline float doubleJumpTimeRemaining = -1000;

    // ---- revive and challenge
    static inline int ResurrectionsThisRun = 0;
    static inline int BoughtResurrectionsThisRun = 0;
    static inline bool IsResurrectionActive = false;
    static inline float ResurrectionTimeLeft = 0;
    static inline float ResurrectionCooldownLeft = 0;
    static inline GameEngine::Challenge* Challenge = nullptr;
    static inline bool ChallengeModeEnabled = false;
    static inline bool ChallengeWasCompleted = false;
    static inline float ChallengeSpeedMultiplier = 1;
    static inline float ChallengeTimer = 0;
    static inline float ChallengeDistance = 0;
    static inline int ChallengeTokensCollected = 0;

    // Run values back to the start of a run. Leaves the theme, sub-area, game state, pause flag,
    // input permissions and challenge selection to their owners.
    static void ResetData();

    // The power-up factor times the current mission rank.
    static int ScoreMultiplier();
    static void SetScoreMultiplier(int value);  // sets the power-up factor

    // While set, the speed ramp leaves PlayerRunSpeed alone; clearing it puts the ramp's speed back.
    static bool SpeedOverride();
    static void SetSpeedOverride(bool value);

    // The run's counters; each also reports to the missions.
    static void AddCoinsToRun(int coins, bool isShiny);
    static void AddDistanceToRun(int metres);
    static void AddScoreToRun(float points);

    // Every field back to its start-up value, as in a fresh process.
    static void RestoreStartupValues();

private:
    static inline bool speedOverride_ = false;
};

}  // namespace Vantrel::GameEngine
