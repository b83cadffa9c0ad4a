// The daily word's panel and its manager. The panel is the missions screen's daily-word tab;
// until that screen is in the scene it stands on its own under the router, hidden, and the
// script command "daily panel show" (or the missions screen later) opens it.
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/render/model_catalogue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/DailyTaskManager.h"
#include "progression/DailyTaskPanel.h"
#include "scenes/main_interface.h"

namespace scenes {

using namespace Vantrel::GameEngine;

namespace {
constexpr eng::Color kSheet{0.97f, 0.95f, 0.90f, 1};
constexpr eng::Color kTab{0.55f, 0.78f, 0.95f, 1};
constexpr eng::Color kPrize{0.98f, 0.80f, 0.25f, 1};
constexpr eng::Color kInk{0.15f, 0.12f, 0.10f, 1};
constexpr eng::Color kClose{0.85f, 0.30f, 0.30f, 1};
// the prizes of the streak's days, as the manager pays them
constexpr const char* kPrizes[] = {"500", "750", "1050", "1500", "Gift box"};
}  // namespace

DailyTaskPanel* BuildDailyTaskPanel(eng::Transform* router) {
    eng::Image* sheet = UiPanel("DailyTaskPanel", router, {0, 0}, {1000, 1400}, kSheet);
    eng::GameObject* go = sheet->gameObject();
    auto* panel = go->AddComponent<DailyTaskPanel>();
    eng::Transform* t = &go->transform();
    UiLabel("Title", t, {0, 600}, {900, 120}, "WORD OF THE DAY", 70, kInk);

    eng::GameObject* letters = UiObject("Letters", t, {0, 420}, {900, 200});
    panel->lettersHold = letters;
    panel->dailyWord = UiLabel("Word", &letters->transform(), {0, 0}, {900, 200}, "", 110, kInk);
    eng::GameObject* tomorrow = UiObject("Tomorrow", t, {0, 420}, {900, 200});
    UiLabel("Text", &tomorrow->transform(), {0, 0}, {900, 200}, "Come back tomorrow for a new word!", 52, kInk);
    tomorrow->SetActive(false);
    panel->tommorow = tomorrow;

    eng::GameObject* days = UiObject("Days", t, {0, 120}, {950, 260});
    for (int i = 0; i < 5; ++i) {
        eng::Image* tab = UiPanel("Day" + std::to_string(i + 1), &days->transform(), {-380.0f + 190.0f * i, 0}, {170, 240}, kTab);
        UiLabel("DayText", &tab->transform(), {0, 70}, {170, 70}, "Day " + std::to_string(i + 1), 38, kInk);
        UiLabel("PrizeText", &tab->transform(), {0, -50}, {170, 80}, kPrizes[i], 40, kInk);
    }
    panel->days = days;

    eng::GameObject* hold = UiObject("Reward", t, {0, -240}, {900, 320});
    panel->rewardHold = hold;
    eng::Transform* h = &hold->transform();
    panel->rewardTitleText = UiLabel("Title", h, {0, 110}, {900, 90}, "Win:", 56, kInk);
    panel->prizeText = UiLabel("Prize", h, {0, 10}, {900, 100}, "", 70, kInk);
    eng::GameObject* pictures = UiObject("Pictures", h, {0, -110}, {200, 120});
    for (int i = 0; i < 5; ++i) UiPanel("Prize" + std::to_string(i + 1), &pictures->transform(), {0, 0}, {120, 120}, kPrize);
    panel->rewards = pictures;

    UiLabel("NextWord", t, {0, -480}, {900, 70}, "Next word in", 44, kInk);
    panel->timeRemainingLabel = UiLabel("TimeRemaining", t, {0, -560}, {900, 90}, "", 64, kInk);
    eng::Button* close = UiButton("Close", t, {420, 620}, {110, 110}, "X", kClose);
    close->onClick.AddListener([go] { go->SetActive(false); });
    go->SetActive(false);

    // the object's name is part of a stored key ("DailyTaskManager (...): Last Date Claimed")
    eng::GameObject* mgr = eng::CreateGameObject("DailyTaskManager");
    mgr->SetActive(false);  // its fields are in place before it wakes and reads the stored word
    auto* m = mgr->AddComponent<DailyTaskManager>();
    m->letterTemplate = eng::ModelCatalogue::Find("Pickups/DailyTaskLetter");
    m->dailyTaskPanel = panel;
    mgr->SetActive(true);
    return panel;
}

}  // namespace scenes
