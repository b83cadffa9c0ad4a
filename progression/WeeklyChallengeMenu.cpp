/*
 * Runs a weekly ladder on a stored end date: each show compares that date with the clock and
 * either reloads the stored rows or zeroes the week's coins and draws a new ladder. Show then
 * fills the coin bar and joins the menu manager's update, which refreshes the timer and the scroll
 * hint until Hide or OnDestroy leaves it. The rows are made once and reused for later weeks.
 * Leaving slides the panel out first and changes screen in the callback passed to the slide.
 */
#include "progression/WeeklyChallengeMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/WeeklyChallenge.h"
#include "services/ConsentForm.h"

namespace Vantrel::GameEngine {

namespace {

eng::RandomSource& LadderStream() {
    static eng::RandomSource stream;
    return stream;
}

eng::DateTime Now() { return eng::Clock::Current().UtcNow(); }

}  // namespace

void WeeklyChallengeMenu::SeedGenerator(uint32_t seed) { LadderStream().InitState(seed); }

eng::DateTime WeeklyChallengeMenu::WeeklyReset() const {
    const eng::DateTime fallback = Now() - eng::TimeSpan::FromMinutes(1);
    // read every second while the title counts down the week: key and text in kept storage
    thread_local std::string t_key, t_text;
    t_key.clear();
    // Must spell the same key as ToString() + ": Last Weekly Reset" in SetWeeklyReset; if the two
    // differ, the stored end is not found and each show starts the week again.
    t_key.append(Name()).append(" (").append(QualifiedName()).append("): Last Weekly Reset");
    // A first run has no key and gets the past date, so InitialiseWeeklyRewards draws the first
    // ladder.
    if (!eng::Prefs::HasKey(t_key)) return fallback;
    eng::Prefs::GetStringInto(t_key, t_text);
    eng::DateTime d;
    if (!eng::TryParseDateTime(t_text, d, eng::DateTimeKind::Utc)) {
        eng::Log::ErrorF("{0}: Unable to convert last weekly reset date.", ToString());
        return fallback;
    }
    return d;
}

void WeeklyChallengeMenu::SetWeeklyReset(const eng::DateTime& utc) {
    eng::Prefs::SetString(ToString() + ": Last Weekly Reset", eng::DateTimeToString(utc));
}

bool WeeklyChallengeMenu::WeeklyChallengeInitialised() const {
    return SaveData::GetBoolSecure(ToString() + ": Weekly Challenge Initialised", false);
}
void WeeklyChallengeMenu::SetWeeklyChallengeInitialised(bool value) {
    SaveData::SetBoolSecure(ToString() + ": Weekly Challenge Initialised", value);
}

void WeeklyChallengeMenu::Awake() {
    if (buttonExit) buttonExit->onClick.AddListener([this] { ExitButtonOnClick(); });
}

// The listener holds a bare this, so it has to leave the update before the menu is gone; m_Joined
// skips the removal when Hide has already done it.
void WeeklyChallengeMenu::OnDestroy() {
    if (m_Joined) MenuManager::onUpdate.RemoveListener(m_UpdateToken);
    m_Joined = false;
}

void WeeklyChallengeMenu::MakeRows() {
    // Rows outlive a hide and a change of week, so a second call keeps them. After a failure the
    // list is empty and the next call tries again.
    if (!_challenges.empty()) return;
    for (int i = 0; i < RowCount; ++i) {
        eng::GameObject* go = challenge ? eng::Instantiate(challenge, challengeHolder ? &challengeHolder->transform() : nullptr) : nullptr;
        // the slot is named for paths; the row inside keeps the one name its stored keys use
        if (go) go->SetName("Row" + std::to_string(i));
        WeeklyChallenge* row = go ? go->GetComponentInChildren<WeeklyChallenge>(true) : nullptr;
        if (!row) {
            // all thirty or none: a ladder with holes would pay the wrong rows
            eng::Log::ErrorF("{0}: the row template makes no row; the ladder is not shown", ToString());
            if (go) eng::Destroy(go);
            for (auto& r : _challenges)
                if (r && r->transform().Parent()) eng::Destroy(r->transform().Parent()->gameObject());
            _challenges.clear();
            return;
        }
        _challenges.emplace_back(row);
    }
}

void WeeklyChallengeMenu::InitialiseWeeklyRewards() {
    if (WeeklyReset() > Now()) {
        InitialiseClaims();
        return;
    }
    if (!WeeklyChallengeInitialised()) {
        eng::Log::InfoF("{0}: First Timer Initialisation Called.", ToString());
        SetWeeklyChallengeInitialised(true);
    }
    SaveData::SetCoinsThisWeek(0);
    GenerateClaims();
    CanClaim = false;
    // Written after the ladder: a stop before this point leaves the old end in place, and the next
    // show draws again. The seven days run from now, so a player back three days late still gets a
    // full week.
    SetWeeklyReset(Now() + eng::TimeSpan::FromDays(7));
    SaveData::SaveAll();
}

void WeeklyChallengeMenu::GenerateClaims() { GenerateClaims(LadderStream()); }

void WeeklyChallengeMenu::GenerateClaims(eng::RandomSource& random) {
    SaveData::SetCoinsThisWeek(0);
    MakeRows();
    float coinReward = CoinStartingValue, gemReward = GemStartingValue, itemReward = ShieldBoostStartingValue;
    bool shields = true;
    for (int i = 0; i < static_cast<int>(_challenges.size()); ++i) {
        WeeklyChallenge* row = _challenges[static_cast<size_t>(i)].Get();
        if (!row) continue;
        const int n = i + 1;
        row->_id = i;
        row->_weeklyChallengeMenu = this;
        row->SetCoinsRequired(CoinRequiredStartingValue * n);
        // The order of the tests settles overlaps: row 20 divides by 10, 5 and 4 and gets the
        // mystery box. Rows 1 to 10 come out as coins, gems, coins, shields, scratch card, gems,
        // coins, boosts, coins, mystery box.
        if (n % 10 == 0) {
            row->InitialiseReward(RewardType::MysteryBox, 1);
        } else if (n % 5 == 0) {
            row->InitialiseReward(RewardType::ScratchCard, 1);
        } else if (n % 4 == 0) {
            // Shields and boosts take turns on one growing amount, kept unrounded between rows:
            // from 1, draws of 0.6 and 1.1 give 1.6 and 2.7, paid as 2 and 3.
            row->InitialiseReward(shields ? RewardType::Shields : RewardType::Boosts, eng::mathf::RoundToInt(itemReward));
            shields = !shields;
            itemReward += random.Range(0.5f, 1.25f);
        } else if (n % 2 == 1) {
            row->InitialiseReward(RewardType::Coins, eng::mathf::RoundToInt(coinReward));
            static constexpr int kSteps[] = {75, 100, 125};
            // Paid first and raised after, so row 1 gives 300 and row 3 gives 375, 400 or 425. A
            // draw added or dropped in one branch shifts the later amounts for the same seed.
            coinReward += static_cast<float>(kSteps[random.Range(0, 3)]);
        } else {
            row->InitialiseReward(RewardType::Gems, eng::mathf::RoundToInt(gemReward));
            gemReward += random.Range(1.0f, 3.25f);
        }
        row->SetUnlocked(false);
        row->InitialiseClaimButton();
        row->SetPosition({0, -800.0f * static_cast<float>(i)});
    }
}

void WeeklyChallengeMenu::InitialiseClaims() {
    CanClaim = false;
    _firstClaim = false;
    MakeRows();
    for (int id = 0; id < static_cast<int>(_challenges.size()); ++id) {
        WeeklyChallenge* row = _challenges[static_cast<size_t>(id)].Get();
        if (!row) continue;
        row->SetData(this, id);
        row->SetPosition({0, -800.0f * static_cast<float>(id)});
        if (row->CanClaim()) {
            CanClaim = true;
            if (!_firstClaim) {
                _firstClaim = true;
                // Aims at the first claimable row: rows sit 800 apart, so with sectionHeight at
                // 800 the row with id 3 needs an offset of 2400.
                _autoScroll = sectionHeight * static_cast<float>(id);
            }
        }
    }
    if (eng::GameObject* c = content.Get())
        if (auto* r = eng::RectTransform::Of(c)) r->anchoredPosition = {0, _autoScroll};
}

void WeeklyChallengeMenu::UpdateCoinBar() {
    const int coins = SaveData::CoinsThisWeek();
    if (eng::Label* l = coinCollectText.Get()) l->text = std::to_string(coins);
    // Equals the last row's requirement: 30 rows of 300 make 9000, so 4500 coins fill half the
    // bar. With no rows the divisor is 300 instead of zero.
    const float total = static_cast<float>(std::max<size_t>(_challenges.size(), 1) * CoinRequiredStartingValue);
    for (auto& f : coinBarFill)
        if (eng::Image* img = f.Get()) img->SetFillAmount(static_cast<float>(coins) / total);
}

void WeeklyChallengeMenu::TimeLeftText(eng::TimeSpan left, char (&out)[32]) {
    // Only the largest unit is shown, cut down rather than rounded: 1 day 23 hours reads "1 Days".
    // A time already past has no positive part and falls through to "Reset".
    if (left.Days() > 0) std::snprintf(out, sizeof out, "%d Days", left.Days());
    else if (left.Hours() > 0) std::snprintf(out, sizeof out, "%d Hours", left.Hours());
    else if (left.Minutes() > 0) std::snprintf(out, sizeof out, "%d Mins", left.Minutes());
    else if (left.Seconds() > 0) std::snprintf(out, sizeof out, "%d Secs", left.Seconds());
    else std::snprintf(out, sizeof out, "Reset");
}

float WeeklyChallengeMenu::TimerFill(eng::TimeSpan left, eng::TimeSpan week) {
    // whole hours, as the timer counts them, divided in floating point
    const double h = std::trunc(left.TotalHours());
    const double t = std::trunc(week.TotalHours());
    if (t == 0) return 1;
    return static_cast<float>(std::fabs(h / t - 1));
}

eng::TimeSpan WeeklyChallengeMenu::GetTimeRemaining(eng::Label* label) {
    const eng::TimeSpan left = WeeklyReset() - Now();
    if (label) {
        char buf[32];
        TimeLeftText(left, buf);
        if (label->text != buf) label->text.assign(buf);
    }
    return left;
}

void WeeklyChallengeMenu::UpdateTimer() {
    const eng::DateTime end = WeeklyReset();
    const eng::TimeSpan week = end - (end - eng::TimeSpan::FromDays(7));
    const eng::TimeSpan left = GetTimeRemaining(timerText.Get());
    const float fill = TimerFill(left, week);
    if (eng::Image* f = timerFill.Get()) {
        f->SetFillAmount(fill);
        f->color = eng::Color::Lerp(eng::Color{1, 0.92f, 0.016f, 1}, eng::Color{1, 0, 0, 1}, fill);
    }
}

void WeeklyChallengeMenu::UpdateScrollDown() {
    if (_challenges.empty() || !_challenges.back()) return;
    UIPopup* hint = scrollDown.Get();
    if (!hint) return;
    const float y = _challenges.back()->transform().Position().y;
    // A last row below 120 means there is more to scroll to. The IsShowing tests keep Show and
    // Hide from being called again on each update.
    if (y < 120 && !hint->IsShowing()) hint->Show();
    else if (y >= 120 && hint->IsShowing()) hint->Hide();
}

void WeeklyChallengeMenu::DisplayScratchCard() {
    // the card is the player's from the claim on, flushed with it: a game stopped during the
    // slide-out must not lose it
    SaveData::SetScratchCardTotal(SaveData::ScratchCardTotal() + 1);
    SaveData::SaveAll();
    StartCoroutine(AnimatedHide([this] {
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* r = MenuManager::instance.Get()) {
            r->DisplayScratchCardMenu(false);
            // without the card screen in the scene the card waits, counted, and the ladder returns
            if (r->Top() == this) Show();
        }
    }));
}

void WeeklyChallengeMenu::ExitButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(AnimatedHide([this] {
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* r = MenuManager::instance.Get()) r->ClearToMainMenu();
    }));
}

// Leaves coins, rows and claims alone; it only moves the end to five seconds ahead, and the first
// Show after that draws the new ladder.
void WeeklyChallengeMenu::ResetWeeklyChallenge() { SetWeeklyReset(Now() + eng::TimeSpan::FromSeconds(5)); }

void WeeklyChallengeMenu::Show() {
    IMenu::Show();
    // DisplayScratchCard can call Show with no Hide in between, and a second join would run
    // OnUpdate twice and lose the first token.
    if (!m_Joined) {
        m_UpdateToken = MenuManager::onUpdate.AddListener([this] { OnUpdate(); });
        m_Joined = true;
    }
    AnalyticsLogger::LogScreenEvent("WeeklyChallengeMenu");
    // Must precede UpdateCoinBar, which reads the coins this may zero and the number of rows it
    // makes.
    InitialiseWeeklyRewards();
    UpdateCoinBar();
    if (UIPopup* s = bottomPanelAnimation.Get()) s->Show();
    StartCoroutine(AnimatedShow());
}

void WeeklyChallengeMenu::Hide() {
    if (m_Joined) MenuManager::onUpdate.RemoveListener(m_UpdateToken);
    m_Joined = false;
    IMenu::Hide();
}

void WeeklyChallengeMenu::OnUpdate() {
    if (!panel || !panel->ActiveSelf()) return;
    UpdateTimer();
    UpdateScrollDown();
}

eng::Routine WeeklyChallengeMenu::AnimatedShow() {
    return SlideScreenPanel(mainPanelAnimation, &_animating, true, nullptr);
}

eng::Routine WeeklyChallengeMenu::AnimatedHide(std::function<void()> finish) {
    return SlideScreenPanel(mainPanelAnimation, &_animating, false, std::move(finish));
}

std::string WeeklyChallengeMenu::DumpText() const {
    return eng::Format("coins={0} canclaim={1} rows={2}", SaveData::CoinsThisWeek(), CanClaim ? 1 : 0,
                       static_cast<int>(_challenges.size()));
}

}  // namespace Vantrel::GameEngine
