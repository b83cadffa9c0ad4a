/*
 * Runs one weekly challenge: its coin goal, its reward, its claim button and the payment. The
 * goal, the reward and the claimed state live in stored preferences under keys built from the
 * object's text and its id, so the id must be set before any of them is read or written. A new
 * challenge is written through Initialise and InitialiseReward; SetData shows one that is already
 * stored. A claim marks the challenge as unlocked first and pays afterwards. A mystery box is
 * turned into coins or gems at that moment.
 */
#include "progression/WeeklyChallenge.h"

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/SaveData.h"
#include "platform/core/gameobject.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParticleBurst.h"
#include "progression/WeeklyChallengeMenu.h"

namespace Vantrel::GameEngine {

namespace {

// One stream serves all challenges and is created on first use. After SeedMysteryBox the same
// order of claims draws the same boxes again.
eng::RandomSource& BoxStream() {
    static eng::RandomSource stream;
    return stream;
}

void SetActive(eng::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void WeeklyChallenge::SeedMysteryBox(uint32_t seed) { BoxStream().InitState(seed); }

// The pattern's {0} becomes the object's text and {1} the id. Getter and setter must use the same
// pattern, and changing one would cut off values already stored.
std::string WeeklyChallenge::Key(const char* what) const { return eng::Format(what, ToString(), _id); }

bool WeeklyChallenge::Unlocked() const { return SaveData::GetBoolSecure(Key("{0}: {1} Unlocked"), false); }
void WeeklyChallenge::SetUnlocked(bool value) {
    // The old state is read before the new one is stored, so the burst plays only on the step from
    // locked to unlocked. Setting true again just stores it again.
    if (!Unlocked() && value) {
        if (eng::UiParticleBurst* p = starParticleSystem.Get()) p->EmitOnce();
        if (eng::Image* s = star.Get()) s->sprite = starFull;
    }
    SaveData::SetBoolSecure(Key("{0}: {1} Unlocked"), value);
}
int WeeklyChallenge::CoinsRequired() const { return eng::Prefs::GetInt(Key("{0}: CoinsRequired - {1}"), 0); }
void WeeklyChallenge::SetCoinsRequiredValue(int value) { eng::Prefs::SetInt(Key("{0}: CoinsRequired - {1}"), value); }
RewardType WeeklyChallenge::GetRewardType() const {
    // A value not yet stored reads as type 0. The number is cast without a range check;
    // AwardPlayer pays nothing for a type it does not list.
    return static_cast<RewardType>(eng::Prefs::GetInt(Key("{0}: Reward Type - {1}"), 0));
}
void WeeklyChallenge::SetRewardType(RewardType value) { eng::Prefs::SetInt(Key("{0}: Reward Type - {1}"), static_cast<int>(value)); }
int WeeklyChallenge::RewardValue() const { return eng::Prefs::GetInt(Key("{0}: Reward Value - {1}"), 0); }
void WeeklyChallenge::SetRewardValue(int value) { eng::Prefs::SetInt(Key("{0}: Reward Value - {1}"), value); }

// The week's coins must exceed the goal: for 500, 500 coins are not enough and 501 are. A claimed
// challenge stays closed however many coins follow.
bool WeeklyChallenge::CanClaim() const { return !Unlocked() && CoinsRequired() < SaveData::CoinsThisWeek(); }

void WeeklyChallenge::Awake() {
    if (claimButton) claimButton->onClick.AddListener([this] { ClaimButtonOnClick(); });
}

void WeeklyChallenge::SetCoinsRequired(int value) {
    if (eng::Label* l = coinsRequired.Get()) l->text = std::to_string(value);
    SetCoinsRequiredValue(value);
}

void WeeklyChallenge::SetRewardAmount(int value) {
    if (eng::Label* l = rewardAmount.Get()) l->text = std::to_string(value);
    SetRewardValue(value);
}

void WeeklyChallenge::Initialise(WeeklyChallengeMenu* menu, int id, int coins) {
    _weeklyChallengeMenu = menu;
    // The id must be set before SetCoinsRequired, which stores the goal under a key containing it.
    _id = id;
    SetCoinsRequired(coins);
}

void WeeklyChallenge::ShowRewardPicture(RewardType type, int amount) {
    const bool card = type == RewardType::ScratchCard;
    SetActive(scratchCard.Get(), card);
    // A scratch card has its own object, so the currency picture is left as it is.
    if (card) return;
    if (eng::Image* img = rewardImage.Get())
        if (auto profile = CharacterManager::GameProfile()) img->sprite = profile->GetCurrencySpriteBasedOnValue(type, amount);
}

void WeeklyChallenge::InitialiseReward(RewardType type, int amount) {
    SetRewardType(type);
    ShowRewardPicture(type, amount);
    SetRewardAmount(amount);
}

// Brings star, button and amount in line with the stored state. A claimed challenge shows the full
// star without button or amount; one still short of its goal shows the amount but no button.
void WeeklyChallenge::InitialiseClaimButton() {
    const bool unlocked = Unlocked();
    if (eng::Image* s = star.Get()) s->sprite = unlocked ? starFull : starEmpty;
    if (eng::Button* b = claimButton.Get()) b->gameObject()->SetActive(CanClaim());
    if (eng::Label* l = rewardAmount.Get()) l->gameObject()->SetActive(!unlocked);
}

// Reads the stored goal and reward and writes neither, so showing a challenge again does not
// change it.
void WeeklyChallenge::SetData(WeeklyChallengeMenu* menu, int id) {
    _id = id;
    _weeklyChallengeMenu = menu;
    if (eng::Label* l = coinsRequired.Get()) l->text = std::to_string(CoinsRequired());
    ShowRewardPicture(GetRewardType(), RewardValue());
    if (eng::Label* l = rewardAmount.Get()) l->text = std::to_string(RewardValue());
    InitialiseClaimButton();
}

void WeeklyChallenge::SetPosition(eng::Vector2 position) {
    if (auto* r = eng::RectTransform::Of(gameObject())) r->anchoredPosition = position;
}

void WeeklyChallenge::ClaimButtonOnClick() {
    // the hidden button is not the only guard: a claim that is not due (or done) does nothing
    if (!CanClaim()) return;
    // Marked as claimed before the reward is paid, so another click during or after the payment
    // fails the CanClaim test.
    SetUnlocked(true);
    if (eng::Button* b = claimButton.Get()) b->gameObject()->SetActive(false);
    if (eng::Label* l = rewardAmount.Get()) l->gameObject()->SetActive(false);
    ClaimReward();
}

void WeeklyChallenge::ClaimReward() {
    // Logged before the payment because a mystery box replaces the stored reward value while it is
    // being awarded.
    AnalyticsLogger::LogEvent(eng::Format("WeeklyChallenge_{0}", _id), "ClaimButton", std::to_string(RewardValue()));
    AwardPlayer();
}

// Draws the type first and then the amount; swapping the draws would change the results for a
// given seed. The rows 9, 19 and 29 have rising ranges, and any other row gets an amount of 0.
WeeklyChallenge::Box WeeklyChallenge::ConvertMysteryBox(int row, eng::RandomSource& random) {
    const RewardType type = random.Value() > 0.5f ? RewardType::Coins : RewardType::Gems;
    int lo = 0, hi = 0;
    const bool coins = type == RewardType::Coins;
    switch (row) {
        case 9: lo = coins ? 1000 : 5; hi = coins ? 2500 : 12; break;
        case 19: lo = coins ? 2000 : 10; hi = coins ? 3500 : 17; break;
        case 29: lo = coins ? 3000 : 15; hi = coins ? 4500 : 22; break;
        default: return {type, 0};
    }
    const int a = random.Range(lo, hi);
    // The range is cut at c and b and the roll drops to the start of its part. Row 9 in coins has
    // lo 1000, c 1500, b 2000, hi 2500: a roll of 1700 pays 1500 and 2300 pays 2000. In gems the
    // steps are 5, 8 and 10.
    const int c = coins ? lo + 500 : lo + 3;
    const int b = coins ? hi - 500 : hi - 2;
    int amount = hi;
    // Neighbouring parts share their border and the first match wins, so a roll of exactly 1500 in
    // row 9 pays 1000.
    if (lo <= a && a <= c) amount = lo;
    else if (c <= a && a <= b) amount = c;
    else if (b <= a && a <= hi) amount = b;
    return {type, amount};
}

void WeeklyChallenge::AwardPlayer() {
    eng::OsBridge::Vibrate(0.15f);
    AudioManager::PlaySound("Item Gain");
    const int v = RewardValue();
    switch (GetRewardType()) {
        case RewardType::Coins: SaveData::AddCoins(v); AnalyticsLogger::LogCurrencyEvent("coins", v); break;
        case RewardType::Gems: SaveData::AddGems(v); AnalyticsLogger::LogCurrencyEvent("gems", v); break;
        case RewardType::Shields: SaveData::AddShield(v); AnalyticsLogger::LogCurrencyEvent("shields", v); break;
        case RewardType::Boosts:
            SaveData::AddSuperBoost(v);
            AnalyticsLogger::LogCurrencyEvent("boosts", v);
            break;
        case RewardType::ScratchCard:
            if (_weeklyChallengeMenu) _weeklyChallengeMenu->DisplayScratchCard();
            break;
        case RewardType::MysteryBox: {
            if (_id != 9 && _id != 19 && _id != 29)
                eng::Log::ErrorF("{0}: Error in setting reward for mystery box {1}.", ToString(), _id);
            const Box box = ConvertMysteryBox(_id, BoxStream());
            // The drawn reward replaces the box in the store, so the challenge later shows what
            // was paid. The second AwardPlayer call reads it back and pays it; as the type is now
            // coins or gems, the recursion ends there.
            SetRewardType(box.type);
            SetRewardAmount(box.amount);
            ShowRewardPicture(box.type, box.amount);
            AwardPlayer();
            break;
        }
        default: break;
    }
    // Saves the player data after the payment, so the new balance is not left to a later save.
    SaveData::SaveAll();
}

std::string WeeklyChallenge::DumpText() const {
    return eng::Format("id={0} needs={1} reward={2} {3} claimed={4} claimable={5}", _id, CoinsRequired(),
                       std::string(RewardTypeName(GetRewardType())), RewardValue(), Unlocked() ? 1 : 0, CanClaim() ? 1 : 0);
}

}  // namespace Vantrel::GameEngine
