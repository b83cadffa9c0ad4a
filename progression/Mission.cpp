/*
 * Keeps the fixed table of missions, the three that are current and the player's rank. Gameplay
 * reports arrive through AddProgressToMissions, which adds to each current mission of the matching
 * type; SetProgress caps, announces and saves a completed one. Once all three are complete,
 * CheckCurrentSet swaps in a new set and raises rank and multiplier. Missions and rank carry
 * changed marks so that saving skips what has not changed, while the current indices are written
 * to the store as they change. Almost all of this state is static and shared, so LoadAll has to
 * run before progress is reported, or stored progress is not counted.
 */
#include "progression/Mission.h"

#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "platform/log/log.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {

// Indexed by the value of MissionType, so the order here must match the enum's. A name inserted or
// moved on one side only would make MissionTypeName and TryParseMissionType give wrong answers for
// the types after it.
constexpr std::array<std::string_view, kMissionTypeCount> kTypeNames{
    "CollectCoins", "RunDistance", "GainPoints", "GainPointsWithMultiplier", "Jumps", "PlayGame",
    "PickupWithMagnet", "PickupWithCoinMultiplier", "DistanceWithoutPowerup", "DistanceWithoutCoins", "UseHelmet",
    "PurchaseAndUseSuperBoost", "PurchaseAnItem", "GainRank", "Revive", "DoubleJump", "PickUpPowerup", "ChangeLanes",
    "Slide", "DailyTask", "JumpSlide", "SpendCoins", "Crash", "CollectLetters", "UseSlides", "RunAsFinalCharacter",
    "PickUpMagnet", "CollectMysteryBoxes", "PickupDoubleScore", "PickupDoubleJump", "BuyGiftBox", "DieBefore100",
    "GiftBoxCoins", "JumpsRabbit", "MultPowerUps", "MagnetCoins", "NoMoreMissions"};

// The name doubles as the stem of the mission's store keys, so changing it drops the progress
// saved under the old one. Position matters as well: the current missions are stored as row
// indices, and new ones are picked from the top down.
struct Row {
    const char* name;
    MissionType type;
    int goal;
    int cost;
    bool oneRun;
};

using T = MissionType;
// Row 57 shared the key stem "Mission 59" with row 56, so whichever was saved last decided what
// both read at the next start, and row 57 could be passed over without ever being played. It
// takes the unused "Mission 60" instead; rows 0 to 56 keep the keys players already have.
constexpr Row kRows[Mission::kMissionCount] = {
    {"Mission 1", T::CollectCoins, 500, 1000, false},
    {"Mission 2", T::RunDistance, 1000, 1000, false},
    {"Mission 3", T::DailyTask, 1, 1000, false},
    {"Mission 4", T::Jumps, 20, 1250, true},
    {"Mission 5", T::PickUpPowerup, 5, 1250, false},
    {"Mission 6", T::SpendCoins, 1000, 1250, false},
    {"Mission 7", T::GainPoints, 10000, 1500, true},
    {"Mission 8", T::CollectCoins, 1000, 1500, false},
    {"Mission 10", T::PurchaseAndUseSuperBoost, 1, 1750, false},
    {"Mission 11", T::Crash, 5, 1750, false},
    {"Mission 12", T::Slide, 40, 1750, true},
    {"Mission 13", T::CollectLetters, 3, 2000, false},
    {"Mission 14", T::Jumps, 250, 2000, false},
    {"Mission 15", T::UseHelmet, 10, 2000, false},
    {"Mission 16", T::RunDistance, 10000, 2250, false},
    {"Mission 17", T::Revive, 1, 2250, false},
    {"Mission 18", T::DoubleJump, 10, 2250, true},
    {"Mission 19", T::UseSlides, 10, 2500, false},
    {"Mission 20", T::RunAsFinalCharacter, 1, 2500, false},
    {"Mission 21", T::PickUpMagnet, 10, 2500, false},
    {"Mission 22", T::PurchaseAndUseSuperBoost, 2, 2750, false},
    {"Mission 23", T::CollectMysteryBoxes, 5, 2750, false},
    {"Mission 24", T::Slide, 100, 2750, true},
    {"Mission 25", T::CollectCoins, 5000, 3000, false},
    {"Mission 26", T::PickUpMagnet, 3, 3000, true},
    {"Mission 27", T::RunDistance, 2000, 3000, true},
    {"Mission 28", T::GainPoints, 250000, 3250, false},
    {"Mission 29", T::MagnetCoins, 500, 3250, false},
    {"Mission 30", T::UseHelmet, 20, 3250, false},
    {"Mission 31", T::PickupDoubleScore, 20, 3500, false},
    {"Mission 32", T::RunDistance, 25000, 3500, false},
    {"Mission 33", T::Jumps, 250, 3500, true},
    {"Mission 34", T::GainPoints, 100000, 3750, true},
    {"Mission 35", T::CollectMysteryBoxes, 10, 3750, false},
    {"Mission 36", T::Slide, 1500, 3750, false},
    {"Mission 37", T::PurchaseAndUseSuperBoost, 5, 4000, false},
    {"Mission 38", T::PickupDoubleJump, 5, 4000, true},
    {"Mission 39", T::DailyTask, 1, 4000, false},
    {"Mission 40", T::Revive, 2, 4250, true},
    {"Mission 41", T::CollectCoins, 1500, 4250, true},
    {"Mission 42", T::BuyGiftBox, 10, 4250, false},
    {"Mission 43", T::CollectMysteryBoxes, 2, 4500, true},
    {"Mission 44", T::PickUpMagnet, 30, 4500, false},
    {"Mission 45", T::RunDistance, 3000, 4500, true},
    {"Mission 46", T::DieBefore100, 1, 4750, true},
    {"Mission 47", T::GiftBoxCoins, 5000, 4750, false},
    {"Mission 48", T::Slide, 300, 4750, true},
    {"Mission 50", T::PickUpMagnet, 5, 5000, true},
    {"Mission 51", T::MultPowerUps, 1, 5000, false},
    {"Mission 52", T::GainPoints, 500000, 5250, false},
    {"Mission 53", T::MagnetCoins, 1000, 5250, false},
    {"Mission 54", T::UseSlides, 50, 5250, false},
    {"Mission 55", T::CollectCoins, 2500, 5500, true},
    {"Mission 56", T::PurchaseAndUseSuperBoost, 10, 5500, false},
    {"Mission 57", T::CollectMysteryBoxes, 20, 5500, false},
    {"Mission 58", T::RunDistance, 5000, 5750, true},
    {"Mission 59", T::CollectLetters, 6, 5750, false},
    {"Mission 60", T::CollectCoins, 10000, 5750, false},
    {"Mission 61", T::NoMoreMissions, 1, 999999999, false},
    {"Mission 62", T::NoMoreMissions, 1, 999999999, false},
    {"Mission 63", T::NoMoreMissions, 1, 999999999, false},
};

// The indices are kept in memory and every write goes to the store too, so the per-frame reports
// do not run the tamper guard three times a call; they are read from the store when the set is
// reloaded (run start, mission panel).
bool g_indicesLoaded = false;

// Pointers into the vector owned by MissionList, which also fills this one. Go through
// m_MissionList(), not here, since this list is empty until MissionList has run once.
std::vector<Mission*>& MadeList() {
    static std::vector<Mission*> list;
    return list;
}

std::string GoalText(int goal) { return eng::Format("{0:N0}", goal); }

void ReadIndices() {
    Mission::CurrentMissionA = SaveData::GetIntSecure("CurrentMissionA", 0);
    Mission::CurrentMissionB = SaveData::GetIntSecure("CurrentMissionB", 0);
    Mission::CurrentMissionC = SaveData::GetIntSecure("CurrentMissionC", 0);
    // For the second and third slots 0 means nothing stored yet, so a new player starts with rows
    // 0, 1 and 2. The replaced values stay in memory and are not written back here.
    if (Mission::CurrentMissionB == 0) Mission::CurrentMissionB = 1;
    if (Mission::CurrentMissionC == 0) Mission::CurrentMissionC = 2;
    g_indicesLoaded = true;
}

// An index outside the table counts as not complete, so a set that holds one is never swapped out.
bool CompleteAt(int index) {
    Mission* m = Mission::At(index);
    return m && m->IsComplete();
}

}  // namespace

std::string_view MissionTypeName(MissionType type) {
    auto i = static_cast<int>(type);
    // A value outside the enum's range gives an empty name instead of reading past the table.
    return i >= 0 && i < kMissionTypeCount ? kTypeNames[static_cast<size_t>(i)] : std::string_view();
}

// Needs an exact match, capitals included. On failure out keeps whatever the caller had in it.
bool TryParseMissionType(std::string_view name, MissionType& out) {
    for (int i = 0; i < kMissionTypeCount; ++i)
        if (kTypeNames[static_cast<size_t>(i)] == name) {
            out = static_cast<MissionType>(i);
            return true;
        }
    return false;
}

Mission::Mission(std::string name, MissionType type, int goal, int cost, bool oneRun)
    : m_Name(std::move(name)), m_Cost(cost), m_MissionType(type), m_OneRun(oneRun) {
    // Every mission starts with a single level; the second number of the pair is the goal that
    // Goal() and ResetOneRunMissions read.
    goalsAndStars.push_back({1, goal});
}

std::vector<Mission>& Mission::MissionList() {
    static std::vector<Mission> list = [] {
        std::vector<Mission> l;
        l.reserve(kMissionCount);
        for (const Row& r : kRows) l.emplace_back(r.name, r.type, r.goal, r.cost, r.oneRun);
        return l;
    }();
    // The pointers are taken only after the list sits in its final static storage. They stay valid
    // as long as nothing is added to or removed from the returned vector, which callers can
    // modify.
    static bool joined = false;
    if (!joined) {
        joined = true;
        MadeList().reserve(kMissionCount);
        for (Mission& m : list) MadeList().push_back(&m);
    }
    return list;
}

std::vector<Mission*>& Mission::m_MissionList() {
    // Called for its side effect: the first call builds the missions and fills the pointer list
    // returned below.
    MissionList();
    return MadeList();
}

const std::array<Mission::Rank, Mission::kRankCount>& Mission::Ranks() {
    static const std::array<Rank, kRankCount> ranks = [] {
        std::array<Rank, kRankCount> r;
        for (int i = 0; i < kRankCount; ++i) {
            // The ranks differ only in name, counted from 1, so index 0 is "RANK 1".
            r[static_cast<size_t>(i)].Name = "RANK " + std::to_string(i + 1);
            r[static_cast<size_t>(i)].StarsInLevel = 3;
            r[static_cast<size_t>(i)].CoinReward = 200;
            r[static_cast<size_t>(i)].Reward = RankRewards::Multiplier;
        }
        return r;
    }();
    return ranks;
}

Mission* Mission::At(int index) {
    // a stored index is only as good as the store: negative ones are refused like too large ones
    if (index < 0 || index >= kMissionCount) return nullptr;
    return &MissionList()[static_cast<size_t>(index)];
}

int Mission::Goal() const {
    if (goalsAndStars.empty()) return 0;
    // Each completion moves on to the next level's goal, and the last level repeats. With one
    // level, timesCompleted of 1 or more still reads level 0, and a negative count from the store
    // is treated as 0.
    size_t level = timesCompleted < 0 ? 0 : static_cast<size_t>(timesCompleted);
    if (level >= goalsAndStars.size()) level = goalsAndStars.size() - 1;
    return goalsAndStars[level][1];
}

void Mission::SetProgress(float value) {
    const auto goal = static_cast<float>(Goal());
    // Once the goal is reached further progress is ignored, so the notice and the analytics event
    // are not repeated. Zero is let through because ReplaceMission uses it to start a mission
    // afresh.
    if (value != 0 && m_Progress >= goal) return;
    m_IsDirty = true;
    m_Progress = value;
    if (value < goal) return;
    // Overshoot is cut off: with a goal of 500, going from 480 to 510 leaves 500. Below the goal
    // the method has already returned, with the mission marked changed but not yet saved.
    m_Progress = goal;
    isComplete = true;
    // Sent before timesCompleted is raised, so the text still names the goal just met and not the
    // next level's.
    if (auto* router = MenuManager::instance.Get())
        router->SendNotification("Mission Complete", GenerateDescriptionFromMission(*this));
    AnalyticsLogger::LogEvent("award_complete", "award", m_Name);
    CompletedAMission = true;
    Save();
}

void Mission::Save() {
    if (!m_IsDirty) return;
    m_IsDirty = false;
    // Progress is stored as a whole number, so a fraction is lost over a restart: 12.7 metres come
    // back as 12.
    SaveData::SetIntSecure("M" + m_Name, static_cast<int>(m_Progress));
    SaveData::SetIntSecure("TimesCompletedM" + m_Name, timesCompleted);
    SaveData::SetBoolSecure("CompletedM" + m_Name, isComplete);
}

void Mission::Load() {
    // Missing keys read as an untouched mission. The values are assigned directly, not through
    // SetProgress, so loading a finished mission does not announce it again.
    m_Progress = static_cast<float>(SaveData::GetIntSecure("M" + m_Name, 0));
    timesCompleted = SaveData::GetIntSecure("TimesCompletedM" + m_Name, 0);
    isComplete = SaveData::GetBoolSecure("CompletedM" + m_Name, false);
}

void Mission::AddProgressToMissions(MissionType type, float amount) {
    // The observer hears every report, including those that match no current mission.
    if (ProgressObserver) ProgressObserver(type, amount);
    if (!g_indicesLoaded) ReadIndices();
    AddMissionProgressInner(type, amount, CurrentMissionA);
    AddMissionProgressInner(type, amount, CurrentMissionB);
    AddMissionProgressInner(type, amount, CurrentMissionC);
}

void Mission::AddMissionProgressInner(MissionType type, float amount, int index) {
    // The current progress plus the amount goes through SetProgress, which handles the cap and the
    // completion. An index outside the table is skipped.
    if (Mission* m = At(index); m && m->m_MissionType == type) m->SetProgress(m->m_Progress + amount);
    CheckCurrentSet();
}

// Takes the indices from the store again, replacing the ones in memory, and then checks at once,
// so a set that was already complete when loaded is swapped without waiting for a progress report.
void Mission::UpdateCurrentMissionSet() {
    ReadIndices();
    CheckCurrentSet();
}

void Mission::CheckCurrentSet() {
    // A finished mission stays in its slot until the other two are finished as well. The slots are
    // then replaced in turn, each seeing the choices made before it: with rows 0 to 2 finished,
    // staying finished, and the rest open, the new set is 3, 4 and 5.
    if (CompleteAt(CurrentMissionA) && CompleteAt(CurrentMissionB) && CompleteAt(CurrentMissionC)) {
        ReplaceMission(CurrentMissionA, "CurrentMissionA");
        ReplaceMission(CurrentMissionB, "CurrentMissionB");
        ReplaceMission(CurrentMissionC, "CurrentMissionC");
        CurrentRank += 1;
        CurrentMultiplier += 1;
        // The new set is already in the store; a run that is then ended from the pause screen,
        // or a process that is killed, must not keep the set and lose the rank it earned. The
        // event is reported once the rank is stored, so whoever sees it can rely on the rank.
        M_IsRankDirty = true;
        SaveRank();
        SaveData::SaveAll();
        AnalyticsLogger::LogEvent("level_up", "level_number", std::to_string(CurrentMultiplier));
    }
    M_IsRankDirty = true;
}

// current refers to one of the three shared indices, so assigning it also changes what the scan
// for the next slot excludes. The old index is kept aside because the second half deals with the
// mission being replaced.
void Mission::ReplaceMission(int& current, const char* key) {
    const int old = current;
    std::vector<Mission>& list = MissionList();
    for (int i = 0; i < kMissionCount; ++i) {
        Mission& m = list[static_cast<size_t>(i)];
        // The first open row that is in none of the three slots wins, which keeps a mission from
        // filling two slots and makes table order the order of play.
        if (m.isComplete || i == CurrentMissionA || i == CurrentMissionB || i == CurrentMissionC) continue;
        SaveData::SetShowingNewMissionTag(true);
        current = i;
        // Starts the new mission from nothing, dropping progress it may hold from before.
        m.SetProgress(0);
        SaveData::SetIntSecure(key, i);
        break;
    }
    // Also covers the case where the scan found nothing: the slot then keeps its old mission, and
    // that index is stored.
    SaveData::SetIntSecure(key, current);
    Mission* o = At(old);
    if (!o) return;
    const int levels = static_cast<int>(o->goalsAndStars.size());
    // Reopens a mission that has levels left. With three levels, counts 0 and 1 reopen it for the
    // next goal and count 2 leaves it complete; with one level it stays complete straight away
    // unless it is loopable.
    if (o->timesCompleted < levels - 1) {
        o->isComplete = false;
        o->m_Progress = 0;
    } else if (o->m_Loopable) {
        o->isComplete = false;
        o->m_Progress = 0;
        SaveData::SetIntSecure(key, current);
        // Leaves before the count is raised, so a loopable mission stays on its last level and can
        // be picked again.
        return;
    }
    o->timesCompleted += 1;
    SaveData::SetIntSecure(key, current);
}

void Mission::LoadAll() {
    // The three current indices are not read here; that happens at the first progress report or in
    // UpdateCurrentMissionSet.
    for (Mission* m : m_MissionList()) m->Load();
    LoadRank();
}

void Mission::SaveAll() {
    for (Mission* m : m_MissionList()) m->Save();
    SaveRank();
}

void Mission::SaveRank() {
    // The three rank values share one mark, so they are written together or not at all.
    if (!M_IsRankDirty) return;
    eng::Log::Info("SAVE RANK");
    M_IsRankDirty = false;
    SaveData::SetIntSecure("CurrentRank", CurrentRank);
    SaveData::SetIntSecure("CurrentMultiplier", CurrentMultiplier);
    SaveData::SetIntSecure("StarsInRank", StarsInRank);
}

void Mission::LoadRank() {
    // A player with nothing stored starts at rank 1 with multiplier 0, the same values
    // ResetForTests sets.
    CurrentMultiplier = SaveData::GetIntSecure("CurrentMultiplier", 0);
    CurrentRank = SaveData::GetIntSecure("CurrentRank", 1);
    StarsInRank = SaveData::GetIntSecure("StarsInRank", 0);
}

void Mission::ResetOneRunMissions() {
    for (Mission* m : m_MissionList()) {
        // A one-run mission that reached its goal keeps it; the others start over, current or not.
        // For a goal of 20 jumps, 13 goes back to 0 while 20 stays.
        if (!m->m_OneRun || m->goalsAndStars.empty() || m->m_Progress >= static_cast<float>(m->goalsAndStars[0][1]))
            continue;
        // Marked changed: a save earlier in the run (a skip on the pause screen) may have stored the
        // partial progress and cleared the mark, and the reset must still reach the store.
        if (m->m_Progress != 0) m->m_IsDirty = true;
        m->m_Progress = 0;
    }
}

std::string Mission::GenerateDescriptionFromMission(const Mission& mission) {
    const int goal = mission.Goal();
    const std::string g = GoalText(goal);
    const bool one = goal == 1;
    // Puts the goal between a prefix and the singular or plural ending. Spacing belongs to the
    // strings passed in, since nothing is added between the parts.
    auto unit = [&](const char* prefix, const char* singular, const char* plural) {
        return std::string(prefix) + g + (one ? singular : plural);
    };
    std::string text;
    switch (mission.m_MissionType) {
        case T::CollectCoins: text = unit("Collect ", "  coin", "  coins"); break;
        case T::RunDistance: text = unit("Run ", "  meter", "  meters"); break;
        case T::GainPoints: text = unit("Score ", "  point", "  points"); break;
        case T::GainPointsWithMultiplier:
            text = unit("Score ", "  point with 2X multiplier", "  points with 2X multiplier");
            break;
        case T::Jumps: text = unit("Jump ", "  time", "  times"); break;
        case T::PlayGame: text = unit("Play the game", " time", " times"); break;
        case T::PickupWithMagnet: text = one ? "Collect " + g + " coins with Magnet Powerup" : ""; break;
        case T::PickupWithCoinMultiplier:
            text = unit("Collect ", " coin with Coin Multiplier Powerup", " coins with Coin Multiplier Powerup");
            break;
        case T::DistanceWithoutPowerup:
            text = unit("Run ", " meter without collecting a Powerup", " meters without collecting a Powerup");
            break;
        case T::DistanceWithoutCoins:
            text = unit("Run ", " meter without collecting any Coins", " meters without collecting any Coins");
            break;
        case T::UseHelmet: text = unit("Use ", " Rainbow Shield", " Rainbow Shields"); break;
        case T::PurchaseAndUseSuperBoost: text = unit("use ", " headstart", " headstarts"); break;
        case T::PurchaseAnItem: text = unit("Purchase ", " Item from the Shop", " Items from the Shop"); break;
        case T::GainRank: text = unit("Gain ", " Rank", " Ranks"); break;
        case T::Revive: text = unit("Resurrect ", " Time", " Times"); break;
        case T::DoubleJump: text = unit("Double Jump ", " Time", " Times"); break;
        case T::PickUpPowerup: text = unit("Pick Up ", " Powerup", " Powerups"); break;
        case T::ChangeLanes: text = unit("Change Lanes ", " Time", " Times"); break;
        case T::Slide: text = unit("Slide ", " Time", " Times"); break;
        case T::DailyTask: text = "Complete a daily word"; break;
        case T::JumpSlide: text = ""; break;
        case T::SpendCoins: text = unit("Spend ", " coin", " coins"); break;
        case T::Crash: text = unit("Crash ", " time", " times"); break;
        case T::CollectLetters: text = unit("Collect ", " letter", " letters"); break;
        case T::UseSlides: text = unit("Slide down ", " slide", " slides"); break;
        case T::RunAsFinalCharacter: text = "Run as Sweetie"; break;
        case T::PickUpMagnet: text = unit("Pickup ", " magnet", " magnets"); break;
        case T::CollectMysteryBoxes: text = unit("Collect ", " gift box", " gift boxes"); break;
        case T::PickupDoubleScore: text = unit("Collect ", " double score", " double scores"); break;
        case T::PickupDoubleJump: text = unit("Collect ", " double jump", " double jumps"); break;
        case T::BuyGiftBox: text = unit("Buy ", " Gift box", " Gift boxes"); break;
        case T::DieBefore100: text = "Crash in the first 100m"; break;
        case T::GiftBoxCoins: text = "Earn " + g + " coins from gift boxes"; break;
        case T::MultPowerUps: text = "Have 2 powers active at once"; break;
        case T::MagnetCoins: text = unit("Collect ", " coin with the magnet", " coins with the magnet"); break;
        case T::NoMoreMissions: text = "More Missions Coming Soon"; break;
        default:
            // JumpsRabbit and anything unnamed: the type's name and the plain goal
            text = std::string(MissionTypeName(mission.m_MissionType)) + ": " + std::to_string(goal) + " units";
            break;
    }
    // The cases leave out the full stop because the ending depends on the mission: a goal of 2
    // revives in one run reads "Resurrect 2 Times in one run."
    return text + (mission.m_OneRun ? " in one run." : ".");
}

void Mission::ResetForTests() {
    for (Mission& m : MissionList()) {
        m.m_Progress = 0;
        m.timesCompleted = 0;
        m.isComplete = false;
        m.m_IsDirty = false;
    }
    CompletedAMission = false;
    CurrentRank = 1;
    CurrentMultiplier = 0;
    StarsInRank = 0;
    // Zeros are enough here: with g_indicesLoaded cleared below, the next report reads the indices
    // from the store, where missing ones become 0, 1 and 2. The store itself is not cleared.
    CurrentMissionA = CurrentMissionB = CurrentMissionC = 0;
    MissionsCompleted = 0;
    MissionSetsCompletedThisRun.clear();
    M_IsRankDirty = false;
    g_indicesLoaded = false;
}

}  // namespace Vantrel::GameEngine
