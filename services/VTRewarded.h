#pragma once
// The rewarded-video unit of the ad wrapper.
//
// Its two hooks let other parts of the game follow a video on screen: RewardedAdOpening runs when
// a video opens, RewardedAdClosing once the video has closed and the wait for its reward has begun.
// The ad service may raise its events on a thread of its own, so the hooks can be run from any
// thread; a handler that touches the game must hand its work to the main thread.
//
// A video's reward may be reported a little after its close: the reward wait gives it
// kRewardWindowFrames frames before it counts the video as not watched.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/services/ad_service.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

class PluginInterface::VantrelAdManager::VTRewarded {
public:
    static constexpr int kRewardWindowFrames = 10;
    // After a failed load the next request waits this long, doubling up to the cap, so that an
    // ad network without fill is not asked in a tight loop.
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr double kMaxRetrySeconds = 80;

    // A list of handlers run in the order they were added.
    class Action {
    public:
        using Handler = std::function<void()>;
        // Returns the id that removes the handler again.
        int Add(Handler handler) {
            std::lock_guard<std::mutex> lock(mutex_);
            handlers_.emplace_back(++lastId_, std::move(handler));
            return lastId_;
        }
        void Remove(int id) {
            std::lock_guard<std::mutex> lock(mutex_);
            std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
        }
        // Runs the handlers present when the call began; they may add or remove handlers.
        void Invoke() const {
            std::vector<std::pair<int, Handler>> now;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                now = handlers_;
            }
            for (auto& h : now)
                if (h.second) h.second();
        }
        size_t Count() const {
            std::lock_guard<std::mutex> lock(mutex_);
            return handlers_.size();
        }

    private:
        mutable std::mutex mutex_;
        std::vector<std::pair<int, Handler>> handlers_;
        int lastId_ = 0;
    };

    explicit VTRewarded(VantrelAdManager& owner) : owner_(owner) {}
    // The service may still hold a video on screen: it must find no handler of ours.
    ~VTRewarded();

    void Create(const std::string& unitId);
    bool IsReady() const { return rewardedAd && rewardedAd->IsLoaded(); }
    void Show(std::function<void()> onComplete, std::function<void()> onFail);
    // Requests the next video, after `delaySeconds` of real time (0: at once) and once online.
    void Load(double delaySeconds = 0);
    void WaitForReward();
    void VideoComplete();
    void VideoFailed();

    Action RewardedAdOpening;
    Action RewardedAdClosing;

    const std::shared_ptr<eng::ads::RewardedAd>& Ad() const { return rewardedAd; }
    double RetryDelay() const { return retryDelay_; }

private:
    eng::Routine ILoad(eng::Ref<VantrelAdManager> owner, double delaySeconds);
    eng::Routine IWaitForReward(eng::Ref<VantrelAdManager> owner);
    eng::Routine WaitForFinish();

    void Unsubscribe();
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const eng::ads::AdError& error);
    void HandleAdOpening();
    void HandleAdFailedToShow(const eng::ads::AdError& error);
    void HandleAdClosed();
    void HandleUserEarnedReward(const eng::ads::Reward& reward);

    VantrelAdManager& owner_;
    std::shared_ptr<eng::ads::RewardedAd> rewardedAd;
    std::weak_ptr<eng::ads::RewardedAd> previousAd_;  // dropped, its reward still awaited
    eng::Coroutine m_ILoadRewardedAdvert;
    eng::Coroutine m_IWaitForReward;
    std::function<void()> rewardedAdCompleteCallback;
    std::function<void()> rewardedAdFailedCallback;
    bool earnedRewarded = false;
    bool adFinished = false;
    double retryDelay_ = 0;
};

}  // namespace Vantrel::GameEngine
