#pragma once
// One milestone row of the weekly coin challenge: the coins the week needs, its reward and
// whether it was claimed this week, all kept under the row's id so a week survives restarts.
#include <string>

#include "foundation/RewardType.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Label;
class UiParticleBurst;
class RectTransform;
}  // namespace eng

namespace Vantrel::GameEngine {

class WeeklyChallengeMenu;

class WeeklyChallenge : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.WeeklyChallenge")

    // ---- set on the template
    std::string starEmpty = "UI/StarEmpty", starFull = "UI/StarFull";
    eng::Ref<eng::Label> coinsRequired, rewardAmount;
    eng::Ref<eng::Image> rewardImage, star;
    eng::Ref<eng::GameObject> scratchCard;
    eng::Ref<eng::UiParticleBurst> starParticleSystem;
    eng::Ref<eng::Button> claimButton, resetButton;

    // ---- run time
    int _id = 0;
    WeeklyChallengeMenu* _weeklyChallengeMenu = nullptr;

    // Stored under the row's id: secure "{0}: {1} Unlocked", plain "{0}: CoinsRequired - {1}",
    // "{0}: Reward Type - {1}", "{0}: Reward Value - {1}".
    bool Unlocked() const;
    void SetUnlocked(bool value);
    int CoinsRequired() const;
    void SetCoinsRequiredValue(int value);
    RewardType GetRewardType() const;
    void SetRewardType(RewardType value);
    int RewardValue() const;
    void SetRewardValue(int value);
    // Not claimed yet, and the week's coins are past the requirement.
    bool CanClaim() const;

    void SetCoinsRequired(int value);
    void SetRewardAmount(int value);
    void Initialise(WeeklyChallengeMenu* menu, int id, int coinsRequired);
    void InitialiseReward(RewardType type, int amount);
    void InitialiseClaimButton();
    void SetData(WeeklyChallengeMenu* menu, int id);
    void ClaimButtonOnClick();
    void ClaimReward();
    void AwardPlayer();
    void SetPosition(eng::Vector2 position);

    // The mystery box of row 9, 19 or 29 turned into coins or gems: the stepped amount for a
    // draw. Other rows give coins or gems of 0 (logged by the caller).
    struct Box {
        RewardType type;
        int amount;
    };
    static Box ConvertMysteryBox(int row, eng::RandomSource& random);
    static void SeedMysteryBox(uint32_t seed);

    std::string DumpText() const override;

protected:
    void Awake() override;

private:
    void ShowRewardPicture(RewardType type, int amount);
    std::string Key(const char* what) const;
};

}  // namespace Vantrel::GameEngine
