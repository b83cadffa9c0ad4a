/*
 * Fills the three mission rows and the rank texts from Mission's static state and handles the skip
 * buttons. A click looks up the slot's current mission, takes the price, completes the mission
 * through its ordinary progress rule and saves, then redraws all rows, which may bring in a new
 * set. The rank texts are refreshed once more a frame later by a coroutine. Without enough coins
 * the click goes to the screen that hosts the panel. Rows point into Mission's table and do not
 * own the missions.
 */
#include "progression/MissionPanel.h"

#include <cmath>

#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuPause.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/MenuMissions.h"
#include "progression/Mission.h"

namespace Vantrel::GameEngine {

namespace {
// Calls SetActive only on a real change, so repeated refreshes do not switch an object that is
// already in the wanted state. A null object is ignored, which lets the overloads below pass unset
// references.
void SetShown(eng::GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}
template <class T>
void SetShown(const eng::Ref<T>& c, bool shown) {
    if (T* p = c.Get()) SetShown(p->gameObject(), shown);
}
void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) { SetShown(go.Get(), shown); }
}  // namespace

// ------------------------------------------------------------------ row

eng::GameObject* MissionTabObject::PriceHolder() const {
    eng::Label* l = costTxt.Get();
    eng::Transform* parent = l ? l->transform().Parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

void MissionTabObject::UpdateWithMission(Mission& mission, bool resetPos) {
    // This kind of row shows its description alone. Nothing below the return runs, so the row's
    // price text, bar size and position stay as they were.
    if (mission.Type() == MissionType::NoMoreMissions) {
        SetShown(SkipMissionButton, false);
        SetShown(PriceHolder(), false);
        SetShown(barHolder, false);
        if (auto* d = Description.Get()) d->text = Mission::GenerateDescriptionFromMission(mission);
        SetShown(completeTick, false);
        return;
    }
    // An earlier NoMoreMissions pass may have hidden these parts, so they are brought back before
    // the completion state decides on the button and the price.
    SetShown(SkipMissionButton, true);
    SetShown(PriceHolder(), true);
    SetShown(barHolder, true);
    // The start position is taken once, while it still holds the kNoStartPos marker. Later calls
    // keep it, so a row that has been moved since then can be put back.
    if (startPos == kNoStartPos)
        if (eng::GameObject* row = ParentObject.Get()) {
            const eng::Vector2 p = eng::RectTransform::Of(row)->anchoredPosition;
            startPos = {p.x, p.y, 0};
        }
    const int goal = mission.Goal();
    const bool complete = mission.Progress() >= static_cast<float>(goal);
    if (auto* s = Skip.Get()) s->text = complete ? "COMPLETE" : "SKIP";
    SetShown(completeTick, complete);
    SetShown(PriceHolder(), !complete);
    SetShown(SkipMissionButton, !complete);

    for (auto& star : Stars) SetShown(star, false);
    if (auto* d = Description.Get()) d->text = Mission::GenerateDescriptionFromMission(mission);
    // Missions count stars from 1 and the list counts from 0. A mission with 1 star lights entry
    // 0; an index outside the list lights none.
    const int star = mission.Stars() - 1;
    if (star >= 0 && star < static_cast<int>(Stars.size())) {
        SetShown(Stars[static_cast<size_t>(star)], true);
        activeStars = star;
    }
    if (auto* p = Progress.Get()) p->text = MissionPanel::ProgressText(mission.Progress(), goal);
    currentMission = &mission;
    if (resetPos) ResetToStartPos();

    // The clamp keeps the bar within its width, and a goal of 0 counts as done instead of dividing
    // by zero. Progress 50 of 200 gives done 0.25 and an inset of 750.
    const float done = goal > 0 ? std::clamp(mission.Progress() / static_cast<float>(goal), 0.0f, 1.0f) : 1.0f;
    barInset = (1 - done) * kBarWidth;
    if (auto* bar = progressBar.Get()) {
        // the mask keeps its left edge and gives up the undone part on the right
        bar->sizeDelta.x = kBarWidth - barInset;
        // Moving by half the inset holds the left edge of a centred bar: 250 wide at x -375 still
        // starts at -500, as the full 1000 does at x 0.
        bar->anchoredPosition.x = -barInset / 2;
    }
    if (auto* c = costTxt.Get()) c->text = std::to_string(mission.Cost());
}

void MissionTabObject::ResetToStartPos() {
    // Without a recorded start the row is not moved, but IsAnimating is cleared either way, which
    // lets FinishAt accept clicks on the row again.
    if (eng::GameObject* row = ParentObject.Get(); row && startPos != kNoStartPos)
        eng::RectTransform::Of(row)->anchoredPosition = {startPos.x, startPos.y};
    IsAnimating = false;
}

// ------------------------------------------------------------------ panel

void MissionPanel::Awake() {
    // Each listener holds the panel and a handler, not a mission. The handler reads the slot's
    // index at click time, so the wiring stays valid when a set is replaced.
    auto wire = [this](MissionTabObject& row, void (MissionPanel::*handler)()) {
        if (auto* b = row.SkipMissionButton.Get()) b->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    wire(MissionTabs[0], &MissionPanel::FinishMissionAOnClick);
    wire(MissionTabs[1], &MissionPanel::FinishMissionBOnClick);
    wire(MissionTabs[2], &MissionPanel::FinishMissionCOnClick);
}

std::string MissionPanel::ProgressText(float progress, int goal) {
    // Progress is rounded to the nearest whole number before grouping, so 1249.6 of 10000 reads
    // "1,250 / 10,000".
    return eng::Format("{0:N0}", static_cast<long long>(std::lround(progress))) + " / " + eng::Format("{0:N0}", goal);
}

void MissionPanel::Show() {
    _refreshQueue.clear();
    _running = false;
    // Must come before the rank text: the set check inside may replace a finished set and raise
    // the rank that the text then shows.
    UpdateAllMissionTabs();
    SetMultiplierText(Mission::CurrentRank);
}

void MissionPanel::UpdateAllMissionTabs() {
    Mission::UpdateCurrentMissionSet();
    UpdateMissionTabA();
    UpdateMissionTabB();
    UpdateMissionTabC();
}

void MissionPanel::UpdateMissionTabA() {
    if (Mission* m = Mission::At(Mission::CurrentMissionA)) MissionTabs[0].UpdateWithMission(*m, true);
}
void MissionPanel::UpdateMissionTabB() {
    if (Mission* m = Mission::At(Mission::CurrentMissionB)) MissionTabs[1].UpdateWithMission(*m, true);
}
void MissionPanel::UpdateMissionTabC() {
    if (Mission* m = Mission::At(Mission::CurrentMissionC)) MissionTabs[2].UpdateWithMission(*m, true);
}

void MissionPanel::SetMultiplierText(int) {
    // The stored multiplier counts from 0, so 0 is shown as "x1".
    if (auto* l = CurrentMultiplier.Get()) l->text = "x" + std::to_string(Mission::CurrentMultiplier + 1);
    int complete = 0;
    for (int index : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC})
        if (Mission* m = Mission::At(index); m && m->Progress() >= static_cast<float>(m->Goal())) ++complete;
    // The clamp protects the lookup in Ranks, whose last index is 98. The set text below prints
    // the rank unclamped.
    const int rank = std::clamp(Mission::CurrentRank, 0, Mission::kRankCount - 1);
    if (auto* l = ProgressToNext.Get())
        l->text = std::to_string(complete) + "/" + std::to_string(Mission::Ranks()[static_cast<size_t>(rank)].StarsInLevel);
    if (auto* l = MissionSetText.Get()) l->text = "Set " + std::to_string(Mission::CurrentRank) + " - Complete:";
}

void MissionPanel::FinishAt(int index, MissionTabObject& row) {
    // a negative index is as much outside the table as one past its end
    if (index < 0 || index >= Mission::kMissionCount || row.IsAnimating) return;
    if (Mission* m = Mission::At(index)) SkipMission(*m);
}
void MissionPanel::FinishMissionAOnClick() { FinishAt(Mission::CurrentMissionA, MissionTabs[0]); }
void MissionPanel::FinishMissionBOnClick() { FinishAt(Mission::CurrentMissionB, MissionTabs[1]); }
void MissionPanel::FinishMissionCOnClick() { FinishAt(Mission::CurrentMissionC, MissionTabs[2]); }

void MissionPanel::SkipMission(Mission& m) {
    // A mission already at its goal is left alone, so a second click cannot charge for it again.
    if (m.Progress() >= static_cast<float>(m.Goal())) return;
    // With a price of 500, 500 coins are refused and 501 are enough.
    if (SaveData::Coins() > m.Cost()) {
        SaveData::AddCoins(-m.Cost());
        // The rank is noted before the mission completes and the set is checked, since that may
        // raise it.
        const int rank = Mission::CurrentRank;
        m.SetProgress(static_cast<float>(m.Goal()));
        // Saved before the redraw because UpdateAllMissionTabs reloads the current indices from
        // the store.
        Mission::SaveAll();
        if (!_refreshQueue.empty() || _running) {
            _refreshQueue.push_back(rank);
            eng::Log::Info("SIZE " + std::to_string(_refreshQueue.size()));
        } else {
            StartCoroutine(UpdateProgressBar(rank));
        }
        UpdateAllMissionTabs();
        // the replaced set's rank goes to the store with the new indices, not at the next run end
        Mission::SaveAll();
        SaveData::SaveAll();
        return;
    }
    // The missions screen is asked first, and only if it is active and its panel is this one.
    // Otherwise an active pause screen is asked, so at most one host reacts.
    if (MenuMissions* host = missionsMenu.Get(); host && gameObject()->ActiveInHierarchy() &&
                                                 host->missionPanel.Get() == this && host->ActiveInHierarchy()) {
        host->NotEnoughMoney();
        return;
    }
    if (MenuPause* host = pauseMenu.Get(); host && gameObject()->ActiveInHierarchy() && host->ActiveInHierarchy())
        host->NotEnoughMoney();
}

void MissionPanel::StartNextRefresh() {
    if (_refreshQueue.empty()) return;
    const int rank = _refreshQueue.front();
    _refreshQueue.pop_front();
    StartCoroutine(UpdateProgressBar(rank));
}

// Waits one frame before refreshing the texts, then starts the next queued rank, so queued
// refreshes run one after another in the order of the skips.
eng::Routine MissionPanel::UpdateProgressBar(int currentRank) {
    co_await eng::NextFrame();
    if (currentRank < Mission::kRankCount - 1) currentRank += 1;
    SetMultiplierText(currentRank);
    SetMultiplierText(currentRank);
    StartNextRefresh();
}

// Scales to scaleTo and back to the starting scale, with half the time for each leg: 0.4 seconds
// gives 0.2 out and 0.2 back. The plain pointer is kept across frames, so the object must live
// until the routine ends. A time of 0 leaves the scale unchanged.
eng::Routine MissionPanel::ScaleUpDown(eng::GameObject* objToScale, eng::Vector3 scaleTo, float time) {
    if (!objToScale || TempData::GameState == GameState::Playing) co_return;
    const eng::Vector3 s = objToScale->transform().LocalScale();
    for (int leg = 0; leg < 2; ++leg) {
        const eng::Vector3 from = leg == 0 ? s : scaleTo, to = leg == 0 ? scaleTo : s;
        float elapsed = 0;
        const float half = time / 2;
        while (elapsed < half) {
            // In the Pause state the clock stands still while the routine keeps waiting, so the
            // movement resumes where it stopped.
            if (TempData::GameState != GameState::Pause) elapsed += static_cast<float>(eng::Time::DeltaTime());
            const float f = half > 0 ? std::clamp(elapsed / half, 0.0f, 1.0f) : 1.0f;
            objToScale->transform().SetLocalScale(from + (to - from) * f);
            co_await eng::NextFrame();
        }
    }
}

}  // namespace Vantrel::GameEngine
