// The VIP pass: its grant, the daily gems by the UTC clock across restarts, and its lapse.
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "platform/text/datetime_text.h"

using namespace Vantrel::GameEngine;
using eng::iap::PurchaseService;

namespace {

// Follows the pass from purchase through daily gems to lapse, moving a fake clock instead of
// waiting. A test subscribes, advances the clock, restarts the game and then runs the
// start-of-scene check, which pays the daily gems and brings the benefit flags into line with the
// subscription. Balances are read after the restart and before that check, so a difference is what
// the check itself paid.
class VipTest : public testsupport::EconomyTest {
protected:
    void Subscribe() {
        PluginInterface::PurchaserInstance()->BuyProductID(VIPPopup::ProductId);
        Frames(2);
        // A fatal failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(VIPPopup::Subscribed());
    }
    // What the run controller does at each start of the main scene.
    void StartOfMainScene() {
        Vip()->CheckSubscription();
        Frames(120);  // the gem flight
    }
    void Hours(double h) { clock->Advance(h * 3600); }
};

TEST_F(VipTest, ThePassGivesItsGemsOnceAndEveryDeliveryKeepsTheFlags) {
    int gems = SaveData::Gems();
    Subscribe();
    EXPECT_TRUE(VIPPopup::AdsRemoved());
    EXPECT_TRUE(VIPPopup::DoubleCoins());
    EXPECT_EQ(SaveData::Gems(), gems + 20);
    // The pass is already held, so this delivery must leave the total at 20 gems, not 40.
    PurchaseService::DeliverUnasked(VIPPopup::ProductId);  // a restore
    Frames(2);
    EXPECT_EQ(SaveData::Gems(), gems + 20);
}

TEST_F(VipTest, DailyGemsOncePerDayByTheUtcClockAcrossRestarts) {
    Subscribe();
    int gems = SaveData::Gems();
    StartOfMainScene();  // no grant stored yet: due
    EXPECT_EQ(SaveData::Gems(), gems + 5);
    auto first = VIPPopup::GemDate();
    ASSERT_TRUE(first.has_value());

    struct Step {
        double hoursLater;
        int gemsAdded;
    } steps[] = {{1, 0}, {22, 0}, {2, 5}, {1, 0}, {24 * 7, 5}, {23.5, 0}};
    // Hours add up from the last grant: 1 and 23 pay nothing, 25 pays 5 and starts the count
    // again. A week away still pays a single 5, not one for each day, and 23.5 hours after that is
    // too soon.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hoursLater);
        Hours(s.hoursLater);
        Restart();
        int before = SaveData::Gems();
        StartOfMainScene();
        EXPECT_EQ(SaveData::Gems(), before + s.gemsAdded);
        EXPECT_TRUE(VIPPopup::Subscribed()) << "the store account still holds the pass";
    }
}

TEST_F(VipTest, ALapsedPassEndsItsBenefitsOnceTheStoreSaysSo) {
    Subscribe();
    Hours(30);
    // The lapse is set at the store before the restart, so the new start is what learns of it.
    PurchaseService::Lapse(VIPPopup::ProductId);
    Restart();
    StartOfMainScene();
    EXPECT_FALSE(VIPPopup::Subscribed());
    EXPECT_FALSE(VIPPopup::AdsRemoved());
    EXPECT_FALSE(VIPPopup::DoubleCoins());
    EXPECT_TRUE(LogContains("VIP: the store reports the pass lapsed"));

    int gems = SaveData::Gems();
    Subscribe();  // bought again: it is a fresh subscription
    EXPECT_EQ(SaveData::Gems(), gems + 20);
}

TEST_F(VipTest, OfflineThePassKeepsWhatItHad) {
    Subscribe();
    PurchaseService::Lapse(VIPPopup::ProductId);
    Hours(25);
    // The store never answers at the next start, so the lapse cannot be learned and the saved
    // flags must hold.
    PurchaseService::SetInitAnswer(eng::iap::InitAnswer::Never);
    // Saved before the shutdown, because the new engine has only the data folder to read the pass
    // back from.
    eng::Prefs::Save();
    eng::Engine::Shutdown();
    testsupport::ResetGameState();
    MenuManager::onUpdate.RemoveAllListeners();
    eng::EngineConfig cfg;
    // The same clock and folder carry the advanced time and the saved pass into the new engine.
    cfg.clock = clock;
    cfg.dataFolder = data.Path();
    eng::Engine::Init(cfg);
    BuildScene();
    int gems = SaveData::Gems();
    StartOfMainScene();
    EXPECT_TRUE(VIPPopup::Subscribed());
    EXPECT_TRUE(VIPPopup::AdsRemoved());
    // No daily grant has been stored yet, so one is due even offline.
    EXPECT_EQ(SaveData::Gems(), gems + 5);
}

TEST_F(VipTest, WithoutThePassTheBenefitsAreRemovedAtStart) {
    // The flags are set without any subscription, so the check at start has to clear them.
    VIPPopup::SetAdsRemoved(true);
    VIPPopup::SetDoubleCoins(true);
    StartOfMainScene();
    EXPECT_FALSE(VIPPopup::AdsRemoved());
    EXPECT_FALSE(VIPPopup::DoubleCoins());
}

TEST_F(VipTest, TermsAndPrivacyOpenTheConfiguredSite) {
    setenv("VIP_SITE_URL", "https://example.org/", 1);
    Vip()->TOSOnClick();
    Vip()->PrivacyOnClick();
    unsetenv("VIP_SITE_URL");
    EXPECT_TRUE(LogContains("https://example.org/tos"));
    EXPECT_TRUE(LogContains("https://example.org/privacy"));
    // Clicked again with the variable gone: the address is looked up on each click, not
    // remembered.
    Vip()->TOSOnClick();
    EXPECT_TRUE(LogContains("no site address is set"));
}

}  // namespace
