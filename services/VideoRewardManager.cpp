/*
 * Plays rewarded videos and interstitials for the screens. Both paths test the network first, then
 * whether the ad is ready, and the first test that fails shows its dialog and ends the request.
 * Only a rewarded video reports an outcome, through the caller's two actions.
 */
#include "services/VideoRewardManager.h"

#include <string>

#include "economy/VIPPopup.h"
#include "menus/MessageBox.h"
#include "platform/device/reachability.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "services/VTInterstitial.h"
#include "services/VTRewarded.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

bool VideoRewardManager::IsOnline() {
    return eng::Reachability::Current() != eng::NetworkReachability::NotReachable;
}

// An OK dialog of the message box; when one is already up, only a queued one waits its turn.
void VideoRewardManager::ShowDialog(std::string_view title, std::string_view message, bool queued) {
    if (!queued && IsShowingDialog()) return;
    MessageBox::Show(std::string(title), std::string(message), MsgBoxType::OK);
}

bool VideoRewardManager::IsShowingDialog() { return MessageBox::IsShowingDialog(); }

bool VideoRewardManager::WatchVideo(RewardType rewardType, std::function<void()> onComplete,
                                    std::function<void()> onFail) {
    // Tested before readiness, so an offline player reads about the connection rather than a
    // missing video.
    if (!IsOnline()) {
        ShowDialog("Video Advert", "No Internet Connection", false);
        return false;
    }
    auto& video = PluginInterface::AdsInstance()->Rewarded();
    if (!video.IsReady()) {
        ShowDialog("Video Advert", "No Video Available", false);
        return false;
    }
    eng::Log::Info(eng::Format("Video Reward Manager: Playing Advertisement. Reward Type : {0}.",
                               RewardTypeName(rewardType)));
    video.Show(
        [onComplete] {
            // An empty std::function throws when called, so a caller may pass none.
            if (onComplete) onComplete();
        },
        [onFail] {
            // Queued, so the player still gets this message when another dialog is up; it is
            // requested before onFail runs.
            ShowDialog("Ad Failed", "The full advertisement must watched to get your reward.", true);
            if (onFail) onFail();
        });
    // Means handed to Show, not watched: a later failure arrives through onFail.
    return true;
}

void VideoRewardManager::ShowInterstitialAd() {
    // Comes first so these players see no dialogs either; WatchVideo has no such test.
    if (VIPPopup::AdsRemoved()) return;
    if (!IsOnline()) {
        ShowDialog("Video Advert", "No Internet Connection", false);
        return;
    }
    auto& inter = PluginInterface::AdsInstance()->Interstitial();
    if (!inter.IsReady()) {
        ShowDialog("Video Advert", "No Video Available", false);
        return;
    }
    eng::Log::Info("Video Reward Manager: Playing Interstitial Advertisement.");
    inter.Show();
}

}  // namespace Vantrel::GameEngine
