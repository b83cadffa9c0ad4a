#include "services/ConsentForm.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services/ad_service.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/web/web.h"
#include "services/HouseAdManager.h"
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
}

// ---------------------------------------------------------------- screen

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }
}  // namespace

float ConsentForm::SlideTime() const { return _mainPanelAnimation ? _mainPanelAnimation->speed : 0.0f; }

void ConsentForm::Show() {
    if (panel) panel->SetActive(true);
    Showing = true;
    if (slideRoutine_) StopCoroutine(slideRoutine_);
    slideRoutine_ = StartCoroutine(ShowSequence());
}

eng::Routine ConsentForm::ShowSequence() {
    // The slide is a toggle; one left in view by an interrupted hide must not be toggled away.
    if (auto* slide = _mainPanelAnimation.Get(); slide && !slide->IsShowing()) slide->Popup();
    PluginInterface::AdsInstance()->Banner().Hide();
    auto wait = eng::WaitForSeconds(SlideTime());
    co_await wait;
}

void ConsentForm::Hide() {
    AudioManager::PlaySound("Menu Back");
    if (slideRoutine_) StopCoroutine(slideRoutine_);
    slideRoutine_ = StartCoroutine(HideSequence());
}

eng::Routine ConsentForm::HideSequence() {
    // The age gate asks to hide a form that never showed: its slide stays out of view, so the
    // next show still slides it in.
    if (auto* slide = _mainPanelAnimation.Get(); slide && slide->IsShowing()) slide->Popup();
    auto wait = eng::WaitForSeconds(SlideTime());
    co_await wait;
    Showing = false;
    IMenu::Hide();
}

void ConsentForm::ShowConsentForm() {
    if (!HasPickedConsent() && isInEEAOrUnknown)
        if (MenuManager* router = Router()) router->DisplayConsentForm();
}

void ConsentForm::Start() {
    if (panel) _mainPanelAnimation = panel->GetComponent<UIPopup>();
    // Cleared before the loops start: the display loop's first pass runs at once and may open
    // the form, which must then count as opened.
    _consentOpen = false;
    StartCoroutine(EeaLookupLoop());
    StartCoroutine(DisplayLoop());
    if (consentButton) consentButton->onClick.AddListener([this] { ConsentOnClick(); });
    if (noThanksButton) noThanksButton->onClick.AddListener([this] { NoThanksOnClick(); });
    if (auto profile = CharacterManager::GameProfile())
        for (size_t i = 0; i < characterImages.size(); ++i)
            if (eng::Image* image = characterImages[i].Get())
                profile->SetConsentPortraits(static_cast<int>(i), image);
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
    if (MenuManager* router = Router()) router->HideConsentForm();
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
    while (!downloadedEEALocation && !noLookupAddress_) {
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
    } else {
        // Nothing to ask without the endpoint's address; asking again each second would only
        // fill the log. The player counts as outside the EEA, as before any answer.
        noLookupAddress_ = true;
        eng::Log::Warning("GDPR | NO LOOKUP ADDRESS (ADS_CONSENT_URL)");
    }
    // The house-advert feed's server reports the country; until it has answered the code is "XX".
    eng::Log::Info("GDPR | Country Code = " + PluginInterface::HouseAdInstance()->m_CountryCode);
}

eng::Routine ConsentForm::DisplayLoop() {
    while (!HasPickedConsent()) {
        if (VideoRewardManager::IsOnline() && TempData::GameState == GameState::MainMenu && HasPickedAge() &&
            !HasPickedConsent() && PlayerAge() > 12 && !_consentOpen && !isInEEAOrUnknown) {
            _consentOpen = true;
            eng::Log::Info("GDPR | CONSENT UPDATE CALLED");
            if (MenuManager* router = Router()) router->DisplayConsentForm();
        }
        auto a = eng::WaitForSeconds(0.5);
        co_await a;
        auto b = eng::WaitForSeconds(0.25);
        co_await b;
    }
}

}  // namespace Vantrel::GameEngine
