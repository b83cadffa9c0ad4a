#pragma once
// The ad wrapper: a component on the persistent object "AdManager" that holds the game's three
// ad units and (re)creates them under the player's stored consent and age.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/ad_service.h"
#include "services/PluginInterface.h"

namespace Vantrel::GameEngine {

class PluginInterface::VantrelAdManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PluginInterface+VantrelAdManager")

    enum class CreationStatus { NotCreated = 0, InProgress = 1, Created = 2 };

    class VTBanner;
    class VTInterstitial;
    class VTRewarded;

    VantrelAdManager();
    ~VantrelAdManager() override;

    // (Re)builds every advert under the stored consent and age.
    void Create();
    eng::Routine StaggeredCreation();

    // Maximum content rating for the stored age.
    static eng::ads::MaxAdContentRating SelectedAgeContentRating();
    static bool ChildDirected();
    // The "npa" extra every ad request carries: "0" when personalised adverts are allowed.
    static eng::ads::AdRequest MakeRequest();

    CreationStatus AdsCreated() const { return adsCreated_; }
    VTBanner& Banner() { return *banner_; }
    VTInterstitial& Interstitial() { return *interstitial_; }
    VTRewarded& Rewarded() { return *rewarded_; }

    // Unit ids are settings of the build: ADS_APP_ID, ADS_BANNER_ID, ADS_INTERSTITIAL_ID and
    // ADS_REWARDED_ID, with the stand-in's test ids when unset.
    std::string AppID;
    std::string BannerKey;
    std::string VideoInterstitialKey;
    std::string RewardedKey;
    std::vector<std::string> deviceIDs;

    // The object on which routines that must end with the menu scene run: the screen router's,
    // or this one while there is no router, so that a reward is never lost for want of a host.
    eng::Component* RouterHost();

    // Ad-service log lines carry this prefix.
    static void AdLog(std::string_view line);

private:
    void ApplyRequestConfiguration();

    CreationStatus adsCreated_ = CreationStatus::NotCreated;
    bool createAds = false;
    std::unique_ptr<VTBanner> banner_;
    std::unique_ptr<VTInterstitial> interstitial_;
    std::unique_ptr<VTRewarded> rewarded_;
};

}  // namespace Vantrel::GameEngine
