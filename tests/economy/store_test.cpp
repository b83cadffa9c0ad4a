// The catalogue through the purchase stand-in, the store screen and the store popup.
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "menus/MenuMain.h"

using namespace Vantrel::GameEngine;
using eng::iap::PurchaseScript;
using eng::iap::PurchaseService;

namespace {

// Drives purchases through a scripted store and checks what reaches the save data, first straight
// through the purchaser and then through the store screen and popup. A test sets the store's next
// answer, starts the purchase and runs a few frames so that the answer can arrive before it reads
// the balance. Balances carry over between purchases within a test, so the checks compare against
// a snapshot or the starting 5 gems.
class StoreTest : public testsupport::EconomyTest {
protected:
    struct Balance {
        int coins, gems;
        bool vip;
    };
    static Balance Now() { return {SaveData::Coins(), SaveData::Gems(), VIPPopup::Subscribed()}; }
};

struct Grant {
    const char* sku;
    int coins, gems;
    bool vip;
};
// The order must match PluginInterface::products, since the test pairs the two lists by index. The
// pass comes last, so the ten products before it are checked while no subscription is held.
const Grant kGrants[] = {
    {"trotwhistlecoins1", 6000, 0, false},    {"trotwhistlecoins2", 40000, 0, false},
    {"trotwhistlecoins3", 85000, 0, false},   {"trotwhistlecoins4", 175000, 0, false},
    {"trotwhistlecoins5", 495000, 0, false},  {"trotwhistlecoins6", 1100000, 0, false},
    {"trotwhistlegems1", 0, 25, false},       {"trotwhistlegems2", 0, 125, false},
    {"trotwhistlegems3", 0, 350, false},      {"trotwhistlegems4", 0, 750, false},
    {"vipquillon1", 0, VIPPopup::SubscribeGems, true},
};

TEST_F(StoreTest, EveryProductGrantsExactlyOnceWhateverTheStoreDoes) {
    // Fatal, because the loop indexes both lists up to 11 and a shorter catalogue would be read
    // past its end.
    ASSERT_EQ(PluginInterface::products.size(), 11u);
    auto* purchaser = PluginInterface::PurchaserInstance();
    for (int i = 0; i < 11; ++i) {
        const Grant& g = kGrants[i];
        SCOPED_TRACE(g.sku);
        ASSERT_EQ(PluginInterface::products[i].androidSKU, g.sku);
        Balance before = Now();

        // The answer has to be scripted before BuyProductID is called. The failure runs first, so
        // the balance in before also serves the successful purchase that follows.
        PurchaseService::ScriptPurchase({PurchaseScript::Fail, eng::iap::PurchaseFailureReason::UserCancelled});
        purchaser->BuyProductID(g.sku);
        Frames(2);
        EXPECT_EQ(Now().coins, before.coins) << "a failed purchase";
        EXPECT_EQ(Now().gems, before.gems);

        PurchaseService::ScriptPurchase({PurchaseScript::Succeed});
        purchaser->BuyProductID(g.sku);
        Frames(2);
        ASSERT_TRUE(PurchaseService::Redeliver());  // the store hands the same transaction over again
        Frames(2);
        // Measured from before the purchase, with two deliveries in between: the first coin pack
        // must add 6000, not 12000.
        EXPECT_EQ(Now().coins, before.coins + g.coins);
        EXPECT_EQ(Now().gems, before.gems + g.gems);
        EXPECT_EQ(Now().vip, g.vip || before.vip);

        // A new baseline, because the unasked delivery is a separate purchase and must pay again.
        // For the first gem pack that makes 25 after the purchase and 50 after this delivery.
        Balance paid = Now();
        PurchaseService::DeliverUnasked(g.sku);  // bought elsewhere, delivered at this start
        Frames(2);
        EXPECT_EQ(Now().coins, paid.coins + g.coins);
        // the pass held already: a replay or restore keeps the flags and pays no more gems
        EXPECT_EQ(Now().gems, paid.gems + (g.vip ? 0 : g.gems));

        Balance delivered = Now();
        PurchaseService::ScriptPurchase({PurchaseScript::Never});
        purchaser->BuyProductID(g.sku);
        Frames(5);
        EXPECT_EQ(Now().coins, delivered.coins) << "a purchase the store never answers";
        EXPECT_EQ(Now().gems, delivered.gems);
        // the unanswered sheet goes with the process; the store starts again
        PurchaseService::Reset();
        // The purchaser's state is cleared along with the store's, then initialised again, so that
        // the next product starts with no purchase outstanding.
        PluginInterface::IAPPurchaser::ResetState();
        purchaser->InitializePurchasing();
        Frames(2);
    }
}

// The product list outlives the scene, so a second start that appended to it would leave 22
// entries. The purchase at the end checks the same for the payout: 6000 coins once, not once per
// start.
TEST_F(StoreTest, ASecondStartOfTheMainSceneListsTheCatalogueOnce) {
    // the scene again in the same process, as a scene reload does
    router->gameObject()->SetActive(false);
    eng::Destroy(router->gameObject());
    Frames(1);
    BuildScene();
    ASSERT_EQ(PluginInterface::products.size(), 11u);
    int coins = SaveData::Coins();
    PluginInterface::PurchaserInstance()->BuyProductID(MenuPurchases::Coins1);
    Frames(2);
    EXPECT_EQ(SaveData::Coins(), coins + 6000);
}

TEST_F(StoreTest, StoreScreenRowsShowTheStorePricesAndBlockForASecond) {
    // Set before the screen opens, so the row must show the store's own text, decimal comma
    // included. The literal is split because a hex escape takes every hex digit after it and would
    // swallow the 1.
    PurchaseService::SetCatalogueEntry(MenuPurchases::Gems4, "\xE2\x82\xAC" "1,09", "Chest");
    router->DisplayPurchaseMenu();
    Frames(2);
    EXPECT_EQ(eng::FindByPath("MenuManager/MenuPurchases/Panel/Window/Pack10/Price")->GetComponent<eng::Label>()->text,
              "\xE2\x82\xAC" "1,09");
    EXPECT_EQ(
        eng::FindByPath("MenuManager/MenuPurchases/Panel/Window/Pack1/Description")->GetComponent<eng::Label>()->text,
        "6000 Coins");
    Frames(30);
    Press("MenuManager/MenuPurchases/Panel/Window/Pack10/Buy");
    // PressPath returns an empty string when the press went through, so a non-empty one means the
    // button refused it.
    EXPECT_FALSE(eng::PressPath("MenuManager/MenuPurchases/Panel/Window/Pack10/Buy").empty()) << "blocked";
    Frames(2);
    // One grant of 750 on top of the starting 5: the blocked press bought nothing.
    EXPECT_EQ(SaveData::Gems(), 5 + 750);
    // With the two frames above this makes 64 since the purchase, just over a second at 60 frames
    // a second.
    Frames(62);
    EXPECT_TRUE(eng::PressPath("MenuManager/MenuPurchases/Panel/Window/Pack10/Buy").empty()) << "free again";
}

TEST_F(StoreTest, OfflineStoreScreenQueuesItsDialogAndBackClosesBoth) {
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    router->DisplayPurchaseMenu();
    Frames(30);
    EXPECT_EQ(DialogText(), "No internet has been found.");
    // A single back press has to close both the dialog and the store screen, leaving the main menu
    // on top.
    router->Top()->OnBackButtonPressed();
    Frames(30);
    EXPECT_FALSE(MessageBox::IsShowingDialog());
    EXPECT_EQ(router->Top(), static_cast<IMenu*>(MenuManager::MenuMain.Get()));
}

TEST_F(StoreTest, PopupBoughtGemPackThenClosesToTheScreenBelow) {
    router->DisplayShopMenu();
    Frames(30);
    router->DisplayPurchasesPopup();  // as a screen short of gems does
    Frames(30);
    Press("MenuManager/PurchasesPopup/Panel/Window/Pack7/Buy");
    Frames(2);
    EXPECT_EQ(SaveData::Gems(), 5 + 25);
    Press("MenuManager/PurchasesPopup/Panel/Window/Back");
    Frames(30);
    // The popup was opened over the shop, so closing it must uncover the shop, both as the
    // router's top menu and as an active one.
    EXPECT_EQ(router->Top(), static_cast<IMenu*>(Shop()));
    EXPECT_TRUE(Shop()->Active());
}

}  // namespace
