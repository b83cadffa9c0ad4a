// The pre-run tutorial popup: how to play, and the button into the first run.
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "run/TutorialManager.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

eng::GameObject* BuildTutorialPopup(eng::Transform* router) {
    using namespace palette;
    eng::Image* shade = UiPanel("TutorialPopup", router, {0, -2200}, {1080, 1920}, kShade);
    eng::GameObject* go = shade->gameObject();
    go->AddComponent<eng::InputBlocker>();
    auto* slide = UiSlide(go, {0, 0}, {0, -2200}, 0.3f);
    TutorialManager::tutorialPopup = slide;
    // off while hidden: its shade would otherwise keep covering the screens from below
    go->SetActive(false);
    slide->onHideExit.AddListener([slide] {
        if (slide->hide) slide->gameObject()->SetActive(false);
    });
    eng::Transform* t = &go->transform();
    UiPanel("Window", t, {0, 0}, {900, 900}, kWindow);
    UiLabel("Heading", t, {0, 340}, {800, 100}, "HOW TO PLAY", 70, kInk);
    UiLabel("Text", t, {0, 100}, {820, 340},
            "Swipe left and right to change lane, up to jump, down to slide. Collect coins and dodge the obstacles!",
            40, kInk);
    eng::Button* play = UiButton("Continue", t, {0, -300}, {520, 170}, "LET'S GO", kGreen);
    // the scene's binding: the popup slides away and the title's continue starts the run
    play->onClick.AddListener([slide] {
        slide->Hide();
        if (MenuMain* menu = MenuManager::MenuMain.Get()) menu->OnContinue();
    });
    return go;
}

}  // namespace scenes
