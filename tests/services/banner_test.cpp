#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "economy/VIPPopup.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "scenes/main_interface.h"
#include "services/BannerManager.h"
#include "services_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

class BannerTest : public testsupport::ServicesTest {
protected:
    BannerManager* Make() { return eng::CreateGameObject("UICanvas")->AddComponent<BannerManager>(); }
};

TEST_F(BannerTest, TheBannerShowsOnlyWhereConsentAllowsIt) {
    struct Row {
        const char* name;
        bool online, answered, inEea, picked;
        bool showing;
    };
    const Row rows[] = {
        {"before the lookup has answered", true, false, false, false, true},
        {"outside the EEA", true, true, false, false, true},
        {"in the EEA without a choice", true, true, true, false, false},
        {"in the EEA with a choice", true, true, true, true, true},
        {"offline", false, true, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        Adult();
        CreateAds();
        BannerManager* m = Make();
        EXPECT_EQ(BannerManager::BannerEndPosition().y, BannerManager::kOrigBottomPanelPos.y)
            << "panels rest where they are until a banner is placed";
        ConsentForm::downloadedEEALocation = r.answered;
        ConsentForm::isInEEAOrUnknown = r.inEea;
        ConsentForm::SetHasPickedConsent(r.picked);
        eng::Reachability::Set(r.online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                        : eng::NetworkReachability::NotReachable);
        BannerManager::ShowBanner(BannerPosition::Bottom);
        EXPECT_EQ(BannerManager::Showing(), r.showing);
        EXPECT_EQ(Manager()->Banner().IsShowing(), r.showing);
        EXPECT_EQ(Manager()->Banner().View()->IsVisible(), r.showing);
        m->HideAll();
        EXPECT_FALSE(Manager()->Banner().IsShowing());
    }
}

TEST_F(BannerTest, AFailedBannerIsAskedForAgainSevenSecondsLaterWithTheSameRequest) {
    Adult();
    eng::ads::AdService::ScriptLoad(eng::ads::UnitKind::Banner, {false, 1});
    CreateAds();
    EXPECT_FALSE(Manager()->Banner().Loaded());
    EXPECT_TRUE(LogContains("VT_ADVERT Banner Failed to Load: Domain:ads.standin| Code:3| Message:No fill.| Cause:null"));
    Frames(60 * 3);  // the failure came about 2.8 s ago
    EXPECT_FALSE(Manager()->Banner().Loaded());
    Frames(60 * 2);
    EXPECT_TRUE(Manager()->Banner().Loaded());
}

TEST_F(BannerTest, ScreensPlaceTheBannerThroughTheMenuCanvasManager) {
    Adult();
    ConsentForm::SetHasPickedConsent(true);
    CreateAds();
    MenuManager* router = scenes::BuildInterface();
    ASSERT_TRUE(router->bannerManager);
    EXPECT_EQ(BannerManager::Instance(), router->bannerManager.Get());
    Frames(1);
    // the title hides banners on purpose; the shop is an ordinary screen that asks for one
    ASSERT_TRUE(router->_menuShop);
    router->_menuShop->showBanner = true;
    router->_menuShop->IMenu::Show();
    EXPECT_TRUE(BannerManager::Showing());
    EXPECT_TRUE(Manager()->Banner().View()->IsVisible());
    EXPECT_FALSE(BannerManager::Banner()->gameObject()->ActiveSelf()) << "placeholders stay off in play";

    VIPPopup::SetAdsRemoved(true);
    router->_menuMain->Show();
    EXPECT_FALSE(BannerManager::Showing());
    EXPECT_FALSE(Manager()->Banner().IsShowing());
}

}  // namespace
