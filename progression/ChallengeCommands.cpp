// Script commands and dump sections of the star challenges and the weekly coin challenge.
#include <nlohmann/json.hpp>

#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/text/datetime_text.h"
#include "platform/text/parse.h"
#include "platform/ui/RectTransform.h"
#include "progression/ChallengeEndMenu.h"
#include "progression/ChallengeMenu.h"
#include "progression/ProgressionCommands.h"
#include "progression/WeeklyChallenge.h"
#include "progression/WeeklyChallengeMenu.h"

namespace Vantrel::GameEngine {

namespace {

using Json = nlohmann::ordered_json;

// Null when there is no menu manager, no such screen, or a screen of another class, so the callers
// test for it. End and Weekly work alike.
ChallengeMenu* List() {
    MenuManager* r = MenuManager::instance.Get();
    return r ? dynamic_cast<ChallengeMenu*>(r->_challengeMenu.Get()) : nullptr;
}
ChallengeEndMenu* End() {
    MenuManager* r = MenuManager::instance.Get();
    return r ? dynamic_cast<ChallengeEndMenu*>(r->_challengeEndMenu.Get()) : nullptr;
}
WeeklyChallengeMenu* Weekly() {
    MenuManager* r = MenuManager::instance.Get();
    return r ? dynamic_cast<WeeklyChallengeMenu*>(r->_weeklyChallengeMenu.Get()) : nullptr;
}

// With run false the words are checked and nothing is changed. A non-empty return is the usage
// text; an empty one means the words were accepted, even where a warning then says that no
// challenge run is in progress.
std::string ChallengesCommand(const std::vector<std::string>& a, bool run) {
    int n = 0;
    // The size is tested first, so a[0] and a[1] exist when read. Negative numbers are refused
    // here, which keeps the cast to uint32_t below from wrapping.
    const bool ok = (a.size() == 2 && (a[0] == "seed" || a[0] == "progress") && eng::TryParseInt(a[1], n) && n >= 0) ||
                    (a.size() == 1 && a[0] == "end");
    if (!ok) return "challenges takes seed N|progress N|end";
    if (!run) return {};
    if (a[0] == "seed") {
        ChallengeMenu::SeedGenerator(static_cast<uint32_t>(n));
    } else if (a[0] == "progress") {
        // what the running challenge has measured so far; the HUD raises the stars from it
        Challenge* c = TempData::Challenge;
        if (!TempData::ChallengeModeEnabled || !c) {
            eng::Log::Warning("challenges progress: no challenge run in progress");
            return {};
        }
        // Sets the one measure that belongs to the challenge's kind: in a Distance challenge
        // "progress 40" puts the distance at 40 and leaves timer, coins and tokens alone.
        switch (c->challengeType) {
            case ChallengeType::Time: TempData::ChallengeTimer = static_cast<float>(n); break;
            case ChallengeType::Distance: TempData::ChallengeDistance = static_cast<float>(n); break;
            case ChallengeType::Coins: TempData::CoinsCollectedOnRun = n; break;
            case ChallengeType::Tokens: TempData::ChallengeTokensCollected = n; break;
        }
    } else {
        // the revive offer declined during a challenge run
        if (!TempData::ChallengeModeEnabled || !TempData::Challenge) {
            eng::Log::Warning("challenges end: no challenge run in progress");
            return {};
        }
        if (auto* r = MenuManager::instance.Get()) r->DisplayChallengeEndMenu();
    }
    return {};
}

// Follows the same pattern as ChallengesCommand: usage text on a bad call, a plain check with run
// false.
std::string WeeklyCommand(const std::vector<std::string>& a, bool run) {
    int n = 0;
    const bool ok = a.size() == 2 && (a[0] == "seed" || a[0] == "coins") && eng::TryParseInt(a[1], n) && n >= 0;
    if (!ok) return "weekly takes seed N|coins N";
    if (!run) return {};
    if (a[0] == "seed") {
        // One number seeds both the weekly generator and the mystery box, so a script fixes the
        // two together.
        WeeklyChallengeMenu::SeedGenerator(static_cast<uint32_t>(n));
        WeeklyChallenge::SeedMysteryBox(static_cast<uint32_t>(n));
    } else {
        // coins banked this week, as the results screen adds them
        SaveData::SetCoinsThisWeek(n);
        SaveData::SaveAll();
    }
    return {};
}

// The keys come out in the order they are assigned, since ordered_json keeps insertion order.
// Without a list screen the section stays a JSON null.
Json DumpChallenges() {
    Json d;
    ChallengeMenu* m = List();
    if (!m) return d;
    d["complete"] = m->ChallengesComplete();
    d["unlock"] = m->UnlockChallenges();
    d["selected"] = m->selectedID;
    // The mode flag and the challenge are both needed, as closing the end screen switches the mode
    // off without clearing TempData::Challenge; 0 stands for no run.
    d["running"] = TempData::ChallengeModeEnabled && TempData::Challenge ? TempData::Challenge->id : 0;
    Json rows = Json::array();
    for (auto& c : m->challenges) {
        if (!c) continue;
        Json r;
        r["id"] = c->id;
        r["kind"] = static_cast<int>(c->challengeType);
        r["milestones"] = c->challengeMilestones;
        r["levelToUnlock"] = c->levelToUnlock;
        r["runSpeed"] = c->runSpeed;
        r["reward"] = std::string(RewardTypeName(c->rewardType));
        r["value"] = c->rewardValue;
        r["stars"] = c->Stars();
        r["completed"] = c->Completed();
        // A challenge not tied to a row has no lock state and reports false.
        r["locked"] = c->challengeObject ? c->challengeObject->locked : false;
        rows.push_back(r);
    }
    d["rows"] = rows;
    if (ChallengeEndMenu* e = End()) {
        d["end"] = e->DumpText();
        // the star slots the end screen shows, by their x in the star row
        Json xs = Json::array();
        // The end screen switches off the slots beyond the challenge's milestones and they are
        // left out here, so the list is as long as the row of stars on show.
        for (auto& s : e->stars)
            if (eng::GameObject* star = s.Get(); star && star->ActiveSelf())
                if (eng::RectTransform* r = eng::RectTransform::Of(star)) xs.push_back(r->anchoredPosition.x);
        d["endStars"] = xs;
    }
    return d;
}

// canClaim comes from the screen and claimable from the single row. Empty row references are
// skipped, and without a weekly screen the section stays a JSON null.
Json DumpWeekly() {
    Json d;
    WeeklyChallengeMenu* w = Weekly();
    if (!w) return d;
    d["coins"] = SaveData::CoinsThisWeek();
    d["canClaim"] = w->CanClaim;
    d["reset"] = eng::DateTimeToString(w->WeeklyReset());
    d["scratchCards"] = SaveData::ScratchCardTotal();
    Json rows = Json::array();
    for (auto& ref : w->_challenges) {
        WeeklyChallenge* r = ref.Get();
        if (!r) continue;
        Json j;
        j["id"] = r->_id;
        j["needs"] = r->CoinsRequired();
        j["reward"] = std::string(RewardTypeName(r->GetRewardType()));
        j["value"] = r->RewardValue();
        j["claimed"] = r->Unlocked();
        j["claimable"] = r->CanClaim();
        rows.push_back(j);
    }
    d["rows"] = rows;
    return d;
}

}  // namespace

// The handlers are local to this file, so scripts and dumps reach them through the names given
// here. Both names serve twice, as a command and as a dump section.
void RegisterChallengeCommands() {
    eng::HostScript::RegisterCommand("challenges", ChallengesCommand);
    eng::HostScript::RegisterCommand("weekly", WeeklyCommand);
    eng::RegisterDumpSection("challenges", DumpChallenges);
    eng::RegisterDumpSection("weekly", DumpWeekly);
}

}  // namespace Vantrel::GameEngine
