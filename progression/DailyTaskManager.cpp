#include "progression/DailyTaskManager.h"

#include <cstdlib>

#include "foundation/AnalyticsLogger.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/image_codec.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "progression/DailyTaskPanel.h"
#include "progression/Mission.h"
#include "run/PowerUpObject.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {

eng::DateTime UtcNow() { return eng::Clock::Current().UtcNow(); }

constexpr std::string_view kNotificationsTimeKey = "NotificationsTimeHolder";

// The edition's words: the character manager's profile when it is in the scene, else the
// edition's profile read once.
const std::vector<std::string>& DailyWords() {
    static const std::vector<std::string> none;
    if (auto p = CharacterManager::GameProfile()) return p->dailyWords;
    static std::shared_ptr<GameProfile> loaded = GameProfile::LoadEdition();
    return loaded ? loaded->dailyWords : none;
}

void KillLetterHook() {
    if (DailyTaskManager* m = DailyTaskManager::Manager.Get()) m->KillLetter();
}

}  // namespace

int DailyTaskManager::DaysBetween(eng::DateTime a, eng::DateTime b) { return (b.Date() - a.Date()).Days(); }

void DailyTaskManager::SetNotificationsTimeHolder(eng::DateTime value) {
    NotificationsTimeHolder = value;
    eng::Prefs::SetString(kNotificationsTimeKey, eng::DateTimeToString(value));
}

eng::DateTime DailyTaskManager::ReadDate(std::string_view key, eng::DateTime fallback) {
    if (!eng::Prefs::HasKey(key)) return fallback;
    eng::DateTime d;
    if (!eng::TryParseDateTime(eng::Prefs::GetString(key), d, eng::DateTimeKind::Utc)) return fallback;
    return d;
}

void DailyTaskManager::Awake() {
    Manager = this;
    stCell::Hooks.KillLetter = KillLetterHook;
    // as at the first start of the game, also when the scene is loaded again: the checks below
    // switch the letters off when today's word is done
    SpawningLetters = true;
    LetterObject = nullptr;
    const eng::DateTime now = UtcNow();
    NotificationsTimeHolder = ReadDate(kNotificationsTimeKey, now);
    if (!eng::Prefs::HasKey(kNotificationsTimeKey)) SetNotificationsTimeHolder(now);
    TimeOfLastCheck = ReadDate("TimeOfLastCheck", now);
    m_WordLetterIndex = eng::Prefs::GetInt("NumLetters", 0);
    m_CurrentWord = eng::Prefs::GetString("CurrentWord", "");
    // a stored count outside the streak's five days (an edited store) would index past the rewards
    CurrentDay = std::clamp(eng::Prefs::GetInt("CurrentDay", 0), 0, static_cast<int>(Rewards.size()));
    if (m_WordLetterIndex < 0 || m_WordLetterIndex > static_cast<int>(m_CurrentWord.size())) m_WordLetterIndex = 0;
    DateOfStartingTaskStreak = ReadDate("StartingDate", now);
    CheckForWordReset();
    CheckForStreakReset();
    DecodeWordPictures();
    m_UpdateToken = MenuManager::onUpdate.AddListener([this] { OnUpdate(); });
}

void DailyTaskManager::OnDestroy() {
    MenuManager::onUpdate.RemoveListener(m_UpdateToken);
    // the pooled letter goes with the scene
    LetterObject = nullptr;
    if (Manager == this) {
        Manager = nullptr;
        if (stCell::Hooks.KillLetter == KillLetterHook) stCell::Hooks.KillLetter = nullptr;
    }
}

void DailyTaskManager::OnApplicationFocus(bool hasFocus) {
    // letters picked up in this run are kept if the process is killed while in the background
    if (hasFocus) return;
    Save();
    eng::Prefs::Save();
}

void DailyTaskManager::OnUpdate() { CheckForWordReset(); }

void DailyTaskManager::CheckForWordReset() {
    if (m_CurrentWord.empty()) {
        ResetWord();
        return;
    }
    const eng::DateTime now = UtcNow();
    // about every ten seconds; either way round, so a clock set back does not stop the checks
    if (std::abs((now - TimeOfLastCheck).TotalSeconds()) <= 10) return;
    if (now.Date() != TimeOfLastCheck.Date()) {
        ResetWord();
        CheckForStreakReset();
    }
    TimeOfLastCheck = now;
}

void DailyTaskManager::CheckForStreakReset() {
    const int d = DaysBetween(DateOfStartingTaskStreak, UtcNow());
    DaysSinceStarting = d;
    // a day missed, a start further back than any streak lasts, or a start in the future
    if (d < 0 || d > CurrentDay) {
        RestartStreak();
        return;
    }
    if (DaysSinceStarting < CurrentDay) SpawningLetters = false;
    if (DaysSinceStarting >= 5 && CurrentDay == DaysSinceStarting) RestartStreak();
}

void DailyTaskManager::RestartStreak() {
    if (m_InStreakRestart) return;  // the restart's own checks find the start today
    m_InStreakRestart = true;
    CurrentDay = 0;
    DateOfStartingTaskStreak = UtcNow();
    DaysSinceStarting = 0;
    if (DailyTaskPanel* p = dailyTaskPanel.Get()) p->ResetDays();
    ResetWord();
    CheckForStreakReset();
    m_InStreakRestart = false;
}

void DailyTaskManager::ResetWord() {
    const auto& words = DailyWords();
    if (words.empty()) {
        // nothing to spell: no letters rather than an index into an empty list
        eng::Log::ErrorF("{0}: the edition has no daily words.", ToString());
        SpawningLetters = false;
        return;
    }
    const std::string& word = words[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(words.size())))];
    SaveData::SetShowingNewDailyMissionTag(true);
    m_WordLetterIndex = 0;
    m_CurrentWord = word;
    DecodeWordPictures();
    SpawningLetters = true;
    CheckForStreakReset();
    Save();
}

void DailyTaskManager::Save() {
    eng::Prefs::SetString("CurrentWord", m_CurrentWord);
    eng::Prefs::SetInt("CurrentDay", CurrentDay);
    eng::Prefs::SetInt("NumLetters", m_WordLetterIndex);
    eng::Prefs::SetString("StartingDate", eng::DateTimeToString(DateOfStartingTaskStreak));
}

void DailyTaskManager::SpawnLetter(stCell& cell, eng::Vector3 position) {
    if (!SpawningLetters || LetterObject) return;
    if (m_WordLetterIndex >= static_cast<int>(m_CurrentWord.size())) return;
    if (!letterTemplate) {
        eng::Log::ErrorF("{0}: no letter model in the scene.", ToString());
        return;
    }
    ManagedGameObject* letter = PoolingManager::Create(letterTemplate, position + eng::Vector3{0, 1, 0});
    if (!letter || !letter->transform()) return;
    LetterObject = letter;
    letter->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    if (!letterMat)
        if (auto* r = letter->gameObject()->GetComponentInChildren<eng::MeshRenderer>(true)) letterMat = r->sharedMaterial();
    const std::string c(1, m_CurrentWord[static_cast<size_t>(m_WordLetterIndex)]);
    m_CurrentTexture = LetterPicture(c[0]);
    if (!m_CurrentTexture) eng::Log::WarningF("{0}: no letter picture {1}{2}.", ToString(), std::string(kLetterPath), c);
    // a missing picture leaves the letter blank rather than showing the previous letter
    if (letterMat) letterMat->SetMainTexture(m_CurrentTexture);
    // the record of the letter before is laid again once its cell has let it go
    if (!m_LetterRecord || m_LetterRecord.use_count() > 1)
        m_LetterRecord = std::make_shared<PowerUpObject>(letter, PowerUpType::DailyTaskLetter);
    m_LetterRecord->mesh = letter;
    m_LetterRecord->type = PowerUpType::DailyTaskLetter;
    cell.PowerUps.push_back(m_LetterRecord);
    letter->transform()->SetRotation(eng::Quaternion::Euler(0, 180, 0));
    eng::Log::InfoF("{0} ({1}): Released Daily Letter - \"{2}\".", Name(), QualifiedName(), c);
}

const std::shared_ptr<eng::Texture2D>& DailyTaskManager::LetterPicture(char letter) {
    auto it = m_LetterPictures.find(letter);
    if (it == m_LetterPictures.end())
        it = m_LetterPictures.emplace(letter, eng::LoadTextureResource(std::string(kLetterPath) + letter)).first;
    return it->second;
}

void DailyTaskManager::DecodeWordPictures() {
    for (char letter : m_CurrentWord) LetterPicture(letter);
}

void DailyTaskManager::KillLetter() {
    if (!LetterObject) return;
    PoolingManager::Recycle(LetterObject);
    LetterObject = nullptr;
}

void DailyTaskManager::AwardLetter() {
    Mission::AddProgressToMissions(MissionType::CollectLetters, 1);
    m_WordDirty = true;
    KillLetter();
    // a letter still on the track after its word was finished counts for nothing more
    if (m_CurrentWord.empty() || m_WordLetterIndex >= static_cast<int>(m_CurrentWord.size())) return;
    m_WordLetterIndex += 1;
    SetNotificationsTimeHolder(TimeOfLastCheck);
    MenuManager* router = MenuManager::instance.Get();
    if (m_WordLetterIndex < static_cast<int>(m_CurrentWord.size())) {
        if (router) router->SendLetterNotification();
        return;
    }
    Mission::AddProgressToMissions(MissionType::DailyTask, 1);
    m_CurrentWord.clear();
    SpawningLetters = false;
    DateOfMostRecentTaskComplete = UtcNow();
    const int day = std::clamp(CurrentDay, 0, static_cast<int>(Rewards.size()) - 1);
    const int coins = Rewards[static_cast<size_t>(day)];
    SaveData::AddCoins(coins);
    AnalyticsLogger::LogCurrencyEvent("coins", coins);
    eng::Log::Info("Current Day = " + std::to_string(CurrentDay));
    std::string message;
    if (day < 4) {
        message = std::to_string(coins) + " coin reward!";
    } else {
        SaveData::SetUnopenedBoxes(SaveData::UnopenedBoxes() + 1);
        message = "Mega gift box reward!";
    }
    if (router) router->SendNotification("Daily Task Complete", message);
    CurrentDay = day + 1;
    if (DailyTaskPanel* p = dailyTaskPanel.Get()) p->SetTodayComplete();
    AnalyticsLogger::LogEvent("DailyWord", "Completed", eng::Format("Day_{0}", CurrentDay));
    Save();
    // the reward is paid: keep it even if the process is killed before the run ends
    eng::Prefs::Save();
}

std::string DailyTaskManager::GetCurrentProgress() const {
    return m_CurrentWord.substr(0, static_cast<size_t>(std::max(0, m_WordLetterIndex)));
}

bool DailyTaskManager::LettersCollectedSinceLastCheck() {
    bool d = m_WordDirty;
    m_WordDirty = false;
    return d;
}

std::string DailyTaskManager::LastDateClaimedKey() const { return ToString() + ": Last Date Claimed"; }

eng::DateTime DailyTaskManager::LastDateClaimed() const { return ReadDate(LastDateClaimedKey(), UtcNow().AddDays(-1)); }

void DailyTaskManager::SetLastDateClaimed(eng::DateTime value) {
    eng::Prefs::SetString(LastDateClaimedKey(), eng::DateTimeToString(value));
}

bool DailyTaskManager::TodayComplete() const { return LastDateClaimed().Date() == UtcNow().Date(); }

}  // namespace Vantrel::GameEngine
