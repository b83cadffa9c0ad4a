// In a window, the advert and purchase stand-ins put their screens up and wait for the player.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/standin_overlay.h"
#include "platform/time/clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Press.h"
#include "services/VideoRewardManager.h"
#include "services_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

class WindowStandInTest : public testsupport::ServicesTest {
protected:
    // The base set-up runs first because it resets the services and provides the clock. The engine
    // it made is then replaced by one that is not headless.
    void SetUp() override {
        ServicesTest::SetUp();
        // the same engine as the windowed host runs, without its drawing
        eng::Engine::Shutdown();
        eng::EngineConfig cfg;
        // The new engine takes over the fixture's clock, so the frames run by the tests go on
        // moving its time.
        cfg.clock = clock;
        cfg.headless = false;
        eng::Engine::Init(cfg);
        ASSERT_TRUE(eng::standin::Windowed());
        Adult();
    }
    static bool Up() { return eng::FindByPath("StandInOverlay") != nullptr; }
    static std::string Countdown() {
        auto* go = eng::FindByPath("StandInOverlay/Shade/Countdown");
        return go ? go->GetComponent<eng::Label>()->text : "<none>";
    }
    // The button can exist while hidden, so it counts as shown only if it and its parents are
    // active.
    static bool CloseShown() {
        auto* go = eng::FindByPath("StandInOverlay/Shade/Close");
        return go && go->ActiveInHierarchy();
    }
    // The callbacks arrive some frames later, so they count into members of the fixture and not
    // into locals of this method.
    void Watch() {
        VideoRewardManager::WatchVideo(
            RewardType::Coins, [this] { ++completed; }, [this] { ++failed; });
    }
    int completed = 0, failed = 0;
};

TEST_F(WindowStandInTest, ARewardedVideoPaysOnceItsCountdownIsOverAndClosesWhenThePlayerSays) {
    CreateAds();
    Watch();
    Frames(3);
    ASSERT_TRUE(Up());
    EXPECT_EQ(Countdown(), "5");
    EXPECT_TRUE(CloseShown()) << "a video may be given up";
    // Six seconds at 60 frames each outlast the countdown from 5. Neither callback has run by
    // then, because the outcome is reported on closing and not when the countdown ends.
    Frames(60 * 6);
    EXPECT_TRUE(Up()) << "the video waits for its close";
    EXPECT_EQ(completed + failed, 0);
    ASSERT_EQ(eng::PressPath("StandInOverlay/Shade/Close"), "");
    Frames(20);
    EXPECT_FALSE(Up());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
}

// Closes at about 2 of the 5 seconds, then runs 6 seconds more, past the point where the countdown
// would have ended, to show that no reward comes late.
TEST_F(WindowStandInTest, AVideoClosedEarlyPaysNothing) {
    CreateAds();
    Watch();
    Frames(60 * 2);
    ASSERT_EQ(eng::PressPath("StandInOverlay/Shade/Close"), "");
    Frames(60 * 6);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(WindowStandInTest, AnInterstitialCanBeClosedOnlyOnceItsTimeIsOver) {
    CreateAds();
    ASSERT_TRUE(Manager()->Interstitial().IsReady());
    VideoRewardManager::ShowInterstitialAd();
    Frames(3);
    ASSERT_TRUE(Up());
    EXPECT_FALSE(CloseShown());
    // With the 3 frames above this makes 308 frames, just past 5 seconds at 60 a second. The end
    // of the time brings up the button but leaves the interstitial open until it is pressed.
    Frames(60 * 5 + 5);
    ASSERT_TRUE(CloseShown());
    EXPECT_TRUE(Manager()->Interstitial().IsOpen());
    ASSERT_EQ(eng::PressPath("StandInOverlay/Shade/Close"), "");
    Frames(3);
    EXPECT_FALSE(Up());
    EXPECT_FALSE(Manager()->Interstitial().IsOpen());
}

TEST_F(WindowStandInTest, APurchaseWaitsForThePlayersConfirmation) {
    int grants = 0;
    // The grant callback refers to a local of this test, while the product list is static.
    // TearDown clears the list through ResetServices, so the callback does not stay behind for a
    // later test.
    PluginInterface::products.push_back({"coins", "Coins", "coins1", [&grants] { ++grants; }, true, "", eng::iap::ProductType::Consumable});
    eng::iap::PurchaseService::SetCatalogueEntry("coins1", "£1.99", "Bag of coins");
    auto* buyer = PluginInterface::PurchaserInstance();
    buyer->InitializePurchasing();
    Frames(3);
    ASSERT_TRUE(PluginInterface::IAPPurchaser::IsInitialized());

    buyer->BuyProductID("coins1");
    Frames(3);
    ASSERT_TRUE(Up());
    EXPECT_EQ(eng::FindByPath("StandInOverlay/Shade/Text")->GetComponent<eng::Label>()->text,
              "Buy Bag of coins for £1.99?");
    // While the question is on screen the purchase is still in flight, neither granted nor failed.
    EXPECT_EQ(eng::iap::PurchaseService::InFlight(), 1);
    ASSERT_EQ(eng::PressPath("StandInOverlay/Shade/Cancel"), "");
    Frames(3);
    EXPECT_FALSE(Up());
    EXPECT_EQ(grants, 0);
    EXPECT_TRUE(LogContains("PurchaseFailureReason: 'UserCancelled'"));

    // Buying the same product again shows that a cancelled purchase does not block the next one.
    buyer->BuyProductID("coins1");
    Frames(3);
    ASSERT_EQ(eng::PressPath("StandInOverlay/Shade/Buy"), "");
    Frames(3);
    EXPECT_EQ(grants, 1);
    // Two purchases were started but one was confirmed, so a single charge shows that cancelling
    // costs nothing.
    EXPECT_EQ(eng::iap::PurchaseService::Charged().size(), 1u);
}

}  // namespace
