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
// The ladder stands its rows 800 apart and the holder shrinks them onto kSection: a row is drawn
// this many times its size on screen, so it shows as big as a row of the star challenges.
constexpr float kLadder = 800 / kSection;

eng::Vector2 L(float x, float y) { return {x * kLadder, y * kLadder}; }

eng::GameObject* BuildWeeklyRow() {
    using namespace palette;
    eng::GameObject* slot = UiObject("Row", nullptr, {0, 0}, L(1000, 220));
    // the rows' stored keys use this one name
    eng::Image* face = UiPanel("WeeklyChallenge", &slot->transform(), {0, 0}, L(1000, 220), kWindow);
    eng::GameObject* go = face->gameObject();
    go->SetActive(false);
    auto* row = go->AddComponent<WeeklyChallenge>();
    eng::Transform* t = &go->transform();
    row->star = UiPanel("Star", t, L(-410, 0), L(130, 130), kGold);
    row->coinsRequired = UiLabel("CoinsRequired", t, L(-190, 0), L(280, 100), "", 52 * kLadder, kInk);
    row->rewardImage = UiPanel("RewardImage", t, L(50, 0), L(130, 130), kGem);
    row->scratchCard = UiPanel("ScratchCard", t, L(50, 0), L(150, 100), kPurple)->gameObject();
    row->rewardAmount = UiLabel("RewardAmount", t, L(200, 0), L(150, 100), "", 52 * kLadder, kInk);
    eng::Button* claim = UiButton("Claim", t, L(385, 0), L(210, 120), "CLAIM", kGreen);
    row->claimButton = claim;
    eng::GameObject* burst = UiObject("StarBurst", t, L(-410, 0), L(4, 4));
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
    // the page buttons sit by BACK, clear of the rows' claim buttons
    UiButton("ScrollUp", w, {180, -780}, {200, 110}, "^", kBlue)->onClick.AddListener([scroll] { scroll(-4 * kSection); });
    eng::Button* down = UiButton("ScrollDown", w, {400, -780}, {200, 110}, "v", kBlue);
    down->onClick.AddListener([scroll] { scroll(4 * kSection); });
    menu->buttonExit = UiButton("Exit", w, {-300, -780}, {360, 110}, "BACK", kRed);
    go->SetActive(true);
    return menu;
}

}  // namespace scenes
