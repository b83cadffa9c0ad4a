// The reward flight of the menus: one flying picture over every screen, with its coin and gem
// styles landing on the top bar's counters, and the flights of the screens that hand out
// rewards.
#include "menus/RewardCollection.h"
#include "progression/ChallengeEndMenu.h"

#include "economy/MenuScratchCard.h"
#include "economy/MenuShop.h"
#include "economy/MenuWheelSpin.h"
#include "economy/PurchasesPopup.h"
#include "economy/VIPPopup.h"
#include "menus/MenuDeath.h"
#include "menus/RateUsQuestion.h"
#include "progression/DailyRewardsPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiParticleBurst.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

// A path that isn't found gives null, and that null goes on into the flights as their target
// instead of stopping the build.
eng::GameObject* At(eng::Transform* router, const char* path) {
    eng::Transform* t = router->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Fills a flight that borrows the shared flying picture c. Only Gem picks the gem sprite; every
// other type gets coins. No particle bursts are set here, unlike on c's own two styles. A null
// `from` is stored as it is.
RewardCollection::Template Flight(RewardCollection* c, RewardCollection::TemplateType type, eng::GameObject* from,
                                  eng::GameObject* to) {
    RewardCollection::Template t;
    t.rewardAnimationObject = c;
    t._type = type;
    t.startTarget = from;
    t.endTarget = to;
    t.sprite = type == RewardCollection::TemplateType::Gem ? rewards::kGems : rewards::kCoins;
    return t;
}

}  // namespace

// Runs after the top bar and the screens below are built, since it finds them by searching under
// the router, and before BuildMoreGames, whose free-coins tile looks for this component. The
// searches pass true so that screens still switched off are found as well. A screen that isn't
// there is skipped and its animation fields stay untouched.
RewardCollection* BuildRewardCollection(eng::Transform* router) {
    eng::Image* img = UiPanel("RewardCollection", router, {0, 0}, {120, 120}, eng::Color::White());
    auto* c = img->gameObject()->AddComponent<RewardCollection>();
    eng::GameObject* coinIcon = At(router, "TopBar/CoinIcon");
    eng::GameObject* gemIcon = At(router, "TopBar/Gems/GemIcon");
    // Makes an empty object with a burst on it and leaves it switched off. It is called twice,
    // giving one take-off and one landing burst that the coin and gem styles share.
    auto burst = [router](const char* name) {
        eng::GameObject* go = UiObject(name, router, {0, 0}, {4, 4});
        auto* b = go->AddComponent<eng::UiParticleBurst>();
        go->SetActive(false);
        return b;
    };
    eng::UiParticleBurst* take = burst("RewardTakeOff");
    eng::UiParticleBurst* land = burst("RewardLanding");
    // The loop goes over addresses so that the writes land in c's own two styles and not in copies
    // of them.
    for (RewardCollection::AnimationStyle* s : {&c->_coinRewardTemplate, &c->_gemRewardTemplate}) {
        s->rewardAnimationObject = c;
        s->startParticleSystem = take;
        s->endParticleSystem = land;
    }
    // End targets and sprites must be in place before the death and challenge-end blocks below,
    // which copy these styles whole; a later change here would not reach those copies.
    c->_coinRewardTemplate.endTarget = coinIcon;
    c->_gemRewardTemplate.endTarget = gemIcon;
    c->_coinRewardTemplate.sprite = rewards::kCoins;
    c->_gemRewardTemplate.sprite = rewards::kGems;
    // The picture rests switched off. The screens' flights keep a pointer to its component, so
    // they are wired the same way whether it is on or off.
    img->gameObject()->SetActive(false);

    using T = RewardCollection::TemplateType;
    // The shop's flights start at the button that was pressed. If the layout left a button unset,
    // the start is null, and the flight is still wired with its end target and sprite.
    if (auto* shop = router->gameObject()->GetComponentInChildren<MenuShop>(true)) {
        shop->freeCoinsAnimation = Flight(c, T::Coin, shop->freeCoinsButton ? shop->freeCoinsButton->gameObject() : nullptr, coinIcon);
        shop->freeGemsAnimation = Flight(c, T::Gem, shop->freeGemButton ? shop->freeGemButton->gameObject() : nullptr, gemIcon);
    }
    if (auto* popup = router->gameObject()->GetComponentInChildren<PurchasesPopup>(true)) {
        popup->freeCoinsAnimation = Flight(c, T::Coin, popup->freeCoinsButton ? popup->freeCoinsButton->gameObject() : nullptr, coinIcon);
        popup->freeGemsAnimation = Flight(c, T::Gem, popup->freeGemsButton ? popup->freeGemsButton->gameObject() : nullptr, gemIcon);
    }
    if (auto* vip = router->gameObject()->GetComponentInChildren<VIPPopup>(true))
        vip->gemTemplate = Flight(c, T::Gem, nullptr, gemIcon);  // from the canvas centre
    // The death screen takes a copy of the coin style and replaces only the start, so its coins
    // leave from the coins label and still land on the coin icon.
    if (auto* death = router->gameObject()->GetComponentInChildren<MenuDeath>(true)) {
        death->coinAnimation = c->_coinRewardTemplate;
        death->coinAnimation.startTarget = death->coinsValue ? death->coinsValue->gameObject() : nullptr;
    }
    if (auto* rate = router->gameObject()->GetComponentInChildren<RateUsQuestion>(true))
        rate->gemAnimation = Flight(c, T::Gem, rate->rateUsButton ? rate->rateUsButton->gameObject() : nullptr, gemIcon);
    if (auto* end = router->gameObject()->GetComponentInChildren<ChallengeEndMenu>(true)) {
        end->coinRewardAnimation = c->_coinRewardTemplate;
        end->gemRewardAnimation = c->_gemRewardTemplate;
        // One start serves both kinds of prize: coins and gems leave the same object and part only
        // at their end targets.
        eng::GameObject* from = end->prizeImages.Get();
        end->coinRewardAnimation.startTarget = from;
        end->gemRewardAnimation.startTarget = from;
    }
    if (auto* wheel = router->gameObject()->GetComponentInChildren<MenuWheelSpin>(true)) {
        // The wheel shows whatever was won in a single picture, so both of its flights leave from
        // there.
        eng::GameObject* from = wheel->rewardImage ? wheel->rewardImage->gameObject() : nullptr;
        wheel->coinAnimation = Flight(c, T::Coin, from, coinIcon);
        wheel->gemAnimation = Flight(c, T::Gem, from, gemIcon);
    }
    if (auto* calendar = router->gameObject()->GetComponentInChildren<DailyRewardsPopup>(true)) {
        eng::GameObject* from = calendar->collectionScreenPrize ? calendar->collectionScreenPrize->gameObject() : nullptr;
        calendar->_coinRewardAnimation = Flight(c, T::Coin, from, coinIcon);
        calendar->_gemRewardAnimation = Flight(c, T::Gem, from, gemIcon);
    }
    if (auto* cards = router->gameObject()->GetComponentInChildren<MenuScratchCard>(true)) {
        // from the revealed prize picture (gem is prize 0, coins prize 1)
        auto from = [cards](size_t i) { return cards->rewardSprites[i] ? cards->rewardSprites[i]->gameObject() : nullptr; };
        cards->_gemRewardTemplate = Flight(c, T::Gem, from(0), gemIcon);
        cards->_coinRewardTemplate = Flight(c, T::Coin, from(1), coinIcon);
    }
    return c;
}

}  // namespace scenes
