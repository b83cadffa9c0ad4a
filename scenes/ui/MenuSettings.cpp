// The settings screen's layout: the music switch, the version, the three links and the age and
// consent buttons in one window, with the close button.
#include "menus/MenuSettings.h"
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

// Builds the settings window and hands its buttons and texts to MenuSettings. The music switch is
// a button and a toggle on one object: a press goes to the button, whose listener flips the
// toggle. The other buttons get no listener here and are passed on through fields.
MenuSettings* BuildMenuSettings(eng::Transform* router) {
    using namespace palette;
    eng::GameObject* go = UiObject("MenuSettings", router, {0, 0}, {1080, 1920});
    auto* menu = go->AddComponent<MenuSettings>();
    menu->showTopBar = false;
    eng::GameObject* panel = UiObject("Panel", &go->transform(), {0, 0}, {1080, 1920});
    menu->panel = panel;
    // The window starts at the slide's hidden position, with its top edge at -1500, well below the
    // screen.
    eng::Image* window = UiPanel("Window", &panel->transform(), {0, -2200}, {960, 1400}, kWindow);
    auto* slide = UiSlide(window->gameObject(), {0, 0}, {0, -2200}, 0.3f);
    menu->mainPanelAnimation = slide;
    eng::Transform* w = &window->transform();
    UiLabel("Title", w, {0, 600}, {800, 110}, "SETTINGS", 80, kInk);
    UiLabel("MusicText", w, {-150, 420}, {500, 100}, "Mute music", 56, kInk);
    // the switch is pressed as a button: each press flips it and runs its change handler
    eng::Button* music = UiButton("Music", w, {280, 420}, {220, 110}, "", kBar);
    auto* toggle = music->gameObject()->AddComponent<eng::Toggle>();
    // The switch's state is written on the button's own caption, found by the child name "Label"
    // that UiButton gives it.
    eng::Label* state = music->transform().Find("Label")->gameObject()->GetComponent<eng::Label>();
    // The listener changes only the toggle. The caption does not follow by itself, which is why
    // the menu is given both the toggle and the text.
    music->onClick.AddListener([toggle] { toggle->Set(!toggle->IsOn()); });
    state->text = "OFF";
    menu->soundToggle = toggle;
    menu->soundToggleText = state;
    // The five buttons from here to the consent button step down by 150, from 240 to -360. At 120
    // high, they have 30 between them.
    menu->termsBtn = UiButton("Terms", w, {0, 240}, {700, 120}, "TERMS OF SERVICE", kBlue);
    menu->privacyBtn = UiButton("Privacy", w, {0, 90}, {700, 120}, "PRIVACY POLICY", kBlue);
    menu->emailBtn = UiButton("Feedback", w, {0, -60}, {700, 120}, "SEND FEEDBACK", kBlue);
    menu->ageButton = UiButton("Age", w, {0, -210}, {700, 120}, "CHANGE AGE", kPurple);
    menu->consentButton = UiButton("Consent", w, {0, -360}, {700, 120}, "ADVERT CONSENT", kPurple);
    menu->versionText = UiLabel("Version", w, {0, -490}, {700, 70}, "", 40, kInk);
    menu->closeButton = UiButton("Close", w, {0, -600}, {400, 120}, "CLOSE", kRed);
    panel->SetActive(false);
    return menu;
}

}  // namespace scenes
