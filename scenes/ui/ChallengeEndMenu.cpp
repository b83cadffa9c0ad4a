// The challenge-end screen: the result panels, the star row, the prize and the four buttons.
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/ChallengeEndMenu.h"
#include "scenes/main_interface.h"
#include "scenes/ui/store_layout.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Builds the screen switched off, fills in the menu's fields and switches it on as the last step.
// New parts belong before that last step, so that the menu finds them when it wakes.
ChallengeEndMenu* BuildChallengeEndMenu(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* panel = nullptr;
    eng::GameObject* go = store::ScreenRoot("ChallengeEndMenu", router, &panel);
    go->SetActive(false);
    auto* menu = go->AddComponent<ChallengeEndMenu>();
    menu->panel = panel;
    eng::Transform* p = &panel->transform();
    UIPopup* slide = store::SlidingWindow(p, {1000, 1500}, "CHALLENGE");
    menu->mainPanelAnimation = slide;
    eng::Transform* w = &slide->transform();

    // The three result panels share one place and size and are all left active here. With several
    // on, the one built last covers the others, so they are kept as separate objects to be
    // switched one by one.
    auto result = [w](const char* name, const char* text, eng::Color face) {
        eng::Image* img = UiPanel(name, w, {0, 160}, {900, 160}, face);
        UiLabel("Text", &img->transform(), {0, 0}, {880, 140}, text, 64, eng::Color::White());
        return img->gameObject();
    };
    menu->winnerObject = result("Winner", "CHALLENGE WON!", kGreen);
    menu->failedObject = result("Failed", "NOT THIS TIME", kRed);
    menu->alreadyWonObject = result("AlreadyWon", "ALREADY WON", kBlue);
    menu->winnerText = UiLabel("WinnerText", w, {0, 620}, {900, 80}, "WELL DONE", 56, kInk)->gameObject();
    menu->failedText = UiLabel("FailedText", w, {0, 620}, {900, 80}, "TRY AGAIN", 56, kInk)->gameObject();

    eng::GameObject* starRow = UiObject("Stars", w, {0, 455}, {900, 140});
    for (int i = 0; i < 5; ++i) {
        // The centres run -320, -160, 0, 160, 320, so slots 130 wide stand 30 apart. The row's 455
        // less 90 puts them at y 365 in the window, 60 above the result panel's top edge at 240.
        eng::Image* slot = UiPanel("Star" + std::to_string(i + 1), &starRow->transform(), {-320.0f + 160 * i, -90}, {130, 130}, kShade);
        UiPanel("Full", &slot->transform(), {0, 0}, {110, 110}, kGold);
        // The list takes the shaded slots from left to right, not their gold "Full" children.
        menu->stars.emplace_back(slot->gameObject());
    }

    eng::GameObject* prizes = UiObject("Prize", w, {0, -80}, {200, 200});
    const eng::Color faces[] = {kGold, kGem, kBlue, kGreen, kPurple};
    const char* names[] = {"Coins", "Gems", "Shields", "Boosts", "MysteryBox"};
    // Names and colours pair up by index, so both arrays must keep the same order and the loop's
    // length: index 3 is Boosts in green. The pictures lie on top of each other, and the menu is
    // given just their parent.
    for (int i = 0; i < 5; ++i) UiPanel(names[i], &prizes->transform(), {0, 0}, {180, 180}, faces[i]);
    menu->prizeImages = prizes;
    menu->prizeText = UiLabel("PrizeText", w, {0, -230}, {600, 90}, "", 64, kInk);

    menu->buttonClaim = UiButton("Claim", w, {-325, -420}, {400, 130}, "CLAIM", kGreen);
    menu->buttonDouble = UiButton("Double", w, {225, -420}, {500, 130}, "DOUBLE (VIDEO)", kGold);
    menu->buttonRetry = UiButton("Retry", w, {-225, -600}, {400, 130}, "RETRY", kBlue);
    menu->buttonExit = UiButton("Exit", w, {225, -600}, {400, 130}, "EXIT", kRed);
    go->SetActive(true);
    return menu;
}

}  // namespace scenes
