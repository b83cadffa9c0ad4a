/*
 * Owns the three advert units and sets the consent and age rules they are requested under. Create
 * passes consent to the mediation networks and the age settings to the service, then starts
 * StaggeredCreation, which waits for createAds. The initialisation callback sets that flag, after
 * which the units are made one after another and the status moves from InProgress to Created. The
 * rating, child flag and request extra are worked out from ConsentForm at each call.
 */
#include "services/VantrelAdManager.h"

#include "menus/MenuManager.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "services/ConsentForm.h"
#include "services/VTBanner.h"
#include "services/VTInterstitial.h"
#include "services/VTRewarded.h"

namespace Vantrel::GameEngine {

namespace {
// The fallback is used only when no value comes back; a value that is present but empty is
// returned as it is.
std::string SettingOr(std::string_view key, std::string fallback) {
    auto v = eng::Settings::Get(key);
    return v ? *v : std::move(fallback);
}
}  // namespace

// The units receive a reference to a manager still under construction, which works because their
// constructors only store it.
PluginInterface::VantrelAdManager::VantrelAdManager()
    : AppID(SettingOr("ADS_APP_ID", "standin-app")),
      BannerKey(SettingOr("ADS_BANNER_ID", "standin-banner")),
      VideoInterstitialKey(SettingOr("ADS_INTERSTITIAL_ID", "standin-interstitial")),
      RewardedKey(SettingOr("ADS_REWARDED_ID", "standin-rewarded")),
      banner_(std::make_unique<VTBanner>(*this)),
      interstitial_(std::make_unique<VTInterstitial>(*this)),
      rewarded_(std::make_unique<VTRewarded>(*this)) {}

// Defined here because unique_ptr needs the complete unit classes to delete them, and the header
// only declares them.
PluginInterface::VantrelAdManager::~VantrelAdManager() = default;

void PluginInterface::VantrelAdManager::AdLog(std::string_view line) {
    eng::Log::Info("VT_ADVERT " + std::string(line));
}

eng::ads::MaxAdContentRating PluginInterface::VantrelAdManager::SelectedAgeContentRating() {
    int age = ConsentForm::PlayerAge();
    // Tested from the highest limit down, so the first match wins: 18 gives MA, 17 and 12 give T,
    // 11 and 7 give PG, 6 gives G.
    if (age >= 18) return eng::ads::MaxAdContentRating::MA;
    if (age >= 12) return eng::ads::MaxAdContentRating::T;
    if (age >= 7) return eng::ads::MaxAdContentRating::PG;
    return eng::ads::MaxAdContentRating::G;
}

// This limit is separate from the rating steps: a player of 12 gets rating T and is still
// child-directed, one of 13 is not.
bool PluginInterface::VantrelAdManager::ChildDirected() { return ConsentForm::PlayerAge() < 13; }

eng::ads::AdRequest PluginInterface::VantrelAdManager::MakeRequest() {
    eng::ads::AdRequest r;
    r.extras.emplace_back("npa", ConsentForm::PersonalisedAdsAllowed() ? "0" : "1");
    return r;
}

eng::Component* PluginInterface::VantrelAdManager::RouterHost() {
    MenuManager* router = MenuManager::instance.Get();
    // A router that is inactive or disabled is passed over in favour of this component.
    if (router && router->IsActiveAndEnabled()) return router;
    return this;
}

void PluginInterface::VantrelAdManager::ApplyRequestConfiguration() {
    eng::ads::RequestConfiguration cfg;
    cfg.maxAdContentRating = SelectedAgeContentRating();
    cfg.tagForChildDirectedTreatment = ChildDirected();
    cfg.testDeviceIds = deviceIDs;
    eng::ads::AdService::SetRequestConfiguration(cfg);
}

void PluginInterface::VantrelAdManager::Create() {
    // The old banner goes at once; the other two units are replaced when their turn comes in
    // StaggeredCreation.
    Banner().DiscardBanner();
    AdLog("Creating");
    adsCreated_ = CreationStatus::InProgress;

    bool allowed = ConsentForm::PersonalisedAdsAllowed();
    const char* flag = allowed ? "1" : "0";
    eng::ads::AdService::SetMediationConsent("MediationA", "consent", flag);
    eng::ads::AdService::SetMediationConsent("MediationB", "hasUserConsent", flag);
    // Whether the privacy rules apply is a matter of where the player is, not of the answer:
    // a decline must not tell the network that they do not apply. Unknown counts as in.
    bool rulesApply = ConsentForm::isInEEAOrUnknown || !ConsentForm::downloadedEEALocation;
    // Outside the area with the location known, a decline sends "0" for both values; inside it, a
    // decline sends "1" here and "0" for the consent string.
    eng::ads::AdService::SetMediationConsent("MediationC", "gdprApplies", rulesApply ? "1" : "0");
    eng::ads::AdService::SetMediationConsent("MediationC", "consentString", flag);

    // The units of a re-creation are made before the service's new initialisation answers, so
    // the age of this moment goes to the service first: no request may carry an older rating or
    // child-directed flag than the stored age asks for.
    ApplyRequestConfiguration();

    StartCoroutine(StaggeredCreation());

    // The answer may arrive after this component is gone, so the callback holds a checked
    // reference instead of a bare pointer.
    eng::Ref<VantrelAdManager> self(this);
    eng::ads::AdService::Initialize([self] {
        VantrelAdManager* m = self.Get();
        if (!m) return;
        // Applied again with the age stored now, which may have changed since Create sent it.
        m->ApplyRequestConfiguration();
        AdLog(eng::Format("-MaxContentAgeRating = {0} -TagForChildDirectedTreatment = {1}",
                          eng::ads::RatingName(SelectedAgeContentRating()), ChildDirected() ? "True" : "False"));
        // Set last, so the routine waiting on it makes the first units under the settings just
        // applied.
        m->createAds = true;
    });
}

eng::Routine PluginInterface::VantrelAdManager::StaggeredCreation() {
    // The flag stays set after the first answer, so a later Create passes straight through here.
    while (!createAds) {
        auto frame = eng::NextFrame();
        co_await frame;
    }
    // Counted from this point, the interstitial follows after about 1 second, the rewarded video
    // after 2, and Created is reported after 2.5.
    Banner().Create(BannerKey);
    {
        auto wait = eng::WaitForSeconds(1);
        co_await wait;
    }
    Interstitial().Create(VideoInterstitialKey);
    {
        auto wait = eng::WaitForSeconds(1);
        co_await wait;
    }
    Rewarded().Create(RewardedKey);
    {
        auto wait = eng::WaitForSeconds(0.5);
        co_await wait;
    }
    adsCreated_ = CreationStatus::Created;
    AdLog("Created");
}

}  // namespace Vantrel::GameEngine
