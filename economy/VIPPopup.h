#pragma once
// The VIP pass: the screen that sells it, and the keeper of its state, which the rest of the
// game reads through the static flags without the screen (banners, interstitials, the results
// screen's doubled coins).
#include <optional>
#include <string>

#include "economy/MenuPurchases.h"
#include "menus/IMenu.h"
#include "menus/RewardCollection.h"
#include "platform/time/datetime.h"

class UIPopup;
namespace eng {
class Button;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class VIPPopup : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.VIPPopup")

    // ---- the pass's state over the preference store
    static bool Subscribed();  // secure "VIPSubscribed"
    static void SetSubscribed(bool value);
    static bool AdsRemoved();  // secure "VIP: Ads Removed": no interstitials and no banners
    static void SetAdsRemoved(bool removed);
    static bool DoubleCoins();  // secure "VIP: Double Coins": the results screen doubles the run's coins
    static void SetDoubleCoins(bool value);
    // The UTC time of the last daily gems, "VIP: Gem Date" in the en-GB date text; none before
    // the first grant (or when the text does not read), which makes the grant due.
    static std::optional<eng::DateTime> GemDate();
    static void SetGemDate(const eng::DateTime& utc);

    // The store product id of the pass (catalogue entry 10).
    static constexpr const char* ProductId = "vipquillon1";
    static constexpr int SubscribeGems = 20;
    static constexpr int DailyGems = 5;

    // Set in the scene.
    eng::Ref<UIPopup> mainPanelAnimation;
    eng::Ref<eng::Button> closeButton, touButton, privacyButton;
    eng::Ref<eng::Label> price;
    RewardCollection::Template gemTemplate;
    MenuPurchases::IAPItem iapItem;  // its button buys the pass

    // The pass bought (each delivery of it). Only the first one, from not subscribed, gives the
    // 20 gems and the last character: a store that replays or restores the subscription pays
    // nothing more.
    void OnSubscribeSuccess() { GrantPass(); }
    static void GrantPass();
    void OnSubscribeFailure();
    // At each start of the main scene: the daily gems when due, or the benefits removed when the
    // pass is not held. Once the store has answered, its view of the subscription is applied
    // too: a lapsed pass ends the benefits. Offline the store cannot answer, and the pass keeps
    // what it had.
    void CheckSubscription();
    // The store's view, applied now: false when the store says the pass lapsed.
    void ApplyStoreView();

    void Show() override;
    void CloseOnClick();
    void IAPClick();
    void TOSOnClick();
    void PrivacyOnClick();

    bool Animating() const { return _animating; }
    bool GemsFlying() const { return _gemRoutine.IsRunning(); }

protected:
    void Awake() override;

private:
    eng::Routine PlayGemAnimation();
    eng::Routine WaitForStore();
    void LapseNow();
    static std::string Site();

    bool _animating = false;
    eng::Coroutine _gemRoutine, _storeWatch;
};

}  // namespace Vantrel::GameEngine
