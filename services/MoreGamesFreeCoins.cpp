/*
 * Drives a claim tile from one stored UTC time. Check compares that time with the clock and paints
 * the tile as claimable or waiting; while waiting it keeps a CountDown routine going, which calls
 * Check again once the time has passed. A press runs AwardPlayer, which pays, stores the next time
 * and ends in Check, so the tile turns to waiting. The stored text decides whether coins are due,
 * while _active only remembers which look is showing.
 */
#include "services/MoreGamesFreeCoins.h"

#include <cstdio>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/GameConstants.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/UIEffects.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/time/clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/VantrelMoreGamesManager.h"

namespace Vantrel::GameEngine {

namespace {
constexpr const char* kDateKey = "More Games: Free Coins Date";

eng::DateTime Now() { return eng::Clock::Current().UtcNow(); }

// Gives nullopt both for a missing text and for one that does not parse; IsDue tells the two
// apart, since only the second deserves a warning.
std::optional<eng::DateTime> DueTime() {
    eng::DateTime d;
    if (!eng::TryParseDateTime(MoreGamesFreeCoins::FreeCoinsDate(), d, eng::DateTimeKind::Utc)) return std::nullopt;
    return d;
}
}  // namespace

std::string MoreGamesFreeCoins::FreeCoinsDate() { return eng::Prefs::GetString(kDateKey, ""); }

void MoreGamesFreeCoins::SetFreeCoinsDate(const eng::DateTime& utc) {
    eng::Prefs::SetString(kDateKey, eng::DateTimeToString(utc));
    eng::Prefs::Save();
}

bool MoreGamesFreeCoins::IsDue(const eng::DateTime& now) {
    auto due = DueTime();
    if (!due) {
        if (!FreeCoinsDate().empty()) eng::Log::Warning("MoreGamesFreeCoins: the stored claim time does not read; the coins are due");
        return true;
    }
    return now > *due;
}

// The parts come from the span's own hours, minutes and seconds, so 7 h 59 min 5 s gives
// "07:59:05" and 1 day 2 h gives "02:00:00". The claim interval of 8 hours stays below the point
// where days would be lost.
std::string MoreGamesFreeCoins::FormatLeft(eng::TimeSpan left) {
    if (left < eng::TimeSpan::Zero()) left = -left;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    return text;
}

void MoreGamesFreeCoins::Start() {
    // a second back, so the strict due test passes at once although the text keeps no fractions
    if (FreeCoinsDate().empty()) SetFreeCoinsDate(Now() - eng::TimeSpan::FromSeconds(1));
    Check();
    if (auto* b = selectButton.Get()) b->onClick.AddListener([this] { Press(); });
}

void MoreGamesFreeCoins::SetPulse(bool on) {
    auto* label = bottomText.Get();
    if (!label) return;
    if (auto* pulse = label->gameObject()->GetComponent<UIPulseEffect>()) pulse->SetEnabled(on);
}

void MoreGamesFreeCoins::Check() {
    if (IsDue(Now())) {
        _active = true;
        if (auto* i = inactiveSprite.Get()) i->gameObject()->SetActive(false);
        if (auto* c = checkMark.Get()) c->SetActive(false);
        if (auto* c = coinSprite.Get()) c->color = eng::Color(1, 1, 1, c->color.a);
        if (auto* t = topText.Get()) t->text = "200 Coins";
        if (auto* t = bottomText.Get()) t->text = "Free!";
        SetPulse(true);
        return;
    }
    // _active starts true, so the first check that finds the coins not due still switches the
    // look. Later checks skip this block and only make sure a countdown runs.
    if (_active) {
        _active = false;
        if (auto* i = inactiveSprite.Get()) i->gameObject()->SetActive(true);
        if (auto* c = checkMark.Get()) c->SetActive(true);
        if (auto* c = coinSprite.Get()) c->color = eng::Color(0.7f, 0.7f, 0.7f, 1);
        if (auto* t = topText.Get()) t->text = "Return in:";
        SetPulse(false);
    }
    // one countdown at a time: a second one would only write the same text
    if (!countDown_.IsRunning()) countDown_ = StartCoroutine(CountDown());
}

eng::Routine MoreGamesFreeCoins::CountDown() {
    auto due = DueTime();
    if (!due) co_return;
    for (;;) {
        // The routine ends itself when the screen is gone or hidden; the next Check that finds the
        // coins not due starts a new one.
        auto* screen = MenuManager::MoreGamesMenu.Get();
        if (!screen || !screen->ActiveInHierarchy()) co_return;
        eng::DateTime now = Now();
        if (now > *due) break;
        if (auto* t = bottomText.Get()) t->text = FormatLeft(*due - now);
        co_await GameConstants::waitForOneSecond;
    }
    // The handle is emptied before Check, which may need to start a new countdown if the clock has
    // moved back and the coins are not due after all.
    countDown_ = {};
    Check();
}

void MoreGamesFreeCoins::Press() {
    if (claiming_) return;
    StartCoroutine(AwardPlayer());
}

void MoreGamesFreeCoins::ResetCooldown() { SetFreeCoinsDate(Now() + eng::TimeSpan::FromSeconds(5)); }

eng::Routine MoreGamesFreeCoins::AwardPlayer() {
    // Due is tested again at the press, because the look on screen may be older than the clock.
    Check();
    if (!IsDue(Now())) {
        AudioManager::PlaySound("Menu Back");
        Check();
        co_return;
    }
    // Set before the first wait, so that Press turns further presses away while the animation
    // plays. OnDisable clears it too.
    claiming_ = true;
    AnalyticsLogger::LogEvent("MoreGames", "ButtonClicked", "FreeCoins");
    eng::OsBridge::Vibrate(0.05f);
    AudioManager::PlaySound("Item Gain");
    _coinRewardTemplate.PerformAnimation();
    co_await eng::WaitForSeconds(_coinRewardTemplate.speed);
    AudioManager::PlaySound("Token Collection");
    eng::OsBridge::Vibrate(0.25f);
    SaveData::AddCoins(kCoins);
    // The 8 hours run from the end of the animation, not from the press. The final Check then
    // reads this new time and starts the countdown.
    SetFreeCoinsDate(Now() + eng::TimeSpan::FromHours(kHoursBetweenClaims));
    AudioManager::PlaySound("Mission");
    claiming_ = false;
    Check();
}

}  // namespace Vantrel::GameEngine
