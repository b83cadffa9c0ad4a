/*
 * Loads and shows the full-screen advert and prepares the next one after it. Show sets isOpen_ and
 * starts CloseInter, which polls until an event handler clears that flag. The failed flag then
 * picks the path: load again on the same object, or run the close hook and rebuild the advert
 * through Load and Create.
 */
#include "services/VTInterstitial.h"

#include "platform/log/log.h"
#include "platform/text/format.h"
#include "services/ConsentForm.h"
#include "services/VTBanner.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

using Manager = PluginInterface::VantrelAdManager;

void Manager::VTInterstitial::Release() {
    if (!interstitial) return;
    // Cleared before Destroy, because the handlers hold a bare pointer to this unit.
    interstitial->OnAdLoaded = nullptr;
    interstitial->OnAdFailedToLoad = nullptr;
    interstitial->OnAdOpening = nullptr;
    interstitial->OnAdClosed = nullptr;
    interstitial->Destroy();
    interstitial.reset();
    interRequest = {};
}

void Manager::VTInterstitial::Create(const std::string& unitId) {
    AdLog("Inter");
    Release();
    interstitial = eng::ads::MakeInterstitial(unitId);
    interRequest = MakeRequest();
    interstitial->LoadAd(interRequest);
    interstitial->OnAdLoaded = [this] { HandleOnInterLoaded(); };
    interstitial->OnAdFailedToLoad = [this](const eng::ads::AdError& e) { HandleOnInterFailedToLoad(e); };
    interstitial->OnAdOpening = [this] { HandleOnInterOpened(); };
    interstitial->OnAdClosed = [this] { HandleOnInterClosed(); };
    eng::Log::Info(eng::Format("VT_ADVERT INTERSTITIAL -Consent = {0} -NPA = {1}",
                               ConsentForm::PersonalisedAdsAllowed() ? "True" : "False", interRequest.Extra("npa")));
}

void Manager::VTInterstitial::Show() {
    if (!IsReady()) return;
    interstitial->Show();
    isOpen_ = true;
    owner_.StartCoroutine(CloseInter());
}

// Looks at isOpen_ once a frame, so the hook runs from this routine and not inside the service's
// close event.
eng::Routine Manager::VTInterstitial::CloseInter() {
    while (isOpen_) {
        auto frame = eng::NextFrame();
        co_await frame;
    }
    if (failed) {
        // The same advert object is kept here and asked again after seven seconds of real time.
        owner_.StartCoroutine(Load(false, 7));
        co_return;
    }
    if (OnInterstitialClosed) OnInterstitialClosed();
    owner_.StartCoroutine(Load(true, 1));
    OnInterstitialClosed = nullptr;
}

eng::Routine Manager::VTInterstitial::Load(bool destroy, float wait) {
    while (!VideoRewardManager::IsOnline()) {
        auto a = eng::WaitForSeconds(5);
        co_await a;
        auto b = eng::WaitForSeconds(5);
        co_await b;
    }
    if (!interstitial) co_return;
    // The rebuild has a fixed pause of two seconds, so Load(true, 1) waits two; the wait argument
    // counts only on the path below.
    if (destroy) {
        auto a = eng::WaitForSeconds(2);
        co_await a;
        Release();
        Create(owner_.VideoInterstitialKey);
        co_return;
    }
    auto a = eng::WaitForSecondsRealtime(wait);
    co_await a;
    // The advert may have been released during the wait, hence the second test.
    if (interstitial) interstitial->LoadAd(interRequest);
}

void Manager::VTInterstitial::HandleOnInterLoaded() { AdLog("Interstital Loaded"); }

void Manager::VTInterstitial::HandleOnInterFailedToLoad(const eng::ads::AdError& error) {
    AdLog(AdFailureLine("Interstital", error));
    isOpen_ = false;
    failed = true;
}

void Manager::VTInterstitial::HandleOnInterOpened() { AdLog("Interstital Opened"); }

void Manager::VTInterstitial::HandleOnInterClosed() {
    AdLog("Interstital Closed");
    isOpen_ = false;
    failed = false;
}

}  // namespace Vantrel::GameEngine
