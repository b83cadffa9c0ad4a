#include "services/AgeVerificationMenu.h"

#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "services/ConsentForm.h"
#include "services/VantrelAdManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

void AgeVerificationMenu::SliderValueChanged(float value) {
    continueShown_ = true;
    _age = static_cast<int>(std::nearbyint(value));  // the default rounding: a half to the even neighbour
}

std::string AgeVerificationMenu::AgeText() const { return _age == kMaxAge ? "65+" : std::to_string(_age); }

void AgeVerificationMenu::LogAdsInfo() const {
    AnalyticsLogger::LogEvent("AgeVerificationMenu", "Age", _age);
    bool allowed = ConsentForm::PersonalisedAdsAllowed();
    PluginInterface::VantrelAdManager::AdLog(eng::Format("| AGE = {0} ", _age) + "| CONSENT = " +
                                             (allowed ? "True" : "False") + " | NPA = " + (allowed ? "0" : "1"));
}

void AgeVerificationMenu::Continue() {
    int a = _age;
    ConsentForm::SetPlayerAge(a);
    ConsentForm::SetHasPickedAge(true);
    if (a > 12) {
        ConsentForm::SetHasPickedConsent(false);
        ConsentForm::SetPersonalisedAdsAllowed(false);
        if (!VideoRewardManager::IsOnline()) {
            eng::Log::Info("GDPR | NO CONNECTION | OVER 12");
            ConsentForm::HideConsentForm();
        } else if (!ConsentForm::isInEEAOrUnknown) {
            eng::Log::Info("GDPR | VPN OR OUTSIDE EU | OVER 12");
            ConsentForm::SetHasPickedConsent(false);
            ConsentForm::SetPersonalisedAdsAllowed(true);
            PluginInterface::AdsInstance()->Create();
            ConsentForm::HideConsentForm();
        } else {
            eng::Log::Info("GDPR | CONNECTION AND IN EU | OVER 12");
            PluginInterface::AdsInstance()->Create();
            ConsentForm::DisplayConsentForm();
        }
        LogAdsInfo();
        return;
    }
    ConsentForm::SetHasPickedConsent(true);
    ConsentForm::SetPersonalisedAdsAllowed(false);
    eng::Log::Info("GDPR | UNDER 13");
    LogAdsInfo();
    ConsentForm::HideConsentForm();
    PluginInterface::AdsInstance()->Create();
}

}  // namespace Vantrel::GameEngine
