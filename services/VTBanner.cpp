/*
 * Keeps one banner advert alive from request to removal. Create replaces the view, wires its
 * events and loads it hidden; the load events set bannerLoaded, which Show needs before it starts
 * the routine that places and reveals the view. A failed load starts Reload, which waits for a
 * connection and repeats the stored request.
 */
#include "services/VTBanner.h"

#include "platform/log/log.h"
#include "platform/text/format.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

using Manager = PluginInterface::VantrelAdManager;

std::string AdFailureLine(std::string_view unit, const eng::ads::AdError& error) {
    return std::string(unit) + " Failed to Load: Domain:" + error.domain + eng::Format("| Code:{0}", error.code) +
           "| Message:" + error.message + eng::Format("| Cause:{0}", error.cause);
}

void Manager::VTBanner::Create(const std::string& unitId) {
    AdLog("Banner");
    DiscardBanner();
    bool allowed = ConsentForm::PersonalisedAdsAllowed();
    bannerView = eng::ads::MakeBanner(unitId, eng::ads::AdPosition::Bottom);
    // The handlers are in place before LoadAd, so even an immediate answer reaches them.
    bannerView->OnAdLoaded = [this] { HandleOnBannerLoaded(); };
    bannerView->OnAdFailedToLoad = [this](const eng::ads::AdError& e) { HandleOnBannerFailedToLoad(e); };
    bannerView->OnAdOpening = [this] { HandleOnBannerOpened(); };
    bannerView->OnAdClosed = [this] { HandleOnBannerClosed(); };
    bannerRequest = MakeRequest();
    bannerView->LoadAd(bannerRequest);
    bannerView->Hide();
    eng::Log::Info(eng::Format("VT_ADVERT BANNER -Consent = {0} -NPA = {1}", allowed ? "True" : "False",
                               bannerRequest.Extra("npa")));
}

void Manager::VTBanner::DiscardBanner() {
    if (!bannerView) return;
    // The handlers capture this unit, so they are cleared before Destroy: nothing the view raises
    // from here on can call back into it.
    bannerView->OnAdLoaded = nullptr;
    bannerView->OnAdFailedToLoad = nullptr;
    bannerView->OnAdOpening = nullptr;
    bannerView->OnAdClosed = nullptr;
    bannerView->Destroy();
    bannerView.reset();
    bannerRequest = {};
}

void Manager::VTBanner::Show(eng::ads::AdPosition position) {
    AdLog("Banner Show");
    if (isShowing || !bannerLoaded) return;
    owner_.StopCoroutine(bannerShow);
    bannerShow = owner_.StartCoroutine(ShowStep(position));
}

eng::Routine Manager::VTBanner::ShowStep(eng::ads::AdPosition position) {
    // Tested again when the routine runs, since the view may have been dropped after Show checked.
    if (bannerLoaded && bannerView) {
        bannerView->SetPosition(position);
        bannerView->Show();
        isShowing = true;
    }
    auto frame = eng::NextFrame();
    co_await frame;
}

void Manager::VTBanner::Hide() {
    AdLog("Banner Hide");
    // While the owner is still creating its units this returns early and isShowing keeps its
    // value.
    if (!isShowing || owner_.AdsCreated() != CreationStatus::Created) return;
    owner_.StopCoroutine(bannerShow);
    if (bannerView) bannerView->Hide();
    isShowing = false;
}

// Offline, the connection is polled every ten seconds. With destroy set, a new view is built two
// seconds after that; otherwise the same view repeats its request after 5 + 2 = 7 seconds.
eng::Routine Manager::VTBanner::Reload(bool destroy) {
    while (!VideoRewardManager::IsOnline()) {
        auto a = eng::WaitForSeconds(5);
        co_await a;
        auto b = eng::WaitForSeconds(5);
        co_await b;
    }
    if (!bannerView) co_return;
    if (destroy) {
        auto a = eng::WaitForSeconds(2);
        co_await a;
        Create(owner_.BannerKey);
        co_return;
    }
    auto a = eng::WaitForSeconds(5);
    co_await a;
    auto b = eng::WaitForSeconds(2);
    co_await b;
    // DiscardBanner may have run during the waits, so the view is tested once more.
    if (bannerView) bannerView->LoadAd(bannerRequest);
}

void Manager::VTBanner::HandleOnBannerLoaded() {
    AdLog("Banner Loaded");
    bannerLoaded = true;
}

void Manager::VTBanner::HandleOnBannerFailedToLoad(const eng::ads::AdError& error) {
    bannerLoaded = false;
    AdLog(AdFailureLine("Banner", error));
    owner_.StartCoroutine(Reload(false));
}

void Manager::VTBanner::HandleOnBannerOpened() { AdLog("Banner Opened"); }

void Manager::VTBanner::HandleOnBannerClosed() {
    bannerLoaded = false;
    AdLog("Banner Closed");
}

}  // namespace Vantrel::GameEngine
