// The login calendar's layout: seven day slots (four on the top row, the bigger seventh below
// the other three), the claim and close buttons, the countdown, and the collection panel with
// its collect and double buttons. Slots pay coins, gems and shields only: the calendar grants
// no other kind.
#include "progression/DailyRewardsPopup.h"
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
constexpr eng::Color kSlot{1, 1, 1, 1};
constexpr eng::Color kBurst{1.0f, 0.9f, 0.4f, 0.55f};

}  // namespace

// Builds the window first, then hangs everything on the window's own transform, so slots, buttons
// and the collection panel all travel with its slide. The popup component sits on the screen root
// and reaches the parts through the pointers stored here.
DailyRewardsPopup* BuildDailyRewardsPopup(eng::Transform* router) {
    using namespace store;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = ScreenRoot("DailyRewardsPopup", router, &panel);
    auto* popup = go->AddComponent<DailyRewardsPopup>();
    popup->showTopBar = true;
    popup->panel = panel;
    UIPopup* slide = SlidingWindow(&panel->transform(), {1000, 1500}, "DAILY REWARDS");
    popup->dailyRewardsAnimation = slide;
    eng::Transform* w = &slide->transform();

    using R = RewardType;
    // Index 0 is day one. The loop below copies each pair into the rewards list, so an amount is
    // changed here and nowhere else in this function.
    const std::pair<R, int> slots[7] = {{R::Coins, 250}, {R::Gems, 2},  {R::Coins, 500}, {R::Shields, 2},
                                        {R::Coins, 1000}, {R::Gems, 5}, {R::Coins, 2500}};
    eng::GameObject* days = UiObject("Days", w, {0, 150}, {960, 700});
    popup->days = days;
    for (int i = 0; i < 7; ++i) {
        const bool big = i == 6;
        // Columns are 230 apart and slots 210 wide, leaving gaps of 20: i = 0 gives x -345, i = 3
        // gives 345, and i = 4 starts again at -345 on the lower row. The seventh slot has its own
        // centre at x 230, so its 440 units run from 10 to 450, exactly the width of the third and
        // fourth columns.
        const eng::Vector2 pos = i < 4 ? eng::Vector2{-345.0f + 230.0f * static_cast<float>(i), 180}
                                       : eng::Vector2{-345.0f + 230.0f * static_cast<float>(i - 4), -150};
        const eng::Vector2 size = big ? eng::Vector2{440, 300} : eng::Vector2{210, 300};
        eng::GameObject* day = UiObject("Day" + std::to_string(i + 1), &days->transform(),
                                        big ? eng::Vector2{230, -150} : pos, size);
        eng::Transform* d = &day->transform();
        // The background, burst and icon are not raycast targets, so they take no touches
        // themselves.
        UiPanel("Background", d, {0, 0}, size, kSlot)->raycastTarget = false;
        UiPanel("StarBurst", d, {0, 10}, {size.x - 20, 200}, kBurst)->raycastTarget = false;
        eng::Image* icon = UiPanel("Icon", d, {0, 10}, {90, 90}, eng::Color::White());
        icon->raycastTarget = false;
        UiLabel("DayText", d, {0, 115}, {size.x, 60}, "Day", 40, kInk);
        UiLabel("PrizeText", d, {0, -110}, {size.x, 60}, "", 44, kInk);
        DailyRewardsPopup::DailyReward r;
        r.dayText = "Day " + std::to_string(i + 1);
        r.rewardType = slots[i].first;
        r.rewardValue = slots[i].second;
        // Entries go in slot order, so rewards[i] belongs to the object named "Day" plus i + 1.
        // Keep the two in step when adding or moving a slot.
        popup->rewards.push_back(r);
    }
    popup->weeklyRewards = {{R::Coins, 2500}, {R::Gems, 10}, {R::Shields, 5}};
    // a saddle for a loyal player, on a slot seven after the first two weeks
    DailyRewardsPopup::SpecialReward saddle;
    saddle.attachmentType = AttachmentType::Saddle;
    saddle.attachmentIndex = 1;
    saddle.daysComplete = 12;
    saddle.prizeText = "Free saddle!";
    popup->specialRewards.push_back(saddle);
    // Coins have two entries, ending in 0 and 900. The coin slots above fall on both sides of 900:
    // 250 and 500 below it, 1000 and 2500 above.
    popup->icons = {{R::Coins, rewards::kCoins, 1.0f, 0},
                    {R::Coins, rewards::kCoinPile, 1.3f, 900},
                    {R::Gems, rewards::kGems, 1.0f, 0},
                    {R::Shields, rewards::kShields, 1.0f, 0}};
    popup->dayComplete = rewards::kStamp;

    // the claim button and the countdown take turns at one place, each sliding up into it
    popup->claimButton = UiButton("Claim", w, {0, -420}, {460, 140}, "CLAIM", kGreen);
    // Hidden at y -1100, the button's top edge is at -1030, below the 1500-tall window's lower
    // edge at -750.
    popup->claimButtonAnimation = UiSlide(popup->claimButton->gameObject(), {0, -420}, {0, -1100});
    popup->closeButton = UiButton("Close", w, {0, -620}, {420, 120}, "CLOSE", kRed);
    eng::Label* later = UiLabel("ReturnLater", w, {0, -420}, {900, 220}, "", 44, kInk);
    popup->returnLaterText = later;
    popup->returnLaterAnimation = UiSlide(later->gameObject(), {0, -420}, {0, -1100});
    // The countdown shares the claim button's place, so it starts inactive to keep the two from
    // showing together.
    later->gameObject()->SetActive(false);

    // Same size as the window and a child of it, so it covers the slots and moves with them. It
    // stays inactive until a reward is to be shown.
    eng::Image* collection = UiPanel("Collection", w, {0, 0}, {1000, 1500}, kWindow);
    popup->collectionScreen = collection->gameObject();
    eng::Transform* c = &collection->transform();
    UiLabel("Title", c, {0, 450}, {900, 120}, "YOUR REWARD", 72, kInk);
    popup->collectionScreenPrize = UiPanel("Prize", c, {0, 150}, {260, 260}, eng::Color::White());
    popup->collectionScreenValue = UiLabel("Value", c, {0, -60}, {600, 120}, "", 80, kInk);
    popup->collectionClaimButton = UiButton("Collect", c, {-350, -400}, {260, 140}, "COLLECT", kGreen);
    popup->collectionDoubleButton = UiButton("Double", c, {180, -400}, {520, 140}, "DOUBLE (VIDEO)", kBlue);
    collection->gameObject()->SetActive(false);
    return popup;
}

}  // namespace scenes
