#pragma once
// The word of the day. Every UTC day the player gets one word from the edition's list; its
// letters come out one at a time as pickups in runs, in word order, and the last one pays the
// day's reward of a five-day streak (500, 750, 1050, 1500 coins, then a gift box). A missed day,
// or five completed days, starts a new streak.
//
// Days are whole UTC dates, year included: a start date in the future or one that is further
// back than the days completed counts as a missed day, so a player who comes back after months
// (or exactly a year later) starts a fresh streak instead of finding the letters switched off.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/time/datetime.h"

namespace eng {
class Material;
class Texture2D;
}  // namespace eng

namespace Vantrel::GameEngine {

class stCell;
class ManagedGameObject;
class DailyTaskPanel;
class PowerUpObject;

class DailyTaskManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.DailyTaskManager")

    static inline eng::Ref<DailyTaskManager> Manager;
    // Letters of today's word may be put on the track; off once today's word is complete.
    static inline bool SpawningLetters = true;
    // ---- set in the scene
    eng::TemplatePtr letterTemplate;
    // The letter out on the track, or none: one at a time.
    static inline ManagedGameObject* LetterObject = nullptr;
    std::shared_ptr<eng::Texture2D> m_CurrentTexture;
    // Each letter's picture, decoded the first time the letter is wanted and kept: a letter put
    // out during a run reads nothing from disk. None for a letter that has no picture.
    std::map<char, std::shared_ptr<eng::Texture2D>> m_LetterPictures;
    std::shared_ptr<PowerUpObject> m_LetterRecord;  // the last letter put out
    std::string m_CurrentWord;
    int m_WordLetterIndex = 0;
    int DaysSinceStarting = 0;
    int CurrentDay = 0;
    // The letter model's material; taken from the first letter put out when the scene sets none.
    std::shared_ptr<eng::Material> letterMat;
    eng::DateTime DateOfMostRecentTaskComplete;
    eng::DateTime DateOfStartingTaskStreak;
    bool m_WordDirty = true;
    eng::DateTime TimeOfLastCheck;
    // Reference time of the returning player's reward: kept in the store, so a return to the
    // game days later (a new process, most often) is counted from it.
    eng::DateTime NotificationsTimeHolder;
    void SetNotificationsTimeHolder(eng::DateTime value);
    static constexpr std::array<int, 5> Rewards{500, 750, 1050, 1500, 0};
    eng::Ref<DailyTaskPanel> dailyTaskPanel;

    static constexpr std::string_view kLetterPath = "Letters/";

    void OnUpdate();
    void CheckForWordReset();
    void CheckForStreakReset();
    void ResetWord();
    void Save();
    void SpawnLetter(stCell& cell, eng::Vector3 position);
    const std::shared_ptr<eng::Texture2D>& LetterPicture(char letter);
    // The pictures of today's word's letters, decoded now (when the word is read or chosen).
    void DecodeWordPictures();
    void KillLetter();
    void AwardLetter();

    std::string GetCurrentProgress() const;
    int GetCurrentDayIntoStreak() const { return DaysSinceStarting; }
    int GetDaysCompleted() const { return CurrentDay; }
    const std::string& GetCurrentWord() const { return m_CurrentWord; }
    int GetNumLettersCollected() const { return m_WordLetterIndex; }
    static bool WordAvailable() { return SpawningLetters; }
    bool LettersCollectedSinceLastCheck();
    bool TodayComplete() const;
    eng::DateTime LastDateClaimed() const;
    void SetLastDateClaimed(eng::DateTime value);

    // Whole UTC days from a's date to b's date (negative when b's date is earlier).
    static int DaysBetween(eng::DateTime a, eng::DateTime b);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void RestartStreak();
    // A stored date text, or the fallback when absent or unreadable.
    static eng::DateTime ReadDate(std::string_view key, eng::DateTime fallback);
    std::string LastDateClaimedKey() const;
    unsigned long long m_UpdateToken = 0;
    bool m_InStreakRestart = false;
};

}  // namespace Vantrel::GameEngine
