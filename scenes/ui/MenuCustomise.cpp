// The attachment screen's layout: the type tabs with their arrows, the attachment's name,
// description and buttons at the top, the attachment row and the way back at the bottom; the
// middle stays open for the character screen's preview model.
#include "economy/MenuCustomise.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"
#include "scenes/ui/character_layout.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Follows the same pattern as the other screens: ScreenRoot hands back the root and the panel, the
// component goes on the root, and the visible parts go under the panel.
MenuCustomise* BuildCustomise(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("MenuCustomise", router, &panel);
    auto* menu = go->AddComponent<MenuCustomise>();
    menu->showTopBar = true;
    menu->showPlusButtons = true;
    menu->panel = panel;
    eng::Transform* p = &panel->transform();

    eng::Image* top = UiPanel("Top", p, {0, 1400}, {1040, 620}, kBar);
    // Hidden at y 1400, the 620-tall block ends at 1090, above the canvas top at 960. Shown at 520
    // it covers 210 to 830.
    menu->topCenterPanelAnimation = UiSlide(top->gameObject(), {0, 520}, {0, 1400});
    eng::Transform* t = &top->transform();

    // three tabs (previous, shown, next) between the two arrows
    eng::Transform* tabs = &UiObject("Tabs", t, {0, 220}, {1040, 160})->transform();
    // Tabs are 180 wide and 200 apart, so the outer ones end at x 290 either side; the arrows
    // begin at 310.
    const float tabX[3] = {-200, 0, 200};
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* tab = UiObject("Tab" + std::to_string(i), tabs, {tabX[i], 0}, {180, 150});
        MenuCustomise::AttachmentTypeButton b;
        b.image = UiPanel("Image", &tab->transform(), {0, 20}, {100, 100}, eng::Color::White());
        // The middle tab is the current type, so its name alone is gold.
        b.name = UiLabel("Name", &tab->transform(), {0, -55}, {180, 40}, "", 30, i == 1 ? kGold : eng::Color::White());
        menu->attachmentTypeButtons.push_back(b);
    }
    // Order matters: index 0 steps back and index 1 steps forward.
    menu->attachmentIndexButtons.push_back(UiButton("Previous", tabs, {-370, 0}, {120, 120}, "<", kBlue));
    menu->attachmentIndexButtons.push_back(UiButton("Next", tabs, {370, 0}, {120, 120}, ">", kBlue));

    menu->attachmentNameText = UiLabel("Name", t, {0, 60}, {1000, 90}, "", 60, kGold);
    menu->attachmentDescriptionText = UiLabel("Description", t, {0, -30}, {1000, 80}, "", 32);
    // Buy and Selected have the same place and size, so only one should show at a time. Price and
    // currency are children of Buy and disappear with it.
    menu->purchaseButton = UiButton("Buy", t, {0, -180}, {460, 130}, "", kGreen);
    menu->attachmentPriceText = UiLabel("Price", &menu->purchaseButton->transform(), {-47, 0}, {260, 110}, "", 52);
    menu->currencyImage = UiPanel("Currency", &menu->purchaseButton->transform(), {140, 0}, {80, 80}, eng::Color::White());
    menu->selectedButton = UiButton("Selected", t, {0, -180}, {460, 130}, "EQUIPPED", kPurple);

    const characters::BottomArea bottom = characters::BuildBottomArea(p, 2000, 0.6f);
    menu->bottomCenterPanelAnimation = bottom.stripSlide;
    menu->attachmentScrollArea = bottom.strip;
    menu->checkMark = "";
    menu->bottomPanelAnimation = bottom.barSlide;
    // A child of the bar, so it slides in and out with it.
    menu->backButton = UiButton("Back", bottom.bar, {0, 140}, {460, 140}, "BACK", kRed);
    return menu;
}

}  // namespace scenes
