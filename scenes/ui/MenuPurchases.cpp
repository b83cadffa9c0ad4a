// The real-money store screen's layout: the ten packs, the way to the coin shop and back.
#include "economy/MenuPurchases.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Builds the store inside a sliding window, collecting the pack rows in iapItems and handing the
// two exit buttons to the screen component.
MenuPurchases* BuildMenuPurchases(eng::Transform* router) {
    using namespace store;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = ScreenRoot("MenuPurchases", router, &panel);
    auto* screen = go->AddComponent<MenuPurchases>();
    screen->showTopBar = true;
    screen->panel = panel;
    UIPopup* slide = SlidingWindow(&panel->transform(), {1000, 1560}, "STORE");
    screen->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();
    // Rows are added in pack order, so an index in iapItems is the pack's index, while names and
    // captions count from 1. The first row is at 580, the second at 465 and the tenth at -455.
    for (int i = 0; i < MenuPurchases::PackCount; ++i)
        screen->iapItems.push_back(
            PackRow("Pack" + std::to_string(i + 1), w, {0, 580.0f - i * 115}, "Pack " + std::to_string(i + 1)));
    screen->shopButton = UiButton("Shop", w, {240, -640}, {420, 120}, "COIN SHOP", kBlue);
    screen->back = UiButton("Back", w, {-240, -640}, {420, 120}, "BACK", kRed);
    return screen;
}

}  // namespace scenes
