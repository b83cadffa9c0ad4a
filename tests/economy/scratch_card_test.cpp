// The scratch-card screen in the main interface: a waiting card is dealt over the title,
// scratched by pointer strokes, spent once and paid out with the prize shown at the deal.
#include <gtest/gtest.h>

#include "economy/MenuScratchCard.h"
#include "economy/scratchoff/ScratchImage.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/RewardCollection.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/ui/Image.h"
#include "scenes/main_interface.h"
#include "services/ConsentForm.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

class ScratchCardScreen : public testsupport::EngineTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        // a returning player: age and consent answered, so the title (and the cards) show at start
        ConsentForm::SetPlayerAge(20);
        ConsentForm::SetHasPickedAge(true);
        ConsentForm::SetHasPickedConsent(true);
    }
    // Strokes over the card at screen x, row by row, until the deal completes.
    void ScratchCardAt(MenuScratchCard* menu, float cx, int finger = 0) {
        for (float y = -200; y <= 200 && !menu->DealComplete(); y += 25) {
            eng::Input::FeedTouch(finger, eng::TouchPhase::Began, {cx - 150, 960 + y});
            Frames(1);
            for (float x = -150; x <= 170; x += 20) {
                eng::Input::FeedTouch(finger, eng::TouchPhase::Moved, {cx + x, 960 + y});
                Frames(1);
            }
            eng::Input::FeedTouch(finger, eng::TouchPhase::Ended, {cx + 150, 960 + y});
            Frames(1);
        }
    }
    int Prizes() const { return SaveData::Gems() + SaveData::Coins() + SaveData::Shield() + SaveData::SuperBoost(); }
};

TEST_F(ScratchCardScreen, ScratchedCardPaysTheShownPrizeOnceThenTheTitleTakesOver) {
    eng::Screen::SetSize(1080, 1920);
    SaveData::SetScratchCardTotal(2);
    MenuManager* router = scenes::BuildInterface();
    Frames(5);
    auto* menu = dynamic_cast<MenuScratchCard*>(router->Top());
    ASSERT_NE(menu, nullptr);
    Frames(240);  // the cards slide in
    for (int deal = 0; deal < 2; ++deal) {
        int id = menu->_rewardID;
        EXPECT_TRUE(menu->rewardSprites[static_cast<size_t>(id)]->gameObject()->ActiveSelf());
        int gems = SaveData::Gems(), coins = SaveData::Coins(), shields = SaveData::Shield(), boosts = SaveData::SuperBoost();
        auto* flight = router->gameObject()->GetComponentInChildren<RewardCollection>(true);
        ASSERT_NE(flight, nullptr);
        int flights = flight->Flights();
        ScratchCardAt(menu, 210);  // the first card
        ASSERT_TRUE(menu->DealComplete());
        // the shown prize lies inside the scratched card, over its face and under its cover
        eng::Transform& prize = menu->rewardSprites[static_cast<size_t>(id)]->gameObject()->transform();
        eng::Transform& card = menu->images[0]->transform();
        ASSERT_EQ(prize.Parent(), &card);
        EXPECT_LT(prize.GetSiblingIndex(), card.Find("Cover")->GetSiblingIndex());
        Frames(2);
        EXPECT_EQ(SaveData::ScratchCardTotal(), 1 - deal);
        EXPECT_EQ(SaveData::Gems() - gems, id == 0 ? 1 : 0);
        EXPECT_EQ(SaveData::Coins() - coins, id == 1 ? 1250 : 0);
        EXPECT_EQ(SaveData::Shield() - shields, id == 2 ? 3 : 0);
        EXPECT_EQ(SaveData::SuperBoost() - boosts, id == 3 ? 1 : 0);
        // gems and coins fly to their counters
        EXPECT_EQ(flight->Flights() - flights, id <= 1 ? 1 : 0);
        Frames(60 * 5);  // reveal, pause, next deal slides in
    }
    EXPECT_EQ(SaveData::ScratchCardTotal(), 0);
    EXPECT_NE(router->Top(), menu);
}

TEST_F(ScratchCardScreen, OnlyTheFirstScratchedCardReactsAndReshowingKeepsOneDeal) {
    eng::Screen::SetSize(1080, 1920);
    SaveData::SetScratchCardTotal(1);
    MenuManager* router = scenes::BuildInterface();
    Frames(5);
    auto* menu = dynamic_cast<MenuScratchCard*>(router->Top());
    ASSERT_NE(menu, nullptr);
    menu->Show();  // shown again mid-deal: still one deal
    Frames(240);
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {200, 960});
    Frames(1);
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, {210, 960});  // the first drag only sets the start
    Frames(1);
    eng::Input::FeedTouch(0, eng::TouchPhase::Moved, {260, 960});
    Frames(1);
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {260, 960});
    Frames(1);
    auto* second = menu->images[1]->GetComponentInChildren<ScratchOff::ScratchImage>(true);
    EXPECT_FALSE(second->raycastTarget);
    ScratchCardAt(menu, 540);  // the second card takes no strokes
    EXPECT_FALSE(menu->DealComplete());
    ScratchCardAt(menu, 210);
    EXPECT_TRUE(menu->DealComplete());
    Frames(2);
    EXPECT_EQ(SaveData::ScratchCardTotal(), 0);
    Frames(600);
    EXPECT_EQ(SaveData::ScratchCardTotal(), 0);
}

}  // namespace
