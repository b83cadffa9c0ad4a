/*
 * Builds the common skeleton of the store screens: ScreenRoot gives a root and a switched-off
 * panel, SlidingWindow puts the titled window in that panel, and PackRow fills the window with
 * rows. Each step's result is the parent for the next, so they are called in that order.
 */
#include "scenes/ui/store_layout.h"

#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

namespace scenes::store {

// Only the panel is switched off, so components added to the returned root are not held inactive
// by it. `panel` must not be null.
eng::GameObject* ScreenRoot(const std::string& name, eng::Transform* router, eng::GameObject** panel) {
    eng::GameObject* go = UiObject(name, router, {0, 0}, {1080, 1920});
    *panel = UiObject("Panel", &go->transform(), {0, 0}, {1080, 1920});
    (*panel)->SetActive(false);
    return go;
}

UIPopup* SlidingWindow(eng::Transform* panel, eng::Vector2 size, const std::string& title) {
    eng::Image* img = UiPanel("Window", panel, {0, -2200}, size, kWindow);
    auto* slide = UiSlide(img->gameObject(), {0, -60}, {0, -2200}, 0.3f);
    // The title's centre is 70 below the top edge: a window 1560 high puts it at 780 - 70 = 710.
    UiLabel("Title", &img->transform(), {0, size.y / 2 - 70}, {size.x - 40, 100}, title, 72, kInk);
    return slide;
}

Vantrel::GameEngine::MenuPurchases::IAPItem PackRow(const std::string& name, eng::Transform* parent,
                                                   eng::Vector2 pos, const std::string& text) {
    eng::Transform* row = &UiObject(name, parent, pos, {900, 110})->transform();
    Vantrel::GameEngine::MenuPurchases::IAPItem item;
    item.description = UiLabel("Description", row, {-220, 0}, {440, 100}, text, 44, kInk);
    item.price = UiLabel("Price", row, {130, 0}, {220, 100}, "...", 44, kInk);
    item.iapBtn = UiButton("Buy", row, {350, 0}, {200, 96}, "BUY", kGreen);
    return item;
}

}  // namespace scenes::store
