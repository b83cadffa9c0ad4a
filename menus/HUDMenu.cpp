/*
 * Drives the in-run display: score and coin labels, power-up bars, gem timer, star challenge,
 * super boost, notices and the resume countdown. UpdateHUD does the regular refresh and returns at
 * once while the panel is off; Show puts the display back to a known state after the HUD was
 * covered. Values come from the shared TempData and SaveData, and some methods here write to them
 * too, such as gems earned, challenge progress and the boost level. What takes time runs as
 * coroutines, with flags such as _pausing and _currentlyShowingNotification keeping a second one
 * from starting beside the first.
 */
#include "menus/HUDMenu.h"

#include <algorithm>
#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Challenge.h"
#include "progression/DailyTaskManager.h"
#include "progression/Mission.h"
#include "run/GameManager.h"
#include "run/TutorialManager.h"
#include "run/player/PlayerController.h"

namespace Vantrel::GameEngine {

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    // The object is touched only on a real change, so callers may repeat the same state in each
    // frame; an empty reference is skipped.
    if (eng::GameObject* g = go.Get(); g && g->ActiveSelf() != active) g->SetActive(active);
}

// A slide whose object is switched off with the covered panel cannot run: it snaps to the
// asked state instead, so that it is where it should be when the panel is shown again.
void SlideIn(UIPopup* s) {
    if (!s) return;
    if (s->gameObject()->transform().Parent() && !s->gameObject()->transform().Parent()->gameObject()->ActiveInHierarchy()) {
        if (!s->IsShowing()) s->ResetToShow();
        return;
    }
    s->Show();
}
void SlideOut(UIPopup* s) {
    if (!s) return;
    if (s->gameObject()->transform().Parent() && !s->gameObject()->transform().Parent()->gameObject()->ActiveInHierarchy()) {
        if (s->IsShowing()) s->ResetToHide();
        return;
    }
    s->Hide();
}

void Particles(std::string_view name) { ParticleSystemManager::Instance()->PlayOnce(name); }

bool RunnerDead() {
    PlayerController* p = PlayerController::Instance.Get();
    return !p || p->currentPlayerState == PlayerState::Dead;
}

// 5 seconds left of 20 give 0.25. A spent timer or a full length of zero gives 0, so there is no
// division by zero.
float Fraction(float remaining, float full) { return remaining > 0 && full > 0 ? remaining / full : 0; }

// A run figure with thousands separators ("N0"), written into the label's own text: the score
// changes every frame, and a playing frame must not allocate.
void WriteN0(std::string& out, double value) {
    long long v = std::llround(value);
    char digits[32];
    int n = 0;
    bool negative = v < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // does not fit the signed type. The longest result, 19 digits and 6 commas, fits the 32
    // characters.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        // Digits are produced from the right and n counts the commas too, so a comma is due at n =
        // 3, 7, 11 and so on. For 1234567 the buffer holds 765,432,1 and is copied backwards as
        // 1,234,567.
        if (n > 0 && n % 4 == 3) digits[n++] = ',';
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    out.clear();
    if (negative) out.push_back('-');
    while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

// ------------------------------------------------------------------ PowerBar

void PowerBar::SetValues(PowerType type, float value) {
    SetActive(magnet, type == PowerType::Magnet);
    SetActive(shield, type == PowerType::Shield);
    SetActive(doubleJump, type == PowerType::DoubleJump);
    SetActive(x2, type == PowerType::X2);
    if (value <= 0) {
        if (gameObject()->ActiveSelf()) gameObject()->SetActive(false);
        return;
    }
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    const auto n = static_cast<float>(bars.size());
    // Bar i lights while i / n is below the value: with 10 bars and 0.35 left, bars 0 to 3 light.
    // A value above 0 thus lights at least the first.
    for (size_t i = 0; i < bars.size(); ++i) SetActive(bars[i], static_cast<float>(i) / n < value);
}

// ------------------------------------------------------------------ HUD

void HUDMenu::Awake() {
    _notificationQueue.clear();
    milestoneProgressNeeded.reserve(16);
}

void HUDMenu::Start() {
    if (auto* b = pauseButton.Get()) b->onClick.AddListener([this] { PauseButtonOnClick(); });
    if (auto* b = superBoostButton.Get()) b->onClick.AddListener([this] { SuperBoostButtonOnClick(); });
    _playerObject = eng::FindObjectOfType<PlayerController>();
    // a profile with fewer pictures than icons is refused with a message, not read past its end
    auto profile = CharacterManager::GameProfile();
    for (size_t i = 0; profile && i < shoppingItemIcons.size(); ++i) {
        if (i >= profile->shoppingSprites.size()) {
            eng::Log::ErrorF("{0}: the edition has no shopping picture {1}", ToString(), static_cast<int>(i));
            break;
        }
        if (eng::GameObject* icon = shoppingItemIcons[i].Get())
            if (auto* img = icon->GetComponent<eng::Image>()) img->sprite = profile->shoppingSprites[i];
    }
}

void HUDMenu::Show() {
    if (panel) panel->SetActive(true);
    InitialiseHUD();
    AnalyticsLogger::LogScreenEvent("MenuPlay", "inGame");
    // A notice still sliding from before the HUD was covered would otherwise go on beside the
    // routine the next notice starts, two routines driving one drop-down.
    if (_notificationRoutine.Lock()) StopCoroutine(_notificationRoutine);
    _notificationRoutine = eng::Coroutine();
    if (auto* drop = notificationObject.Get()) drop->ResetToHide();
    _notificationQueue.clear();
    // Must be cleared by hand: the stopped routine never reaches its own reset, and with the flag
    // still set StartNotifications would refuse to start another.
    _currentlyShowingNotification = false;
    InitialiseChallengeModeHud();
    UpdateCoinDisplay();
    UpdateMultiplier();
    UpdateShields();
    if (auto* l = resumeCountdownLabel.Get()) l->SetEnabled(false);
    IMenu::Show();
    _pausing = false;
    // the pause slide-out took the pause button away too; it comes back with the HUD
    if (auto* p = pauseButtonAnimation.Get()) p->Show();
    StartCoroutine(ShowRoutine());
}

eng::Routine HUDMenu::ShowRoutine() {
    UIPopup* top = topRightAnimation.Get();
    if (!top) co_return;
    top->Show();
    const double wait = top->speed;
    co_await eng::WaitForSeconds(wait);
}

void HUDMenu::InitialiseHUD() {
    // Show also runs after a pause. Once the runner has covered some distance, the gem timer and
    // the gems counted so far must survive, so the set-up is skipped.
    if (TempData::DistanceThisRun != 0) return;
    if (TutorialManager::TutorialPending())
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->InitialiseHUD();
    InitialiseGemTimer();
    if (auto* b = boostButtonAnimation.Get())
        b->SetActive(SaveData::SuperBoost() > 0 && !TempData::ChallengeModeEnabled && TutorialManager::CompletedTutorial() &&
                     TempData::DistanceThisRun <= 30);
    if (TempData::SuperBoostLevel == 0)
        if (auto* bar = boostBarAnimation.Get()) bar->Hide();
}

void HUDMenu::InitialiseGemTimer() {
    if (TutorialManager::CompletedTutorial()) {
        SetActive(gemTimerPanel, true);
        // gemCount.y counts the gems given so far and gemCount.x is the limit; gemTimer.y likewise
        // runs up to gemTimer.x.
        gemCount.y = 0;
        ResetGemTimer();
    } else {
        SetActive(gemTimerPanel, false);
        // UpdateGemTimer stops once y reaches x, so setting the count to 4 keeps the timer idle
        // during the tutorial while the limit is 4 or less.
        gemCount.y = 4;
    }
}

void HUDMenu::ResetGemTimer() {
    for (auto& b : gemBars) SetActive(b, false);
    gemTimer.y = 0;
}

void HUDMenu::PauseButtonOnClick() {
    // Without this test a pause could start over a dead runner, or during the resume countdown,
    // which sets Playing only at its end. RunnerDead also says true when there is no player.
    if (RunnerDead() || TempData::GameState != GameState::Playing) return;
    // A dialog open during play asks for the pause every frame; one slide-out is enough.
    if (_pausing) return;
    _pausing = true;
    StartCoroutine(HideRoutine());
}

eng::Routine HUDMenu::HideRoutine() {
    AudioManager::PlaySound("Menu Back");
    for (auto* slide : {topRightAnimation.Get(), pauseButtonAnimation.Get(), coinBoostAnimation.Get(),
                        boostBarAnimation.Get(), powerUpsAnimation.Get(), boostButtonAnimation.Get()})
        SlideOut(slide);
    // The slide's speed is used as a time in seconds, so the pause menu comes up once the top
    // right slide has had that long to leave.
    const double wait = topRightAnimation ? topRightAnimation->speed : 0;
    co_await eng::WaitForSeconds(wait);
    AnalyticsLogger::LogEvent("InGameButtons", "ButtonClicked", "Pause");
    if (auto* router = MenuManager::instance.Get()) router->DisplayPauseMenu();
}

void HUDMenu::UpdateHUD() {
    if (!panel || !panel->ActiveSelf()) return;
    UpdateChallengeMode();
    UpdateStats();
    UpdateGemTimer();
    if (MessageBox::IsShowingDialog()) PauseButtonOnClick();
    if (TutorialManager::ShowingTutorial)
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->UpdateHUD();
}

void HUDMenu::UpdateStats() {
    if (auto* l = scoreText.Get()) WriteN0(l->text, static_cast<double>(TempData::ScoreThisRun));
    // coin-boost bar
    if (TempData::CoinSprintEnabled) {
        // While the sprint runs, the bar shows the share of its time that is left; otherwise it
        // shows CoinSprint as a share of CoinSprintValue.
        const float full = SaveData::LengthFor(SaveData::CoinBoostTimes, SaveData::CoinBoost());
        const float ratio = full > 0 ? TempData::CoinSprintTime / full : 0;
        ParticleSystemManager* pm = ParticleSystemManager::Instance();
        pm->PlayOnce("Boost Bar Particles");
        if (ParticleEmitter* e = pm->GetSystem("Boost Bar Particles"))
            if (eng::Transform* t = e->transform()) {
                t->SetLocalScale({1, 1, ratio});
                // The emitter shrinks with the bar and moves down as it empties: a ratio of 1 puts
                // it at y 0, 0.5 at -2.5 and 0 at -5.
                t->SetLocalPosition({0, ratio * 5 - 5, 0});
            }
        if (auto* bar = coinBoostBar.Get()) bar->SetFillAmount(ratio);
    } else {
        ParticleSystemManager::Instance()->Stop("Boost Bar Particles");
        if (auto* bar = coinBoostBar.Get())
            bar->SetFillAmount(TempData::CoinSprintValue != 0
                                   ? static_cast<float>(TempData::CoinSprint) / static_cast<float>(TempData::CoinSprintValue)
                                   : 0);
    }
    // The boost is an offer for the start of a run: if none was used by distance 30, the button
    // leaves. After a first use this test no longer applies, and SuperBoostButtonOnClick or
    // BoostRemovalWatch hides the button.
    if (superBoostButton && superBoostButton->gameObject()->ActiveInHierarchy() && TempData::SuperBoostLevel == 0 &&
        TempData::DistanceThisRun >= 30)
        if (auto* b = boostButtonAnimation.Get()) b->Hide();
    UpdatePowerUps();
    UpdateGemTimer();
}

void HUDMenu::UpdatePowerUps() {
    const float magnetF = Fraction(TempData::MagnetTimeRemaining, SaveData::LengthFor(SaveData::MagnetLengths, SaveData::Magnet()));
    const float jumpF =
        Fraction(TempData::doubleJumpTimeRemaining, SaveData::LengthFor(SaveData::DoubleJumpLengths, SaveData::DoubleJump()));
    const float shieldF = Fraction(TempData::InvincibilityTimeRemaining, SaveData::InvincibilityTime);
    const float x2F = Fraction(TempData::ScoreMultiplierTimeRemaining,
                               SaveData::LengthFor(SaveData::ScoreMultiplierLengths, SaveData::DoubleScore()));
    _powerEntries = {PowerEntry{PowerBar::PowerType::Magnet, magnetF}, PowerEntry{PowerBar::PowerType::DoubleJump, jumpF},
                     PowerEntry{PowerBar::PowerType::Shield, shieldF}, PowerEntry{PowerBar::PowerType::X2, x2F}};
    // a stable insertion sort: equal fractions keep the listed order, and unlike std::stable_sort
    // it needs no buffer from the heap in a playing frame
    for (size_t i = 1; i < _powerEntries.size(); ++i)
        for (size_t j = i; j > 0 && _powerEntries[j].value < _powerEntries[j - 1].value; --j)
            std::swap(_powerEntries[j], _powerEntries[j - 1]);
    int running = 0;
    for (const auto& e : _powerEntries) running += e.value > 0 ? 1 : 0;
    if (running >= 2) Mission::AddProgressToMissions(MissionType::MultPowerUps, 1);
    PowerBar* bars[4] = {powerBar1.Get(), powerBar2.Get(), powerBar3.Get(), powerBar4.Get()};
    // The list rises, so index 3 - i gives powerBar1 the power with the largest share left. With
    // magnet 0.2, shield 0.9 and the others 0, powerBar1 shows the shield, powerBar2 the magnet,
    // and the other two hide themselves in SetValues.
    for (int i = 0; i < 4; ++i)
        if (bars[i]) bars[i]->SetValues(_powerEntries[static_cast<size_t>(3 - i)].type, _powerEntries[static_cast<size_t>(3 - i)].value);
    if (auto* s = coinBoostAnimation.Get()) s->SetActive(TempData::CoinSprintEnabled);
    if (auto* s = powerUpsAnimation.Get()) s->SetActive(running > 0);
}

void HUDMenu::UpdateGemTimer() {
    if (gemCount.y >= gemCount.x) return;
    eng::GameObject* dark = nullptr;
    // The first bar still dark is the next to light. With four bars, four intervals light them one
    // by one, and a fifth, finding none dark, clears them all and pays one gem.
    for (auto& b : gemBars)
        if (eng::GameObject* g = b.Get(); g && !g->ActiveSelf()) {
            dark = g;
            break;
        }
    gemTimer.y += eng::Time::DeltaTime();
    if (gemTimer.y < gemTimer.x) return;
    if (dark) {
        dark->SetActive(true);
        gemTimer.y = 0;
        return;
    }
    ResetGemTimer();
    eng::OsBridge::Vibrate(0.25f);
    Particles("GemAppear");
    SaveData::AddGems(1);
    gemCount.y += 1;
    if (gemCount.y >= gemCount.x) SetActive(gemTimerPanel, false);
}

void HUDMenu::UpdateCoinDisplay() {
    if (auto* l = coinText.Get()) WriteN0(l->text, TempData::CoinsCollectedOnRun);
}

void HUDMenu::UpdateMultiplier() {
    eng::Label* l = scoreMultiplierText.Get();
    if (!l) return;
    const int m = TempData::ScoreMultiplier();
    if (m <= 1) {
        if (l->gameObject()->ActiveSelf()) l->gameObject()->SetActive(false);
        return;
    }
    l->gameObject()->SetActive(true);
    l->text = "X" + std::to_string(m);
}

void HUDMenu::UpdateShields() {
    const int owned = SaveData::Shield();
    if (owned <= 0 || TempData::CurrentTheme == CellTheme::RainbowRoad) {
        SetActive(shields, false);
        return;
    }
    if (auto* l = shieldTxt.Get()) l->text = std::to_string(owned);
    // The count is hidden while the invincibility runs or cools down; DelayForShieldShow has it
    // looked at again later.
    SetActive(shields, !(TempData::InvincibilityCooldown > 0 || TempData::InvincibilityTimeRemaining > 0));
}

void HUDMenu::DelayForShieldShow() { StartCoroutine(DelayedShields()); }

// Rereads the state five seconds and one frame later instead of simply showing the shields:
// UpdateShields decides then, and a cooldown still above 0 keeps them hidden.
eng::Routine HUDMenu::DelayedShields() {
    co_await eng::WaitForSeconds(5.0);
    co_await eng::NextFrame();
    UpdateShields();
}

// ------------------------------------------------------------------ star challenge

void HUDMenu::InitialiseChallengeModeHud() {
    Challenge* c = TempData::Challenge;
    // A challenge without milestones has no goal to measure against: no bar rather than a
    // division by zero.
    if (!TempData::ChallengeModeEnabled || !c || c->challengeMilestones.empty() || c->challengeMilestones.back() == 0) {
        SetActive(challengeBarGroup, false);
        return;
    }
    SetActive(challengeBarGroup, true);
    milestoneProgressNeeded.clear();
    float progress = 0;
    switch (c->challengeType) {
        case ChallengeType::Time: progress = TempData::ChallengeTimer; break;
        case ChallengeType::Distance: progress = TempData::ChallengeDistance; break;
        case ChallengeType::Coins: progress = static_cast<float>(TempData::CoinsCollectedOnRun); break;
        case ChallengeType::Tokens: progress = static_cast<float>(TempData::ChallengeTokensCollected); break;
    }
    const auto last = static_cast<float>(c->challengeMilestones.back());
    // Progress is a share of the last milestone, which therefore stands at 1. Milestones 100, 250
    // and 500 become 0.2, 0.5 and 1, and 300 coins give 0.6.
    currentProgress = progress / last;
    if (auto* bar = challengeBar.Get()) bar->SetFillAmount(currentProgress);
    for (size_t i = c->challengeMilestones.size(); i < challengeStarIndicators.size(); ++i)
        SetActive(challengeStarIndicators[i], false);
    // Every milestone is a star to win, whether or not the bar has a marker for it: a challenge
    // with more milestones than markers must still be winnable.
    for (size_t i = 0; i < c->challengeMilestones.size(); ++i) {
        const float f = static_cast<float>(c->challengeMilestones[i]) / last;
        milestoneProgressNeeded.push_back(f);
        eng::GameObject* marker = i < challengeStarIndicators.size() ? challengeStarIndicators[i].Get() : nullptr;
        if (!marker) continue;
        marker->SetActive(true);
        // The position is counted from the middle of the bar: at a length of 400, a share of 0.2
        // lands on -120, 0.5 on 0 and 1 on 200.
        if (auto* r = eng::RectTransform::Of(marker))
            r->anchoredPosition = {f * challengeBarLength - challengeBarLength / 2, r->anchoredPosition.y};
        // The marker's first child is what shows the star as reached. Setting it from the current
        // progress restores the stars won before the HUD was covered.
        if (marker->transform().ChildCount() > 0) marker->transform().GetChild(0)->gameObject()->SetActive(currentProgress >= f);
    }
}

void HUDMenu::UpdateChallengeMode() {
    Challenge* c = TempData::Challenge;
    // Time and distance advance here, so the state test is also what stops them during a pause,
    // the countdown and after a death.
    if (!TempData::ChallengeModeEnabled || !c || TempData::GameState != GameState::Playing || RunnerDead()) return;
    if (c->challengeMilestones.empty() || c->challengeMilestones.back() == 0) return;
    const float dt = eng::Time::DeltaTime();
    float progress = 0;
    switch (c->challengeType) {
        // The sum is stored back in TempData, so it outlives a pause and
        // InitialiseChallengeModeHud can read it on the next Show.
        case ChallengeType::Time: progress = TempData::ChallengeTimer += dt; break;
        case ChallengeType::Distance: progress = TempData::ChallengeDistance += dt * challengeDistanceSpeed * 10; break;
        case ChallengeType::Coins: progress = static_cast<float>(TempData::CoinsCollectedOnRun); break;
        case ChallengeType::Tokens: progress = static_cast<float>(TempData::ChallengeTokensCollected); break;
    }
    currentProgress = progress / static_cast<float>(c->challengeMilestones.back());
    if (auto* bar = challengeBar.Get()) bar->SetFillAmount(currentProgress);
    for (size_t i = 0; i < milestoneProgressNeeded.size(); ++i) {
        // Milestones already paid have an index below Stars() and are skipped, so a star is given
        // once though progress stays above its mark. If one frame passes two marks, the loop
        // awards both, the earlier first.
        if (currentProgress < milestoneProgressNeeded[i] || static_cast<int>(i) < c->Stars()) continue;
        if (i < challengeStarIndicators.size())
            if (eng::GameObject* marker = challengeStarIndicators[i].Get(); marker && marker->transform().ChildCount() > 0)
                marker->transform().GetChild(0)->gameObject()->SetActive(true);
        eng::OsBridge::Vibrate(0.25f);
        Particles("Star");
        c->SetStars(c->Stars() + 1);
        if (c->Stars() == c->TotalStars()) OnChallengeCompletion();
    }
}

void HUDMenu::OnChallengeCompletion() {
    Particles("Confetti Blast");
    Particles("You Won");
    EndChallenge();
}

void HUDMenu::EndChallenge() { _haltRoutine = StartCoroutine(HaltChallenge()); }

eng::Routine HUDMenu::HaltChallenge() {
    // The run goes on while it slows down, and the runner must not die after winning; both ways
    // out of this routine clear the flag again.
    TempData::IsInvincible = true;
    const float start = TempData::ChallengeSpeedMultiplier;
    float t = 0;
    while (t < challengeHaltSpeed) {
        co_await eng::NextFrame();
        // the player may have left the run during the halt (pause, then home): nothing to end then
        if (!TempData::ChallengeModeEnabled ||
            (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause)) {
            TempData::IsInvincible = false;
            co_return;
        }
        t += eng::Time::DeltaTime();
        // A straight ease from start to 0: with a start of 1 and a halt of 2 seconds, half a
        // second in gives 0.75. The min keeps a long last frame at 0 instead of letting the speed
        // turn negative.
        TempData::ChallengeSpeedMultiplier = start + (0 - start) * std::min(1.0f, t / challengeHaltSpeed);
    }
    TempData::IsInvincible = false;
    if (auto* router = MenuManager::instance.Get()) router->DisplayChallengeEndMenu();
}

// ------------------------------------------------------------------ super boost

double HUDMenu::GetTime() { return (eng::Clock::Current().UtcNow() - eng::DateTime::UnixEpoch()).TotalSeconds(); }

void HUDMenu::SuperBoostButtonOnClick() {
    AnalyticsLogger::LogEvent("InGameButtons", "ButtonClicked", "Superboost");
    const double now = GetTime();
    // The half second outlasts the quarter second until BoostRequest sets IsSuperBoosting, so a
    // quick second tap cannot spend another boost in between. The tests come before the spending,
    // so a refused tap leaves nothing behind but the click event already logged.
    if (!(now - _lastClick > 0.5) || SaveData::SuperBoost() < 1 || TempData::IsSuperBoosting) return;
    _lastClick = now;
    SaveData::AddSuperBoost(-1);
    TempData::SuperBoostLevel += 1;
    Mission::AddProgressToMissions(MissionType::PurchaseAndUseSuperBoost, 1);
    if (auto* bar = boostBarAnimation.Get()) bar->Show();
    // Reaching level 1 starts the watch and puts the arrow at its first position; later boosts
    // raise the level under that same watch.
    if (TempData::SuperBoostLevel == 1) {
        StartCoroutine(BoostRemovalWatch());
        if (auto* r = boostArrow.Get()) r->anchoredPosition = {_arrowPositions[0], r->anchoredPosition.y};
    }
    for (size_t i = 0; i < boostFill.size(); ++i)
        if (auto* img = boostFill[i].Get()) img->SetEnabled(static_cast<int>(i) < TempData::SuperBoostLevel);
    if (TempData::SuperBoostLevel >= 3 || SaveData::SuperBoost() <= 0)
        if (auto* b = boostButtonAnimation.Get()) b->Hide();
    Particles("Basket Particles");
    StartCoroutine(BoostRequest());
}

eng::Routine HUDMenu::BoostRequest() {
    co_await eng::WaitForSeconds(0.25);
    TempData::IsSuperBoosting = true;
    AnalyticsLogger::LogEvent("Boost", "Used", "Headstart");
}

eng::Routine HUDMenu::BoostRemovalWatch() {
    // Outlasts the quarter second in BoostRequest, so the time is first looked at after the boost
    // has been asked for. Bar and button then leave once SuperBoostTime is 2.5 or less.
    co_await eng::WaitForSeconds(0.5);
    while (TempData::SuperBoostTime > 2.5f) co_await eng::NextFrame();
    SlideOut(boostBarAnimation.Get());
    SlideOut(boostButtonAnimation.Get());
}

// ------------------------------------------------------------------ notifications

std::string HUDMenu::BuildWordText(const std::string& white, const std::string& black) {
    // white is the part already collected and black the whole word. With TO and TOKEN, TO stays
    // plain and KEN goes inside the colour tag. The size test matters because append throws when
    // the start lies past the end of black.
    std::string out = white;
    out += "<color=#A021A1A1>";
    if (white.size() < black.size()) out.append(black, white.size(), std::string::npos);
    out += "</color>";
    return out;
}

void HUDMenu::ShowNotification(const std::string& title, const std::string& description) {
    _notificationQueue.push_back({title, description, {}, {}});
    StartNotifications();
}

void HUDMenu::ShowLetterNotification() {
    // the whole word, and the letters of it collected so far
    Notification n;
    if (DailyTaskManager* daily = DailyTaskManager::Manager.Get()) {
        n.WordOfTheDayBlack = daily->GetCurrentWord();
        n.WordOfTheDayWhite = daily->GetCurrentProgress();
    }
    _notificationQueue.push_back(std::move(n));
    StartNotifications();
}

void HUDMenu::StartNotifications() {
    if (_currentlyShowingNotification) return;
    // Set before the routine starts; notices added while it runs just wait in the queue, and the
    // running routine picks them up.
    _currentlyShowingNotification = true;
    _notificationRoutine = StartCoroutine(NotificationRoutine());
}

eng::Routine HUDMenu::NotificationRoutine() {
    while (true) {
        // The test and the clearing of the flag happen with no wait between them, so a notice
        // cannot slip in after the queue was found empty and be left unshown.
        if (_notificationQueue.empty()) {
            _currentlyShowingNotification = false;
            co_return;
        }
        eng::Log::InfoF("{0}: {1}", ToString(), static_cast<int>(_notificationQueue.size()));
        AudioManager::PlaySound("Mission");
        // A reference into the queue: the labels must be filled before pop_front, which destroys
        // the notice.
        const Notification& n = _notificationQueue.front();
        // A plain notice has both word fields empty and a letter notice has no title or
        // description. All three labels are written for each, so no text of the notice before
        // remains.
        if (auto* l = notificationTitle.Get()) l->text = n.Title;
        if (auto* l = notificationDescription.Get()) l->text = n.Description;
        if (auto* l = wordOfTheDay.Get()) l->text = BuildWordText(n.WordOfTheDayWhite, n.WordOfTheDayBlack);
        _notificationQueue.pop_front();
        UIPopup* drop = notificationObject.Get();
        if (drop) drop->speed = notificationPopUpSpeed;
        if (drop && !drop->IsShowing()) {
            SlideIn(drop);
            co_await eng::WaitForSeconds(2.0);
            co_await eng::WaitForSeconds(1.0);
        }
        if (drop && drop->IsShowing()) SlideOut(drop);
        co_await eng::WaitForSeconds(0.25);
    }
}

void HUDMenu::ShowChestNotification(int id) {
    if (id < 0 || id >= static_cast<int>(shoppingItemIcons.size())) {
        eng::Log::ErrorF("{0}: no shopping item {1}", ToString(), id);
        return;
    }
    for (auto& icon : shoppingItemIcons) SetActive(icon, false);
    SetActive(shoppingItemIcons[static_cast<size_t>(id)], true);
    if (auto* l = shoppingNotificationText.Get())
        l->text = std::to_string(SaveData::GetShoppingItemCurrent(id)) + "/" + std::to_string(SaveData::GetShoppingItemTotal(id));
    // A newer item replaces the one on show: the running routine is stopped, and as it can no
    // longer clear the flag or slide the panel away, both are done here.
    if (shoppingDropDown) {
        StopCoroutine(_shoppingDropDownAnimation);
        shoppingDropDown = false;
        if (auto* s = shoppingNotification.Get()) s->ResetToHide();
    }
    _shoppingDropDownAnimation = StartCoroutine(ShoppingDropDown());
}

eng::Routine HUDMenu::ShoppingDropDown() {
    shoppingDropDown = true;
    UIPopup* s = shoppingNotification.Get();
    if (s) {
        s->speed = notificationPopUpSpeed;
        SlideIn(s);
    }
    co_await eng::WaitForSeconds(2.0);
    co_await eng::WaitForSeconds(1.0);
    SlideOut(s);
    co_await eng::WaitForSeconds(0.25);
    shoppingDropDown = false;
}

// ------------------------------------------------------------------ resume countdown

void HUDMenu::WaitForPauseResume() { StartCoroutine(ResumeCountdown()); }

eng::Routine HUDMenu::ResumeCountdown() {
    // Each label waits half a second before it shows, so the words appear at about 0.5, 1.5, 2.5
    // and 3.5 seconds. A fade of 0.7 seconds is over before the next begins. Play resumes at about
    // 3.75, while GO! is still fading.
    StartCoroutine(CountdownLabel("3", "Countdown", false));
    co_await eng::WaitForSeconds(1.0);
    StartCoroutine(CountdownLabel("2", "Countdown", false));
    co_await eng::WaitForSeconds(1.0);
    StartCoroutine(CountdownLabel("1", "Countdown", false));
    co_await eng::WaitForSeconds(1.0);
    StartCoroutine(CountdownLabel("GO!", "Countdown Go", true));
    co_await eng::WaitForSeconds(0.5);
    co_await eng::WaitForSeconds(0.25);
    TempData::IsPaused = false;
    TempData::GameState = GameState::Playing;
    if (auto* gm = GameManager::Instance.Get()) gm->PauseObstacleAudio(false);
}

// The strings are taken by value because the routine goes on after the caller's arguments are
// gone; a reference would dangle after the first wait.
eng::Routine HUDMenu::CountdownLabel(std::string value, std::string sound, bool closing) {
    constexpr float kDuration = 0.7f;
    eng::Label* label = resumeCountdownLabel.Get();
    if (!label) co_return;
    eng::Color start = label->color;
    start.a = 1;
    eng::Color end = start;
    end.a = 0;
    co_await eng::WaitForSeconds(0.5);
    // Fetched again after each wait, as the label may have been destroyed in the meantime.
    label = resumeCountdownLabel.Get();
    if (!label) co_return;
    label->SetEnabled(true);
    label->text = value;
    AudioManager::PlaySound(sound);
    if (closing) eng::OsBridge::Vibrate(0.5f);
    float t = 0;
    while (t < kDuration) {
        label->color = eng::Color::Lerp(start, end, std::min(1.0f, t / kDuration));
        co_await eng::NextFrame();
        label = resumeCountdownLabel.Get();
        if (!label) co_return;
        t += eng::Time::DeltaTime();
    }
    label->color = end;
    // Just the closing word switches the label off; the earlier ones leave it on, invisible at
    // alpha 0, for the next.
    if (closing) label->SetEnabled(false);
}

}  // namespace Vantrel::GameEngine
