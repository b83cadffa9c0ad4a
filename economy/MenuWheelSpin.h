#pragma once
// The prize wheel: eight segments dealt from four tier pools (three common, three rare, one
// legendary, one priceless). A spin costs a rewarded video; it picks a tier by fixed odds and a
// segment of it, the arrow turns for five seconds to stop on that segment, and Continue grants
// the prize and deals a new wheel.
#include <array>
#include <string>
#include <vector>

#include "foundation/RewardType.h"
#include "menus/IMenu.h"
#include "menus/RewardCollection.h"

class UIPopup;
namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class CharacterAttachment;

class MenuWheelSpin : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuWheelSpin")

    struct SpinReward {
        RewardType rewardType = RewardType::Coins;
        std::string rewardSprite;
        int rewardValue = 0;
        eng::Vector2 spriteScale{1, 1};
        // set when dealt
        eng::Ref<eng::GameObject> segment;
        eng::Vector2 segmentRanges{};
        CharacterAttachment* attachment = nullptr;
    };

    // ---- set in the scene
    eng::Ref<UIPopup> centerPanelAnimation, bottomPanelAnimation, bottomButtonsAnimation, rewardPanelAnimation;
    eng::Ref<eng::Button> continueButton, homeButton, spinButton;
    std::vector<SpinReward> commonRewards, rareRewards, legendaryRewards, pricelessRewards;
    eng::Ref<eng::Label> rewardText;
    eng::Ref<eng::Image> rewardImage;
    eng::Ref<eng::GameObject> rewardContent;
    RewardCollection::Template coinAnimation, gemAnimation;
    // the holder's children are the eight segments (each a picture and a value label)
    eng::Ref<eng::GameObject> segmentHolder, arrow;

    // Key k covers (-45k, -45(k+1)) degrees.
    static eng::Vector2 SegmentRange(int key) { return {-45.0f * key, -45.0f * (key + 1)}; }
    // The tier of a draw r in [0, 5000]: 0 common, 1 rare, 2 legendary, 3 priceless.
    static int TierOf(float r);
    // The arrow's end angle for a draw t in [0, 1] within the key's narrowed range.
    static float TargetAngle(eng::Vector2 range, float t);
    // The smooth-step turn from start to target at elapsed seconds (5 s in all).
    static float ArrowAngle(float start, float target, float elapsed);

    std::string InfoKey() const;

    void Show() override;
    void OnBackButtonPressed() override;
    void HomeButtonOnClick();
    void ButtonSpinWheel();
    void ButtonContinue();
    void RandomiseSegments();
    // The spin a watched video starts.
    void Spin();

    const std::vector<SpinReward>& CurrentRewards() const { return _currentRewards; }
    bool HasPendingReward() const { return _hasReward; }
    const SpinReward& PendingReward() const { return _reward; }
    bool Animating() const { return _animating; }
    bool Spinning() const { return _spin.IsRunning(); }
    float ArrowZ() const;

protected:
    void Start() override;

private:
    eng::Routine SpinRoutine();
    eng::Routine Collect();
    eng::Routine Animated(bool out, std::function<void()> finish);
    void SetArrow(float angle);
    bool DrawAttachment(SpinReward& entry);

    std::vector<SpinReward> _currentRewards;
    SpinReward _reward;
    bool _hasReward = false;
    bool _animating = false;
    bool _dealt = false;
    float _arrowAngle = 0;
    eng::Coroutine _spin;
};

}  // namespace Vantrel::GameEngine
