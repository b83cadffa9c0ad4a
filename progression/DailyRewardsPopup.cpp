/*
 * Runs a seven-day reward card on which the next open slot can be claimed when the stored UTC date
 * of the last claim is not today's. Show refreshes _canClaim, rebuilds the slots from the stored
 * marks and then picks the layout, an order that matters because both later steps read the flag.
 * ClaimReward only copies the slot into the current reward and opens the collection screen;
 * OnCollection checks the day again and starts the routine that pays. Both paying routines mark
 * the day and save before their first wait, so closing the game during the animation loses
 * nothing.
 */
#include "progression/DailyRewardsPopup.h"

#include <string>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterAttachment.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/time/clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {
// The claim check, the stored date and the countdown all read this one clock, so they agree on
// when a day ends.
eng::DateTime UtcNow() { return eng::Clock::Current().UtcNow(); }

// Finds a piece of a day by its child position, so the order of children in the scene matters:
// background, star burst, icon, day text, prize text. A missing day or a short one gives null,
// which the slot's methods tolerate.
template <typename T>
T* Part(eng::GameObject* day, int index) {
    if (!day || index >= day->transform().ChildCount()) return nullptr;
    return day->transform().GetChild(index)->gameObject()->GetComponent<T>();
}
}  // namespace

// ---------------------------------------------------------------- slot

void DailyRewardsPopup::DailyReward::Initialize(eng::GameObject* day) {
    // Runs on every show and puts back the plain look, which also undoes an earlier "Today" label
    // and star burst. It writes rewardValue to the prize label, so the value must be final before
    // the call.
    _assignedDay = day;
    _background = Part<eng::Image>(day, 0);
    starBurst = Part<eng::Image>(day, 1);
    icon = Part<eng::Image>(day, 2);
    _dayText = Part<eng::Label>(day, 3);
    _prizeText = Part<eng::Label>(day, 4);
    isToday = false;
    if (auto* l = _dayText.Get()) l->text = dayText;
    if (auto* l = _prizeText.Get()) l->text = std::to_string(rewardValue);
    if (auto* s = starBurst.Get()) s->gameObject()->SetActive(false);
}

void DailyRewardsPopup::DailyReward::SetToday() {
    isToday = true;
    if (auto* s = starBurst.Get()) s->gameObject()->SetActive(true);
    if (auto* l = _dayText.Get()) l->text = "Today";
}

void DailyRewardsPopup::DailyReward::AssignSprite(const std::string& picture, float size) {
    eng::Image* i = icon.Get();
    if (!i) return;
    i->sprite = picture;
    i->gameObject()->transform().SetLocalScale({size, size, 1});
}

void DailyRewardsPopup::DailyReward::AssignPrizeText(const std::string& text) {
    if (auto* l = _prizeText.Get()) l->text = text;
}

// Uncollecting restores the colour and the prize text but not the picture, so AssignSprite has to
// be called first. Collecting puts the stamp over whatever picture was set, so it has to come
// last.
void DailyRewardsPopup::DailyReward::SetCollected(bool collected, const std::string& stamp, float size) {
    isCollected = collected;
    if (auto* b = _background.Get()) b->color = collected ? eng::Color{0.65f, 0.65f, 0.65f, 1} : eng::Color::White();
    if (auto* l = _prizeText.Get()) l->gameObject()->SetActive(!collected);
    if (!collected) return;
    if (auto* i = icon.Get()) {
        i->sprite = stamp;
        i->gameObject()->transform().SetLocalScale({size, size, 1});
    }
    if (auto* s = starBurst.Get()) s->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- keys and the day

std::string DailyRewardsPopup::LastClaimedKey() const { return ToString() + ": Last Claimed Date"; }
std::string DailyRewardsPopup::LastClaimedDateKey() const { return ToString() + ": Last Claimed UTC Date"; }
std::string DailyRewardsPopup::CollectedKey(int slot) const {
    return ToString() + ": Collected Day " + std::to_string(slot);
}
std::string DailyRewardsPopup::TotalDaysKey() const { return ToString() + ": Total Days Complete"; }

// Packs a date into one number that no other date shares: 7 March 2000 becomes 20000307. It also
// fits easily in the stored int.
int DailyRewardsPopup::DateNumber(const eng::DateTime& utc) {
    return utc.Year() * 10000 + utc.Month() * 100 + utc.Day();
}
int DailyRewardsPopup::LegacySum(const eng::DateTime& utc) { return utc.Day() + utc.Month(); }

// Refreshes _canClaim as well as returning it, and the layout reads that member later. With
// nothing stored the old key reads 0, which no day plus month can equal, so a new player can claim
// at once.
bool DailyRewardsPopup::CanClaim() {
    const eng::DateTime now = UtcNow();
    // the day-plus-month sum alone lets 3 March block 2 April and a year later to the day;
    // the full date decides once it is stored
    if (eng::Prefs::HasKey(LastClaimedDateKey()))
        _canClaim = eng::Prefs::GetInt(LastClaimedDateKey(), 0) != DateNumber(now);
    else
        _canClaim = eng::Prefs::GetInt(LastClaimedKey(), 0) != LegacySum(now);
    return _canClaim;
}

int DailyRewardsPopup::TotalDaysComplete() const { return SaveData::GetIntSecure(TotalDaysKey(), 0); }

// Slots count from 0, so the seventh day is slot 6; a mark that was never written reads as open.
bool DailyRewardsPopup::Collected(int slot) const { return eng::Prefs::GetInt(CollectedKey(slot), 0) == 1; }

std::string DailyRewardsPopup::ReturnText(const eng::DateTime& utc) {
    // Measures up to the next UTC midnight: at 21:05:09 the text reads 2:54:51. At midnight
    // exactly the span is one whole day with zero hours, so the days are turned into hours to show
    // 24:0:0. The parts are not padded with zeros.
    const eng::TimeSpan left = utc.Date().AddDays(1) - utc;
    return "Return for another reward in:\n<size=110>" + std::to_string(left.Days() * 24 + left.Hours()) + ":" +
           std::to_string(left.Minutes()) + ":" + std::to_string(left.Seconds()) + "</size>";
}

// ---------------------------------------------------------------- life

void DailyRewardsPopup::Awake() {
    if (auto* b = closeButton.Get()) b->onClick.AddListener([this] { CloseButtonOnClick(); });
    if (auto* b = claimButton.Get()) b->onClick.AddListener([this] { ClaimReward(); });
    if (auto* b = collectionClaimButton.Get()) b->onClick.AddListener([this] { OnCollection(false); });
    if (auto* b = collectionDoubleButton.Get()) b->onClick.AddListener([this] { OnCollection(true); });
}

void DailyRewardsPopup::OnDestroy() {
    // The listener captures this popup, and the event does not belong to it; left in place, the
    // next update would call into a destroyed object.
    if (_joined) MenuManager::onUpdate.RemoveListener(_updateToken);
    _joined = false;
    rewards.clear();
    weeklyRewards.clear();
    icons.clear();
}

void DailyRewardsPopup::Show() {
    IMenu::Show();
    // Showing the popup twice without hiding it would otherwise add a second listener, and the
    // token of the first would be lost.
    if (!_joined) {
        _updateToken = MenuManager::onUpdate.AddListener([this] { OnUpdate(); });
        _joined = true;
    }
    // Only the stored flag is wanted here; InitialiseDailyRewards needs it to mark today's slot
    // and SetLayout to choose the buttons.
    CanClaim();
    StartCoroutine(Animated(false, nullptr));
    InitialiseDailyRewards();
    SetLayout();
    AnalyticsLogger::LogScreenEvent("DailyRewards");
}

void DailyRewardsPopup::Hide() {
    if (_joined) MenuManager::onUpdate.RemoveListener(_updateToken);
    _joined = false;
    IMenu::Hide();
}

void DailyRewardsPopup::OnUpdate() { UpdateReturnText(); }

void DailyRewardsPopup::UpdateReturnText() {
    if (!panel || !panel->ActiveSelf()) return;
    // written while it shows: a claim that is due shows no countdown
    if (auto* l = returnLaterText.Get(); l && l->gameObject()->ActiveSelf()) l->text = ReturnText(UtcNow());
}

void DailyRewardsPopup::ShowReturnText(bool show) {
    eng::Label* l = returnLaterText.Get();
    if (!l) return;
    UIPopup* slide = returnLaterAnimation.Get();
    if (show) {
        // The label must be active before UpdateReturnText, which skips an inactive one. Writing
        // the text at once avoids an empty label until the next update, since hiding clears it.
        l->gameObject()->SetActive(true);
        if (slide) slide->Show();
        UpdateReturnText();
        return;
    }
    if (slide) slide->ResetToHide();
    l->gameObject()->SetActive(false);
    l->text.clear();
}

// While this runs, _animating makes the claim and close buttons ignore presses. With no slide in
// the scene the wait is 0 and finish still runs, so closing works either way.
eng::Routine DailyRewardsPopup::Animated(bool out, std::function<void()> finish) {
    _animating = true;
    float wait = 0;
    if (UIPopup* slide = dailyRewardsAnimation.Get()) {
        if (out) slide->Hide();
        else slide->Show();
        wait = slide->speed;
    }
    co_await eng::WaitForSeconds(wait);
    _animating = false;
    if (finish) finish();
}

void DailyRewardsPopup::SetLayout() {
    // While a claim is due the close button is hidden, so the claim button is the one on offer;
    // ClaimReward brings the close button back.
    if (_canClaim) {
        if (auto* b = claimButton.Get()) b->gameObject()->SetActive(true);
        if (auto* s = claimButtonAnimation.Get()) s->Show();
        if (auto* b = closeButton.Get()) b->gameObject()->SetActive(false);
        // the countdown shares the claim button's place: it waits until the claim is made
        ShowReturnText(false);
        return;
    }
    if (auto* b = claimButton.Get()) b->gameObject()->SetActive(false);
    if (auto* b = closeButton.Get()) b->gameObject()->SetActive(true);
    ShowReturnText(true);
}

// ---------------------------------------------------------------- the card

void DailyRewardsPopup::ResetDailyReward() {
    // Clears only the marks of the card. The total of days completed and the last claim date stay,
    // so a fresh card does not open a second claim on the same day.
    for (int i = 0; i < 7; ++i) eng::Prefs::SetInt(CollectedKey(i), 0);
}

void DailyRewardsPopup::FindCurrentDay() {
    // Starts one past the end, so a full card leaves an index that ClaimReward and OnCollection
    // reject. It reads the marks held in the slots, so SetCollected must have run on each of them
    // first.
    _currentDay = static_cast<int>(rewards.size());
    for (size_t i = 0; i < rewards.size(); ++i)
        if (!rewards[i].isCollected) {
            _currentDay = static_cast<int>(i);
            break;
        }
}

void DailyRewardsPopup::InitialiseDailyRewards() {
    _specialReward = false;
    _attachment = nullptr;
    // A finished card keeps its seventh stamp until the popup is next opened, and only then starts
    // over. If that is still the same day, no slot is marked as today because _canClaim is false.
    if (Collected(6)) {
        ResetDailyReward();
        eng::Log::InfoF("{0}: Resetting daily rewards.", ToString());
    }
    bool foundToday = false;
    eng::GameObject* holder = days.Get();
    for (size_t i = 0; i < rewards.size(); ++i) {
        DailyReward& slot = rewards[i];
        eng::GameObject* day = holder && static_cast<int>(i) < holder->transform().ChildCount()
                                   ? holder->transform().GetChild(static_cast<int>(i))->gameObject()
                                   : nullptr;
        // The seventh slot draws its prize afresh at each opening. The draw comes before
        // Initialize so that the label shows the drawn value, and the exclusive upper bound keeps
        // the index inside the list.
        if (i == 6) {
            _weeklyReward = true;
            if (!weeklyRewards.empty()) {
                const WeeklyReward& w =
                    weeklyRewards[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(weeklyRewards.size())))];
                slot.rewardType = w.rewardType;
                slot.rewardValue = w.value;
            }
        }
        slot.Initialize(day);
        const bool collected = Collected(static_cast<int>(i));
        // Only the first open slot becomes today, even when several days are still open; a day
        // that was missed does not skip a slot.
        if (_canClaim && !collected && !foundToday) {
            slot.SetToday();
            foundToday = true;
        }
        const Icons* chosen = nullptr;
        // Takes the last icon of the type whose minValue is below the reward, so the icons of a
        // type must be listed in rising order. With minimums 0, 100 and 500, a reward of 250 gets
        // the second and one of exactly 100 still gets the first. If none fits, the first icon in
        // the list is used.
        for (const Icons& e : icons) {
            if (e.rewardType != slot.rewardType) continue;
            if (slot.rewardValue <= e.minValue) break;
            chosen = &e;
        }
        if (!chosen && !icons.empty()) chosen = &icons.front();
        if (chosen) slot.AssignSprite(chosen->icon, chosen->size);
        slot.SetCollected(collected, dayComplete, 1.25f);
    }
    FindCurrentDay();
    // Needs _currentDay from the line above. When several entries qualify, the later one replaces
    // the earlier.
    for (const SpecialReward& e : specialRewards) InitialiseSpecialReward(e);
}

void DailyRewardsPopup::InitialiseSpecialReward(const SpecialReward& entry) {
    // the attachment is drawn on slot seven, so it replaces only slot seven's claim
    if (TotalDaysComplete() <= entry.daysComplete || !_weeklyReward || _currentDay != 6 || rewards.size() < 7) return;
    CharacterManager* cm = CharacterManager::Instance();
    CharacterAttachment* a = cm ? cm->GetAttachment(entry.attachmentType, entry.attachmentIndex) : nullptr;
    // An attachment the player already owns is passed over, so the slot keeps its weekly prize.
    // The test above is strict: with daysComplete at 20, a total of 20 is refused and 21 is
    // accepted.
    if (!a || a->Unlocked()) return;
    _attachment = a;
    rewards[6].AssignSprite(a->sprite, entry.spriteScale);
    rewards[6].AssignPrizeText(entry.prizeText);
    _specialReward = true;
}

// Pays nothing yet. The reward is copied out of the slot, so doubling it later changes the payout
// and leaves the card as it was.
void DailyRewardsPopup::ClaimReward() {
    if (_animating) return;
    AudioManager::PlaySound("Menu Forward");
    if (_currentDay < 0 || static_cast<size_t>(_currentDay) >= rewards.size()) return;
    const DailyReward& slot = rewards[static_cast<size_t>(_currentDay)];
    currentRewardType = slot.rewardType;
    currentRewardValue = slot.rewardValue;
    if (auto* l = collectionScreenValue.Get()) l->text = std::to_string(currentRewardValue);
    currentRewardSprite = slot.icon ? slot.icon->sprite : std::string();
    if (auto* p = collectionScreenPrize.Get()) {
        p->sprite = currentRewardSprite;
        if (slot.icon) p->color = slot.icon->color;
    }
    if (auto* c = collectionScreen.Get()) c->SetActive(true);
    if (auto* b = claimButton.Get()) b->gameObject()->SetActive(false);
    if (auto* b = closeButton.Get()) b->gameObject()->SetActive(true);
    ShowReturnText(true);
    if (auto* b = collectionClaimButton.Get()) {
        b->gameObject()->SetActive(true);
        // A special reward cannot be doubled, so its single button sits in the middle; otherwise
        // the claim button moves left to make room for the double button.
        eng::RectTransform::Of(b->gameObject())->anchoredPosition.x = _specialReward ? 0 : -350;
    }
    if (auto* b = collectionDoubleButton.Get()) b->gameObject()->SetActive(!_specialReward);
    if (auto* l = collectionScreenValue.Get()) l->gameObject()->SetActive(!_specialReward);
}

void DailyRewardsPopup::OnCollection(bool doubleReward) {
    // a claim is made once: the collection buttons go as soon as one is pressed, and the day
    // must still be open (a second popup, or a day already marked, cannot pay again)
    if (auto* b = collectionClaimButton.Get()) b->gameObject()->SetActive(false);
    if (auto* b = collectionDoubleButton.Get()) b->gameObject()->SetActive(false);
    // Reads the stored date again, since time may have passed since the popup opened. The cast
    // turns a negative day into a huge number, so one comparison covers both ends of the range.
    if (!CanClaim() || static_cast<size_t>(_currentDay) >= rewards.size()) return;
    if (_specialReward) {
        StartCoroutine(SpecialRoutine());
        return;
    }
    if (!doubleReward) {
        StartCoroutine(CollectionRoutine());
        return;
    }
    // The video ends at some later time, when the popup may be gone or the day already claimed, so
    // the callback looks the popup up again and repeats the claim check before doubling.
    eng::Ref<DailyRewardsPopup> self = this;
    VideoRewardManager::WatchVideo(
        currentRewardType,
        [self] {
            DailyRewardsPopup* p = self.Get();
            if (!p || !p->CanClaim()) return;
            p->currentRewardValue *= 2;
            p->StartCoroutine(p->CollectionRoutine());
        },
        nullptr);
}

// Writes the marks without flushing them, so each caller must follow with something that calls
// SaveAll. The slot is marked before _currentDay moves on, or the stamp would land on the next
// day.
void DailyRewardsPopup::SetTodayCollected() {
    const eng::DateTime now = UtcNow();
    eng::Prefs::SetInt(LastClaimedDateKey(), DateNumber(now));
    eng::Prefs::SetInt(LastClaimedKey(), LegacySum(now));  // still read by older stores' games
    _canClaim = false;
    if (static_cast<size_t>(_currentDay) < rewards.size()) {
        eng::Prefs::SetInt(CollectedKey(_currentDay), 1);
        rewards[static_cast<size_t>(_currentDay)].SetCollected(true, dayComplete, 1.25f);
    }
    ++_currentDay;
    // This total runs on across cards and is what the special rewards are measured against.
    SaveData::SetIntSecure(TotalDaysKey(), TotalDaysComplete() + 1);
}

void DailyRewardsPopup::AwardPlayer() {
    const int v = currentRewardValue;
    switch (currentRewardType) {
        case RewardType::Shields:
            AnalyticsLogger::LogCurrencyEvent("shields", v);
            SaveData::AddShield(v);
            break;
        case RewardType::Gems:
            AnalyticsLogger::LogCurrencyEvent("gems", v);
            SaveData::AddGems(v);
            break;
        case RewardType::Coins:
            AnalyticsLogger::LogCurrencyEvent("coins", v);
            SaveData::AddCoins(v);
            break;
        // The day has already been marked by this point, so a reward of another type uses it up
        // with just a warning. Slots and weekly prizes should therefore hold only shields, gems or
        // coins.
        default:
            eng::Log::WarningF("{0}: a {1} reward is not granted here.", ToString(),
                               std::string(RewardTypeName(currentRewardType)));
            break;
    }
    SaveData::SaveAll();
}

eng::Routine DailyRewardsPopup::CollectionRoutine() {
    // marked and granted in one flushed step, before the flight
    const int day = _currentDay;
    SetTodayCollected();
    AwardPlayer();
    eng::Log::InfoF("{0}: Day {1} collected.", ToString(), day + 1);
    // Shields have no flight, so their screen closes at once; gems and coins wait for theirs to
    // land before the second sound.
    if (currentRewardType == RewardType::Shields) {
        AudioManager::PlaySound("Token Collection");
    } else if (currentRewardType == RewardType::Gems || currentRewardType == RewardType::Coins) {
        eng::OsBridge::Vibrate(0.05f);
        AudioManager::PlaySound("Item Gain");
        RewardCollection::Template& flight =
            currentRewardType == RewardType::Gems ? _gemRewardAnimation : _coinRewardAnimation;
        flight.PerformAnimation();
        co_await eng::WaitForSeconds(flight.speed);
        AudioManager::PlaySound("Token Collection");
        eng::OsBridge::Vibrate(0.25f);
    }
    if (auto* c = collectionScreen.Get()) c->SetActive(false);
    if (auto* b = closeButton.Get()) b->gameObject()->SetActive(true);
}

// Takes the place of CollectionRoutine for an attachment: AwardPlayer is not called, so the weekly
// prize under it is not paid as well.
eng::Routine DailyRewardsPopup::SpecialRoutine() {
    const int day = _currentDay;
    SetTodayCollected();
    if (CharacterAttachment* a = _attachment) {
        a->SetUnlocked(true);
        // The new attachment is also put on straight away, and the save comes after both changes
        // so they are stored together with the day's mark.
        if (auto* cm = CharacterManager::Instance()) cm->SetCurrentAttachment(a);
        SaveData::SaveAll();
        AnalyticsLogger::LogEvent("DailyRewards", "CharacterAttachment", a->ID);
        eng::Log::InfoF("{0}: {1}", ToString(), a->ID);
    } else {
        // The day was marked even though there is nothing to unlock, and that mark still has to be
        // saved.
        SaveData::SaveAll();
    }
    eng::Log::InfoF("{0}: Day {1} collected.", ToString(), day + 1);
    eng::OsBridge::Vibrate(0.25f);
    AudioManager::PlaySound("Item Gain");
    co_await eng::WaitForSeconds(0.25);
    if (auto* c = collectionScreen.Get()) c->SetActive(false);
    if (auto* b = closeButton.Get()) b->gameObject()->SetActive(true);
}

void DailyRewardsPopup::CloseButtonOnClick() {
    if (_animating) return;
    AudioManager::PlaySound("Menu Back");
    StartCoroutine(Animated(true, [this] {
        if (auto* s = dailyRewardsAnimation.Get()) s->ResetToHide();
        if (auto* r = MenuManager::instance.Get()) r->PopMenu();
        // Leaves the update event, so the countdown stops being refreshed once the popup has
        // closed.
        Hide();
    }));
}

void DailyRewardsPopup::DaysComplete() { SaveData::SetIntSecure(TotalDaysKey(), 21); }
void DailyRewardsPopup::ResetClaimTime() {
    eng::Prefs::SetInt(LastClaimedKey(), 0);
    // The full date must be deleted, not just the old value cleared, because CanClaim looks at the
    // old key only when the full date is absent. The 0 written above then matches no date, and a
    // claim is open.
    eng::Prefs::DeleteKey(LastClaimedDateKey());
}

}  // namespace Vantrel::GameEngine
