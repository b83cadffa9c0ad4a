#pragma once
// A fresh engine with the advert, purchase and consent state of a new process, and helpers to
// bring the adverts up as the start-up loader does.
#include <cstdlib>
#include <string>

#include "foundation/foundation_fixture.h"
#include "platform/services/ad_service.h"
#include "platform/services/purchase_service.h"
#include "platform/threads/main_thread.h"
#include "platform/web/web.h"
#include "services/ConsentForm.h"
#include "services/IAPPurchaser.h"
#include "services/PluginInterface.h"
#include "services/VTBanner.h"
#include "services/VTInterstitial.h"
#include "services/VTRewarded.h"
#include "services/VantrelAdManager.h"

namespace testsupport {

inline void ResetServices() {
    eng::ads::AdService::Reset();
    eng::iap::PurchaseService::Reset();
    eng::MainThread::Clear();
    Vantrel::GameEngine::ConsentForm::ResetProcessState();
    Vantrel::GameEngine::PluginInterface::products.clear();
    Vantrel::GameEngine::PluginInterface::IAPPurchaser::ResetState();
    eng::Web::SetRouteTable(nullptr);
}

class ServicesTest : public FoundationTest {
protected:
    using Ads = Vantrel::GameEngine::PluginInterface::VantrelAdManager;

    void SetUp() override {
        FoundationTest::SetUp();
        ResetServices();
    }
    void TearDown() override {
        FoundationTest::TearDown();
        ResetServices();
    }
    static Ads* Manager() { return Vantrel::GameEngine::PluginInterface::AdsInstance(); }
    // Create, then run the frames the staggered creation takes (2.5 s) and a little more.
    void CreateAds() {
        Manager()->Create();
        Frames(170);
        ASSERT_EQ(Manager()->AdsCreated(), Ads::CreationStatus::Created);
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& l : eng::Log::Recent()) n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    static void Adult(int age = 20) {
        using Vantrel::GameEngine::ConsentForm;
        ConsentForm::SetPlayerAge(age);
        ConsentForm::SetHasPickedAge(true);
    }
};

}  // namespace testsupport
