#pragma once
// The ad wrapper: a component on the persistent object "AdManager" that holds the game's ad units.
#include <memory>

#include "platform/core/component.h"
#include "services/PluginInterface.h"

namespace Vantrel::GameEngine {

class PluginInterface::VantrelAdManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PluginInterface+VantrelAdManager")

    class VTRewarded;

    VantrelAdManager();
    ~VantrelAdManager() override;

    // The rewarded-video unit; made with the component and kept for its whole life.
    VTRewarded& Rewarded() { return *rewarded_; }

private:
    std::unique_ptr<VTRewarded> rewarded_;
};

}  // namespace Vantrel::GameEngine
