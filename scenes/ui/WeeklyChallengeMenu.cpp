// The weekly coin challenge: the week's coins and bar, the time left, and the ladder of thirty
// rows (Row0..Row29, each holding its "WeeklyChallenge" row) with page buttons.
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParticleBurst.h"
#include "progression/WeeklyChallenge.h"
#include "progression/WeeklyChallengeMenu.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

constexpr float kSection = 260;  // scroll distance and spacing of one row on this layout

eng::GameObject* BuildWeeklyRow() {
    using namespace palette;
    eng::GameObject* slot = UiObject("Row", nullptr, {0, 0}, {1000, 240});
    // the rows' stored keys use this one name
    eng::Image* face = UiPanel("WeeklyChallenge", &slot->transform(), {0, 0}, {1000, 240}, kWindow);
    eng::GameObject* go = face->gameObject();
    go->SetActive(false);
    auto* row = go->AddComponent<WeeklyChallenge>();
    eng::Transform* t = &go->transform();
    row->star = UiPanel("Star", t, {-400, 0}, {140, 140}, kGold);
    row->coinsRequired = UiLabel("CoinsRequired", t, {-170, 0}, {300, 100}, "", 56, kInk);
    row->rewardImage = UiPanel("RewardImage", t, {80, 0}, {140, 140}, kGem);
    row->scratchCard = UiPanel("ScratchCard", t, {80, 0}, {160, 110}, kPurple)->gameObject();
    row->rewardAmount = UiLabel("RewardAmount", t, {220, 0}, {160, 100}, "", 52, kInk);
    row->claimButton = UiButton("Claim", t, {390, 0}, {200, 110}, "CLAIM", kGreen);
    eng::GameObject* burst = UiObject("StarBurst", t, {-400, 0}, {4, 4});
    row->starParticleSystem = burst->AddComponent<eng::UiParticleBurst>();
    go->SetActive(true);
    return slot;
}

}  // namespace

WeeklyChallengeMenu* BuildWeeklyChallengeMenu(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("WeeklyChallengeMenu", router, &panel);
    go->SetActive(false);
    auto* menu = go->AddComponent<WeeklyChallengeMenu>();
    menu->panel = panel;
    menu->showTopBar = true;
    UIPopup* slide = store::SlidingWindow(&panel->transform(), {1060, 1700}, "WEEKLY CHALLENGE");
    menu->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();

    menu->coinCollectText = UiLabel("Coins", w, {-250, 640}, {400, 80}, "0", 56, kInk);
    eng::Image* bar = UiPanel("CoinBar", w, {200, 640}, {460, 50}, kShade);
    eng::Image* fill = UiPanel("Fill", &bar->transform(), {0, 0}, {460, 50}, kGold);
    fill->filled = true;
    menu->coinBarFill = {eng::Ref<eng::Image>(fill)};
    menu->timerText = UiLabel("Timer", w, {-250, 560}, {400, 70}, "", 48, kInk);
    eng::Image* timer = UiPanel("TimerBar", w, {200, 560}, {460, 36}, kShade);
    eng::Image* timerFill = UiPanel("Fill", &timer->transform(), {0, 0}, {460, 36}, kGold);
    timerFill->filled = true;
    menu->timerFill = timerFill;

    eng::Image* viewport = UiPanel("Viewport", w, {0, -120}, {1040, 1300}, kShade);
    viewport->gameObject()->AddComponent<eng::Mask>();
    eng::GameObject* content = UiObject("Content", &viewport->transform(), {0, 0}, {1040, 100});
    menu->content = content;
    // rows stand 800 apart on the ladder; the holder shrinks them onto this layout's spacing
    eng::GameObject* holder = UiObject("Holder", &content->transform(), {0, 520}, {1040, 100});
    holder->transform().SetLocalScale({kSection / 800, kSection / 800, 1});
    menu->challengeHolder = holder;
    menu->sectionHeight = kSection;
    menu->challenge = eng::MakeTemplate("UI/WeeklyChallengeRow", [] { return BuildWeeklyRow(); });
    auto scroll = [content](float by) {
        auto* r = eng::RectTransform::Of(content);
        r->anchoredPosition.y = std::max(0.0f, std::min(29 * kSection, r->anchoredPosition.y + by));
    };
    UiButton("ScrollUp", w, {470, 480}, {90, 90}, "^", kBlue)->onClick.AddListener([scroll] { scroll(-4 * kSection); });
    eng::Button* down = UiButton("ScrollDown", w, {470, -720}, {90, 90}, "v", kBlue);
    down->onClick.AddListener([scroll] { scroll(4 * kSection); });
    menu->buttonExit = UiButton("Exit", w, {-300, -780}, {360, 110}, "BACK", kRed);
    go->SetActive(true);
    return menu;
}

}  // namespace scenes
