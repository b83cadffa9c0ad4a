#include "services/VideoRewardManager.h"

#include <cctype>
#include <string>

#include "economy/VIPPopup.h"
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

// The message box is not in the scene yet: its log line stands in for it, so a headless run
// still shows which dialog the player would see. The box writes its title in upper case.
void VideoRewardManager::ShowDialog(std::string_view title, std::string_view message, bool queued) {
    if (!queued && IsShowingDialog()) return;
    std::string upper(title);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    eng::Log::Info("VTMsgBox: " + upper + " - " + std::string(message));
}

bool VideoRewardManager::IsShowingDialog() { return false; }

void VideoRewardManager::WatchVideo(RewardType rewardType, std::function<void()> onComplete,
                                    std::function<void()> onFail) {
    if (!IsOnline()) {
        ShowDialog("Video Advert", "No Internet Connection", false);
        return;
    }
    auto& video = PluginInterface::AdsInstance()->Rewarded();
    if (!video.IsReady()) {
        ShowDialog("Video Advert", "No Video Available", false);
        return;
    }
    eng::Log::Info(eng::Format("Video Reward Manager: Playing Advertisement. Reward Type : {0}.",
                               RewardTypeName(rewardType)));
    video.Show(
        [onComplete] {
            if (onComplete) onComplete();
        },
        [onFail] {
            ShowDialog("Ad Failed", "The full advertisement must watched to get your reward.", true);
            if (onFail) onFail();
        });
}

void VideoRewardManager::ShowInterstitialAd() {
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
