/*
 * Asks the player for a rating and, after a low one, offers a feedback mail. RateUsClick records
 * that the question was answered, then branches on the stars: below four it opens the feedback
 * popup, otherwise it starts the gem reward and opens the game profile's link. Declining either
 * popup slides it out through the shared HideSelf routine. The reward is run by the router where
 * there is one, because the question's own object is switched off in the same click.
 */
#include "menus/RateUsQuestion.h"

#include <string>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/UIPopup.h"
#include "platform/device/device_info.h"
#include "platform/device/os_bridge.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Vantrel::GameEngine {

namespace {
constexpr std::string_view kAppVersion = "1.0";

// Takes its references by value, since the routine resumes after the caller has returned, and
// looks the object up again after the wait in case it has gone. Without a popup the wait is zero
// and the object is still switched off.
eng::Routine HideSelf(eng::Ref<UIPopup> slide, eng::Ref<eng::GameObject> go) {
    float wait = 0;
    if (UIPopup* s = slide.Get()) {
        s->Hide();
        wait = s->speed;
    }
    co_await eng::WaitForSeconds(wait);
    if (auto* g = go.Get()) g->SetActive(false);
}

std::string ProductName() {
    if (auto profile = CharacterManager::GameProfile()) return profile->GetGameTitle();
    return std::string(GameProfile::Edition());
}
}  // namespace

// ---------------------------------------------------------------- rate us

bool RateUsQuestion::Rated() { return SaveData::GetBoolSecure(kRatedKey, false); }
// Saved to storage at once, so the answer does not depend on a later save.
void RateUsQuestion::SetRated(bool value) {
    SaveData::SetBoolSecure(kRatedKey, value);
    SaveData::SaveAll();
}

void RateUsQuestion::Start() {
    // When stars are required, both answer buttons stay hidden until SelectStars shows them.
    ShowAnswers(!_starsRequired);
    if (auto* b = noThanksButton.Get()) b->onClick.AddListener([this] { NoThanksClick(); });
    if (auto* b = rateUsButton.Get()) b->onClick.AddListener([this] { RateUsClick(); });
    // The index is captured by value; slots 0 to 4 report 1 to 5 stars.
    for (int i = 0; i < 5; ++i)
        if (auto* b = _starButtons[i].Get()) b->onClick.AddListener([this, i] { SelectStars(i + 1); });
    if (auto profile = CharacterManager::GameProfile())
        if (auto* img = characterImage.Get()) profile->SetRateUsPortrait(0, img);
}

void RateUsQuestion::ShowAnswers(bool on) {
    if (auto* b = noThanksButton.Get()) b->gameObject()->SetActive(on);
    if (auto* b = rateUsButton.Get()) b->gameObject()->SetActive(on);
}

// Fills the row up to the choice: 3 lights slots 0, 1 and 2 and dims 3 and 4. The player may
// choose again, as nothing is recorded before RateUsClick.
void RateUsQuestion::SelectStars(int stars) {
    if (stars < 1 || stars > 5) return;
    starsSelected = stars;
    for (int i = 0; i < 5; ++i)
        if (auto* img = _starSprites[i].Get()) img->color = i < stars ? kStarOn : kStarOff;
    ShowAnswers(true);
}

void RateUsQuestion::RateUsClick() {
    // Set before the branch, so a low rating also counts as having rated.
    SetRated(true);
    if (_starsRequired) {
        AnalyticsLogger::LogEvent("RateUs", "Rating", std::to_string(starsSelected));
        // Three stars lead to the feedback popup; four lead to the gems and the link.
        if (starsSelected < 4) {
            // a low rating asks what went wrong rather than sending the player to the store
            if (auto* fb = feedbackPopup.Get()) {
                fb->gameObject()->SetActive(true);
                fb->Show();
            }
            StartCoroutine(AnimatedHide());
            return;
        }
    } else {
        // Without the star row, pressing the button counts as a full rating and so earns the gems.
        starsSelected = 5;
    }
    // a good rating earns the thank-you gems; the flight runs on the results screen, which
    // stays active after this question's object goes
    if (starsSelected >= 4) AwardGems();
    // Must come after AwardGems, whose fallback starts the routine on this object only while it is
    // active.
    gameObject()->SetActive(false);
    std::string url;
    if (auto profile = CharacterManager::GameProfile()) url = profile->URL;
    eng::OsBridge::OpenURL(url);
    eng::Log::Info(eng::Format("{0}: Opening Link: \"{1}\"", ToString(), url));
}

void RateUsQuestion::NoThanksClick() { StartCoroutine(AnimatedHide()); }

eng::Routine RateUsQuestion::AnimatedHide() {
    co_await HideSelf(GetComponent<UIPopup>(), gameObject());
}

void RateUsQuestion::AwardGems() {
    // the question's object may go at once (a good rating); the router outlives it
    if (auto* r = MenuManager::instance.Get()) {
        r->StartCoroutine(GemsAnimation());
        return;
    }
    if (gameObject()->ActiveInHierarchy()) StartCoroutine(GemsAnimation());
}

eng::Routine RateUsQuestion::GemsAnimation() {
    eng::OsBridge::Vibrate(0.05f);
    AudioManager::PlaySound("Item Gain");
    if (auto* p = ParticleSystemManager::Instance()) p->PlayOnce("Confetti Blast");
    // Copied into locals because the question may be gone when the wait ends: after it, the
    // routine uses only locals and statics, none of its own members. The flight is copied for the
    // same reason.
    eng::Ref<eng::Button> no = noThanksButton, rate = rateUsButton;
    if (auto* b = no.Get()) b->interactable = false;
    if (auto* b = rate.Get()) b->interactable = false;
    RewardCollection::Template flight = gemAnimation;
    flight.PerformAnimation();
    co_await eng::WaitForSeconds(flight.speed);
    // The balance changes only after the flight has had its time, and the bar is refreshed last so
    // that it shows the new total: 12 gems become 17.
    SaveData::AddGems(5);
    SaveData::SaveAll();
    AudioManager::PlaySound("Token Collection");
    eng::OsBridge::Vibrate(0.25f);
    if (auto* b = no.Get()) b->interactable = true;
    if (auto* b = rate.Get()) b->interactable = true;
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->ShowGems();
}

// ---------------------------------------------------------------- feedback

void FeedbackQuestion::Start() {
    if (auto* b = emailUsButton.Get()) b->onClick.AddListener([this] { EmailClick(); });
    if (auto* b = noThanksButton.Get()) b->onClick.AddListener([this] { NoThanksClick(); });
}

// Swapping each '+' is unambiguous, because form encoding has already turned a real plus into
// "%2B": "a+b c" is encoded as "a%2Bb+c" and leaves here as "a%2Bb%20c".
std::string FeedbackQuestion::MyEscapeURL(std::string_view text) {
    std::string encoded = eng::OsBridge::UrlFormEncode(text);
    std::string out;
    out.reserve(encoded.size());
    for (char c : encoded) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string FeedbackQuestion::SupportAddress() {
    // A configured address takes precedence over the built-in one.
    if (auto v = eng::Settings::Get("SUPPORT_EMAIL")) return *v;
    return "support@vantrel.example";
}

std::string FeedbackQuestion::MailLink() {
    return "mailto:" + SupportAddress() + "?subject=" + MyEscapeURL("What I think of " + ProductName()) +
           "&body=" +
           MyEscapeURL("\n\n\n\n\n\n\nmodel:" + eng::DeviceInfo::Model() + "\nversion:" + std::string(kAppVersion));
}

void FeedbackQuestion::EmailClick() {
    // Closes at once, without the slide that NoThanksClick plays, before control passes to the
    // mail link.
    gameObject()->SetActive(false);
    eng::OsBridge::OpenURL(MailLink());
}

void FeedbackQuestion::NoThanksClick() { StartCoroutine(AnimatedHide()); }

eng::Routine FeedbackQuestion::AnimatedHide() {
    co_await HideSelf(GetComponent<UIPopup>(), gameObject());
}

}  // namespace Vantrel::GameEngine
