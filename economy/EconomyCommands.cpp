/*
 * Gives scripts a "shop" command that opens one of the store screens or logs upgrades, wallet and
 * VIP state. Arguments are checked before the run flag, so a call with run false only validates.
 * Registering here also registers the character command, so one call covers both.
 */
#include "economy/EconomyCommands.h"

#include <string>
#include <vector>

#include "economy/MenuShop.h"
#include "economy/VIPPopup.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {

const char* kShopUsage = "shop takes open|store|popup|vip|state";

std::string Shop(const std::vector<std::string>& a, bool run) {
    if (a.size() != 1) return kShopUsage;
    const std::string& what = a[0];
    // Keep this list in step with the chain at the end: its last else takes whatever word is left,
    // so a new word accepted here but not handled there would open the VIP menu.
    if (what != "open" && what != "store" && what != "popup" && what != "vip" && what != "state") return kShopUsage;
    if (!run) return {};
    MenuManager* router = MenuManager::instance.Get();
    // Handled before the router test, because the saved values can be logged without the main
    // scene.
    if (what == "state") {
        auto* shop = router ? router->gameObject()->GetComponentInChildren<MenuShop>(true) : nullptr;
        // A level of -1 means no shop was found in the scene. Each level is logged beside the
        // matching SaveData value, so the two can be compared.
        auto lvl = [shop](MenuShop::UpgradeKind k) { return shop ? shop->Level(k) : -1; };
        eng::Log::Info(eng::Format(
            "Shop: magnet {0} (run {1}), jump {2} (run {3}), score {4} (run {5}), coin boost {6} (run {7})",
            lvl(MenuShop::UpgradeKind::Magnet), SaveData::Magnet(), lvl(MenuShop::UpgradeKind::Jump),
            SaveData::DoubleJump(), lvl(MenuShop::UpgradeKind::Score), SaveData::DoubleScore(),
            lvl(MenuShop::UpgradeKind::Coin), SaveData::CoinBoost()));
        eng::Log::Info(eng::Format("Shop: coins {0}, gems {1}, shields {2}, super boosts {3}", SaveData::Coins(),
                                   SaveData::Gems(), SaveData::Shield(), SaveData::SuperBoost()));
        eng::Log::Info(eng::Format("VIP: subscribed {0}, ads removed {1}, double coins {2}",
                                   VIPPopup::Subscribed() ? "True" : "False", VIPPopup::AdsRemoved() ? "True" : "False",
                                   VIPPopup::DoubleCoins() ? "True" : "False"));
        return {};
    }
    // From here on a screen has to be opened, which needs the router.
    if (!router) return "the main scene's router is not there";
    if (what == "open") router->DisplayShopMenu();
    else if (what == "store") router->DisplayPurchaseMenu();
    else if (what == "popup") router->DisplayPurchasesPopup();
    else router->DisplayVIPMenu();
    return {};
}

}  // namespace

void RegisterEconomyCommands() {
    eng::HostScript::RegisterCommand("shop", Shop);
    RegisterCharacterCommands();
}

}  // namespace Vantrel::GameEngine
