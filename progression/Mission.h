#pragma once
// The missions: three current missions drawn in order from a fixed table, advanced by every
// countable game event through one entry, AddProgressToMissions. When all three are complete the
// set is replaced by the next three incomplete rows and the rank rises; the rank is the mission
// factor of the run's score multiplier.
//
// Everything is static. The table is made on first use; the stored state is loaded when the run
// controller starts and saved at the end of every run. Stored values go through the player data's
// tamper guard.
#include <array>
#include <functional>
#include <string>
#include <vector>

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
inline constexpr int kMissionTypeCount = 37;

// The type's name as written in code ("CollectCoins"); empty for a value outside the enumeration.
std::string_view MissionTypeName(MissionType type);
// The type by its name; false when there is none.
bool TryParseMissionType(std::string_view name, MissionType& out);

class Mission {
public:
    enum class RankRewards { Multiplier = 0, MysteryBox = 1 };
    struct Rank {
        std::string Name = "INVALID NAME";
        int StarsInLevel = 1;
        int CoinReward = 200;
        RankRewards Reward = RankRewards::Multiplier;
    };

    static constexpr int kMissionCount = 61;
    static constexpr int kRankCount = 99;

    Mission(std::string name, MissionType type, int goal, int cost, bool oneRun);

    // ---- per mission
    std::string m_Name = "INVALID NAME";
    // one row per completion level: {stars, goal}
    std::vector<std::array<int, 2>> goalsAndStars;
    std::string m_Description = "INVALID DESC";
    bool m_Loopable = false;
    float m_Progress = 0;
    int timesCompleted = 0;
    bool isComplete = false;
    int m_Loop_Stars = 4;
    int m_Cost = 0;
    MissionType m_MissionType = MissionType::CollectCoins;
    bool m_OneRun = false;
    bool m_IsDirty = false;

    const std::string& Name() const { return m_Name; }
    MissionType Type() const { return m_MissionType; }
    bool Loopable() const { return m_Loopable; }
    int TimesCompleted() const { return timesCompleted; }
    void SetTimesCompleted(int v) { timesCompleted = v; }
    bool IsComplete() const { return isComplete; }
    void SetIsComplete(bool v) { isComplete = v; }
    float Progress() const { return m_Progress; }
    // The progress rule: a complete mission accepts only a reset to 0; a value at or above the
    // goal is clamped to it and completes the mission (notice, event, saved at once).
    void SetProgress(float value);
    int Goal() const;
    int Cost() const { return m_Cost; }
    int Stars() const { return 1; }
    bool OneRun() const { return m_OneRun; }

    void Save();
    void Load();

    // ---- static state
    static inline bool CompletedAMission = false;
    static inline int CurrentRank = 1;
    static inline int CurrentMultiplier = 0;
    static inline int StarsInRank = 0;
    static inline int CurrentMissionA = 0, CurrentMissionB = 0, CurrentMissionC = 0;
    static inline int MissionsCompleted = 0;
    static inline std::vector<int> MissionSetsCompletedThisRun;
    static inline bool M_IsRankDirty = false;

    // The 61 rows, in table order (made on first use).
    static std::vector<Mission>& MissionList();
    static std::vector<Mission*>& m_MissionList();
    static const std::array<Rank, kRankCount>& Ranks();
    // The row at a table index; none outside 0..60.
    static Mission* At(int index);

    // Offers the amount to the three current missions, A then B then C; a set completed by one
    // step is replaced before the next, which then feeds the new mission in its slot.
    static void AddProgressToMissions(MissionType type, float amount);
    static void AddMissionProgressInner(MissionType type, float amount, int index);
    // Reloads the three current indices from the store and replaces a fully completed set.
    static void UpdateCurrentMissionSet();
    static void LoadAll();
    static void SaveAll();
    static void SaveRank();
    static void LoadRank();
    static void ResetOneRunMissions();
    static void UpdateCurrentTile() {}
    static std::string GenerateDescriptionFromMission(const Mission& mission);

    // Back to the state before loading (tests; a fresh data folder).
    static void ResetForTests();

    // Sees every report as it arrives; tests watch the run's reports here.
    static inline std::function<void(MissionType, float)> ProgressObserver;

private:
    static void ReplaceMission(int& current, const char* key);
    // The set check of UpdateCurrentMissionSet over the indices already in memory.
    static void CheckCurrentSet();
};

}  // namespace Vantrel::GameEngine
