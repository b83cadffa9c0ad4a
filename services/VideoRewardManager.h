#pragma once
// The screens' entry to rewarded videos and interstitials, and the game's one online test.
#include <functional>
#include <string_view>

#include "foundation/RewardType.h"

namespace Vantrel::GameEngine {

class VideoRewardManager {
public:
    // The device reports a reachable network (mobile data or a local network). Reachability
    // only: a captive portal still reads as online. Safe from any thread.
    static bool IsOnline();

    // Offers a rewarded video. Offline or with no video ready the player is told so and neither
    // action runs; a video that cannot be shown or is closed without its reward tells the player
    // and runs onFail; a watched video runs onComplete. False when no video was started (the
    // offline and no-video cases), so a caller waiting on either action can stop waiting.
    static bool WatchVideo(RewardType rewardType, std::function<void()> onComplete, std::function<void()> onFail);
    static void ShowInterstitialAd();

    // The message box's OK dialog for these offers. `queued`: shown even while another dialog
    // shows (it waits its turn); otherwise dropped when one is showing.
    static void ShowDialog(std::string_view title, std::string_view message, bool queued);
    static bool IsShowingDialog();
};

}  // namespace Vantrel::GameEngine
