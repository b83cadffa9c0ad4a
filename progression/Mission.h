#pragma once
// The missions. So far only the entry through which the game reports progress and the rank that
// multiplies the run's score.
#include <functional>

namespace Vantrel::GameEngine {

enum class MissionType {
    CollectCoins = 0,
    RunDistance = 1,
    GainPoints = 2,
    GainPointsWithMultiplier = 3,
    Jumps = 4,
    PlayGame = 5,
    PickupWithMagnet = 6,
    PickupWithCoinMultiplier = 7,
    DistanceWithoutPowerup = 8,
    DistanceWithoutCoins = 9,
    UseHelmet = 10,
    PurchaseAndUseSuperBoost = 11,
    PurchaseAnItem = 12,
    GainRank = 13,
    Revive = 14,
    DoubleJump = 15,
    PickUpPowerup = 16,
    ChangeLanes = 17,
    Slide = 18,
    DailyTask = 19,
    JumpSlide = 20,
    SpendCoins = 21,
    Crash = 22,
    CollectLetters = 23,
    UseSlides = 24,
    RunAsFinalCharacter = 25,
    PickUpMagnet = 26,
    CollectMysteryBoxes = 27,
    PickupDoubleScore = 28,
    PickupDoubleJump = 29,
    BuyGiftBox = 30,
    DieBefore100 = 31,
    GiftBoxCoins = 32,
    JumpsRabbit = 33,
    MultPowerUps = 34,
    MagnetCoins = 35,
    NoMoreMissions = 36,
};

class Mission {
public:
    // The current mission rank; 1 at start.
    static inline int CurrentRank = 1;

    // Offers the amount to the three current missions.
    static void AddProgressToMissions(MissionType type, float amount);

    // Sees every report as it arrives; tests watch the run's reports here.
    static inline std::function<void(MissionType, float)> ProgressObserver;
};

}  // namespace Vantrel::GameEngine
