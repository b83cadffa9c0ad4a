// The coin shop's layout: two consumable rows, four upgrade rows with five pips each, the two
// video offers and the ways out.
#include "economy/MenuShop.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Builds the coin shop in a sliding window, gathering each row's changing parts in a small record
// that goes into the shop's boosts or upgrades list. MenuShop then reaches the rows by index, so
// the order of the name arrays is the order of the items. The captions keep the same order in
// arrays of their own. The buttons are handed over without listeners.
MenuShop* BuildMenuShop(eng::Transform* router) {
    using namespace store;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = ScreenRoot("MenuShop", router, &panel);
    auto* shop = go->AddComponent<MenuShop>();
    shop->showTopBar = true;
    shop->showPlusButtons = true;
    shop->panel = panel;
    UIPopup* slide = SlidingWindow(&panel->transform(), {1000, 1560}, "SHOP");
    shop->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();

    const char* boostNames[2] = {"Shield", "SuperBoost"};
    // These prices are part of the caption and are kept in no field, so they have to be edited
    // here if the cost changes. The upgrade rows have a price label of their own.
    const char* boostTitles[2] = {"Shield  300", "Super boost  2000"};
    for (int i = 0; i < 2; ++i) {
        eng::Transform* row = &UiObject(boostNames[i], w, {0, 560.0f - i * 130}, {920, 120})->transform();
        UiLabel("Name", row, {-250, 0}, {420, 100}, boostTitles[i], 46, kInk);
        // The record is filled before push_back, because the list keeps a copy and later changes
        // to b would not reach it.
        MenuShop::Boost b;
        b.owned = UiLabel("Owned", row, {120, 0}, {300, 100}, "Owned: 0", 42, kInk);
        b.button = UiButton("Buy", row, {360, 0}, {190, 100}, "BUY", kGreen);
        shop->boosts.push_back(b);
    }
    const char* names[4] = {"Magnet", "DoubleJump", "DoubleScore", "CoinBoost"};
    const char* titles[4] = {"Magnet", "Double jump", "Double score", "Coin boost"};
    for (int i = 0; i < 4; ++i) {
        // The four rows are centred at 290, 140, -10 and -160, each 140 high with 10 between them.
        eng::Transform* row = &UiObject(names[i], w, {0, 290.0f - i * 150}, {920, 140})->transform();
        UiLabel("Name", row, {-300, 30}, {320, 70}, titles[i], 42, kInk);
        MenuShop::Upgrade u;
        eng::GameObject* bar = UiObject("Bar", row, {-300, -35}, {320, 50});
        // The pips are centred at -128, -64, 0, 64 and 128, which keeps them inside the bar's 320.
        // The upgrade record holds only the bar, so a single pip is reached as its child, "Pip0"
        // to "Pip4".
        for (int p = 0; p < 5; ++p)
            UiPanel("Pip" + std::to_string(p), &bar->transform(), {-128.0f + p * 64, 0}, {52, 40}, kGold);
        u.bar = bar;
        u.price = UiLabel("Price", row, {90, 0}, {260, 100}, "250", 46, kInk);
        u.button = UiButton("Buy", row, {360, 0}, {190, 100}, "BUY", kGreen);
        shop->upgrades.push_back(u);
    }
    shop->freeCoinsButton = UiButton("FreeCoins", w, {-240, -420}, {420, 120}, "1000 FREE", kGold);
    shop->freeGemButton = UiButton("FreeGem", w, {240, -420}, {420, 120}, "1 GEM FREE", kGem);
    shop->purchases = UiButton("Purchases", w, {240, -580}, {420, 120}, "STORE", kBlue);
    shop->back = UiButton("Back", w, {-240, -580}, {420, 120}, "BACK", kRed);
    return shop;
}

}  // namespace scenes
