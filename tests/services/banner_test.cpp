/*
 * Checks banner behaviour at three levels: the size arithmetic as plain static calls, the ad
 * service driven through BannerManager, and screens that ask for a banner in a fully built
 * interface. The tests that load banners first call Adult() and then CreateAds(), and change
 * consent, reachability or purchase state before they ask to show. Much of that state is static,
 * so the table test that shows banners rebuilds the fixture for each row. A showing banner has to
 * agree in BannerManager, in the ad service's banner and in the banner's view.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "economy/VIPPopup.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "scenes/main_interface.h"
#include "services/BannerManager.h"
#include "platform/ui/Canvas.h"
#include "run/GameManager.h"
#include "services_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

class BannerTest : public testsupport::ServicesTest {
protected:
    BannerManager* Make() { return eng::CreateGameObject("UICanvas")->AddComponent<BannerManager>(); }
};

// The run controller sizes the banner in canvas units: pixels times the canvas' units per screen
// pixel, plus two pixels of padding, or nothing without a banner.
TEST_F(BannerTest, TheBannerSizeIsItsPaddedPixelsInCanvasUnits) {
    auto* canvas = eng::CreateGameObject("UICanvas")->AddComponent<eng::Canvas>();
    struct Row {
        const char* name;
        eng::Vector2 reference, screen;
        float pixels, padded;
    };
    // The padding is added in pixels before scaling: (50 + 2) * 1280 / 1920 is about 34.67 units,
    // and (84.375 + 2) * 2 is 172.75. Zero or negative pixels give 0, so the two pixels of padding
    // never show up alone.
    const Row rows[] = {
        // a 50-pixel banner on a 1920-pixel-high screen under a 1280-unit-high canvas
        {"the worked example", {720, 1280}, {1080, 1920}, 50, 52.0f * 1280 / 1920},
        {"a 540 x 960 window under the 1080 x 1920 layout", {1080, 1920}, {540, 960}, 84.375f, 86.375f * 2},
        {"no banner", {720, 1280}, {1080, 1920}, 0, 0},
        {"a banner view reporting less than nothing", {720, 1280}, {1080, 1920}, -5, 0},
        {"a minimised window", {1080, 1920}, {0, 0}, 50, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        canvas->referenceSize = r.reference;
        // With the 0 x 0 screen the final size has to come out as 0, not as the infinity or NaN
        // that a plain division by the screen size would give.
        const float perPixel = GameManager::CanvasUnitsPerPixel(canvas, r.screen.x, r.screen.y, true);
        EXPECT_NEAR(GameManager::PaddedBannerSize(r.pixels, perPixel), r.padded, 1e-3f);
    }
    EXPECT_EQ(GameManager::CanvasUnitsPerPixel(nullptr, 1080, 1920, true), 0);
}

TEST_F(BannerTest, TheBannerShowsOnlyWhereConsentAllowsIt) {
    struct Row {
        const char* name;
        bool online, answered, inEea, picked;
        bool showing;
    };
    // Online, only the known EEA answer without a choice hides the banner; an unanswered lookup
    // does not. The offline row has a stored choice and is still hidden, so the connection
    // outweighs consent.
    const Row rows[] = {
        {"before the lookup has answered", true, false, false, false, true},
        {"outside the EEA", true, true, false, false, true},
        {"in the EEA without a choice", true, true, true, false, false},
        {"in the EEA with a choice", true, true, true, true, true},
        {"offline", false, true, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one test body, so the fixture is rebuilt by hand. The framework's own
        // SetUp comes before the first row and its TearDown after the last, which keeps the calls
        // paired.
        TearDown();
        SetUp();
        Adult();
        CreateAds();
        BannerManager* m = Make();
        EXPECT_EQ(BannerManager::BannerEndPosition().y, BannerManager::_origBottomPanelPos.y)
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
    // The scripted failure has to be in place before CreateAds(), because the first banner load
    // happens inside that call: its failure is already in the log right after it.
    eng::ads::AdService::ScriptLoad(eng::ads::UnitKind::Banner, {false, 1});
    CreateAds();
    EXPECT_FALSE(Manager()->Banner().Loaded());
    EXPECT_TRUE(LogContains("VT_ADVERT Banner Failed to Load: Domain:ads.standin| Code:3| Message:No fill.| Cause:null"));
    Frames(60 * 3);  // the failure came about 2.8 s ago
    EXPECT_FALSE(Manager()->Banner().Loaded());
    // At 60 frames a second the first wait ends about 5.8 s after the failure and this one about
    // 7.8 s after it, one on each side of the seven-second retry.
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
    // The qualified call bypasses virtual dispatch, so the common IMenu code that reads showBanner
    // runs without any override the shop may have.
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
