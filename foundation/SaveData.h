#pragma once
// The player's data between starts of the game: balances, records, upgrade levels and the
// shopping-list counters, over the preference store, plus the tamper guard every subsystem uses
// for the values a player might be tempted to edit by hand.
//
// Nothing here flushes the store except SaveAll, the TotalRuns setter and the two mission-tag
// setters; callers group their changes and call SaveAll.
#include <array>
#include <string>
#include <string_view>

namespace Vantrel::GameEngine {

class SaveData {
public:
    // ---- plain values
    static int Coins();
    // Reports the change to analytics, writes, then refreshes the top bar's coin label.
    static void SetCoins(int value);
    static int CoinsThisWeek();
    static void SetCoinsThisWeek(int value);
    static int Shield();  // stored as "Helmet"
    // Writes, then puts the count on the main menu's shield counter.
    static void SetShield(int value);
    static int SuperBoost();
    static void SetSuperBoost(int value);
    static int CurrentCharacter();
    static void SetCurrentCharacter(int value);
    static int FurthestDistance();
    static void SetFurthestDistance(int value);
    static int MostCoins();
    static void SetMostCoins(int value);
    static int TotalDistance();
    static void SetTotalDistance(int value);
    static int ScratchCardTotal();
    static void SetScratchCardTotal(int value);
    static int UnopenedBoxes();
    static void SetUnopenedBoxes(int value);

    // ---- grants and spending: every change of a balance by an amount goes through these, so a
    // balance stops at the largest (or smallest) number the store holds instead of wrapping
    static void AddCoins(int amount);
    static void AddGems(int amount);
    static void AddShield(int amount);
    static void AddSuperBoost(int amount);
    // value held within the range of a stored integer
    static int Saturated(long long value);

    // ---- guarded values
    static int Gems();  // "GemValue", 5 on a fresh install
    // Reports the change to analytics, writes, then refreshes the top bar's gem display.
    static void SetGems(int value);
    static int TotalRuns();
    static void SetTotalRuns(int value);  // flushes
    static int CoinDoubler();             // "dblCoins"; nothing in the game writes it

    // ---- upgrade levels: read from the store once per process, then from memory
    static int DoubleJump();
    static void SetDoubleJump(int value);
    static int DoubleScore();
    static void SetDoubleScore(int value);
    static int CoinBoost();
    static void SetCoinBoost(int value);
    static int Magnet();
    static void SetMagnet(int value);

    // ---- shopping list
    static int GetShoppingItemCurrent(int id);  // -1 until the list has been set up
    static void SetShoppingItemCurrent(int id, int value);
    static int GetShoppingItemTotal(int id);  // 10 unless set
    static void SetShoppingItemTotal(int id, int value);

    // ---- flags other screens raise; nothing reads them back
    static void SetShowingNewMissionTag(bool value);       // flushes
    static void SetShowingNewDailyMissionTag(bool value);  // flushes

    // ---- tamper guard
    // A guarded integer keeps the value under the scrambled key and the scrambled decimal text
    // under the plain key; if either half is edited the pair no longer agrees and the default
    // comes back.
    static int GetIntSecure(std::string_view key, int defaultValue);
    static void SetIntSecure(std::string_view key, int value);
    // A guarded flag is 1 or 0 under the scrambled key; anything else reads false.
    static bool GetBoolSecure(std::string_view key, bool defaultValue);
    static bool GetBoolSecure(std::string_view key) { return GetBoolSecure(key, false); }
    static void SetBoolSecure(std::string_view key, bool value);
    // Same length as the input; stored data depends on it, so it must never change.
    static std::string ScrambleStringFlip(std::string_view text);

    // Flushes the preference store to disk.
    static void SaveAll();

    // ---- power-up lengths in seconds, by upgrade level
    static constexpr std::array<float, 9> DoubleJumpLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> MagnetLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> ScoreMultiplierLengths{10, 12, 15, 19, 24, 30, 30, 30, 30};
    static constexpr std::array<float, 9> CoinBoostTimes{11, 13, 17, 22, 27, 33, 33, 33, 33};
    static constexpr std::array<float, 12> SprintLengths{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static constexpr float InvincibilityTime = 30;

    // The entry of a length table for an upgrade level. The shop keeps levels within the tables,
    // but a level is only as trustworthy as the stored counter behind it, so out-of-range levels
    // are clamped here rather than read past the end.
    template <size_t N>
    static float LengthFor(const std::array<float, N>& table, int level) {
        if (level < 0) level = 0;
        if (level >= static_cast<int>(N)) level = static_cast<int>(N) - 1;
        return table[static_cast<size_t>(level)];
    }

    // Forgets the cached upgrade levels, as at a fresh start of the process.
    static void ForgetCachedLevels();
};

}  // namespace Vantrel::GameEngine
