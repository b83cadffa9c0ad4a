/*
 * Offers the purchase packs along with free coins and a free gem for watching a video. Pack
 * buttons hand a product to the purchaser, while the free buttons start a video whose callback
 * makes the payout. Opening and closing both go through SlidePanel, which shares this screen's
 * busy flag.
 */
#include "economy/PurchasesPopup.h"

#include "economy/PanelSlide.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/UIPopup.h"
#include "platform/device/os_bridge.h"
#include "platform/ui/Button.h"
#include "services/ConsentForm.h"
#include "services/IAPPurchaser.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

void PurchasesPopup::Start() {
    if (back) back->onClick.AddListener([this] { BackButtonOnClick(); });
    if (freeCoinsButton)
        freeCoinsButton->onClick.AddListener([this] {
            // The payout is passed as the video's callback, so pressing the button credits nothing
            // by itself.
            VideoRewardManager::WatchVideo(
                RewardType::Coins, [this] { FreeCoinsClick(); }, nullptr);
        });
    if (freeGemsButton)
        freeGemsButton->onClick.AddListener([this] {
            VideoRewardManager::WatchVideo(
                RewardType::Gems, [this] { FreeGemsClick(); }, nullptr);
        });
    // Stops at the shorter of the pack count and the rows set in the scene. The index is captured
    // by value, so each button keeps its own pack.
    for (int i = 0; i < MenuPurchases::PackCount && i < static_cast<int>(iapItems.size()); ++i)
        if (auto* b = iapItems[i].iapBtn.Get()) b->onClick.AddListener([this, i] { IAPClick(i); });
}

void PurchasesPopup::IAPClick(int index) {
    if (index < 0 || index >= MenuPurchases::PackCount) return;
    if (const PluginInterface::MWIAP* entry = MenuPurchases::Product(index))
        PluginInterface::PurchaserInstance()->BuyProductID(entry->androidSKU);
}

void PurchasesPopup::LoadPrices() {
    if (_pricesLoaded) return;
    // The flag is set only when the rows were filled, so a failed attempt is repeated the next
    // time the popup is shown.
    if (MenuPurchases::FillRows(iapItems)) _pricesLoaded = true;
}

void PurchasesPopup::Show() {
    LoadPrices();
    IMenu::Show();
    AnalyticsLogger::LogScreenEvent("Shop", "PurchasesPopup");
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, false, nullptr));
}

void PurchasesPopup::BackButtonOnClick() {
    // A press during a slide would toggle the panel again and pop the menu twice.
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, true, [] {
        // Runs once the slide has finished, so the panel is seen leaving before the menu is
        // popped.
        if (auto* r = MenuManager::instance.Get()) r->PopMenu();
    }));
}

// Both payouts credit and save before the flight: a game closed during it loses nothing.
void PurchasesPopup::FreeCoinsClick() {
    SaveData::AddCoins(1000);
    SaveData::SaveAll();
    StartCoroutine(RewardCollection::FlyToTopBar(freeCoinsAnimation));
}

void PurchasesPopup::FreeGemsClick() {
    SaveData::AddGems(1);
    SaveData::SaveAll();
    StartCoroutine(RewardCollection::FlyToTopBar(freeGemsAnimation));
}

}  // namespace Vantrel::GameEngine
