/*
 * Gives host scripts control of the daily word and the shopping list, and dumps the state of the
 * daily word and the daily rewards. A command is checked in full before anything runs, and with
 * run false it stops there. The daily actions need live scene objects; when one is absent they log
 * a warning and change nothing, while the command still counts as accepted. The letter actions
 * work as a pair: one offers a letter on the track, the other takes it off and awards it.
 */
#include "progression/ProgressionCommands.h"

#include <algorithm>

#include "economy/MenuShoppingList.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "run/Tile.h"
#include "menus/MenuManager.h"
#include "platform/core/gameobject.h"
#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/text/parse.h"
#include "progression/DailyRewardsPopup.h"
#include "progression/DailyTaskManager.h"
#include "progression/DailyTaskPanel.h"
#include "run/GameManager.h"
#include "run/PowerUpObject.h"
#include "run/player/PlayerController.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {

using Json = nlohmann::ordered_json;

// The letter timer's turn and a power-up spot in the runner's lane on the cell ahead: what the
// run's pickup spawning does when the letter's time has come.
void OfferLetterSpot() {
    GameManager* gm = GameManager::Instance.Get();
    stCell* cell = TempData::PlayerCurrentCell;
    if (!gm || TempData::GameState != GameState::Playing || !cell) {
        eng::Log::Warning("daily letter: no run in progress");
        return;
    }
    // At the end of the laid track there is no next cell, so the runner's own cell takes the
    // letter.
    stCell* ahead = cell->GetNextCell() ? cell->GetNextCell() : cell;
    PowerUpDefinition spot;
    PlayerController* p = PlayerController::Instance.Get();
    // Without a player the spot falls back to lane 0.
    spot.position = {p ? p->Lane : 0.0f, 0, 0};
    gm->spawnLetter = true;
    gm->SpawnLetter(spot, *ahead);
}

// The runner reaches the letter: taken off its cell and awarded, as a pickup is.
void PickUpLetter() {
    DailyTaskManager* m = DailyTaskManager::Manager.Get();
    GameManager* gm = GameManager::Instance.Get();
    if (!m || !gm || !DailyTaskManager::LetterObject) {
        eng::Log::Warning("daily pickup: no letter on the track");
        return;
    }
    // The cell holding the letter is not recorded, so all cells are searched; empty places in the
    // list are skipped.
    for (auto& cell : gm->m_cells) {
        if (!cell) continue;
        auto& list = cell->PowerUps;
        auto it = std::find_if(list.begin(), list.end(), [](const std::shared_ptr<PowerUpObject>& o) {
            // The type alone is not enough: the mesh must also be the object LetterObject points
            // to, so the letter removed is the one that counts as being on the track.
            return o && o->type == PowerUpType::DailyTaskLetter && o->mesh == DailyTaskManager::LetterObject;
        });
        if (it == list.end()) continue;
        // The erase invalidates the iterator, so the function must leave the loop after this match
        // instead of searching on.
        list.erase(it);
        m->AwardLetter();
        AudioManager::PlaySound("Letter");
        return;
    }
    eng::Log::Warning("daily pickup: the letter is on no live cell");
}

void ShowPanel(bool show) {
    DailyTaskManager* m = DailyTaskManager::Manager.Get();
    DailyTaskPanel* panel = m ? m->dailyTaskPanel.Get() : nullptr;
    if (!panel) {
        eng::Log::Warning("daily panel: no daily word panel in this scene");
        return;
    }
    // The panel is switched on before it is filled. The word reset then comes before Refresh, so
    // the panel draws the word that holds after the check.
    panel->gameObject()->SetActive(show);
    // what the missions screen does each time it shows the tab
    if (show) {
        m->CheckForWordReset();
        panel->Refresh();
    }
}

std::string DailyCommand(const std::vector<std::string>& a, bool run) {
    // This test also guards the code below: a[1] exists whenever the last branch reads it, and
    // that branch can only mean panel.
    const bool ok = (a.size() == 1 && (a[0] == "letter" || a[0] == "pickup")) ||
                    (a.size() == 2 && a[0] == "panel" && (a[1] == "show" || a[1] == "hide"));
    if (!ok) return "daily takes letter|pickup|panel show|hide";
    if (!run) return {};
    if (a[0] == "letter")
        OfferLetterSpot();
    else if (a[0] == "pickup")
        PickUpLetter();
    else
        ShowPanel(a[1] == "show");
    return {};
}

std::string ShoppingCommand(const std::vector<std::string>& a, bool run) {
    int index = 0;
    // Any number that parses is passed on; its range is not checked here.
    if (a.size() != 2 || a[0] != "add" || !eng::TryParseInt(a[1], index)) return "shopping takes add N";
    if (run) MenuShoppingList::AddShoppingItem(index);
    return {};
}

Json DumpDaily() {
    Json d;
    DailyTaskManager* m = DailyTaskManager::Manager.Get();
    // Without a manager the section is a JSON null, which tells a scene that has no daily word
    // from one with no letters collected.
    if (!m) return d;
    d["word"] = m->GetCurrentWord();
    d["letters"] = m->GetNumLettersCollected();
    d["daysCompleted"] = m->GetDaysCompleted();
    d["dayIntoStreak"] = m->GetCurrentDayIntoStreak();
    d["spawning"] = DailyTaskManager::SpawningLetters;
    d["letterOut"] = DailyTaskManager::LetterObject != nullptr;
    d["todayComplete"] = m->TodayComplete();
    return d;
}

Json DumpDailyRewards() {
    Json d;
    MenuManager* router = MenuManager::instance.Get();
    // The cast gives null both for an unset popup and for one of another class, so a single test
    // covers both.
    auto* popup = router ? dynamic_cast<DailyRewardsPopup*>(router->dailyRewardsPopup.Get()) : nullptr;
    if (!popup) return d;
    d["canClaim"] = popup->CanClaim();
    d["currentDay"] = popup->CurrentDay();
    Json collected = Json::array();
    // The calendar has seven days, counted here from 0 to 6.
    for (int i = 0; i < 7; ++i) collected.push_back(popup->Collected(i));
    d["collected"] = collected;
    d["totalDays"] = popup->TotalDaysComplete();
    d["special"] = popup->SpecialRewardToday();
    // what the calendar pays, as the player data reads it (gems and shields are stored scrambled)
    d["coins"] = SaveData::Coins();
    d["gems"] = SaveData::Gems();
    d["shields"] = SaveData::Shield();
    return d;
}

// Runs the registration during the initialisation of globals, without a call from elsewhere.
const bool g_registered = (RegisterProgressionCommands(), true);

}  // namespace

void RegisterProgressionCommands() {
    eng::HostScript::RegisterCommand("daily", DailyCommand);
    eng::HostScript::RegisterCommand("shopping", ShoppingCommand);
    eng::RegisterDumpSection("daily", DumpDaily);
    // The challenge commands have no initialiser in this code; they are registered through this
    // call.
    RegisterChallengeCommands();
    eng::RegisterDumpSection("dailyRewards", DumpDailyRewards);
}

}  // namespace Vantrel::GameEngine
