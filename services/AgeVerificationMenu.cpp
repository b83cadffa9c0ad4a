/*
 * Runs the age gate: the slider sets `_age`, and Continue turns it into stored flags, an advert
 * set-up and the next screen. Start wires the widgets and hides the continue button until the
 * slider first changes. Ages over 12 split three ways by connection and EEA status, while younger
 * players get personalised adverts switched off and the consent question marked as answered. Both
 * paths log the outcome and go on to the main menu.
 */
#include "services/AgeVerificationMenu.h"

#include <cmath>
#include <optional>

#include "foundation/AnalyticsLogger.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "menus/MenuManager.h"
#include "platform/device/os_bridge.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "services/ConsentForm.h"
#include "services/VantrelAdManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }
void HideConsentForm() {
    if (MenuManager* router = Router()) router->HideConsentForm();
}

// The maker's site, a setting; its pages are opened in the browser.
void OpenSitePage(const char* page) {
    std::optional<std::string> site = eng::Settings::Get("STUDIO_SITE_URL");
    if (!site || site->empty()) {
        eng::Log::Warning("AgeVerificationMenu: STUDIO_SITE_URL is not set");
        return;
    }
    // The pages start with a slash, so those at the end of the setting are removed to leave
    // exactly one between them.
    std::string url = *site;
    while (!url.empty() && url.back() == '/') url.pop_back();
    eng::OsBridge::OpenURL(url + page);
}
}  // namespace

void AgeVerificationMenu::Start() {
    if (auto* slider = ageSlider.Get()) {
        // Taken from the same constant as AgeText, so the slider's top end and the "65+" label
        // agree.
        slider->maxValue = static_cast<float>(kMaxAge);
        slider->onValueChanged.AddListener([this](float v) { SliderValueChanged(v); });
    }
    if (TOSButton) TOSButton->onClick.AddListener([this] { TermsClick(); });
    if (PrivacyButton) PrivacyButton->onClick.AddListener([this] { PrivacyClick(); });
    if (continueBtn) {
        continueBtn->onClick.AddListener([this] { Continue(); });
        continueBtn->gameObject()->SetActive(false);
    }
    if (auto profile = CharacterManager::GameProfile())
        if (eng::Image* image = characterImage.Get()) profile->SetAgeVerificationPortrait(0, image);
}

void AgeVerificationMenu::SliderValueChanged(float value) {
    continueShown_ = true;
    if (continueBtn) continueBtn->gameObject()->SetActive(true);
    _age = static_cast<int>(std::nearbyint(value));  // the default rounding: a half to the even neighbour
    if (ageText) ageText->text = AgeText();
}

void AgeVerificationMenu::TermsClick() { OpenSitePage("/tos"); }
void AgeVerificationMenu::PrivacyClick() { OpenSitePage("/familyfocusedprivacypolicy/"); }

std::string AgeVerificationMenu::AgeText() const { return _age == kMaxAge ? "65+" : std::to_string(_age); }

// Reads the stored flag, so it must run after Continue has settled it. Age 30 with personalised
// adverts allowed logs "| AGE = 30 | CONSENT = True | NPA = 0".
void AgeVerificationMenu::LogAdsInfo() const {
    AnalyticsLogger::LogEvent("AgeVerificationMenu", "Age", _age);
    bool allowed = ConsentForm::PersonalisedAdsAllowed();
    PluginInterface::VantrelAdManager::AdLog(eng::Format("| AGE = {0} ", _age) + "| CONSENT = " +
                                             (allowed ? "True" : "False") + " | NPA = " + (allowed ? "0" : "1"));
}

void AgeVerificationMenu::Continue() {
    int a = _age;
    if (panel) panel->SetActive(false);
    // The age and flags are stored before Create is called, so that adverts are set up under the
    // new answers.
    ConsentForm::SetPlayerAge(a);
    ConsentForm::SetHasPickedAge(true);
    // 13 is the first age on this branch; a slider at 12.5 rounds to 12 and goes to the path at
    // the bottom.
    if (a > 12) {
        // Any earlier choice is wiped first. The offline and EEA branches rely on this: they leave
        // consent unanswered and personalisation off.
        ConsentForm::SetHasPickedConsent(false);
        ConsentForm::SetPersonalisedAdsAllowed(false);
        if (!VideoRewardManager::IsOnline()) {
            eng::Log::Info("GDPR | NO CONNECTION | OVER 12");
            HideConsentForm();
        } else if (!ConsentForm::isInEEAOrUnknown) {
            eng::Log::Info("GDPR | VPN OR OUTSIDE EU | OVER 12");
            // The EEA flag is also false before the lookup has replied, so a player whose place is
            // not yet known lands here too. ConsentForm::ApplyLookupAnswer switches
            // personalisation off again if the reply says EEA and no choice was made.
            ConsentForm::SetHasPickedConsent(false);
            ConsentForm::SetPersonalisedAdsAllowed(true);
            PluginInterface::AdsInstance()->Create();
            HideConsentForm();
        } else {
            eng::Log::Info("GDPR | CONNECTION AND IN EU | OVER 12");
            PluginInterface::AdsInstance()->Create();
            if (MenuManager* router = Router()) router->DisplayConsentForm();
        }
        LogAdsInfo();
        if (MenuManager* router = Router()) router->DisplayMainMenu();
        return;
    }
    // Marking consent as picked keeps ConsentForm from asking a child: both its display loop and
    // ShowConsentForm stop at this flag.
    ConsentForm::SetHasPickedConsent(true);
    ConsentForm::SetPersonalisedAdsAllowed(false);
    eng::Log::Info("GDPR | UNDER 13");
    LogAdsInfo();
    HideConsentForm();
    if (MenuManager* router = Router()) router->DisplayMainMenu();
    PluginInterface::AdsInstance()->Create();
}

}  // namespace Vantrel::GameEngine
