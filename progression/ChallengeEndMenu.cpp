/*
 * Shows the outcome of a challenge run and pays the reward of a first win. Show derives the state
 * from TempData and slides the panel in, after which AnimateStars pops the stars up. A claim runs
 * from ClaimReward through Collection, which credits with Grant and leaves by AwardPlayer; retry
 * and exit pay nothing. The ways out share AnimatedHide, whose finishing step resets the panels
 * and opens what comes next. _animating blocks presses while something moves, and _claimed stops a
 * second payment.
 */
#include "progression/ChallengeEndMenu.h"

#include <algorithm>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/GameConstants.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Challenge.h"
#include "run/player/PlayerController.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (eng::GameObject* g = go.Get()) g->SetActive(active);
}
void SetActive(const eng::Ref<eng::Button>& b, bool active) {
    if (eng::Button* g = b.Get()) g->gameObject()->SetActive(active);
}
eng::Vector3 Lerp(eng::Vector3 a, eng::Vector3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
eng::Vector3 Times(eng::Vector3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }

}  // namespace

void ChallengeEndMenu::Awake() {
    if (buttonClaim) buttonClaim->onClick.AddListener([this] { ClaimButtonOnClick(); });
    if (buttonDouble) buttonDouble->onClick.AddListener([this] { DoubleButtonOnClick(); });
    if (buttonRetry) buttonRetry->onClick.AddListener([this] { RetryButtonOnClick(); });
    if (buttonExit) buttonExit->onClick.AddListener([this] { ExitButtonOnClick(); });
}

void ChallengeEndMenu::Show() {
    IMenu::Show();
    AnalyticsLogger::LogScreenEvent("Challenges");
    Challenge* c = TempData::Challenge;
    _claimed = false;
    // Completed() cannot tell a first win from a repeat here, because SetStars has already stored
    // the completion when the last star was won. The answer has to come from the flag in TempData.
    _canAward = !TempData::ChallengeWasCompleted;
    _totalStars = c ? c->TotalStars() : 0;
    const int won = c ? c->Stars() : 0;
    // 2 stars of 3 is a failure. Without a challenge both counts are 0 and this is false, but
    // CanClaimNow still refuses to pay.
    _failed = won < _totalStars;
    const RewardType reward = c ? c->rewardType : RewardType::None;
    const bool box = reward == RewardType::MysteryBox;

    // Winner, failed and already won exclude one another, so one of the three panels is on. leave
    // below is the exact opposite of winner: retry and exit never stand beside the claim buttons.
    const bool winner = _canAward && !_failed;
    SetActive(winnerObject, winner);
    SetActive(failedObject, _canAward && _failed);
    SetActive(alreadyWonObject, !_canAward);
    const bool leave = _failed || !_canAward;
    SetActive(buttonRetry, leave);
    SetActive(buttonExit, leave);
    SetActive(winnerText, !_failed);
    SetActive(failedText, _failed);
    // A mystery box is not offered doubled, so the claim button stands alone in the middle;
    // otherwise it sits at -325 to leave room for the other.
    if (eng::Button* b = buttonClaim.Get())
        if (auto* r = eng::RectTransform::Of(b->gameObject())) r->anchoredPosition = {box ? 0.0f : -325.0f, r->anchoredPosition.y};
    // a reward is offered with the winner panel only; the others lead away by retry and exit
    SetActive(buttonClaim, winner);
    SetActive(buttonDouble, winner && !box);

    if (!stars.empty())
        if (eng::GameObject* s0 = stars.front().Get(); s0 && s0->transform().Parent()) {
            eng::Transform* row = s0->transform().Parent();
            const eng::Vector3 p = row->LocalPosition();
            row->SetLocalPosition({p.x, _totalStars <= 3 ? 455.0f : 516.0f, p.z});
            const float k = _totalStars <= 3 ? 1.1f : 1.0f;
            row->SetLocalScale({k, k, k});
        }
    LayOutStarRow();
    // the pop-in grows every star to the size it had at the first show
    const bool record = _starScales.empty();
    for (size_t i = 0; i < stars.size(); ++i) {
        eng::GameObject* s = stars[i].Get();
        // Must come before the scale is set to zero below. A missing star records 1, 1, 1, which
        // keeps the indices in step with the stars.
        if (record) _starScales.push_back(s ? s->transform().LocalScale() : eng::Vector3{1, 1, 1});
        if (!s) continue;
        s->SetActive(static_cast<int>(i) < _totalStars);
        if (s->transform().ChildCount() > 0) s->transform().GetChild(0)->gameObject()->SetActive(static_cast<int>(i) < won);
        s->transform().SetLocalScale({0, 0, 0});
    }

    // A kind without a picture gives -1; no child has that index, so all the prize pictures go
    // off.
    const int index = ChallengeObject::RewardPictureIndex(reward);
    if (index < 0) eng::Log::ErrorF("{0}: no reward picture for the reward kind {1}", ToString(), static_cast<int>(reward));
    if (eng::GameObject* p = prizeImages.Get())
        for (int i = 0; i < p->transform().ChildCount(); ++i) p->transform().GetChild(i)->gameObject()->SetActive(i == index);
    if (eng::Label* l = prizeText.Get()) {
        l->text = std::to_string(c ? c->rewardValue : 0);
        l->gameObject()->SetActive(!box);
    }
    if (UIPopup* s = bottomPanelAnimation.Get()) s->Show();
    StartCoroutine(AnimatedShow());
}

// Both claim buttons ask here before a payment starts. An open consent form blocks the press too.
bool ChallengeEndMenu::CanClaimNow() const {
    // only a won first completion pays, and only once, whatever is pressed during the slide-out
    return !_animating && _canAward && !_failed && !_claimed && !ConsentForm::Showing && TempData::Challenge;
}

void ChallengeEndMenu::ClaimButtonOnClick() {
    if (CanClaimNow()) ClaimReward(false);
}
void ChallengeEndMenu::DoubleButtonOnClick() {
    if (CanClaimNow()) ClaimReward(true);
}

void ChallengeEndMenu::ClaimReward(bool containsAdvertisement) {
    Challenge* c = TempData::Challenge;
    if (!c) return;
    _currentRewardValue = c->rewardValue;
    if (containsAdvertisement) {
        // The reward comes in a callback that may run after the menu is gone, hence the ref.
        // _claimed is set in there and not before, so a video that brings no reward leaves the
        // claim open; the test on it refuses a second payment if the plain claim was taken
        // meanwhile.
        VideoRewardManager::WatchVideo(c->rewardType, [this, ref = eng::Ref<ChallengeEndMenu>(this)] {
            if (!ref || _claimed) return;
            _claimed = true;
            // A reward of 50 is collected as 100.
            _currentRewardValue *= 2;
            AnalyticsLogger::LogEvent("ChallengeEndMenu", "DoubleButton", std::to_string(_currentRewardValue));
            StartCoroutine(Collection());
        }, nullptr);
        return;
    }
    // Set before the coroutine starts, so a second press is refused at once.
    _claimed = true;
    AnalyticsLogger::LogEvent("ChallengeEndMenu", "ClaimButton", std::to_string(_currentRewardValue));
    StartCoroutine(Collection());
}

// Credits _currentRewardValue, which ClaimReward must have set, and saves. The kind is read from
// TempData::Challenge, so that must still be the challenge being claimed.
void ChallengeEndMenu::Grant() {
    Challenge* c = TempData::Challenge;
    const int v = _currentRewardValue;
    switch (c ? c->rewardType : RewardType::None) {
        case RewardType::Coins: SaveData::AddCoins(v); AnalyticsLogger::LogCurrencyEvent("coins", v); break;
        case RewardType::Gems: SaveData::AddGems(v); AnalyticsLogger::LogCurrencyEvent("gems", v); break;
        case RewardType::Shields: SaveData::AddShield(v); AnalyticsLogger::LogCurrencyEvent("shields", v); break;
        case RewardType::Boosts:
            SaveData::AddSuperBoost(v);
            AnalyticsLogger::LogCurrencyEvent("boosts", v);
            break;
        default: break;
    }
    SaveData::SaveAll();
}

// Pays the mystery box as a scratch card; the other kinds were credited by Grant before and just
// close the menu.
void ChallengeEndMenu::AwardPlayer() {
    Challenge* c = TempData::Challenge;
    if (c && c->rewardType == RewardType::MysteryBox) {
        DisplayScratchCard();
        return;
    }
    CloseMenu();
}

eng::Routine ChallengeEndMenu::Collection() {
    // Blocks retry and exit during the flight.
    _animating = true;
    Challenge* c = TempData::Challenge;
    const RewardType kind = c ? c->rewardType : RewardType::None;
    // credited before the flight: a game closed during it keeps the reward
    if (kind != RewardType::MysteryBox) Grant();
    if (kind == RewardType::Coins || kind == RewardType::Gems) {
        eng::OsBridge::Vibrate(0.05f);
        AudioManager::PlaySound("Item Gain");
        RewardCollection::AnimationStyle& flight = kind == RewardType::Gems ? gemRewardAnimation : coinRewardAnimation;
        flight.PerformAnimation();
        // speed is used as the length of the flight in seconds, and the landing sound waits for
        // it. Kinds without a flight go straight on to AwardPlayer.
        co_await eng::WaitForSeconds(flight.speed);
        AudioManager::PlaySound("Token Collection");
        eng::OsBridge::Vibrate(0.25f);
    }
    // the close that follows keeps the screen busy until it has left
    AwardPlayer();
}

void ChallengeEndMenu::RetryButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(AnimatedHide([this] {
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        // The order matters: the speed multiplier is set after ResetData, so the reset cannot
        // overwrite it, and the old run is ended before PlayGame starts a new one. Clearing the
        // stars does not undo a completion.
        TempData::ResetData();
        if (Challenge* c = TempData::Challenge) {
            c->SetStars(0);
            TempData::ChallengeSpeedMultiplier = c->runSpeed;
        }
        if (PlayerController* p = PlayerController::Instance.Get()) p->KillPlayer(true, nullptr);
        MenuManager* r = MenuManager::instance.Get();
        if (r) r->EndGame();
        AudioManager::PlaySound("Menu Back");
        if (r) r->PlayGame();
    }));
}

void ChallengeEndMenu::ExitButtonOnClick() {
    if (_animating || ConsentForm::Showing) return;
    CloseMenu();
}

void ChallengeEndMenu::CloseMenu() {
    // Cleared before the slide-out starts, so the challenge dump reports no running challenge from
    // here on.
    TempData::ChallengeModeEnabled = false;
    StartCoroutine(AnimatedHide([this] {
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* r = MenuManager::instance.Get()) r->DisplayChallengesMenu();
    }));
}

void ChallengeEndMenu::DisplayScratchCard() {
    // the card is the player's from the claim on, flushed with it: a game stopped during the
    // slide-out must not lose it
    SaveData::SetScratchCardTotal(SaveData::ScratchCardTotal() + 1);
    SaveData::SaveAll();
    StartCoroutine(AnimatedHide([this] {
        if (UIPopup* s = mainPanelAnimation.Get()) s->ResetToHide();
        if (UIPopup* s = bottomPanelAnimation.Get()) s->ResetToHide();
        AudioManager::PlaySound("Menu Back");
        if (auto* r = MenuManager::instance.Get()) {
            r->DisplayScratchCardMenu(true);
            // without the card screen in the scene the card waits, counted, and the list opens
            if (r->Top() == this) r->DisplayChallengesMenu();
        }
    }));
}

void ChallengeEndMenu::LayOutStarRow() {
    // Recorded once: the loop at the end moves the stars, so a later reading would take shifted
    // places for the slots.
    if (_starSlotX.empty())
        for (auto& s : stars) {
            eng::RectTransform* r = s ? eng::RectTransform::Of(s.Get()) : nullptr;
            _starSlotX.push_back(r ? r->anchoredPosition.x : 0.0f);
        }
    // With one slot the division below would be by zero; with none there is nothing to place.
    if (_starSlotX.size() < 2) return;
    const auto [lo, hi] = std::minmax_element(_starSlotX.begin(), _starSlotX.end());
    const float middle = (*lo + *hi) / 2;
    // Slots at -200, -100, 0, 100 and 200 give middle 0 and step 100; 3 stars then stand at -100,
    // 0 and 100. The two left over land at 200 and 300, switched off by Show. A total of 0 is laid
    // out like 1.
    const float step = (*hi - *lo) / static_cast<float>(_starSlotX.size() - 1);
    // a challenge of fewer milestones than slots shows its stars centred, not from the left
    const float first = middle - step * static_cast<float>(std::max(_totalStars, 1) - 1) / 2;
    for (size_t i = 0; i < stars.size(); ++i)
        if (eng::RectTransform* r = stars[i] ? eng::RectTransform::Of(stars[i].Get()) : nullptr)
            r->anchoredPosition = {first + step * static_cast<float>(i), r->anchoredPosition.y};
}

void ChallengeEndMenu::AnimateStars() {
    for (auto& s : stars)
        if (eng::GameObject* g = s.Get()) g->transform().SetLocalScale({0, 0, 0});
    // Two routines at once would both write the star scales.
    if (_starAnimation.IsRunning()) StopCoroutine(_starAnimation);
    _starAnimation = StartCoroutine(StarRoutine(starPopSpeed));
}

// Grows the stars from nothing to starStretch times their recorded size, then settles them to that
// size. starStretchDuration is a factor on the first phase, not seconds: duration 0.4 and factor
// 0.5 give 0.4 s up and 0.2 s back.
eng::Routine ChallengeEndMenu::StarRoutine(float duration) {
    co_await GameConstants::waitForQuarterSecond;
    float d = duration;
    float t = 0;
    auto apply = [this](float k, bool grow) {
        for (size_t i = 0; i < stars.size() && i < _starScales.size(); ++i)
            if (eng::GameObject* g = stars[i].Get()) {
                const eng::Vector3 big = Times(_starScales[i], starStretch);
                g->transform().SetLocalScale(grow ? Lerp({0, 0, 0}, big, k) : Lerp(big, _starScales[i], k));
            }
    };
    while (t < d) {
        t += eng::Time::DeltaTime();
        // A long frame can carry t past d; the clamp keeps the star from overshooting.
        apply(d > 0 ? std::clamp(t / d, 0.0f, 1.0f) : 1.0f, true);
        co_await eng::NextFrame();
    }
    t = 0;
    d = d * starStretchDuration;
    while (t < d) {
        t += eng::Time::DeltaTime();
        apply(d > 0 ? std::clamp(t / d, 0.0f, 1.0f) : 1.0f, false);
        co_await eng::NextFrame();
    }
    // Lands on the recorded size even when both phases were skipped for a duration of 0.
    apply(1.0f, false);
}

eng::Routine ChallengeEndMenu::AnimatedShow() {
    // the result panel is in place: the stars pop in
    return SlideScreenPanel(mainPanelAnimation, &_animating, true, [this] { AnimateStars(); });
}

// The slide works on _animating by address and the finishing steps capture the menu, so the menu
// must outlive the routine.
eng::Routine ChallengeEndMenu::AnimatedHide(std::function<void()> finish) {
    return SlideScreenPanel(mainPanelAnimation, &_animating, false, std::move(finish));
}

// Already won is tested first, so a lost replay also reads alreadywon. The value is set by
// ClaimReward and not reset by Show, so before a claim it can be that of an earlier visit.
std::string ChallengeEndMenu::DumpText() const {
    const char* result = !_canAward ? "alreadywon" : _failed ? "failed" : "winner";
    return eng::Format("result={0} claimed={1} value={2}", std::string(result), _claimed ? 1 : 0, _currentRewardValue);
}

}  // namespace Vantrel::GameEngine
