#pragma once
// The real-money store: the one catalogue of store products for the whole game (ten coin and
// gem packs and the VIP pass, addressed by their index in PluginInterface::products) and the
// full-screen store screen that lists the ten packs with the store's own prices.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "menus/IMenu.h"
#include "services/PluginInterface.h"

class UIPopup;
namespace eng {
class Button;
class Label;
}  // namespace eng

namespace Vantrel::GameEngine {

class MenuPurchases : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuPurchases")

    // One row of a store list (this screen, the store popup, the VIP screen).
    struct IAPItem {
        eng::Ref<eng::Button> iapBtn;
        eng::Ref<eng::Label> price;
        eng::Ref<eng::Label> description;
    };

    static constexpr const char* Coins1 = "trotwhistlecoins1";
    static constexpr const char* Coins2 = "trotwhistlecoins2";
    static constexpr const char* Coins3 = "trotwhistlecoins3";
    static constexpr const char* Coins4 = "trotwhistlecoins4";
    static constexpr const char* Coins5 = "trotwhistlecoins5";
    static constexpr const char* Coins6 = "trotwhistlecoins6";
    static constexpr const char* Gems1 = "trotwhistlegems1";
    static constexpr const char* Gems2 = "trotwhistlegems2";
    static constexpr const char* Gems3 = "trotwhistlegems3";
    static constexpr const char* Gems4 = "trotwhistlegems4";
    static constexpr int CatalogueSize = 11;
    static constexpr int PackCount = 10;

    // The catalogue's records in list order, each with its grant.
    static std::vector<PluginInterface::MWIAP> Catalogue();
    // Puts the catalogue at the head of PluginInterface::products unless it is there already:
    // every grant runs for each record of a bought id, so a second start of the main scene in
    // one process must not list the products twice.
    static void InitialisePurchases();
    // The catalogue record at an index; none while the list does not hold it.
    static const PluginInterface::MWIAP* Product(int index);

    // Set in the scene.
    eng::Ref<UIPopup> mainPanelAnimation;
    eng::Ref<eng::Button> back, shopButton;
    std::vector<IAPItem> iapItems;  // ten rows, row i showing catalogue entry i

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void LoadPrices();
    void ShopClick();
    void BackButtonOnClick();
    // Buys catalogue entry `index` and blocks its row for a second.
    void IAPClick(int index);

    // The store's localized prices and the packs' texts into rows (once a caller's flag allows).
    static bool FillRows(std::vector<IAPItem>& rows);

    bool Animating() const { return _animating; }
    bool PricesLoaded() const { return _pricesLoaded; }

protected:
    void Start() override;

private:
    eng::Routine BuyAndBlock(int index);

    bool _animating = false;
    bool _pricesLoaded = false;
};

}  // namespace Vantrel::GameEngine
