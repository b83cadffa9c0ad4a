#pragma once
// The screen that ends every star-challenge run: the stars won, whether the challenge was won,
// failed or had been won before, and the challenge's own reward, handed out once (doubled for
// a rewarded video; a mystery box pays a scratch card). The run's coins are not banked here.
#include <functional>
#include <vector>

#include "menus/IMenu.h"
#include "menus/RewardCollection.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "foundation/RewardType.h"

class UIPopup;
namespace eng {
class Button;
class GameObject;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class Challenge;

class ChallengeEndMenu : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.ChallengeEndMenu")

    // ---- set on the scene
    eng::Ref<UIPopup> mainPanelAnimation, bottomPanelAnimation;
    eng::Ref<eng::Button> buttonClaim, buttonDouble, buttonRetry, buttonExit;
    eng::Ref<eng::GameObject> winnerObject, failedObject, alreadyWonObject, winnerText, failedText;
    eng::Ref<eng::GameObject> prizeImages;
    eng::Ref<eng::Label> prizeText;
    float starPopSpeed = 0.25f, starStretch = 1.25f, starStretchDuration = 0.5f;
    std::vector<eng::Ref<eng::GameObject>> stars;
    RewardCollection::AnimationStyle coinRewardAnimation, gemRewardAnimation;

    // ---- run time
    std::vector<eng::Vector3> _starScales;
    // The star slots' x places as the scene laid them out for the most stars, recorded at the
    // first show: the row's middle and the step between slots come from them.
    std::vector<float> _starSlotX;
    int _totalStars = 0;
    bool _canAward = false;
    bool _failed = false;
    bool _claimed = false;  // the reward was handed out (or is on its way) from this show
    int _currentRewardValue = 0;

    void Show() override;
    void OnBackButtonPressed() override {}
    void ClaimButtonOnClick();
    void DoubleButtonOnClick();
    void ClaimReward(bool containsAdvertisement);
    void AwardPlayer();
    void RetryButtonOnClick();
    void ExitButtonOnClick();
    void CloseMenu();
    void DisplayScratchCard();
    void AnimateStars();
    // Centres the shown stars on the row, one slot step apart.
    void LayOutStarRow();

    bool Animating() const { return _animating; }
    std::string DumpText() const override;

protected:
    void Awake() override;

private:
    bool CanClaimNow() const;
    void Grant();
    eng::Routine StarRoutine(float duration);
    eng::Routine Collection();
    eng::Routine AnimatedShow();
    eng::Routine AnimatedHide(std::function<void()> finish);

    bool _animating = false;
    eng::Coroutine _starAnimation;
};

}  // namespace Vantrel::GameEngine
