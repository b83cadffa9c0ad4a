// The character screen's layout: the name, description and buttons at the top, the portrait
// strip and the ways out at the bottom, and the middle left open for the preview model, which
// stands on a holder in the world in front of the menu camera.
#include "economy/MenuCharacterSelect.h"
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

MenuCharacterSelect* BuildCharacterSelect(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("MenuCharacterSelect", router, &panel);
    auto* menu = go->AddComponent<MenuCharacterSelect>();
    menu->showTopBar = true;
    menu->showPlusButtons = true;
    menu->panel = panel;
    eng::Transform* p = &panel->transform();

    // the top panel slides down from above the canvas; it keeps to a band under the top bar so
    // the model below it shows whole
    eng::Image* top = UiPanel("Top", p, {0, 1400}, {1040, 300}, kBar);
    menu->topCenterPanelAnimation = UiSlide(top->gameObject(), {0, 640}, {0, 1400});
    eng::Transform* t = &top->transform();
    menu->characterNameText = UiLabel("Name", t, {0, 100}, {1000, 80}, "", 62, kGold);
    menu->characterDescriptionText = UiLabel("Description", t, {0, 35}, {1000, 50}, "", 32);
    menu->purchaseButton = UiButton("Buy", t, {-260, -75}, {420, 110}, "", kGreen);
    menu->characterPriceText = UiLabel("Price", &menu->purchaseButton->transform(), {-47, 0}, {260, 100}, "", 50);
    menu->currencyImage = UiPanel("Currency", &menu->purchaseButton->transform(), {120, 0}, {76, 76}, eng::Color::White());
    menu->selectedButton = UiButton("Selected", t, {-260, -75}, {420, 110}, "SELECTED", kPurple);
    menu->customiseButton = UiButton("Customise", t, {260, -75}, {420, 110}, "CUSTOMISE", kBlue);
    // the trial shows only for a character not selected, customise only for the selected one
    eng::GameObject* trialParent = UiObject("TrialOffer", t, {260, -75}, {420, 110});
    menu->trialButton = UiButton("Trial", &trialParent->transform(), {0, 0}, {420, 110}, "TRY (VIDEO)", kGold);

    // the portraits' strip, wider than the canvas with a full roster, is shown scaled
    const characters::BottomArea bottom = characters::BuildBottomArea(p, 3000, 0.55f);
    menu->bottomCenterPanelAnimation = bottom.stripSlide;
    menu->characterScrollArea = bottom.strip;
    menu->checkMark = "";
    menu->bottomPanelAnimation = bottom.barSlide;
    menu->backButton = UiButton("Back", bottom.bar, {-260, 140}, {420, 140}, "BACK", kRed);
    menu->playButton = UiButton("Play", bottom.bar, {260, 140}, {420, 140}, "PLAY", kGreen);

    // the backdrop and the model's holder live in the world, not on the canvas
    eng::GameObject* backdrop = eng::CreateGameObject("CharacterSelectionBackground");
    backdrop->SetActive(false);
    menu->characterSelectionBackground = backdrop;
    // the holder stands about five metres in front of the menu camera's character pose, so the
    // profile's model pose (a local offset from here) puts the model in the middle of the view
    eng::GameObject* holder = eng::CreateGameObject("CharacterHolder");
    holder->transform().SetPosition({-2.9f, 0.7f, -8.3f});
    menu->characterHolder = holder;
    return menu;
}

}  // namespace scenes
