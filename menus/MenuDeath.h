#pragma once
// The results screen of an ordinary run: score, coins and distance beside the current
// character, and the claim that banks the run's coins (doubled for a watched video) and goes
// home. Home, characters, shop and play again leave without banking. On the way in it counts
// the run, doubles the coins for VIP subscribers, asks for a rating on every third run until
// rated, and otherwise shows an advert; a carousel of house-advert tiles scrolls below.
//
// The per-run steps happen once per visit (the store popup opened from here shows the screen
// again on its way out), and every exit is refused while a claim runs.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "menus/IMenu.h"
#include "menus/RewardCollection.h"
#include "platform/routines/routine.h"

class UIPopup;
namespace eng {
class Button;
class Label;
class Image;
}  // namespace eng

namespace Vantrel::GameEngine {

class AdRenderer;

class MenuDeath : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuDeath")

    // ---- set in the scene
    eng::Ref<UIPopup> rateUsPopup, emailUsPopup, carouselPanelAnimation, mainPanelAnimation, bottomPanelAnimation,
        fullScreenAdAnimation;
    eng::Ref<eng::Label> scoreValue, coinsValue, distanceValue, dialogueValue, coinMultiplier;
    eng::Ref<eng::Button> claimButton, doubleButton, homeButton, charactersButton, shopButton, playButton,
        fullScreenAdCloseButton;
    eng::Ref<eng::Image> portrait;
    std::vector<std::string> dialogues;
    float adSpeed = 200;
    float popPosition = -350;
    float popToPosition = 4427;
    RewardCollection::AnimationStyle coinAnimation;
    bool giveReward = true;

    void Show() override;
    void OnBackButtonPressed() override {}
    void GemClick() override { CoinClick(); }
    void CoinClick() override;

    void ClaimOnClick(bool withVideo);
    void HomeButtonOnClick();
    void CharactersButtonOnClick();
    void ShopButtonOnClick();
    void PlayButtonOnClick();
    void CloseAd();
    void DisplayAd();
    void DisplayHouseAdCarousel(bool display);

    bool Animating() const { return _animating; }
    int InterstitialAdCount() const { return _interstitialAdCount; }
    bool MovingCarousel() const { return _movingCarousel; }
    // The amount the running claim will bank (0 when none runs).
    int ClaimAmount() const { return _claimAmount; }

protected:
    void Start() override;

private:
    eng::Routine ClaimCoins(bool withVideo);
    eng::Routine AnimatedHide(std::function<void()> finish);
    eng::Routine MoveAdCarousel();
    eng::Routine NoThanksButton();
    // The visit is over: the next showing is a new run's.
    void EndVisit() { _visitCounted = false; }

    std::array<eng::Ref<eng::GameObject>, 4> _adverts;
    // the carousel tiles' advert pictures, found once
    std::vector<eng::Ref<AdRenderer>> _tileRenderers;
    bool _tileRenderersFound = false;
    bool _movingCarousel = false;
    int _interstitialAdCount = 0;
    bool _animating = false;
    bool _visitCounted = false;
    bool _videoPending = false;
    int _claimAmount = 0;
    eng::Coroutine _carousel;
};

}  // namespace Vantrel::GameEngine
