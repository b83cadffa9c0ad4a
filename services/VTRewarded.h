#pragma once
// The rewarded-video unit of the ad wrapper.
//
// Its two hooks let other parts of the game follow a video on screen: RewardedAdOpening runs when
// a video opens, RewardedAdClosing once the video has closed and the wait for its reward has begun.
// The ad service may raise its events on a thread of its own, so the hooks can be run from any
// thread; a handler that touches the game must hand its work to the main thread.
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

class PluginInterface::VantrelAdManager::VTRewarded {
public:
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

    Action RewardedAdOpening;
    Action RewardedAdClosing;
};

}  // namespace Vantrel::GameEngine
