#pragma once
// The screens' entry to rewarded videos and interstitials, and the game's one online test.
namespace Vantrel::GameEngine {

class VideoRewardManager {
public:
    // The device reports a reachable network (mobile data or a local network). Reachability
    // only: a captive portal still reads as online. Safe from any thread.
    static bool IsOnline();
};

}  // namespace Vantrel::GameEngine
