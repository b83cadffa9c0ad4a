// The save-me offer's layout: the countdown ring, the gem and video revives (small ones after
// the tutorial, the big free one before it) and the decline.
#include "menus/MenuResurrection.h"

#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Builds the revive offer in a sliding window and gives MenuResurrection the parts it switches and
// updates. Two sets of revive buttons are made in the same area, one for each form of the offer.
// The decline button is the only one wired here; the others are handed over through fields.
MenuResurrection* BuildMenuResurrection(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("MenuResurrection", router, &panel);
    auto* menu = go->AddComponent<MenuResurrection>();
    menu->showTopBar = true;
    menu->panel = panel;
    UIPopup* slide = store::SlidingWindow(&panel->transform(), {900, 1100}, "SAVE ME!");
    eng::Transform* w = &slide->transform();

    // the ring's object is two levels above its fill, as the screen expects
    eng::Image* ring = UiPanel("Ring", w, {0, 220}, {360, 360}, kShade);
    eng::GameObject* frame = UiObject("Frame", &ring->transform(), {0, 0}, {320, 320});
    eng::Image* fill = UiPanel("Timer", &frame->transform(), {0, 0}, {320, 320}, {1, 235.0f / 255, 4.0f / 255, 1});
    // A filled image draws only the fraction in fillAmount, from 0 to 1, so the ring starts empty.
    fill->filled = true;
    fill->fillAmount = 0;
    menu->timer = fill;

    // The small pair covers x -370 to -30 and 30 to 370, and the big free button covers -320 to
    // 320 at the same height. Showing one set therefore means switching off the other.
    menu->gemReviveButton = UiButton("GemRevive", w, {-200, -100}, {340, 150}, "REVIVE", kGem);
    // As a child of the button, the price is hidden along with it.
    menu->gemPrice.push_back(UiLabel("Price", &menu->gemReviveButton->transform(), {0, -55}, {300, 50}, "1", 40, kInk));
    menu->adReviveButton = UiButton("VideoRevive", w, {200, -100}, {340, 150}, "WATCH VIDEO", kGreen);
    menu->gemBigReviveButton = UiButton("FreeRevive", w, {0, -100}, {640, 180}, "REVIVE FREE", kGem);
    menu->adBigReviveButton = UiButton("BigVideoRevive", w, {0, -300}, {640, 150}, "WATCH VIDEO", kGreen);
    menu->adBigReviveButton->gameObject()->SetActive(false);
    eng::Label* tap = UiLabel("TapHint", w, {0, 40}, {640, 80}, "TAP TO GET UP AGAIN", 48, kInk);
    menu->tapAnim = tap->gameObject();
    tap->gameObject()->SetActive(false);
    eng::Button* decline = UiButton("NoThanks", w, {0, -450}, {400, 110}, "NO THANKS", kRed);
    // Declining takes the same path as the back button, so both leave the offer alike.
    decline->onClick.AddListener([menu] { menu->BackButtonOnClick(); });
    return menu;
}

}  // namespace scenes
