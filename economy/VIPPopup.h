#pragma once
// The VIP pass's state as the rest of the game reads it. The VIP screen itself (subscribe,
// benefits) comes with the store.
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class VIPPopup : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.VIPPopup")

    // Tamper-guarded "VIP: Ads Removed": no interstitials and no banners while set.
    static bool AdsRemoved();
    static void SetAdsRemoved(bool removed);
};

}  // namespace Vantrel::GameEngine
