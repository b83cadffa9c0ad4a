// The prize wheel's layout: the wheel's disc with its eight segments and the turning arrow in
// the centre panel, the home button in the bottom panel, the spin button in the bottom buttons,
// and the reward panel with its Continue.
#include "economy/MenuWheelSpin.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

MenuWheelSpin::SpinReward Prize(RewardType t, int value, const char* sprite) {
    MenuWheelSpin::SpinReward r;
    r.rewardType = t;
    r.rewardValue = value;
    r.rewardSprite = sprite;
    return r;
}
}  // namespace

MenuWheelSpin* BuildMenuWheelSpin(eng::Transform* router) {
    using namespace store;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = ScreenRoot("MenuWheelSpin", router, &panel);
    auto* wheel = go->AddComponent<MenuWheelSpin>();
    wheel->showTopBar = true;
    wheel->panel = panel;
    eng::Transform* p = &panel->transform();

    eng::Image* centre = UiPanel("Center", p, {0, 2200}, {900, 900}, palette::kBar);
    centre->raycastTarget = false;
    wheel->centerPanelAnimation = UiSlide(centre->gameObject(), {0, 200}, {0, 2200});
    eng::Transform* c = &centre->transform();
    UiLabel("Title", c, {0, 500}, {900, 100}, "SPIN THE WHEEL", 72);
    UiPanel("Disc", c, {0, 0}, {860, 860}, eng::Color::White())->sprite = "Pictures/Interface/Wheel";
    // each segment stands at the wheel's centre with its prize out on the rim, so the turn the
    // wheel gives a segment carries its prize round to its wedge
    eng::GameObject* holder = UiObject("Segments", c, {0, 0}, {900, 900});
    wheel->segmentHolder = holder;
    for (int i = 0; i < 8; ++i) {
        eng::GameObject* seg = UiObject("Segment" + std::to_string(i), &holder->transform(), {0, 0}, {900, 900});
        eng::Image* pic = UiPanel("Picture", &seg->transform(), {0, 310}, {130, 130}, eng::Color::White());
        pic->raycastTarget = false;
        UiLabel("Value", &seg->transform(), {0, 205}, {170, 70}, "", 44, kInk);
    }
    // the arrow turns about the centre; its pointer reaches out towards the prizes
    eng::GameObject* arrow = UiObject("Arrow", c, {0, 0}, {900, 900});
    wheel->arrow = arrow;
    eng::Image* pointer = UiPanel("Pointer", &arrow->transform(), {0, 80}, {90, 160}, kRed);
    pointer->sprite = "Pictures/Interface/Arrow";
    pointer->raycastTarget = false;
    UiPanel("Hub", c, {0, 0}, {70, 70}, kRed)->raycastTarget = false;

    eng::Image* bottom = UiPanel("Bottom", p, {0, -2200}, {1000, 200}, palette::kBar);
    wheel->bottomPanelAnimation = UiSlide(bottom->gameObject(), {0, -720}, {0, -2200});
    wheel->homeButton = UiButton("Home", &bottom->transform(), {-330, 0}, {280, 140}, "HOME", kRed);
    eng::GameObject* buttons = UiObject("Buttons", p, {150, -720}, {600, 200});
    wheel->bottomButtonsAnimation = UiSlide(buttons, {150, -720}, {150, -2200}, 0.3f, true);  // shown with the bottom panel
    wheel->spinButton = UiButton("Spin", &buttons->transform(), {0, 0}, {480, 150}, "SPIN (VIDEO)", kGreen);

    eng::Image* reward = UiPanel("Reward", p, {0, -2200}, {800, 700}, kWindow);
    wheel->rewardPanelAnimation = UiSlide(reward->gameObject(), {0, 150}, {0, -2200});
    eng::Transform* r = &reward->transform();
    UiLabel("Title", r, {0, 270}, {760, 100}, "YOU WON", 72, kInk);
    eng::GameObject* content = UiObject("Content", r, {0, 40}, {400, 300});
    wheel->rewardContent = content;
    wheel->rewardImage = UiPanel("Picture", &content->transform(), {0, 40}, {200, 200}, eng::Color::White());
    wheel->rewardText = UiLabel("Value", &content->transform(), {0, -110}, {400, 90}, "", 64, kInk);
    wheel->continueButton = UiButton("Continue", r, {0, -250}, {420, 130}, "CONTINUE", kGreen);

    using R = RewardType;
    using namespace rewards;
    wheel->commonRewards = {Prize(R::Coins, 100, kCoins), Prize(R::Coins, 250, kCoins), Prize(R::Shields, 1, kShields)};
    wheel->rareRewards = {Prize(R::Coins, 500, kCoinPile), Prize(R::Gems, 3, kGems), Prize(R::Boosts, 1, kBoosts)};
    wheel->legendaryRewards = {Prize(R::Gems, 10, kGems), Prize(R::Coins, 2000, kCoinPile)};
    // the attachment's own picture replaces this one when the wheel is dealt
    wheel->pricelessRewards = {Prize(R::CharacterToken, 1, kAttachment)};
    return wheel;
}

}  // namespace scenes
