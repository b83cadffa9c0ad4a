/*
 * Runs an offer that unlocks one drawn character in return for watched videos. The state lives in
 * stored values, not in fields: Initialise compares the clock with the stored cycle end and either
 * draws a new character or fills the panel from the current one. A finished video comes back
 * through OnWatchComplete, which raises the stored count and, at the price, unlocks and selects
 * the character. A once-a-second countdown calls Initialise again when the offer window has
 * passed, which carries the offer into its next cycle. Code that reads advertisedCharacter relies
 * on HasCharacter having loaded it first.
 */
#include "economy/CharacterAdvertisement.h"

#include <cstdio>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
eng::DateTime UtcNow() { return eng::Clock::Current().UtcNow(); }

// The draw has its own source: the offer draws when the title lays out, and a seeded run must
// not see its sequence moved by that.
eng::RandomSource& DrawSource() {
    static eng::RandomSource source;
    return source;
}

// "name (Namespace.Class): what", the offer's preference keys
void ComposeKey(std::string& out, const eng::Object& offer, std::string_view what) {
    // The object's name and class are part of the key, so renaming either one leaves the values
    // stored so far unread.
    out.clear();
    out.append(offer.Name()).append(" (").append(offer.QualifiedName()).append("): ").append(what);
}
}  // namespace

std::string CharacterAdvertisement::Key(std::string_view what) const {
    std::string key;
    ComposeKey(key, *this, what);
    return key;
}

bool CharacterAdvertisement::AllCharactersAcquired() const {
    return SaveData::GetBoolSecure(Key("All Characters Acquired"), false);
}
void CharacterAdvertisement::SetAllCharactersAcquired(bool value) const {
    SaveData::SetBoolSecure(Key("All Characters Acquired"), value);
}
// The default of -1 means that nothing has been drawn, and HasCharacter turns it into a null
// character.
int CharacterAdvertisement::CharacterIndex() const { return SaveData::GetIntSecure(Key("Character Index"), -1); }
void CharacterAdvertisement::SetCharacterIndex(int value) const { SaveData::SetIntSecure(Key("Character Index"), value); }
int CharacterAdvertisement::CurrentWatchCount() const { return SaveData::GetIntSecure(Key("Watch Count"), 0); }
void CharacterAdvertisement::SetCurrentWatchCount(int value) const {
    SaveData::SetIntSecure(Key("Watch Count"), value);
}

// A missing or unreadable date falls back to five seconds ago, so TimerComplete holds and the next
// Initialise starts a cycle with a draw.
eng::DateTime CharacterAdvertisement::TimerEndDate() const {
    eng::DateTime fallback = UtcNow().AddSeconds(-5);
    // read every second while the title counts down: key and text go into kept storage
    thread_local std::string t_key, t_text;
    ComposeKey(t_key, *this, "Timer End Date");
    std::string& text = t_text;
    eng::Prefs::GetStringInto(t_key, text);
    eng::DateTime when;
    if (text.empty() || !eng::TryParseDateTime(text, when, eng::DateTimeKind::Utc)) return fallback;
    return when;
}
void CharacterAdvertisement::SetTimerEndDate(eng::DateTime value) const {
    eng::Prefs::SetString(Key("Timer End Date"), eng::DateTimeToString(value));
}

bool CharacterAdvertisement::HasCharacter() {
    const int index = CharacterIndex();
    // Looked up again on each call, so the pointer follows the stored index after a new draw. The
    // range check also covers a stored index beyond the present character list.
    advertisedCharacter = index >= 0 && index < CharacterManager::CharacterCount() ? CharacterManager::GetCharacter(index)
                                                                                   : nullptr;
    return advertisedCharacter != nullptr;
}

bool CharacterAdvertisement::CharacterAcquired() { return HasCharacter() && advertisedCharacter->Unlocked(); }

bool CharacterAdvertisement::TimerComplete() const { return UtcNow() > TimerEndDate(); }
// The window's end is derived from the cycle's end, not stored: a cycle ending on day 7 closes its
// offer on day 4. Moving the cycle's end therefore moves both deadlines.
eng::DateTime CharacterAdvertisement::AdvertisementTimerEndDate() const { return TimerEndDate().AddDays(-kClosedDays); }
bool CharacterAdvertisement::AdvertisementTimerComplete() const { return UtcNow() > AdvertisementTimerEndDate(); }

// HasCharacter comes before the window check, so a first start with nothing drawn gives no offer
// whatever the dates say.
bool CharacterAdvertisement::OfferOpen() {
    return !AllCharactersAcquired() && HasCharacter() && !CharacterAcquired() && !AdvertisementTimerComplete();
}

void CharacterAdvertisement::Awake() {
    if (auto* b = watchButton.Get()) b->onClick.AddListener([this] { WatchAdvertisement(); });
    if (auto* b = closeButton.Get()) b->onClick.AddListener([this] { Hide(); });
}

void CharacterAdvertisement::Show() {
    AudioManager::PlaySound("Menu Forward");
    // Must come before Initialise, which starts the countdown only on an object active in the
    // hierarchy.
    gameObject()->SetActive(true);
    Initialise();
    // nothing drawn: there is nothing to show
    if (!HasCharacter()) return;
    if (auto* s = characterPreview.Get()) s->Show();
    if (auto* s = informationPanel.Get()) s->Show();
}

// Brings the title's panel back, but neither switches this object off nor stops the countdown;
// StopCountdown does the latter.
void CharacterAdvertisement::Hide() {
    AudioManager::PlaySound("Menu Back");
    if (auto* menu = MenuManager::MenuMain.Get())
        if (eng::GameObject* p = menu->panel.Get()) p->SetActive(true);
    if (auto* s = characterPreview.Get()) s->Hide();
    if (auto* s = informationPanel.Get()) s->Hide();
}

void CharacterAdvertisement::Dismiss() {
    if (auto* s = characterPreview.Get()) s->Hide();
    if (auto* s = informationPanel.Get()) s->Hide();
}

// Can be called repeatedly: the panel is filled once per draw, the button state is worked out
// afresh, and a running countdown is kept.
void CharacterAdvertisement::Initialise() {
    if (TimerComplete())
        ResetCharacter();
    else
        InitialiseCharacterInformation();
    UpdateWatchButton();
    // one countdown however often the title lays out
    if (gameObject()->ActiveInHierarchy() && !_countdown.IsRunning()) _countdown = StartCoroutine(TimerCountDown());
}

// Ends a cycle. With no candidates, or with all of them owned, it returns before ResetTimer, so
// the cycle stays complete and the next Initialise checks again.
void CharacterAdvertisement::ResetCharacter() {
    std::vector<int> candidates;
    const int count = CharacterManager::CharacterCount();
    for (int i = 0; i < count; ++i)
        if (Character* c = CharacterManager::GetCharacter(i); c && c->hasAds) candidates.push_back(i);
    if (candidates.empty()) return;
    bool all = true;
    for (int i : candidates)
        if (!CharacterManager::GetCharacter(i)->Unlocked()) all = false;
    // Written when false too, so a locked candidate added later clears the flag and reopens the
    // offer.
    SetAllCharactersAcquired(all);
    if (all) return;
    const int previous = CharacterIndex();
    // Random draws are retried up to kMaxDraws times, passing over owned characters and the
    // previous one. If the previous character is the only locked candidate, no draw succeeds: it
    // stays on offer for another cycle and keeps its watch count.
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        int index = candidates[static_cast<size_t>(DrawSource().Range(0, static_cast<int>(candidates.size())))];
        if (index == previous || CharacterManager::GetCharacter(index)->Unlocked()) continue;
        SetCharacterIndex(index);
        SetCurrentWatchCount(0);
        break;
    }
    // Without this, InitialiseCharacterInformation would return at once and leave the previous
    // character on the panel.
    _initialised = false;
    ResetTimer();
    InitialiseCharacterInformation();
}

void CharacterAdvertisement::ResetTimer() { SetTimerEndDate(UtcNow().AddDays(kCycleDays)); }

void CharacterAdvertisement::WatchButtonText(const std::string& text) {
    // The label is searched for once under the button and then kept.
    if (!_watchButtonText && watchButton)
        _watchButtonText = watchButton->gameObject()->GetComponentInChildren<eng::Label>(true);
    if (auto* l = _watchButtonText.Get()) l->text = text;
}

void CharacterAdvertisement::InitialiseCharacterInformation() {
    // Set only after a full fill, so a call made before any draw leaves it false and a later call
    // tries again.
    if (_initialised) return;
    if (!HasCharacter()) return;  // nothing drawn yet: no panel to fill
    WatchButtonText(CharacterAcquired() ? "Purchased" : "Watch");
    if (auto* l = characterName.Get()) l->text = advertisedCharacter->ID;
    if (auto* img = characterImage.Get()) img->sprite = advertisedCharacter->fullBodyPortrait;
    if (auto* l = watchCount.Get()) l->text = eng::Format("{0} / {1}", CurrentWatchCount(), advertisedCharacter->adPrice);
    SetFillBar(false);
    _initialised = true;
}

void CharacterAdvertisement::UpdateWatchButton() {
    // a video while the window is over or the character owned would count nothing
    if (auto* b = watchButton.Get()) b->interactable = OfferOpen();
}

void CharacterAdvertisement::WatchAdvertisement() {
    // Checked again at the press, since the window may have closed after the button was last
    // updated.
    if (!OfferOpen()) return;
    VideoRewardManager::WatchVideo(RewardType::None, [this] { OnWatchComplete(); }, nullptr);
}

void CharacterAdvertisement::OnWatchComplete() {
    // Ownership is checked again but the window is not, so a video started before the offer closed
    // still counts.
    if (!HasCharacter() || CharacterAcquired()) {
        AudioManager::PlaySound("Menu Back");
        return;
    }
    const int countNow = CurrentWatchCount() + 1;
    // Stored before the price is compared, so progress short of the price is kept, and SetFillBar
    // below reads the new count from storage.
    SetCurrentWatchCount(countNow);
    const int price = advertisedCharacter->adPrice;
    if (auto* l = watchCount.Get()) l->text = eng::Format("{0} / {1}", countNow, price);
    SetFillBar(true);
    AudioManager::PlaySound("Resurrect");
    if (countNow < price) return;
    // Unlocking precedes the steps below: the character is then selected, everything is saved, and
    // the title rebuilds its models. UpdateWatchButton at the end finds the character owned and
    // disables the button.
    advertisedCharacter->SetUnlocked(true);
    const int index = CharacterIndex();
    AnalyticsLogger::LogEvent("Character_Advertisement_Complete", eng::Format("Ads_Watched_{0}", price),
                              eng::Format("Character_{0}", index));
    SaveData::SetCurrentCharacter(index);
    SaveData::SaveAll();
    if (auto* menu = MenuManager::MenuMain.Get()) {
        menu->CreateCharacterModels();
        if (auto* b = menu->characterAdvertisementButton.Get()) b->gameObject()->SetActive(false);
    }
    WatchButtonText("Purchased");
    UpdateWatchButton();
}

void CharacterAdvertisement::SetFillBar(bool animate) {
    // Also keeps the division below from a zero price.
    if (!advertisedCharacter || advertisedCharacter->adPrice <= 0) return;
    // With a price of 4 and 3 videos watched, the target is 0.25 * 3 = 0.75.
    const float target = (1.0f / static_cast<float>(advertisedCharacter->adPrice)) * static_cast<float>(CurrentWatchCount());
    if (!animate) {
        if (auto* bar = fillForeground.Get()) bar->SetFillAmount(target);
        return;
    }
    StartCoroutine(FillBarAnimation(target));
}

eng::Routine CharacterAdvertisement::FillBarAnimation(float target) {
    eng::Image* bar = fillForeground.Get();
    if (!bar) co_return;
    // Starts from the fill now shown, not from the previous count, so the bar does not jump.
    const float start = bar->fillAmount;
    float t = 0;
    // Linear over half a second: from 0.5 to 0.75, the bar stands at 0.625 when t is 0.25.
    // Clamping k to 1 makes the last step land on the target even when a long frame carries t past
    // 0.5.
    while (t < 0.5f) {
        t += eng::Time::DeltaTime();
        float k = 2 * t > 1 ? 1 : 2 * t;
        bar->SetFillAmount(start + (target - start) * k);
        co_await eng::NextFrame();
    }
}

eng::TimeSpan CharacterAdvertisement::GetTimeRemaining(eng::Label* label) {
    eng::TimeSpan span = AdvertisementTimerEndDate() - UtcNow();
    // written once a second on the title: composed in a buffer of its own
    char text[32];
    // Shows the largest unit that is at least one, cut down to a whole number: 50 hours reads "2
    // Days" and 90 minutes "1 Hours". Under one second, or past the end, it reads "Reset".
    if (const int d = static_cast<int>(span.TotalDays()); d > 0)
        std::snprintf(text, sizeof text, "%d Days", d);
    else if (const int h = static_cast<int>(span.TotalHours()); h > 0)
        std::snprintf(text, sizeof text, "%d Hours", h);
    else if (const int m = static_cast<int>(span.TotalMinutes()); m > 0)
        std::snprintf(text, sizeof text, "%d Mins", m);
    else if (const int s = static_cast<int>(span.TotalSeconds()); s > 0)
        std::snprintf(text, sizeof text, "%d Secs", s);
    else
        std::snprintf(text, sizeof text, "Reset");
    // An unchanged text is not written again, which is the usual case while days or hours are
    // shown.
    if (label && label->text != text) label->text.assign(text);
    return span;
}

eng::Routine CharacterAdvertisement::TimerCountDown() {
    while (gameObject()->ActiveInHierarchy()) {
        eng::TimeSpan span = GetTimeRemaining(timeRemaining.Get());
        co_await eng::WaitForSeconds(1);
        // The span was taken before the wait, so "Reset" stays up for about a second first. During
        // the closed days Initialise starts a new countdown that ends the same way, and this
        // repeats until the cycle is complete and a new character is drawn.
        if (span < eng::TimeSpan::Zero()) {
            // a new countdown may start from Initialise once this one has ended
            _countdown = eng::Coroutine();
            Initialise();
            co_return;
        }
    }
}

void CharacterAdvertisement::StopCountdown() {
    if (_countdown.IsRunning()) StopCoroutine(_countdown);
    // Clearing the handle lets the next Initialise start a new countdown.
    _countdown = eng::Coroutine();
}

// Adds a day of elapsed time by moving the stored end one day earlier, which brings the window's
// close and the next draw nearer; AddHour does the same by an hour.
void CharacterAdvertisement::AddDay() { SetTimerEndDate(TimerEndDate().AddDays(-1)); }
void CharacterAdvertisement::AddHour() { SetTimerEndDate(TimerEndDate().AddHours(-1)); }

std::string CharacterAdvertisement::DumpText() const {
    return eng::Format("character={0} watched={1}", CharacterIndex(), CurrentWatchCount());
}

}  // namespace Vantrel::GameEngine
