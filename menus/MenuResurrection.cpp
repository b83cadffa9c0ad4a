/*
 * Offers to save the runner for a gem, a video or, before the tutorial is complete, for nothing,
 * and declines by itself when the countdown ends. IsShowing marks the offer as open: whichever
 * path settles it clears the flag, and the others test it before acting. A decline stops the
 * coroutines and hands over to the death or challenge end screen; a revive calls the runner,
 * slides the panel out and pops this screen. Invincibility starts with the slide-in and ends one
 * second after a slide-out.
 */
#include "menus/MenuResurrection.h"

#include <algorithm>
#include <string>

#include "economy/PurchasesPopup.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "run/TutorialManager.h"
#include "run/player/PlayerController.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
MenuManager* Router() { return MenuManager::instance.Get(); }

void SetVisible(const eng::Ref<eng::Button>& b, bool on) {
    if (auto* button = b.Get()) button->gameObject()->SetActive(on);
}
}  // namespace

void MenuResurrection::Start() {
    if (panel) _mainPanelAnimation = panel->GetComponentInChildren<UIPopup>(true);
    _gamePlayer = PlayerController::Instance;
    // Both gem buttons share one handler, so the free revive takes the gem path with a cost of 0.
    for (auto* b : {gemReviveButton.Get(), gemBigReviveButton.Get()})
        if (b) b->onClick.AddListener([this] { ButtonSaveMeOnClick(); });
    for (auto* b : {adReviveButton.Get(), adBigReviveButton.Get()})
        if (b) b->onClick.AddListener([this] { WatchVidPressed(); });
}

// Fades from yellow to red by taking green and blue down to 0: at 0.5 green is about 0.46 and blue
// about 0.008. Values outside 0 to 1 are clamped.
eng::Color MenuResurrection::RingColour(float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const eng::Color yellow{1, 235.0f / 255, 4.0f / 255, 1};
    return {1, yellow.g + (0 - yellow.g) * f, yellow.b + (0 - yellow.b) * f, 1};
}

bool MenuResurrection::PopupActive() const {
    auto* popup = MenuManager::PurchasesPopup.Get();
    return popup && popup->Active();
}

void MenuResurrection::Show() {
    IMenu::Show();
    // the runner may have been made after this screen started
    if (!_gamePlayer) _gamePlayer = PlayerController::Instance;
    AudioManager::PlaySound("Save Me Countdown");
    AudioManager::StopSound("Magnet");
    AudioManager::StopSound("Shield");
    AudioManager::StopSound("Boost");
    // Show also runs when a screen above is popped, which would reopen an offer already settled;
    // PopAfterRevive therefore removes such screens without showing this one.
    IsShowing = true;
    if (auto* t = timer.Get()) t->SetFillAmount(0);
    AnalyticsLogger::LogScreenEvent("MenuResurrection");
    const bool tutorialDone = TutorialManager::CompletedTutorial();
    // At 0 the gem check passes with an empty purse and the later charge takes nothing.
    _resurrectionCost = tutorialDone ? 1 : 0;
    for (auto& ref : gemPrice)
        if (auto* l = ref.Get()) {
            l->text = _resurrectionCost == 0 ? std::string("Free") : std::to_string(_resurrectionCost);
            l->gameObject()->SetActive(tutorialDone);
        }
    const bool free = !tutorialDone;
    StartCoroutine(AnimatedShow(free));
    if (auto* t = tapAnim.Get()) t->SetActive(free);
    if (auto* t = timer.Get()) {
        eng::Transform* ring = t->transform().Parent();
        if (ring && ring->Parent()) ring = ring->Parent();
        if (ring) ring->gameObject()->SetActive(tutorialDone);
    }
    SetVisible(gemReviveButton, tutorialDone);
    SetVisible(adReviveButton, tutorialDone);
    SetVisible(gemBigReviveButton, free);
}

eng::Routine MenuResurrection::AnimatedShow(bool freeRevive) {
    TempData::IsInvincible = true;
    _animating = true;
    float wait = 0;
    if (UIPopup* s = _mainPanelAnimation.Get()) {
        s->Show();
        // The popup's speed is used as a time in seconds: at 0.5 the back action stays blocked for
        // 0.8 seconds.
        wait = s->speed;
    }
    co_await eng::WaitForSeconds(wait + 0.3f);
    // the countdown held behind the store popup goes on from where it stopped rather than
    // starting over beside it
    if (!freeRevive && !_countdown.IsRunning()) _countdown = StartCoroutine(CountdownMenu());
    _animating = false;
}

eng::Routine MenuResurrection::CountdownMenu() {
    float t = 0;
    while (t < _duration) {
        co_await eng::NextFrame();
        // Held frames add nothing to t. With a duration of 5, two seconds counted and then ten in
        // the store still leave the ring at 0.4. The wait stands before this test, so a held
        // countdown still yields each frame.
        if (PopupActive() || _watchingVideo || MessageBox::IsShowingDialog()) continue;
        t += eng::Time::DeltaTime();
        const float f = std::clamp(t / _duration, 0.0f, 1.0f);
        if (auto* ring = timer.Get()) {
            ring->SetFillAmount(f);
            ring->color = RingColour(f);
        }
    }
    if (IsShowing) BackButtonOnClick();
}

void MenuResurrection::BackButtonOnClick() {
    if (PopupActive() || _watchingVideo || ConsentForm::Showing || _animating) return;
    if (!IsShowing) return;  // already taken or declined: a second decline would end the run twice
    ShowBanner(false);
    AudioManager::StopSound("Save Me Countdown");
    // Ends the countdown and any wait for gems. It has to come before the slide-out below is
    // started, or it would stop that too.
    StopAllCoroutines();
    IsShowing = false;
    std::function<void()> finish;
    if (TempData::ChallengeModeEnabled) {
        finish = [] {
            if (auto* r = Router()) r->DisplayChallengeEndMenu();
        };
    } else {
        finish = [this] {
            if (auto* player = _gamePlayer.Get()) {
                player->SendToDeathMenu();
            } else if (auto* r = Router()) {
                // no runner in the scene (nothing to save): hand over to the results directly
                r->OnDeathMenuShow();
            }
        };
    }
    StartCoroutine(AnimatedHide(std::move(finish)));
}

eng::Routine MenuResurrection::AnimatedHide(std::function<void()> finish) {
    AudioManager::PlaySound("Menu Back");
    _animating = true;
    float wait = 0;
    if (UIPopup* s = _mainPanelAnimation.Get()) {
        s->Hide();
        wait = s->speed;
    }
    co_await eng::WaitForSeconds(wait);
    _animating = false;
    // Runs right after the slide, ahead of the last second: at a speed of 0.5 the next step comes
    // at 0.5 seconds and invincibility ends at 1.5.
    if (finish) finish();
    co_await eng::WaitForSeconds(1.0f);
    TempData::IsInvincible = false;
}

void MenuResurrection::ButtonSaveMeOnClick() {
    // the offer is over, or a video revive is on its way: a gem revive now would pay twice
    if (!IsShowing || _watchingVideo) return;
    if (SaveData::Gems() < _resurrectionCost) {
        // No finish action, and IsShowing stays true: the offer is still open behind the store,
        // and the wait started below completes it once the gems arrive.
        StartCoroutine(AnimatedHide(nullptr));
        if (auto* r = Router()) r->DisplayPurchasesPopup();
    }
    // The test keeps a second press from starting a second wait, which could charge twice.
    if (!_gemWait.IsRunning()) _gemWait = StartCoroutine(WaitOnGemsPurchased());
}

eng::Routine MenuResurrection::WaitOnGemsPurchased() {
    while (SaveData::Gems() < _resurrectionCost) {
        if (!IsShowing) co_return;
        co_await eng::NextFrame();
    }
    while (MessageBox::IsShowingDialog()) co_await eng::NextFrame();
    // Asked again because the offer may have closed during the dialog; nothing has been charged
    // yet.
    if (!IsShowing) co_return;
    SaveData::AddGems(-_resurrectionCost);
    SaveData::SaveAll();
    AnalyticsLogger::LogEvent("revive", "reason", "gems_" + std::to_string(_resurrectionCost));
    AnalyticsLogger::LogPurchaseEvent("gems", _resurrectionCost, "resurrection");
    TutorialManager::SetCompletedResTutorial(true);
    TempData::BoughtResurrectionsThisRun += 1;
    if (auto* player = _gamePlayer.Get()) player->OnMenuResurrect();
    IsShowing = false;
    // Stops the countdown alone, since StopAllCoroutines would take in this routine as well.
    if (_countdown.IsRunning()) StopCoroutine(_countdown);
    AudioManager::StopSound("Save Me Countdown");
    StartCoroutine(AnimatedHide([this] { PopAfterRevive(); }));
}

void MenuResurrection::WatchVidPressed() {
    if (!IsShowing || _watchingVideo) return;
    AnalyticsLogger::LogEvent("RewardedVideo", "slot_name", "resurrection");
    AnalyticsLogger::LogEvent("revive", "reason", "video");
    // Set before the call, so an action that runs within it can still clear the flag afterwards.
    _watchingVideo = true;
    AudioManager::StopSound("Save Me Countdown");
    const bool started = VideoRewardManager::WatchVideo(
        RewardType::Resurrection, [this] { VideoWatched(); },
        [this] { StartCoroutine(AutoDisableWatchVideo()); });
    // offline or no video ready: neither action will come, so stop waiting for one
    if (!started) _watchingVideo = false;
}

void MenuResurrection::VideoWatched() {
    StartCoroutine(FreeRevive());
    _watchingVideo = false;
}

eng::Routine MenuResurrection::FreeRevive() {
    while (MessageBox::IsShowingDialog()) co_await eng::NextFrame();
    bool revived = false;
    if (IsShowing) {
        if (auto* player = _gamePlayer.Get()) player->OnMenuResurrect();
        IsShowing = false;
        // Remembers who settled the offer, since IsShowing is false by now in either case.
        revived = true;
        if (_countdown.IsRunning()) StopCoroutine(_countdown);
    }
    TempData::ResurrectionsThisRun += 1;
    TempData::BoughtResurrectionsThisRun += 1;
    co_await eng::NextFrame();
    // only the revive leaves the stack; an offer already gone has left it its own way
    if (revived) StartCoroutine(AnimatedHide([this] { PopAfterRevive(); }));
}

eng::Routine MenuResurrection::AutoDisableWatchVideo() {
    co_await eng::WaitForSeconds(1.0f);
    co_await eng::WaitForSeconds(0.5f);
    _watchingVideo = false;
}

void MenuResurrection::PopAfterRevive() {
    MenuManager* r = Router();
    if (!r) return;
    const auto& stack = r->MenuStack();
    // Without this check the loop would pop every screen when this one is not on the stack. From
    // HUD, save-me, store it drops the store unshown, and the last pop then shows the HUD.
    bool onStack = false;
    for (auto& m : stack) onStack |= m.Get() == this;
    // gems bought inside the store popup: it is still above this screen, and popping it would
    // show the offer again over the revived run
    while (onStack && r->Top() && r->Top() != this) r->PopMenu(false);
    if (r->Top() == this) r->PopMenu();
}

}  // namespace Vantrel::GameEngine
