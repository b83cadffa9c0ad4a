// The VIP screen's layout: what the pass gives, its buy row, the terms and privacy links.
#include "economy/VIPPopup.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

VIPPopup* BuildVIPPopup(eng::Transform* router) {
    using namespace store;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = ScreenRoot("VIPPopup", router, &panel);
    auto* vip = go->AddComponent<VIPPopup>();
    vip->showTopBar = true;
    vip->panel = panel;
    UIPopup* slide = SlidingWindow(&panel->transform(), {1000, 1400}, "VIP PASS");
    vip->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();
    UiLabel("Benefits", w, {0, 300}, {900, 400},
            "No adverts. Double coins every run. 20 gems and a new character at once, then 5 gems a day.", 46,
            kInk);
    // PackRow writes "..." as the price; the text set two lines down replaces it.
    vip->iapItem = PackRow("Subscribe", w, {0, 0}, "VIP Pass");
    // Both fields point at the one label in the row, so text written through either shows in the
    // same place.
    vip->price = vip->iapItem.price;
    // The pound sign is written as its two UTF-8 bytes. The literal is split because a hex escape
    // takes every hex digit that follows: joined up, the 0 of 0.99 would be read as part of \xA3.
    vip->price->text = "\xC2\xA3" "0.99 a month";
    vip->touButton = UiButton("Terms", w, {-240, -250}, {420, 110}, "TERMS", kBlue);
    vip->privacyButton = UiButton("Privacy", w, {240, -250}, {420, 110}, "PRIVACY", kBlue);
    vip->closeButton = UiButton("Close", w, {0, -500}, {420, 120}, "CLOSE", kRed);
    return vip;
}

}  // namespace scenes
