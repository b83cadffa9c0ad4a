// The pause screen's layout: the heading, the daily word's progress, the mission rows, and the
// resume, settings and home buttons in the bottom panel.
#include "menus/MenuPause.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/MissionPanel.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Builds the pause screen from two parts that slide separately, the main window and the bottom
// panel with its buttons. The shade hangs on the root beside them, so it stays in place while they
// move. The mission rows come from BuildMissionPanel and are linked to this menu through
// pauseMenu. The screen is switched off once it is complete.
MenuPause* BuildMenuPause(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* go = UiObject("MenuPause", router, {0, 0}, {1080, 1920});
    auto* menu = go->AddComponent<MenuPause>();
    menu->showTopBar = false;
    eng::GameObject* panel = UiObject("Panel", &go->transform(), {0, 0}, {1080, 1920});
    menu->panel = panel;
    eng::Transform* root = &panel->transform();
    UiPanel("Shade", root, {0, 0}, {1080, 1920}, kShade);
    eng::GameObject* main = UiObject("Main", root, {0, 2000}, {1080, 1500});
    // This window comes in from above: at 2000 its lower edge is at 1250, past the screen's top at
    // 960. Shown at 150, it spans -600 to 900.
    menu->mainPanelAnimation = UiSlide(main, {0, 150}, {0, 2000}, 0.3f);
    eng::Transform* m = &main->transform();
    UiPanel("Sheet", m, {0, 0}, {1060, 1460}, kWindow);
    UiLabel("Title", m, {0, 650}, {900, 110}, "PAUSED", 90, kInk);
    menu->dailyWord = UiLabel("Word", m, {0, 530}, {900, 110}, "", 90, kInk);
    // Lies exactly over the daily word, so only one of the two should be on at a time.
    eng::GameObject* done = UiObject("WordComplete", m, {0, 530}, {900, 110});
    UiLabel("Text", &done->transform(), {0, 0}, {900, 110}, "Word of the day complete!", 56, kGreen);
    done->SetActive(false);
    menu->wordComplete = done;
    MissionPanel* rows = BuildMissionPanel(m, {0, -60});
    rows->pauseMenu = menu;
    menu->missionPanel = rows;

    menu->bottomPanelAnimation = UiBottomPanel("Bottom", root, {1080, 220}, 400);
    eng::Transform* b = &menu->bottomPanelAnimation->transform();
    menu->homeButton = UiButton("Home", b, {-340, 160}, {300, 150}, "HOME", kRed);
    menu->settingsButton = UiButton("Settings", b, {0, 160}, {300, 150}, "SETTINGS", kBlue);
    menu->resumeButton = UiButton("Resume", b, {340, 160}, {300, 150}, "RESUME", kGreen);
    panel->SetActive(false);
    return menu;
}

}  // namespace scenes
