/*
 * Runs the scratch cards as one long coroutine. Show starts ShowCard, whose loop draws a prize,
 * slides the cards in, resets their covers and sleeps until a cover reports completion through
 * CompleteDeal; it then spends a card, grants the prize, plays the reveal and starts over until
 * the total reaches zero. _rewardID carries the drawn prize from the deal to the reveal, while
 * _dealComplete and _dealCard carry the result from the touch callbacks back to the waiting loop.
 * No card is spent before that wait ends, so a deal stopped earlier costs nothing.
 */
#include "economy/MenuScratchCard.h"

#include <algorithm>
#include <string>

#include "economy/scratchoff/ScratchImage.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vantrel::GameEngine {

namespace {
// The cards' easing: they land softly.
float Ease(float f) {
    // The curve is flat at both ends: a quarter of the time gives 0.0625 * 2.5 = 0.156 of the way,
    // half gives exactly 0.5. The clamp is needed because outside 0 to 1 the curve turns back.
    f = std::clamp(f, 0.0f, 1.0f);
    return f * f * (3 - 2 * f);
}
}  // namespace

void MenuScratchCard::Show() {
    IMenu::Show();
    UpdateTotalCardNumber();
    if (auto* router = MenuManager::instance.Get())
        if (IMenu* saveMe = router->_menuResurrection.Get()) saveMe->Hide();
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->gameObject()->SetActive(true);
    // one deal at a time: a screen shown again while its deal still runs starts afresh, so two
    // deals can never both spend the card that completes
    StopCoroutine(_deal);
    _deal = StartCoroutine(ShowCard());
}

void MenuScratchCard::OnDisable() { StopAllCoroutines(); }

// Counts the cards behind the one in play: with three cards the label reads +2, with one or none
// it is hidden.
void MenuScratchCard::UpdateTotalCardNumber() {
    int n = SaveData::ScratchCardTotal() - 1;
    if (auto* l = scratchCardNum.Get()) {
        l->gameObject()->SetActive(n > 0);
        if (n > 0) l->text = "+" + std::to_string(n);
    }
}

// The upper bound is exclusive, so the result is 0 to 3 and fits both rewardSprites and the cases
// of GrantPrize.
int MenuScratchCard::RandomReward() const { return eng::Random::Range(0, static_cast<int>(rewardSprites.size())); }

ScratchOff::ScratchImage* MenuScratchCard::CoverOf(size_t card) const {
    eng::GameObject* t = card < images.size() ? images[card].Get() : nullptr;
    return t ? t->GetComponentInChildren<ScratchOff::ScratchImage>(true) : nullptr;
}

// The pictures all move to the card, though ShowCard has left only the drawn one active; whichever
// card is scratched first therefore shows the same prize.
void MenuScratchCard::PutPrizesUnderCover(size_t card) {
    // the card's face is opaque, so the prize must lie inside the card, over the face and under
    // the cover, for the scratched part to show it; it then also travels with the card
    eng::GameObject* t = card < images.size() ? images[card].Get() : nullptr;
    if (!t) return;
    for (auto& s : rewardSprites) {
        eng::Image* img = s.Get();
        if (!img) continue;
        eng::Transform& pt = img->gameObject()->transform();
        pt.SetParent(&t->transform(), false);
        pt.SetAsFirstSibling();
        eng::RectTransform::Of(img->gameObject())->anchoredPosition = {0, 0};
    }
}

void MenuScratchCard::ScratchCardReveal() {
    if (static_cast<size_t>(_rewardID) < rewardSprites.size())
        if (eng::Image* img = rewardSprites[static_cast<size_t>(_rewardID)].Get()) StartCoroutine(RewardVanishAnimation(img));
    for (auto& o : itemsToEnable)
        if (o) o->SetActive(true);
}

void MenuScratchCard::DisableTutorial() {
    if (!TempData::scratchCardFirst) return;
    TempData::scratchCardFirst = false;
}

// The ids are also positions in rewardSprites, so the scene's pictures must stand in the order
// gem, coins, shields, boost, or the player sees one prize and is given another.
const char* MenuScratchCard::GrantPrize(int id) {
    switch (id) {
        case 0:
            AnalyticsLogger::LogCurrencyEvent("gems", "1");
            SaveData::AddGems(1);
            return "Gem x1";
        case 1:
            AnalyticsLogger::LogCurrencyEvent("coins", "1250");
            SaveData::AddCoins(1250);
            return "Coins x1250";
        case 2:
            AnalyticsLogger::LogCurrencyEvent("shields", "3");
            SaveData::AddShield(3);
            return "Shield x3";
        case 3:
            AnalyticsLogger::LogCurrencyEvent("boosts", "1");
            SaveData::AddSuperBoost(1);
            return "Boost x1";
        default:
            return nullptr;
    }
}

void MenuScratchCard::CompleteDeal(size_t card) {
    // a second finger finishing another cover in the same deal changes nothing
    if (_dealComplete) return;
    _dealComplete = true;
    _dealCard = card;
}

eng::Routine MenuScratchCard::ShowCard() {
    AnalyticsLogger::LogEvent("ShoppingList", "ScratchCard_Opened", 1);
    // the places are the scene's layout, taken once: a show during a slide must not take a
    // card's passing position for its place
    if (_places.size() != images.size())
        for (auto& t : images) _places.push_back(t ? eng::RectTransform::Of(t.Get())->anchoredPosition : eng::Vector2{});
    while (true) {
        // Tested before each deal, so it covers both opening the screen with no card and running
        // out after the last one.
        if (SaveData::ScratchCardTotal() <= 0) {
            if (auto* router = MenuManager::instance.Get()) router->DisplayMainMenu();
            co_return;
        }
        UpdateTotalCardNumber();
        if (auto* l = rewardText.Get()) {
            l->gameObject()->SetActive(false);
            l->text = "Scratch to reveal your prize!";
        }
        for (auto& s : rewardSprites)
            if (s) s->gameObject()->SetActive(false);
        _rewardID = RandomReward();
        if (eng::Image* shown = rewardSprites[static_cast<size_t>(_rewardID)].Get()) {
            shown->gameObject()->SetActive(true);
            shown->color.a = 1;
        }
        for (auto& o : itemsToEnable)
            if (o) o->SetActive(false);
        _dealComplete = false;
        for (size_t i = 0; i < images.size(); ++i) {
            eng::GameObject* t = images[i].Get();
            if (!t) continue;
            eng::Vector2 place = _places[i];
            // Card i waits i times appearDelay before it slides: at the default 0.5 the third card
            // sets off after one second.
            StartCoroutine(Move(t, {place.x, place.y - downShift}, place, static_cast<int>(i)));
            ScratchOff::ScratchImage* cover = CoverOf(i);
            if (!cover) continue;
            // The previous deal switched off touches on the cards that were not chosen, so they
            // are switched on again here.
            cover->raycastTarget = true;
            cover->Clear();
            // The covers outlive the deal; without removing the old listeners, each deal would add
            // another set to the same events.
            cover->onStartScratching.RemoveAllListeners();
            cover->onStartScratching.AddListener([this, i] {
                PutPrizesUnderCover(i);
                for (size_t k = 0; k < images.size(); ++k)
                    if (k != i)
                        if (ScratchOff::ScratchImage* other = CoverOf(k)) other->raycastTarget = false;
                DisableTutorial();
            });
            cover->onScratchComplete.RemoveAllListeners();
            cover->onScratchComplete.AddListener([this, i] { CompleteDeal(i); });
        }
        co_await eng::WaitUntil([this] { return _dealComplete; });

        for (size_t i = 0; i < images.size(); ++i) {
            eng::GameObject* t = images[i].Get();
            if (!t) continue;
            eng::Vector2 at = eng::RectTransform::Of(t)->anchoredPosition;
            eng::Vector2 to = at;
            // The finished card goes to the scene's spot, or stays where it is if none is set; the
            // others drop by downShift, the distance they came up.
            if (i == _dealCard) {
                if (eng::GameObject* spot = completeCardPosition.Get()) to = eng::RectTransform::Of(spot)->anchoredPosition;
            } else {
                to = {at.x, at.y - downShift};
            }
            StartCoroutine(Move(t, at, to, static_cast<int>(i)));
        }
        // the card is spent and its prize granted in one step and flushed, so an end of the
        // program during the reveal neither loses the prize nor keeps the card
        int id = _rewardID;
        // Put no co_await between here and SaveAll: the coroutine could be stopped there with the
        // card spent and the prize not yet granted or saved.
        SaveData::SetScratchCardTotal(SaveData::ScratchCardTotal() - 1);
        const char* label = GrantPrize(id);
        SaveData::SaveAll();
        UpdateTotalCardNumber();
        eng::Log::Info("Scratch cards = " + std::to_string(SaveData::ScratchCardTotal()));
        AudioManager::PlaySound(eng::Random::Range(0, 2) == 0 ? "Open Gift 1" : "Open Gift 2");
        if (auto* p = ParticleSystemManager::Instance()) p->PlayOnce("Confetti Blast");
        ScratchCardReveal();
        if (id >= 0 && id <= 3) {
            eng::OsBridge::Vibrate(0.05f);
            AudioManager::PlaySound("Item Gain");
        }
        // Coins and gems have a flight, and the loop waits flight.speed seconds so that the
        // collection sound follows it. Shields and boosts go straight on to the label.
        if (id == 0 || id == 1) {
            if (id == 0)
                if (auto* bar = MenuManager::MenuTopBar.Get()) bar->gameObject()->SetActive(true);
            RewardCollection::Template& flight = id == 0 ? _gemRewardTemplate : _coinRewardTemplate;
            flight.PerformAnimation();
            co_await eng::WaitForSeconds(flight.speed);
            AudioManager::PlaySound("Token Collection");
            eng::OsBridge::Vibrate(0.25f);
        }
        if (label)
            if (auto* l = rewardText.Get()) l->text = label;
        co_await eng::WaitForSeconds(2.0);
    }
}

// The card is put at its starting place before the delay, so it already waits there. A Ref
// replaces the raw pointer because the object can go away while the coroutine sleeps, which is why
// it is tested again after the waits. The item passed in must not be null.
eng::Routine MenuScratchCard::Move(eng::GameObject* item, eng::Vector2 from, eng::Vector2 to, int itemIndex) {
    eng::Ref<eng::GameObject> go = item;
    eng::RectTransform::Of(go.Get())->anchoredPosition = from;
    co_await eng::WaitForSeconds(appearDelay * static_cast<float>(itemIndex));
    AudioManager::PlaySound("Jump " + std::to_string(eng::Random::Range(1, 4)));
    float f = 0;
    while (f < 1) {
        if (!go) co_return;
        float k = Ease(f);
        eng::RectTransform::Of(go.Get())->anchoredPosition = {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
        f += eng::Time::DeltaTime() * appearSpeed;
        co_await eng::NextFrame();
    }
    if (!go) co_return;
    if (auto* l = rewardText.Get()) l->gameObject()->SetActive(true);
    // The loop ends once f reaches 1 without drawing that step, so the exact end place has to be
    // set here.
    eng::RectTransform::Of(go.Get())->anchoredPosition = to;
    AudioManager::PlaySound("Equip");
}

eng::Routine MenuScratchCard::RewardVanishAnimation(eng::Image* image) {
    eng::Ref<eng::Image> img = image;
    co_await eng::WaitForSeconds(2.5);
    // The fade goes by frames, not by time: from full opacity it takes 17 steps of 0.06, the last
    // one ending just below zero.
    while (img && img->color.a >= 0) {
        img->color.a -= 0.06f;
        co_await eng::NextFrame();
    }
    co_await eng::WaitForSeconds(3.0);
    if (img) img->color.a = 1;
}

}  // namespace Vantrel::GameEngine
