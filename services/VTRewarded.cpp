/*
 * Plays rewarded videos and settles whether the player earned the reward. Show stores the two
 * callbacks and starts WaitForFinish; the close and reward events only set adFinished and
 * earnedRewarded, which routines poll frame by frame. After a close, the reward wait and the
 * request for the next video run side by side, so the old video's reward handler has to outlive
 * its replacement. A failed load comes back through Load with a growing delay.
 */
#include "services/VTRewarded.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/text/format.h"
#include "services/ConsentForm.h"
#include "services/VTBanner.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

using Manager = PluginInterface::VantrelAdManager;

void Manager::VTRewarded::Unsubscribe() {
    if (!rewardedAd) return;
    rewardedAd->OnAdLoaded = nullptr;
    rewardedAd->OnAdFailedToLoad = nullptr;
    rewardedAd->OnAdOpening = nullptr;
    rewardedAd->OnAdFailedToShow = nullptr;
    rewardedAd->OnUserEarnedReward = nullptr;
    rewardedAd->OnAdClosed = nullptr;
}

Manager::VTRewarded::~VTRewarded() {
    Unsubscribe();
    // Create leaves the reward handler on the replaced video, out of reach of Unsubscribe, so it
    // is cleared here if that video still exists.
    if (auto previous = previousAd_.lock()) previous->OnUserEarnedReward = nullptr;
}

void Manager::VTRewarded::Create(const std::string& unitId) {
    AdLog("Reward");
    bool allowed = ConsentForm::PersonalisedAdsAllowed();
    if (rewardedAd) {
        // The video just closed may still report its reward: the reward wait gives it a few
        // frames after the close, and the next video is requested at once. Its reward handler
        // stays, so a watched video is never lost to the request of the next one.
        auto reward = std::move(rewardedAd->OnUserEarnedReward);
        // The reward handler was moved out first, because Unsubscribe clears it along with the
        // others.
        Unsubscribe();
        rewardedAd->OnUserEarnedReward = std::move(reward);
        // Held weakly, so this unit does not prolong the old video's life; it only needs to find
        // it again in the destructor.
        previousAd_ = rewardedAd;
        rewardedAd.reset();
    }
    rewardedAd = eng::ads::MakeRewarded(unitId);
    rewardedAd->OnAdLoaded = [this] { HandleAdLoaded(); };
    rewardedAd->OnAdFailedToLoad = [this](const eng::ads::AdError& e) { HandleAdFailedToLoad(e); };
    rewardedAd->OnAdOpening = [this] { HandleAdOpening(); };
    rewardedAd->OnAdFailedToShow = [this](const eng::ads::AdError& e) { HandleAdFailedToShow(e); };
    rewardedAd->OnUserEarnedReward = [this](const eng::ads::Reward& r) { HandleUserEarnedReward(r); };
    rewardedAd->OnAdClosed = [this] { HandleAdClosed(); };
    eng::ads::AdRequest request = MakeRequest();
    rewardedAd->LoadAd(request);
    eng::Log::Info(eng::Format("VT_ADVERT REWARDED -Consent = {0} -NPA = {1}", allowed ? "True" : "False",
                               request.Extra("npa")));
}

void Manager::VTRewarded::Show(std::function<void()> onComplete, std::function<void()> onFail) {
    rewardedAdCompleteCallback = std::move(onComplete);
    rewardedAdFailedCallback = std::move(onFail);
    // Both flags are reset before the video starts, or the close of an earlier one would end the
    // new wait at once.
    earnedRewarded = false;
    adFinished = false;
    if (IsReady()) {
        rewardedAd->Show();
        owner_.StartCoroutine(WaitForFinish());
    } else if (rewardedAdFailedCallback) {
        // A copy is called, since the callback may itself call Show, which overwrites the member
        // while it would still be running.
        auto fail = rewardedAdFailedCallback;
        fail();
    }
}

eng::Routine Manager::VTRewarded::WaitForFinish() {
    while (!adFinished) {
        auto frame = eng::NextFrame();
        co_await frame;
    }
    // The reward wait starts before the next request and before the closing hook, so handlers of
    // that hook find it already under way.
    WaitForReward();
    Load();
    RewardedAdClosing.Invoke();
}

void Manager::VTRewarded::Load(double delaySeconds) {
    eng::Component* host = owner_.RouterHost();
    // The earlier routine is stopped first, so a new call takes the place of a load still sitting
    // out its delay.
    host->StopCoroutine(m_ILoadRewardedAdvert);
    m_ILoadRewardedAdvert = host->StartCoroutine(ILoad(eng::Ref<Manager>(&owner_), delaySeconds));
}

// Runs on the router's object when there is one, which may outlive the manager that owns this
// unit. After each wait the owner is therefore tested before any member is touched.
eng::Routine Manager::VTRewarded::ILoad(eng::Ref<Manager> owner, double delaySeconds) {
    if (delaySeconds > 0) {
        auto wait = eng::WaitForSecondsRealtime(delaySeconds);
        co_await wait;
        if (!owner) co_return;
    }
    while (!VideoRewardManager::IsOnline()) {
        auto wait = eng::WaitForSeconds(1);
        co_await wait;
        if (!owner) co_return;
    }
    if (!owner) co_return;
    Create(owner->RewardedKey);
}

void Manager::VTRewarded::WaitForReward() {
    eng::Component* host = owner_.RouterHost();
    host->StopCoroutine(m_IWaitForReward);
    m_IWaitForReward = host->StartCoroutine(IWaitForReward(eng::Ref<Manager>(&owner_)));
}

eng::Routine Manager::VTRewarded::IWaitForReward(eng::Ref<Manager> owner) {
    // The first look comes one frame after the start and the last after kRewardWindowFrames
    // frames. A reward reported before the fourth frame is found at check 3; with none by the end,
    // the fail callback runs.
    for (int check = 0; check < kRewardWindowFrames; ++check) {
        auto frame = eng::NextFrame();
        co_await frame;
        if (!owner) co_return;
        if (earnedRewarded) {
            // The flag is used up before the callback, so one report pays out once.
            earnedRewarded = false;
            if (auto done = rewardedAdCompleteCallback) done();
            co_return;
        }
    }
    if (auto fail = rewardedAdFailedCallback) fail();
}

void Manager::VTRewarded::VideoComplete() {
    if (auto done = rewardedAdCompleteCallback) done();
}

void Manager::VTRewarded::VideoFailed() {
    if (auto fail = rewardedAdFailedCallback) fail();
}

void Manager::VTRewarded::HandleAdLoaded() {
    AdLog("HandleRewardedAdLoaded event received");
    retryDelay_ = 0;
}

void Manager::VTRewarded::HandleAdFailedToLoad(const eng::ads::AdError& error) {
    AdLog(AdFailureLine("Rewarded", error));
    // Failures in a row wait 5, 10, 20, 40, 80 and then 80 seconds each. HandleAdLoaded sets the
    // delay back to 0, so the next failure starts at 5 again.
    retryDelay_ = retryDelay_ <= 0 ? kFirstRetrySeconds : std::min(retryDelay_ * 2, kMaxRetrySeconds);
    Load(retryDelay_);
}

void Manager::VTRewarded::HandleAdOpening() {
    AdLog("HandleRewardedAdOpening event received");
    RewardedAdOpening.Invoke();
}

void Manager::VTRewarded::HandleAdFailedToShow(const eng::ads::AdError& error) {
    AdLog("HandleRewardedAdFailedToShow event received");
    if (auto fail = rewardedAdFailedCallback) fail();
    Load();
}

void Manager::VTRewarded::HandleAdClosed() {
    AdLog("HandleRewardedAdClosed event received");
    // WaitForFinish sees this on its next pass and does the rest there.
    adFinished = true;
}

void Manager::VTRewarded::HandleUserEarnedReward(const eng::ads::Reward& reward) {
    AdLog(eng::Format("HandleRewardedAdRewarded event received for {0} {1}", reward.amount, reward.type));
    earnedRewarded = true;
}

}  // namespace Vantrel::GameEngine
