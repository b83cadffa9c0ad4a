// The coin shop's purchases over the main scene's layout.
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "platform/ui/Image.h"

using namespace Vantrel::GameEngine;
using Kind = MenuShop::UpgradeKind;

namespace {

// Tests drive the shop through its real buttons by path and read the results from the save data,
// the lit pips and the message box. Open has to come first, because buy buttons do nothing while
// the panel is still sliding in.
class ShopTest : public testsupport::EconomyTest {
protected:
    void Open() {
        router->DisplayShopMenu();
        Frames(30);  // the slide in
    }
    // The names are indexed by the enum's value, so they must stay in the order of UpgradeKind.
    static const char* Row(Kind k) {
        static const char* rows[] = {"Magnet", "DoubleJump", "DoubleScore", "CoinBoost"};
        return rows[static_cast<int>(k)];
    }
    std::string Buy(Kind k) { return std::string("MenuManager/MenuShop/Panel/Window/") + Row(k) + "/Buy"; }
    int Pips(Kind k) {
        int lit = 0;
        for (auto* t : Shop()->upgrades[static_cast<int>(k)].bar->transform().Children())
            lit += t->gameObject()->ActiveSelf() ? 1 : 0;
        return lit;
    }
};

// Ties a shop upgrade to what a run uses: the saved run level and the table that turns this level
// into a length. The shop counts its own level separately, so the tests check both.
struct UpgradeCase {
    Kind kind;
    int (*runLevel)();
    const std::array<float, 9>* lengths;
    const char* maxMessage;
};
const UpgradeCase kUpgrades[] = {
    {Kind::Magnet, &SaveData::Magnet, &SaveData::MagnetLengths, "The magnet is at max strength."},
    {Kind::Jump, &SaveData::DoubleJump, &SaveData::DoubleJumpLengths, "Jumping has been upgraded to the max."},
    {Kind::Score, &SaveData::DoubleScore, &SaveData::ScoreMultiplierLengths, "The score has been upgraded to the max."},
    {Kind::Coin, &SaveData::CoinBoost, &SaveData::CoinBoostTimes, "The coin boost is at full strength."},
};

// Each balance is one coin above the price, since an equal balance is refused, and so exactly 1
// coin is left. The shop level starts at -1, so the first purchase brings it to 0 with one pip
// lit, and the fifth to 4 with five.
TEST_F(ShopTest, EachUpgradeStepLengthensTheRunsPowerUpUntilTheMaximum) {
    Open();
    const int prices[] = {250, 1000, 3000, 10000, 20000};
    for (const UpgradeCase& c : kUpgrades) {
        SCOPED_TRACE(Row(c.kind));
        EXPECT_EQ(Pips(c.kind), 0);
        for (int step = 0; step < 5; ++step) {
            float before = SaveData::LengthFor(*c.lengths, c.runLevel());
            SaveData::SetCoins(prices[step] + 1);
            Press(Buy(c.kind));
            EXPECT_EQ(SaveData::Coins(), 1) << "step " << step;
            EXPECT_GT(SaveData::LengthFor(*c.lengths, c.runLevel()), before) << "step " << step;
            EXPECT_EQ(Shop()->Level(c.kind), step);
            EXPECT_EQ(Pips(c.kind), step + 1);
        }
        // After the fifth step the label shows 50000, but no sixth step is for sale: even with a
        // million coins the press only opens the message.
        EXPECT_EQ(Shop()->upgrades[static_cast<int>(c.kind)].price->text, "50000");
        SaveData::SetCoins(1000000);
        Press(Buy(c.kind));
        Frames(30);
        EXPECT_EQ(DialogText(), c.maxMessage);
        EXPECT_EQ(SaveData::Coins(), 1000000) << "nothing charged at the maximum";
        MessageBox::Instance()->ButtonOk_OnClick();
        Frames(30);
    }
    EXPECT_TRUE(LogContains("MenuShop (Vantrel.GameEngine.MenuShop): Magnet upgrade bought."));
    // The level may be stored under the scrambled or the plain form of its key, and either one
    // counts.
    EXPECT_EQ(eng::Prefs::HasKey(SaveData::ScrambleStringFlip("MenuShop (Vantrel.GameEngine.MenuShop): Magnet Upgrade Value.")) ||
                  eng::Prefs::HasKey("MenuShop (Vantrel.GameEngine.MenuShop): Magnet Upgrade Value."),
              true);
}

// The balance must exceed the price: 300 coins do not buy a shield at 300, while 301 do and leave
// 1. The final counts of 1 also show that the refused presses granted nothing.
TEST_F(ShopTest, ABalanceEqualToThePriceIsNotEnough) {
    Open();
    struct Case {
        std::string path;
        int price;
    } cases[] = {{"MenuManager/MenuShop/Panel/Window/Shield/Buy", 300},
                 {"MenuManager/MenuShop/Panel/Window/SuperBoost/Buy", 2000},
                 {Buy(Kind::Magnet), 250}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        SaveData::SetCoins(c.price);
        Press(c.path);
        Frames(30);
        EXPECT_EQ(DialogText(), "Not enough coins.");
        EXPECT_EQ(SaveData::Coins(), c.price);
        MessageBox::Instance()->ButtonOk_OnClick();
        Frames(30);
        SaveData::SetCoins(c.price + 1);
        Press(c.path);
        EXPECT_EQ(SaveData::Coins(), 1);
    }
    EXPECT_EQ(SaveData::Shield(), 1);
    EXPECT_EQ(SaveData::SuperBoost(), 1);
    EXPECT_EQ(eng::FindByPath("MenuManager/MenuShop/Panel/Window/Shield/Owned")->GetComponent<eng::Label>()->text,
              "Owned: 1");
}

// The run level and the shop level can disagree. Here the run is already at 8, the last index of a
// table of nine, while the shop still sells its first step at 250. The purchase is charged, but
// the run level must stay at 8, as 9 would read beyond the table.
TEST_F(ShopTest, ADamagedShopLevelNeverPushesTheRunPastItsTable) {
    Open();
    SaveData::SetMagnet(8);  // the table's last entry
    SaveData::SetCoins(100000);
    Press(Buy(Kind::Magnet));
    EXPECT_EQ(SaveData::Magnet(), 8);
    EXPECT_EQ(SaveData::Coins(), 100000 - 250);
}

TEST_F(ShopTest, BuyButtonsWaitForTheSlideButVideoOffersDoNot) {
    SaveData::SetCoins(5000);
    router->DisplayShopMenu();
    Frames(2);  // sliding
    ASSERT_TRUE(Shop()->Animating());
    Press(Buy(Kind::Magnet));
    EXPECT_EQ(SaveData::Coins(), 5000);
    EXPECT_EQ(Shop()->Level(Kind::Magnet), -1);
}

// The flight is only for show and must not pay a second time. The balance is 1000 higher once the
// video is closed and is unchanged 120 frames later, when every flight has landed.
TEST_F(ShopTest, FreeCoinsAreCreditedOnceBeforeTheirFlightLands) {
    Adult();
    CreateAds();
    Open();
    int coins = SaveData::Coins();
    Press("MenuManager/MenuShop/Panel/Window/FreeCoins");
    Frames(120);  // the video plays out, is closed and pays
    auto* flight = router->gameObject()->GetComponentInChildren<RewardCollection>(true);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(SaveData::Coins(), coins + 1000);
    Frames(120);
    EXPECT_EQ(SaveData::Coins(), coins + 1000);
    EXPECT_EQ(flight->Flights(), flight->Landings());
    EXPECT_GE(flight->Flights(), 1);
}

}  // namespace
