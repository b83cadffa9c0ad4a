// The store popup's layout: the ten packs, the two video offers and its close button.
#include "economy/PurchasesPopup.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputBlocker.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// The popup has to be built before BuildRewardCollection runs, because that looks it up under the
// router and starts its flights from freeCoinsButton and freeGemsButton.
PurchasesPopup* BuildPurchasesPopup(eng::Transform* router) {
    using namespace store;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = ScreenRoot("PurchasesPopup", router, &panel);
    auto* popup = go->AddComponent<PurchasesPopup>();
    popup->showTopBar = true;
    popup->panel = panel;
    UIPopup* slide = SlidingWindow(&panel->transform(), {1000, 1560}, "NEED MORE?");
    popup->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();
    // Rows are 110 tall and step down by 115, which leaves a gap of 5. With ten packs the last row
    // stands at 580 - 9 * 115 = -455, clear of the buttons at -640. Entry i of iapItems is the row
    // named "Pack" plus i + 1.
    for (int i = 0; i < MenuPurchases::PackCount; ++i)
        popup->iapItems.push_back(
            PackRow("Pack" + std::to_string(i + 1), w, {0, 580.0f - i * 115}, "Pack " + std::to_string(i + 1)));
    popup->freeCoinsButton = UiButton("FreeCoins", w, {-300, -640}, {300, 120}, "1000 FREE", kGold);
    popup->freeGemsButton = UiButton("FreeGems", w, {0, -640}, {260, 120}, "1 GEM", kGem);
    popup->back = UiButton("Back", w, {300, -640}, {300, 120}, "CLOSE", kRed);
    return popup;
}

}  // namespace scenes
