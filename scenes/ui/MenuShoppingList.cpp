// The shopping list as the popup before a run: the four rows and the continue button that
// starts the run.
#include "economy/MenuShoppingList.h"
#include "economy/ShoppingItem.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/gameobject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

namespace scenes {

using namespace Vantrel::GameEngine;

namespace {
// Builds the shopping list as a popup that stands on its own, with the list component and the
// slide both on the outer object. The rows are filled in the same way as on the missions screen,
// but a continue button is added. Pressing it closes the popup and starts the run through
// MenuManager.
constexpr eng::Color kSheet{0.97f, 0.95f, 0.90f, 1};
constexpr eng::Color kRow{0.90f, 0.86f, 0.78f, 1};
constexpr eng::Color kTrack{0.35f, 0.32f, 0.30f, 1};
constexpr eng::Color kFill{0.40f, 0.80f, 0.35f, 1};
constexpr eng::Color kInk{0.15f, 0.12f, 0.10f, 1};
constexpr eng::Color kGo{0.25f, 0.70f, 0.30f, 1};
// Used for the track, the fill and the width given to each row, so that a full bar matches its
// track.
constexpr float kBarWidth = 560;
}  // namespace

// The popup is made at its hidden position, 2200 down, where its top edge is at -1240 and off the
// screen.
MenuShoppingList* BuildShoppingListPopup(eng::Transform* router) {
    eng::GameObject* go = UiObject("ShoppingListPopup", router, {0, -2200}, {1080, 1920});
    auto* list = go->AddComponent<MenuShoppingList>();
    list->defaultItemTotals = {5, 8, 10, 12};
    UiSlide(go, {0, 0}, {0, -2200}, 0.3f);
    eng::Image* sheet = UiPanel("Panel", &go->transform(), {0, 0}, {1000, 1300}, kSheet);
    eng::GameObject* panel = sheet->gameObject();
    list->panel = panel;
    eng::Transform* p = &panel->transform();
    UiLabel("Title", p, {0, 540}, {900, 120}, "SHOPPING LIST", 72, kInk);
    for (int id = 0; id < MenuShoppingList::kItems; ++id) {
        // Rows step down by 220 from 340, and the fourth, at -320, ends at -420, just above the
        // continue button's top edge at -460.
        eng::Image* rowImg = UiPanel("Item" + std::to_string(id + 1), p, {0, 340.0f - 220.0f * id}, {940, 200}, kRow);
        auto* row = rowImg->gameObject()->AddComponent<ShoppingItem>();
        // The id doubles as the slot in shoppingItemObjects, so each row must be stored under its
        // own id.
        row->id = id;
        eng::Transform* r = &rowImg->transform();
        row->ingredientImage = UiPanel("Picture", r, {-380, 0}, {140, 140}, eng::Color::White());
        row->descText = UiLabel("Description", r, {60, 50}, {700, 70}, "", 44, kInk);
        UiPanel("Bar", r, {20, -40}, {kBarWidth, 44}, kTrack);
        eng::Image* fill = UiPanel("Fill", r, {20, -40}, {kBarWidth, 44}, kFill);
        row->progressBar = eng::RectTransform::Of(fill->gameObject());
        row->progressBarWidth = kBarWidth;
        row->progressText = UiLabel("Progress", r, {380, -40}, {160, 60}, "", 40, kInk);
        list->shoppingItemObjects[static_cast<size_t>(id)] = row;
    }
    // the main menu's continue: the popup slides away and the router starts the run
    UiButton("Continue", p, {0, -540}, {560, 160}, "PLAY", kGo)->onClick.AddListener([] {
        // The manager is looked up at the press, so it need not exist while the popup is being
        // built. Without one, the press does nothing.
        MenuManager* m = MenuManager::instance.Get();
        if (!m) return;
        // Only the closing depends on the popup showing; the run starts either way.
        if (m->ShoppingListPopupShowing()) m->CloseShoppingListPopup();
        m->PlayGame();
    });
    panel->SetActive(false);
    return list;
}

}  // namespace scenes
