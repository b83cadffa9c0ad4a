#pragma once
// The banner unit of the ad wrapper. A banner loads hidden and shows only when asked to; a failed
// load is retried by Reload.
#include <memory>

#include "platform/services/ad_service.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

class PluginInterface::VantrelAdManager::VTBanner {
public:
    explicit VTBanner(VantrelAdManager& owner) : owner_(owner) {}

    void Create(const std::string& unitId);
    void DiscardBanner();
    void Show(eng::ads::AdPosition position);
    void Hide();
    float GetBannerHeight() const { return bannerView ? bannerView->HeightInPixels() : 0.0f; }
    float GetBannerWidth() const { return bannerView ? bannerView->WidthInPixels() : 0.0f; }
    eng::Routine Reload(bool destroy);

    bool IsShowing() const { return isShowing; }
    bool Loaded() const { return bannerLoaded; }
    const std::shared_ptr<eng::ads::BannerView>& View() const { return bannerView; }

private:
    eng::Routine ShowStep(eng::ads::AdPosition position);
    void HandleOnBannerLoaded();
    void HandleOnBannerFailedToLoad(const eng::ads::AdError& error);
    void HandleOnBannerOpened();
    void HandleOnBannerClosed();

    VantrelAdManager& owner_;
    eng::Coroutine bannerShow;
    std::shared_ptr<eng::ads::BannerView> bannerView;
    eng::ads::AdRequest bannerRequest;
    bool isShowing = false;
    bool bannerLoaded = false;
};

// "Banner Failed to Load: Domain:...| Code:...| Message:...| Cause:..."; the three units share the shape.
std::string AdFailureLine(std::string_view unit, const eng::ads::AdError& error);

}  // namespace Vantrel::GameEngine
