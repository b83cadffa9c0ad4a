#pragma once
// The store that opens over whichever screen ran short of coins or gems: the ten packs with the
// store's prices, and 1000 coins or a gem for a rewarded video. Closing it shows the screen
// below again.
#include <functional>
#include <vector>

#include "economy/MenuPurchases.h"
#include "menus/IMenu.h"
#include "menus/RewardCollection.h"

class UIPopup;
namespace eng {
class Button;
}

namespace Vantrel::GameEngine {

class PurchasesPopup : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.PurchasesPopup")

    // Set in the scene.
    eng::Ref<UIPopup> mainPanelAnimation;
    eng::Ref<eng::Button> back, freeCoinsButton, freeGemsButton;
    RewardCollection::Template freeCoinsAnimation, freeGemsAnimation;
    std::vector<MenuPurchases::IAPItem> iapItems;  // ten rows, row i showing catalogue entry i

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void LoadPrices();
    void BackButtonOnClick();
    // Buys catalogue entry `index` (0..9) at once; the rows are not blocked.
    void IAPClick(int index);
    void IAP1Click() { IAPClick(0); }
    void IAP2Click() { IAPClick(1); }
    void IAP3Click() { IAPClick(2); }
    void IAP4Click() { IAPClick(3); }
    void IAP5Click() { IAPClick(4); }
    void IAP6Click() { IAPClick(5); }
    void IAP7Click() { IAPClick(6); }
    void IAP8Click() { IAPClick(7); }
    void IAP9Click() { IAPClick(8); }
    void IAP10Click() { IAPClick(9); }

    bool Animating() const { return _animating; }
    bool PricesLoaded() const { return _pricesLoaded; }

protected:
    void Start() override;

    // Pay out a watched video.
    void FreeCoinsClick();
    void FreeGemsClick();

private:

    bool _animating = false;
    bool _pricesLoaded = false;
};

}  // namespace Vantrel::GameEngine
