/*
 * Deals eight prizes onto the wheel, picks one by weighted draw and turns the arrow to it. The
 * outcome is settled before the arrow moves: SpinRoutine stores the prize, then derives the stop
 * angle from the range dealt to its segment. Control runs from the spin button through a rewarded
 * video to Spin, then waits for Continue, where Collect pays out and deals again. The running
 * spin, the pending prize and the animation flag together keep these stages from overlapping.
 * Panels are toggled rather than set to a state, so each slide out needs its matching slide back.
 */
#include "economy/MenuWheelSpin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/Character.h"
#include "foundation/CharacterAttachment.h"
#include "foundation/CharacterManager.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "services/ConsentForm.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
constexpr float kSpinSeconds = 5;

// A slide that is not set counts as zero seconds, so the routines carry on without it.
float Wait(const eng::Ref<UIPopup>& slide) { return slide ? slide->speed : 0.0f; }
void Toggle(const eng::Ref<UIPopup>& slide) {
    if (UIPopup* s = slide.Get()) s->Popup();
}
}  // namespace

// For draws spread evenly over 0 to 5000, tier 0 gets 70%, tier 1 gets 20%, tier 2 gets 9.5% and
// tier 3 gets 0.5%. At the edges, 3500 and 4500 both give tier 1, and 4975 gives tier 2.
int MenuWheelSpin::TierOf(float r) {
    if (r >= 3500 && r <= 4500) return 1;
    if (r > 4500 && r <= 4975) return 2;
    if (r > 4975) return 3;
    return 0;
}

float MenuWheelSpin::TargetAngle(eng::Vector2 range, float t) {
    // Ten degrees are cut from each end so that the arrow stops clear of the borders. The 1845 is
    // five full turns plus 45 degrees, which lines the arrow up with the way segments are placed.
    // Key 0 with t = 0.5 runs from -10 to -35, giving -22.5 and then -1867.5; less the five turns
    // that is -67.5, the rotation RandomiseSegments gives the same key.
    float from = range.x - 10, to = range.y + 10;
    return from + (to - from) * t - 1845;
}

float MenuWheelSpin::ArrowAngle(float start, float target, float elapsed) {
    // The clamp holds the arrow at the target once the time is up, however long the last frame
    // was. Halfway through, f = 0.5 gives 0.75 - 0.25, or half the turn.
    float f = std::clamp(elapsed / kSpinSeconds, 0.0f, 1.0f);
    return start + (target - start) * (3 * f * f - 2 * f * f * f);
}

std::string MenuWheelSpin::InfoKey() const { return ToString() + ": Info Panel Displayed"; }

float MenuWheelSpin::ArrowZ() const { return _arrowAngle; }

void MenuWheelSpin::SetArrow(float angle) {
    // Kept apart from the transform, so the next spin has its starting angle even when no arrow
    // object is set.
    _arrowAngle = angle;
    if (eng::GameObject* a = arrow.Get()) {
        eng::Vector3 e = a->transform().LocalEulerAngles();
        a->transform().SetLocalEulerAngles({e.x, e.y, angle});
    }
}

void MenuWheelSpin::Start() {
    if (auto* b = homeButton.Get()) b->onClick.AddListener([this] { HomeButtonOnClick(); });
    if (auto* b = continueButton.Get()) b->onClick.AddListener([this] { ButtonContinue(); });
    if (auto* b = spinButton.Get()) b->onClick.AddListener([this] { ButtonSpinWheel(); });
    if (!_dealt) RandomiseSegments();
}

void MenuWheelSpin::Show() {
    AnalyticsLogger::LogScreenEvent("MenuWheelSpin");
    IMenu::Show();
    if (!_dealt) RandomiseSegments();  // shown before its first frame
    // The saved flag limits the introduction to the first showing for this key.
    if (eng::Prefs::GetInt(InfoKey(), 0) == 0) {
        MessageBox::Show("Spinning Wheel", "Try your luck with the spinning wheel, you may win a free saddle!",
                         MsgBoxType::OK);
        eng::Prefs::SetInt(InfoKey(), 1);
    }
    StartCoroutine(Animated(false, nullptr));
}

void MenuWheelSpin::OnBackButtonPressed() {
    // The back key follows the home button: while that is hidden, back does nothing.
    if (eng::Button* b = homeButton.Get())
        if (b->gameObject()->ActiveInHierarchy()) HomeButtonOnClick();
}

void MenuWheelSpin::HomeButtonOnClick() {
    if (_animating) return;
    AudioManager::PlaySound("Menu Back");
    StartCoroutine(Animated(true, [] {
        if (auto* r = MenuManager::instance.Get()) r->ClearToMainMenu();
    }));
}

void MenuWheelSpin::ButtonSpinWheel() {
    if (_animating || _spin.IsRunning()) return;
    AudioManager::PlaySound("Menu Forward");
    // The video ends some time later, so the callback checks this reference instead of relying on
    // a bare this.
    eng::Ref<MenuWheelSpin> self = this;
    VideoRewardManager::WatchVideo(
        RewardType::SpinWheel,
        [self] {
            if (MenuWheelSpin* w = self.Get()) w->Spin();
        },
        nullptr);
}

// The conditions are tested again here because things may have changed while the video played.
// Eight entries are required since SpinRoutine indexes up to 7.
void MenuWheelSpin::Spin() {
    // one spin at a time, and none over a prize still waiting for Continue
    if (_spin.IsRunning() || _hasReward || _currentRewards.size() < 8) return;
    _spin = StartCoroutine(SpinRoutine());
}

void MenuWheelSpin::ButtonContinue() {
    // The prize is already marked as pending while the arrow still turns, so the running spin has
    // to be tested too, or Continue could pay out early.
    if (_animating || !_hasReward || _spin.IsRunning()) return;
    StartCoroutine(Collect());
}

bool MenuWheelSpin::DrawAttachment(SpinReward& entry) {
    // only groups that have something besides their default can give a prize
    Character* c = CharacterManager::CurrentCharacter();
    if (!c) return false;
    std::vector<const Character::Attachment*> groups;
    for (const auto& g : c->attachments)
        if (g.attachments.size() >= 2) groups.push_back(&g);
    if (groups.empty()) return false;
    const Character::Attachment* g = groups[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(groups.size())))];
    // The draw starts at 1 to pass over the default in entry 0; the filter above guarantees at
    // least two entries, so the range is never empty.
    CharacterAttachment* a = g->attachments[static_cast<size_t>(eng::Random::Range(1, static_cast<int>(g->attachments.size())))].get();
    if (!a) return false;
    entry.attachment = a;
    entry.rewardSprite = a->sprite;
    return true;
}

void MenuWheelSpin::RandomiseSegments() {
    _dealt = true;
    // Each key is a 45-degree position and is removed once used, so no two segments share one. The
    // loop index fixes the tier, and the key drawn fixes where on the wheel it lands.
    std::vector<int> free{0, 1, 2, 3, 4, 5, 6, 7};
    _currentRewards.clear();
    eng::GameObject* holder = segmentHolder.Get();
    for (int i = 0; i < 8; ++i) {
        eng::GameObject* seg = nullptr;
        // A missing child leaves seg null, but the prize is still dealt, so the list always ends
        // up with eight entries.
        if (holder && i < holder->transform().ChildCount()) seg = holder->transform().GetChild(i)->gameObject();
        const int key = free[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(free.size())))];
        std::vector<SpinReward>& pool = i < 3 ? commonRewards : i < 6 ? rareRewards : i == 6 ? legendaryRewards : pricelessRewards;
        SpinReward entry;
        if (!pool.empty()) entry = pool[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(pool.size())))];
        else entry.rewardType = RewardType::None;
        if (entry.rewardType == RewardType::CharacterToken && !DrawAttachment(entry)) {
            // no attachment to give: the segment shows a prize that pays nothing rather than
            // an attachment the character does not have
            eng::Log::WarningF("{0}: no attachment to offer on segment {1}.", ToString(), i);
            entry.rewardType = RewardType::None;
        }
        entry.segment = seg;
        entry.segmentRanges = SegmentRange(key);
        _currentRewards.push_back(entry);
        if (seg) {
            // This is the middle of the arrow's stopping zone for the same key. Key 2 has y = -135
            // and is turned to -157.5; TargetAngle's midpoint for it is -1957.5, the same
            // direction five turns on.
            const float z = entry.segmentRanges.y - 22.5f;
            eng::Transform& t = seg->transform();
            if (auto* pic = seg->GetComponentInChildren<eng::Image>(true); pic && pic->gameObject() != seg) {
                pic->sprite = entry.rewardSprite;
                pic->transform().SetLocalScale({entry.spriteScale.x, entry.spriteScale.y, 1});
            }
            // an attachment prize is named by the group it was drawn from: a tail, a saddle or a mane
            if (auto* label = seg->GetComponentInChildren<eng::Label>(true))
                label->text = entry.rewardType == RewardType::CharacterToken && entry.attachment
                                  ? std::string(AttachmentTypeName(entry.attachment->attachmentType))
                                  : std::to_string(entry.rewardValue);
            eng::Vector3 e = t.LocalEulerAngles();
            t.SetLocalEulerAngles({e.x, e.y, z});
        }
        free.erase(std::find(free.begin(), free.end(), key));
    }
}

eng::Routine MenuWheelSpin::SpinRoutine() {
    Toggle(bottomButtonsAnimation);
    co_await eng::NextFrame();
    AudioManager::PlaySound("Menu Forward");
    const float r = eng::Random::Range(0.0f, 5000.0f);
    const int tier = TierOf(r);
    // These indexes rely on the order of dealing in RandomiseSegments: 0 to 2 common, 3 to 5 rare,
    // 6 legendary, 7 priceless. Changing one means changing the other.
    size_t index = tier == 0 ? static_cast<size_t>(eng::Random::Range(0, 3))
                   : tier == 1 ? static_cast<size_t>(eng::Random::Range(3, 6))
                   : tier == 2 ? 6 : 7;
    _reward = _currentRewards[index];
    _hasReward = true;
    if (auto* img = rewardImage.Get()) img->sprite = _reward.rewardSprite;
    if (auto* l = rewardText.Get())
        l->text = _reward.rewardType == RewardType::CharacterToken && _reward.attachment ? _reward.attachment->ID
                                                                                          : std::to_string(_reward.rewardValue);
    const float target = TargetAngle(_reward.segmentRanges, eng::Random::Range(0.0f, 1.0f));
    // The last spin left a large negative angle, so it is brought into 0 to 360 first. From
    // -1867.5 the remainder is -67.5 and the start becomes 292.5. Without this, the next target
    // could lie almost where the arrow already is, and it would barely turn.
    float start = std::fmod(_arrowAngle, 360.0f);
    if (start < 0) start += 360;
    float elapsed = 0;
    while (elapsed < kSpinSeconds) {
        elapsed += eng::Time::DeltaTime();
        SetArrow(ArrowAngle(start, target, elapsed));
        co_await eng::NextFrame();
    }
    // Sets the exact angle, as start + (target - start) can be off by a rounding.
    SetArrow(target);
    Toggle(rewardPanelAnimation);
    co_await eng::WaitForSeconds(Wait(rewardPanelAnimation));
    float t = 0;
    while (t < 0.25f) {
        t += eng::Time::DeltaTime();
        if (eng::GameObject* c = rewardContent.Get()) {
            // Four times t reaches full size at 0.25 seconds; the clamp stops a long last frame
            // from overshooting.
            float s = std::clamp(t * 4, 0.0f, 1.0f);
            c->transform().SetLocalScale({s, s, 1});
        }
        co_await eng::NextFrame();
    }
    if (auto* p = ParticleSystemManager::Instance()) p->PlayOnce("Confetti Blast");
    eng::OsBridge::Vibrate(0.5f);
}

eng::Routine MenuWheelSpin::Collect() {
    // Holds off a second Continue and the home button until the new wheel is dealt and the reward
    // panel has slid away.
    _animating = true;
    const SpinReward prize = _reward;
    const int amount = prize.rewardValue;
    // the prize is granted and flushed before its flight: a game closed during the flight keeps it
    _hasReward = false;
    // Stays null for prizes with no flight, which play their collection sound straight away. A
    // prize of type None pays nothing but still goes on to close the panel and deal again.
    RewardCollection::Template* flight = nullptr;
    switch (prize.rewardType) {
        case RewardType::Coins:
            AnalyticsLogger::LogCurrencyEvent("coins", amount);
            SaveData::AddCoins(amount);
            flight = &coinAnimation;
            break;
        case RewardType::Gems:
            AnalyticsLogger::LogCurrencyEvent("gems", amount);
            SaveData::AddGems(amount);
            flight = &gemAnimation;
            break;
        case RewardType::CharacterToken:
            if (prize.attachment) {
                AnalyticsLogger::LogEvent("MenuWheelSpin", "CharacterAttachment", prize.attachment->ID);
                prize.attachment->SetUnlocked(true);
            }
            AudioManager::PlaySound("Token Collection");
            break;
        case RewardType::Shields:
            AnalyticsLogger::LogCurrencyEvent("shields", amount);
            SaveData::AddShield(amount);
            AudioManager::PlaySound("Token Collection");
            break;
        case RewardType::Boosts:
            AnalyticsLogger::LogCurrencyEvent("boosts", amount);
            SaveData::AddSuperBoost(amount);
            AudioManager::PlaySound("Token Collection");
            break;
        default:
            break;
    }
    SaveData::SaveAll();
    eng::Log::InfoF("{0}: collected {1} {2}.", ToString(), amount, std::string(RewardTypeName(prize.rewardType)));
    if (flight) {
        eng::OsBridge::Vibrate(0.05f);
        AudioManager::PlaySound("Item Gain");
        flight->PerformAnimation();
        co_await eng::WaitForSeconds(flight->speed);
        AudioManager::PlaySound("Token Collection");
        eng::OsBridge::Vibrate(0.25f);
    }
    float t = 0;
    while (t < 0.25f) {
        t += eng::Time::DeltaTime();
        float s = 1 - std::clamp(t * 4, 0.0f, 1.0f);
        if (eng::GameObject* c = rewardContent.Get()) c->transform().SetLocalScale({s, s, 1});
        co_await eng::NextFrame();
    }
    // The new deal comes after the prize has shrunk away and before the panel slides off, so the
    // old wheel is not uncovered again.
    RandomiseSegments();
    Toggle(rewardPanelAnimation);
    co_await eng::WaitForSeconds(Wait(rewardPanelAnimation));
    _animating = false;
    // Brings back the buttons that SpinRoutine sent away at its start.
    Toggle(bottomButtonsAnimation);
}

// The two panels move one after the other, and the busy flag covers both. The finish action is
// taken by value so that the routine owns it across the waits; a reference to the caller's
// temporary would be gone by then.
eng::Routine MenuWheelSpin::Animated(bool out, std::function<void()> finish) {
    if (out) AudioManager::PlaySound("Menu Back");
    _animating = true;
    Toggle(centerPanelAnimation);
    co_await eng::WaitForSeconds(Wait(centerPanelAnimation));
    Toggle(bottomPanelAnimation);
    co_await eng::WaitForSeconds(Wait(bottomPanelAnimation));
    _animating = false;
    if (finish) finish();
}

}  // namespace Vantrel::GameEngine
