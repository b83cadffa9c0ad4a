/*
 * Runs the purchase flow against a scripted store: products are registered with counters as their
 * rewards, the purchaser is started, and the store's answers arrive some frames later. The
 * counters show what the player was given, the store's charge list what was paid, and the log
 * which branch was taken. Products must be registered before the start. The last test leaves the
 * store and checks key lookup and how a service object is made anew after its destruction.
 */
#include <gtest/gtest.h>

#include "services_fixture.h"

using namespace Vantrel::GameEngine;
using eng::iap::PurchaseService;

namespace {

class PurchasesTest : public testsupport::ServicesTest {
protected:
    using Purchaser = PluginInterface::IAPPurchaser;
    // The reward only adds one to the caller's counter, which it holds by reference. One string
    // serves as both name and store id, so the log lines can be matched by it.
    void AddProduct(std::string sku, eng::iap::ProductType type, int& counter) {
        PluginInterface::MWIAP p;
        p.name = p.androidSKU = std::move(sku);
        p.type = type;
        p.onPurchase = [&counter] { ++counter; };
        PluginInterface::products.push_back(std::move(p));
    }
    // The store does not answer within the call; the two frames let its answer arrive.
    Purchaser* Start() {
        Purchaser* p = PluginInterface::PurchaserInstance();
        p->InitializePurchasing();
        Frames(2);
        return p;
    }
    int coins = 0, coinsAgain = 0, vip = 0;
};

TEST_F(PurchasesTest, APurchaseGrantsEveryRecordOfItsIdOncePerTransaction) {
    AddProduct("coins1", eng::iap::ProductType::Consumable, coins);
    AddProduct("coins1", eng::iap::ProductType::Consumable, coinsAgain);
    AddProduct("vip1", eng::iap::ProductType::Subscription, vip);
    Purchaser* p = Start();
    ASSERT_TRUE(Purchaser::IsInitialized());
    EXPECT_TRUE(LogContains("IAP: OnInitialized: PASS"));

    p->BuyProductID("coins1");
    EXPECT_TRUE(LogContains("IAP: Purchasing product asychronously: 'coins1'"));
    Frames(2);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(coinsAgain, 1) << "every record with the id";
    // One charge, two log lines: a line is written per record granted, not per purchase.
    EXPECT_EQ(LogCount("IAP: Producted Consumable"), 2);

    // The store hands over the same transaction once more. It is known by its transaction, not its
    // product id, so a later real purchase of coins1 can still pay.
    ASSERT_TRUE(PurchaseService::Redeliver());
    Frames(2);
    EXPECT_EQ(coins, 1) << "a transaction delivered again pays nothing more";
    EXPECT_TRUE(LogContains("already granted"));

    PurchaseService::DeliverUnasked("vip1");  // bought on another device, or pending from before
    Frames(2);
    EXPECT_EQ(vip, 1);
    EXPECT_TRUE(LogContains("IAP: Producted Purchased"));
    // The two charges are coins1 and vip1; the repeated delivery added none.
    EXPECT_EQ(PurchaseService::Charged().size(), 2u);
}

TEST_F(PurchasesTest, FailedUnknownAndUnansweredPurchasesGrantAndChargeNothing) {
    AddProduct("coins1", eng::iap::ProductType::Consumable, coins);
    Purchaser* p = PluginInterface::PurchaserInstance();
    p->BuyProductID("coins1");  // before the service has answered: silent
    EXPECT_FALSE(LogContains("IAP:"));
    p->InitializePurchasing();
    Frames(2);

    // The service is ready by now; the message below is the one given for an id that no product
    // has.
    p->BuyProductID("gems9");
    EXPECT_TRUE(LogContains("IAP: BuyProduct IF FAIL. Not Initialized"));

    PurchaseService::ScriptPurchase({eng::iap::PurchaseScript::Fail, eng::iap::PurchaseFailureReason::UserCancelled});
    p->BuyProductID("coins1");
    Frames(2);
    EXPECT_TRUE(LogContains("IAP: OnPurchaseFailed: FAIL: Product: 'coins1', PurchaseFailureReason: 'UserCancelled'"));

    // With no answer coming, the purchase is still in flight after 120 frames, and that is what
    // makes the next attempt fail as already pending.
    PurchaseService::ScriptPurchase({eng::iap::PurchaseScript::Never});
    p->BuyProductID("coins1");
    Frames(120);
    EXPECT_EQ(PurchaseService::InFlight(), 1);
    p->BuyProductID("coins1");  // the store allows one at a time
    Frames(2);
    EXPECT_TRUE(LogContains("PurchaseFailureReason: 'ExistingPurchasePending'"));
    EXPECT_EQ(coins, 0);
    EXPECT_TRUE(PurchaseService::Charged().empty());
}

TEST_F(PurchasesTest, AFailedStartIsTriedAgainByTheNextStart) {
    PurchaseService::SetInitAnswer(eng::iap::InitAnswer::Fail, eng::iap::InitializationFailureReason::AppNotKnown);
    Start();
    EXPECT_FALSE(Purchaser::IsInitialized());
    EXPECT_TRUE(LogContains("IAP: OnInitializeFailed InitializationFailureReason:AppNotKnown"));
    // The failed start must leave nothing behind that would make the second one return early.
    PurchaseService::SetInitAnswer(eng::iap::InitAnswer::Succeed);
    Start();
    EXPECT_TRUE(Purchaser::IsInitialized());
    PluginInterface::PurchaserInstance()->RestorePurchases();
    EXPECT_TRUE(LogContains("IAP: RestorePurchases FAIL. Not supported on this platform. Current = Linux"));
}

TEST_F(PurchasesTest, KeysAreReadByPathAndServicesComeBackAfterTheirObjectIsDestroyed) {
    PluginInterface::ForgetKeys();
    EXPECT_EQ(PluginInterface::GetPackageName(), "com.vantrel.lanerunner");
    EXPECT_EQ(PluginInterface::GetKey("HouseAds/AndroidLink"), "");
    EXPECT_EQ(PluginInterface::GetKey("No/Such/Key"), "");

    auto* first = PluginInterface::AdsInstance();
    EXPECT_EQ(first->gameObject()->Name(), "AdManager");
    // Moves the first object's status on, so NotCreated at the end proves that the second is a new
    // object and not the old pointer.
    first->Create();
    eng::Destroy(first->gameObject());
    Frames(1);
    auto* second = PluginInterface::AdsInstance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->AdsCreated(), Ads::CreationStatus::NotCreated);
}

}  // namespace
