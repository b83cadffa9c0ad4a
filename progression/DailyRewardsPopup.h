#pragma once
// The login calendar: a card of seven day slots, one claim per UTC day. Each claim takes the
// next uncollected slot whatever the days in between; slot seven pays a prize drawn from a pool
// (or a character attachment once enough days have been claimed), and the card starts again
// after it. A rewarded video doubles a claim.
//
// A claim is marked, granted and flushed in one step before its flight plays, so an end of the
// program at any moment neither loses the reward nor lets the day be claimed twice.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/AttachmentType.h"
#include "foundation/RewardType.h"
#include "menus/IMenu.h"
#include "menus/RewardCollection.h"
#include "platform/time/datetime.h"

class UIPopup;
namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class CharacterAttachment;

class DailyRewardsPopup : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.DailyRewardsPopup")

    struct DailyReward {
        std::string dayText = "Day ";
        int rewardValue = 0;
        RewardType rewardType = RewardType::Coins;
        bool isCollected = false;
        bool isToday = false;
        eng::Ref<eng::Image> starBurst, icon;
        // set from the day object
        eng::Ref<eng::GameObject> _assignedDay;
        eng::Ref<eng::Image> _background;
        eng::Ref<eng::Label> _dayText, _prizeText;

        void Initialize(eng::GameObject* day);
        void SetToday();
        void AssignSprite(const std::string& picture, float size);
        void AssignPrizeText(const std::string& text);
        // A slot that is not collected gets its uncollected look back (the card restarts while
        // the popup stays alive).
        void SetCollected(bool collected, const std::string& stamp, float size);
    };
    struct WeeklyReward {
        RewardType rewardType = RewardType::Coins;
        int value = 0;
    };
    struct SpecialReward {
        AttachmentType attachmentType = AttachmentType::Saddle;
        int attachmentIndex = 1;
        float spriteScale = 1;
        int daysComplete = 0;
        std::string prizeText;
    };
    struct Icons {
        RewardType rewardType = RewardType::Coins;
        std::string icon;
        float size = 1.5f;
        int minValue = 0;
    };

    // ---- set in the scene
    eng::Ref<eng::GameObject> days;
    std::vector<DailyReward> rewards;
    std::vector<WeeklyReward> weeklyRewards;
    std::vector<SpecialReward> specialRewards;
    std::vector<Icons> icons;
    std::string dayComplete;  // the stamp of a collected slot
    eng::Ref<eng::Button> claimButton, closeButton, collectionClaimButton, collectionDoubleButton;
    eng::Ref<UIPopup> dailyRewardsAnimation, claimButtonAnimation, returnLaterAnimation;
    eng::Ref<eng::Label> returnLaterText;
    eng::Ref<eng::GameObject> collectionScreen;
    eng::Ref<eng::Image> collectionScreenPrize;
    eng::Ref<eng::Label> collectionScreenValue;
    RewardCollection::Template _coinRewardAnimation, _gemRewardAnimation;

    // ---- the claim in progress
    RewardType currentRewardType = RewardType::Coins;
    std::string currentRewardSprite;
    int currentRewardValue = 0;

    // Keys over the popup's string form.
    std::string LastClaimedKey() const;      // legacy: UTC day of month + month
    std::string LastClaimedDateKey() const;  // the UTC date as yyyymmdd
    std::string CollectedKey(int slot) const;
    std::string TotalDaysKey() const;

    // Today can be claimed: the stored date of the last claim is not today's UTC date. A store
    // written before the date was kept reads the old day-plus-month sum instead.
    bool CanClaim();
    static int DateNumber(const eng::DateTime& utc);
    static int LegacySum(const eng::DateTime& utc);
    int TotalDaysComplete() const;
    int CurrentDay() const { return _currentDay; }
    bool SpecialRewardToday() const { return _specialReward; }
    bool Collected(int slot) const;
    // "Return for another reward in:\n<size=110>h:m:s</size>" up to the next UTC midnight.
    static std::string ReturnText(const eng::DateTime& utc);

    void SetLayout();
    void ClaimReward();
    void OnCollection(bool doubleReward);
    void SetTodayCollected();
    void AwardPlayer();
    void CloseButtonOnClick();
    void InitialiseDailyRewards();
    void InitialiseSpecialReward(const SpecialReward& entry);
    void ResetDailyReward();
    void UpdateReturnText();
    // The countdown label shown (slid in, its text written) or hidden.
    void ShowReturnText(bool show);
    void DaysComplete();
    void ResetClaimTime();

    void Show() override;
    void Hide() override;
    bool Animating() const { return _animating; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine CollectionRoutine();
    eng::Routine SpecialRoutine();
    eng::Routine Animated(bool out, std::function<void()> finish);
    void OnUpdate();
    void FindCurrentDay();

    bool _weeklyReward = false;
    bool _specialReward = false;
    CharacterAttachment* _attachment = nullptr;
    bool _animating = false;
    bool _canClaim = false;
    int _currentDay = 0;
    std::uint64_t _updateToken = 0;
    bool _joined = false;
};

}  // namespace Vantrel::GameEngine
