#pragma once
// The interstitial unit of the ad wrapper: the full-screen advert between runs.
#include <functional>
#include <memory>

#include "platform/services/ad_service.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

class PluginInterface::VantrelAdManager::VTInterstitial {
public:
    explicit VTInterstitial(VantrelAdManager& owner) : owner_(owner) {}

    void Create(const std::string& unitId);
    bool IsReady() const { return interstitial && interstitial->IsLoaded(); }
    void Show();
    bool IsOpen() const { return isOpen_; }
    eng::Routine CloseInter();
    eng::Routine Load(bool destroy, float wait);

    // Run once after the next normal close, then cleared.
    std::function<void()> OnInterstitialClosed;

    const std::shared_ptr<eng::ads::InterstitialAd>& Ad() const { return interstitial; }

private:
    void Release();
    void HandleOnInterLoaded();
    void HandleOnInterFailedToLoad(const eng::ads::AdError& error);
    void HandleOnInterOpened();
    void HandleOnInterClosed();

    VantrelAdManager& owner_;
    std::shared_ptr<eng::ads::InterstitialAd> interstitial;
    eng::ads::AdRequest interRequest;
    bool isOpen_ = false;
    bool failed = false;
};

}  // namespace Vantrel::GameEngine
