#include "services/ConsentForm.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/TempData.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_service.h"
#include "platform/text/format.h"
#include "platform/web/web.h"
#include "services/VTBanner.h"
#include "services/VantrelAdManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

// ---------------------------------------------------------------- stored flags

bool ConsentForm::PersonalisedAdsAllowed() { return eng::Prefs::GetInt("personalisedAdsAllowed", 0) == 1; }
void ConsentForm::SetPersonalisedAdsAllowed(bool allowed) { eng::Prefs::SetInt("personalisedAdsAllowed", allowed ? 1 : 0); }
int ConsentForm::PlayerAge() { return eng::Prefs::GetInt("PlayerAge", 0); }
void ConsentForm::SetPlayerAge(int age) { eng::Prefs::SetInt("PlayerAge", age); }
bool ConsentForm::HasPickedConsent() { return eng::Prefs::GetInt("hasPickedConsent", 0) == 1; }
void ConsentForm::SetHasPickedConsent(bool picked) { eng::Prefs::SetInt("hasPickedConsent", picked ? 1 : 0); }
bool ConsentForm::HasPickedAge() { return eng::Prefs::GetInt("AgeSet", 0) == 1; }
void ConsentForm::SetHasPickedAge(bool picked) { eng::Prefs::SetInt("AgeSet", picked ? 1 : 0); }

void ConsentForm::ResetProcessState() {
    isInEEAOrUnknown = false;
    downloadedEEALocation = false;
    Showing = false;
    instance_.Reset();
}

// ---------------------------------------------------------------- screen

ConsentForm* ConsentForm::Instance() { return instance_.Get(); }

void ConsentForm::Show() {
    Showing = true;
    PluginInterface::AdsInstance()->Banner().Hide();
}

void ConsentForm::Hide() { Showing = false; }

void ConsentForm::DisplayConsentForm() {
    // Without a form in the scene nothing shows, and nothing may block the screens either.
    if (Showing) return;
    if (ConsentForm* form = Instance()) form->Show();
}

void ConsentForm::HideConsentForm() {
    if (ConsentForm* form = Instance()) form->Hide();
    Showing = false;
}

void ConsentForm::ShowConsentForm() {
    if (!HasPickedConsent() && isInEEAOrUnknown) DisplayConsentForm();
}

void ConsentForm::Awake() { instance_ = this; }

void ConsentForm::Start() {
    // Cleared before the loops start: the display loop's first pass runs at once and may open
    // the form, which must then count as opened.
    _consentOpen = false;
    StartCoroutine(EeaLookupLoop());
    StartCoroutine(DisplayLoop());
}

void ConsentForm::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

// ---------------------------------------------------------------- answers

void ConsentForm::Answer(bool accepted) {
    SetPersonalisedAdsAllowed(accepted);
    SetHasPickedConsent(true);
    AnalyticsLogger::LogEvent("ConsentForm", "GDPR", accepted ? "Accepted" : "Rejected");
    eng::Log::Info(accepted ? "GDPR | ACCEPTED" : "GDPR | REJECTED");
    auto* ads = PluginInterface::AdsInstance();
    ads->Create();
    ads->Banner().Hide();
    HideConsentForm();
    PluginInterface::VantrelAdManager::AdLog(std::string("| CONSENT = ") + (accepted ? "True" : "False") +
                                             " | NPA = " + (accepted ? "0" : "1"));
}

void ConsentForm::ConsentOnClick() { Answer(true); }
void ConsentForm::NoThanksOnClick() { Answer(false); }

// ---------------------------------------------------------------- the EEA lookup

void ConsentForm::ApplyLookupAnswer(bool inEeaOrUnknown) {
    downloadedEEALocation = true;
    eng::Log::Info(std::string("GDPR | IS IN EEA OR UNKNOWN = ") + (inEeaOrUnknown ? "True" : "False"));
    isInEEAOrUnknown = inEeaOrUnknown;
    if (!inEeaOrUnknown && PlayerAge() >= 13 && !HasPickedConsent()) {
        SetPersonalisedAdsAllowed(true);
    } else if (inEeaOrUnknown && !HasPickedConsent()) {
        // Where consent is needed and none was given, nothing may be personalised, even if the
        // age gate (answered before this reply) took the player for one outside the EEA.
        SetPersonalisedAdsAllowed(false);
    } else if (PlayerAge() < 12) {
        SetPersonalisedAdsAllowed(false);
    }
    PluginInterface::AdsInstance()->Create();
}

eng::Routine ConsentForm::EeaLookupLoop() {
    while (!downloadedEEALocation) {
        // One request at a time: a slow endpoint must not pile requests up, each of whose
        // answers would re-create every advert.
        if (VideoRewardManager::IsOnline() && !lookupInFlight_) {
            eng::Log::Info("GDPR | CONNECTION ESTABLISHED | INIT LOOP");
            StartCoroutine(LookupRequest());
        }
        auto wait = eng::WaitForSeconds(1);
        co_await wait;
    }
}

eng::Routine ConsentForm::LookupRequest() {
    std::shared_ptr<eng::WebOperation> op = eng::ads::EeaStatusLookup::Request();
    if (op) {
        lookupInFlight_ = true;
        while (!op->IsDone()) {
            auto frame = eng::NextFrame();
            co_await frame;
        }
        lookupInFlight_ = false;
        std::optional<bool> answer = eng::ads::EeaStatusLookup::Answer(*op);
        if (answer && !downloadedEEALocation) ApplyLookupAnswer(*answer);
    }
    // The house-advert feed reports the country; until it is fetched the code is unknown.
    eng::Log::Info("GDPR | Country Code = XX");
}

eng::Routine ConsentForm::DisplayLoop() {
    while (!HasPickedConsent()) {
        if (VideoRewardManager::IsOnline() && TempData::GameState == GameState::MainMenu && HasPickedAge() &&
            !HasPickedConsent() && PlayerAge() > 12 && !_consentOpen && !isInEEAOrUnknown) {
            _consentOpen = true;
            eng::Log::Info("GDPR | CONSENT UPDATE CALLED");
            DisplayConsentForm();
        }
        auto a = eng::WaitForSeconds(0.5);
        co_await a;
        auto b = eng::WaitForSeconds(0.25);
        co_await b;
    }
}

}  // namespace Vantrel::GameEngine
