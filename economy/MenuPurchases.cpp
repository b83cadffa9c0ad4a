/*
 * Sells the game's coin and gem packs and its subscription pass through the platform's store.
 * Catalogue builds the records, InitialisePurchases puts them at the head of the shared product
 * list, and from then on a plain index ties a screen row to its record. A tap runs BuyAndBlock,
 * which sends the record's store id to the purchaser; the goods come from the grant function
 * carried in the record. The list must be filled before purchasing is initialised.
 */
#include "economy/MenuPurchases.h"

#include "economy/PanelSlide.h"
#include "economy/VIPPopup.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/GameConstants.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "menus/MessageBox.h"
#include "menus/UIPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "services/ConsentForm.h"
#include "services/IAPPurchaser.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {

using eng::iap::ProductType;

void GrantCoins(int amount) {
    SaveData::AddCoins(amount);
    SaveData::SaveAll();
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->UpdateCoins();
}

void GrantGems(int amount) {
    SaveData::AddGems(amount);
    SaveData::SaveAll();
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->ShowGems();
}

void GrantPass() {
    // the pass's state is the game's, not the screen's: it is granted also when no VIP screen
    // is in the scene, since the store has charged the player either way
    VIPPopup::GrantPass();
    SaveData::SaveAll();
    if (auto* bar = MenuManager::MenuTopBar.Get()) bar->ShowGems();
}

PluginInterface::MWIAP Pack(const char* name, const char* display, const char* sku, const char* price,
                            std::function<void()> grant) {
    PluginInterface::MWIAP p;
    p.name = name;
    p.displayName = display;
    p.androidSKU = sku;
    p.onPurchase = std::move(grant);
    p.consumable = true;
    p.price = price;
    p.type = ProductType::Consumable;
    return p;
}

// The two bytes are the pound sign in UTF-8. It stays a literal of its own because a hex escape
// takes in as many hex digits as follow: joined with "0.99" in one literal, the escape would
// swallow the first 0.
#define GBP "\xC2\xA3"

}  // namespace

// Order matters: row i of the store screen shows and buys entry i, so the ten packs must fill 0 to
// 9 and the pass comes last at 10, outside the PackCount rows.
std::vector<PluginInterface::MWIAP> MenuPurchases::Catalogue() {
    std::vector<PluginInterface::MWIAP> c;
    c.reserve(CatalogueSize);
    c.push_back(Pack("Small Coins", "6000 Coins", Coins1, GBP "0.99", [] { GrantCoins(6000); }));
    c.push_back(Pack("Pile of Coins", "40000 Coins", Coins2, GBP "3.99", [] { GrantCoins(40000); }));
    c.push_back(Pack("Large Pile of Coins", "85000 Coins", Coins3, GBP "5.99", [] { GrantCoins(85000); }));
    c.push_back(Pack("Bag of Coins", "175000 Coins", Coins4, GBP "0.99", [] { GrantCoins(175000); }));
    c.push_back(Pack("Chest of Coins", "495000 Coins", Coins5, GBP "3.99", [] { GrantCoins(495000); }));
    c.push_back(Pack("Pot of Gold", "1100000 Coins", Coins6, GBP "5.99", [] { GrantCoins(1100000); }));
    c.push_back(Pack("Small Gems", "25 Gems", Gems1, GBP "0.99", [] { GrantGems(25); }));
    c.push_back(Pack("Pile of Gems", "125 Gems", Gems2, GBP "0.99", [] { GrantGems(125); }));
    c.push_back(Pack("Bag of Gems", "350 Gems", Gems3, GBP "0.99", [] { GrantGems(350); }));
    c.push_back(Pack("Chest of Gems", "750 Gems", Gems4, GBP "0.99", [] { GrantGems(750); }));
    PluginInterface::MWIAP vip = Pack("Subscribe", "VIP Pass", VIPPopup::ProductId, GBP "0.99", GrantPass);
    vip.consumable = false;
    vip.type = ProductType::Subscription;
    c.push_back(std::move(vip));
    return c;
}

void MenuPurchases::InitialisePurchases() {
    auto& list = PluginInterface::products;
    std::vector<PluginInterface::MWIAP> catalogue = Catalogue();
    // The size test comes first so that list[i] stays in range; then the ids are compared place by
    // place. With only three foreign products listed the test fails, and the insert leaves 14
    // entries, the foreign ones at 11 to 13.
    bool present = list.size() >= catalogue.size();
    for (size_t i = 0; present && i < catalogue.size(); ++i)
        present = list[i].androidSKU == catalogue[i].androidSKU;
    if (present) return;
    // at the head, so that entry i of the catalogue is entry i of the list whatever was added first
    list.insert(list.begin(), std::make_move_iterator(catalogue.begin()), std::make_move_iterator(catalogue.end()));
}

// The pointer leads into the vector itself, so use it at once: a later insert into the list may
// move the records.
const PluginInterface::MWIAP* MenuPurchases::Product(int index) {
    auto& list = PluginInterface::products;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

// False means that the store controller does not exist yet, and nothing is written then. Once it
// exists the result is true even if the store does not know some id; that row's price label keeps
// its old text while its description is still set.
bool MenuPurchases::FillRows(std::vector<IAPItem>& rows) {
    eng::iap::StoreController* store = PluginInterface::IAPPurchaser::m_StoreController;
    if (!store) return false;
    for (int i = 0; i < PackCount && i < static_cast<int>(rows.size()); ++i) {
        const PluginInterface::MWIAP* entry = Product(i);
        if (!entry) continue;
        if (auto* label = rows[i].price.Get())
            if (const eng::iap::Product* p = store->WithID(entry->androidSKU)) label->text = p->localizedPriceString;
        if (auto* label = rows[i].description.Get()) label->text = entry->displayName;
    }
    return true;
}

void MenuPurchases::Start() {
    InitialisePurchases();
    PluginInterface::PurchaserInstance()->InitializePurchasing();
    if (shopButton) shopButton->onClick.AddListener([this] { ShopClick(); });
    if (back) back->onClick.AddListener([this] { BackButtonOnClick(); });
    for (int i = 0; i < PackCount && i < static_cast<int>(iapItems.size()); ++i)
        if (auto* b = iapItems[i].iapBtn.Get()) b->onClick.AddListener([this, i] { IAPClick(i); });
}

// Tried at each Show until the store controller exists, since that may happen after the screen
// first opens; one successful fill ends the attempts.
void MenuPurchases::LoadPrices() {
    if (_pricesLoaded) return;
    if (FillRows(iapItems)) _pricesLoaded = true;
}

void MenuPurchases::Show() {
    LoadPrices();
    IMenu::Show();
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, false, nullptr));
    AnalyticsLogger::LogScreenEvent("IAPs", "MenuPurchases");
    if (!VideoRewardManager::IsOnline())
        MessageBox::Show("Purchases", "No internet has been found.", MsgBoxType::OK,
                         [this](MsgBoxResponse) { BackButtonOnClick(); });
}

// One press closes an open message box and goes on to leave the screen in the same call; during a
// slide the box still closes but the screen stays. A showing consent form blocks both.
void MenuPurchases::BackButtonOnClick() {
    if (MessageBox::IsShowingDialog() && !ConsentForm::Showing) MessageBox::Hide();
    if (_animating || ConsentForm::Showing) return;
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, true, [] {
        if (auto* r = MenuManager::instance.Get()) r->ClearToMainMenu();
    }));
}

void MenuPurchases::ShopClick() {
    if (_animating) return;
    StartCoroutine(SlidePanel(mainPanelAnimation, &_animating, true, [] {
        if (auto* r = MenuManager::instance.Get()) r->DisplayShopMenu();
    }));
}

void MenuPurchases::IAPClick(int index) { StartCoroutine(BuyAndBlock(index)); }

eng::Routine MenuPurchases::BuyAndBlock(int index) {
    eng::Button* row = index >= 0 && index < static_cast<int>(iapItems.size()) ? iapItems[index].iapBtn.Get() : nullptr;
    if (row) row->SetEnabled(false);
    if (const PluginInterface::MWIAP* entry = Product(index))
        PluginInterface::PurchaserInstance()->BuyProductID(entry->androidSKU);
    co_await GameConstants::waitForOneSecond;
    // The row is looked up again because the button may have gone during the wait, which would
    // leave the earlier raw pointer dangling. The block is purely timed and does not wait for the
    // purchase's outcome.
    if (index >= 0 && index < static_cast<int>(iapItems.size()))
        if (auto* b = iapItems[index].iapBtn.Get()) b->SetEnabled(true);
}

}  // namespace Vantrel::GameEngine
