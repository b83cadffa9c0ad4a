// The consent form: a shade over every screen with a window that slides up from below, the
// edition's two portraits, the question, and accept and decline.
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "scenes/main_interface.h"
#include "services/ConsentForm.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {
constexpr eng::Color kShade{0, 0, 0, 0.65f};
constexpr eng::Color kWindow{0.96f, 0.94f, 0.88f, 1};
constexpr eng::Color kInk{0.15f, 0.12f, 0.10f, 1};
constexpr eng::Color kGreen{0.22f, 0.70f, 0.30f, 1};
constexpr eng::Color kRed{0.80f, 0.25f, 0.22f, 1};
constexpr eng::Color kPortrait{0.85f, 0.85f, 0.90f, 1};
}  // namespace

// Only the inner panel moves and is switched off; the ConsentForm component sits on the outer
// object, which this function leaves active. The form gets pointers to the panel, portraits and
// buttons, and no click listener is added here.
ConsentForm* BuildConsentForm(eng::Transform* router) {
    eng::GameObject* go = UiObject("ConsentForm", router, {0, 0}, {1080, 1920});
    auto* form = go->AddComponent<ConsentForm>();
    // The panel starts where its slide hides it. At y -2200 with a height of 1920 its top edge is
    // at -1240, below the canvas edge at -960.
    eng::Image* shade = UiPanel("Panel", &go->transform(), {0, -2200}, {1080, 1920}, kShade);
    eng::GameObject* panel = shade->gameObject();
    panel->AddComponent<eng::InputBlocker>();
    UiSlide(panel, {0, 0}, {0, -2200}, 0.4f);
    panel->SetActive(false);
    form->panel = panel;
    eng::Transform* p = &panel->transform();

    UiPanel("Window", p, {0, 0}, {960, 1300}, kWindow);
    // Index 0 is the left portrait and index 1 the right, so the order of these two calls matters.
    form->characterImages.emplace_back(UiPanel("Portrait1", p, {-230, 380}, {340, 340}, kPortrait));
    form->characterImages.emplace_back(UiPanel("Portrait2", p, {230, 380}, {340, 340}, kPortrait));
    UiLabel("Title", p, {0, 120}, {880, 110}, "YOUR ADVERTS", 72, kInk);
    UiLabel("Text", p, {0, -70}, {860, 260},
            "May we and our partners use data from this device to show you adverts that suit you? "
            "You can change your answer in the settings.",
            40, kInk);
    // Accept covers y -400 to -240 and the refusal -580 to -440, leaving 40 units between them.
    form->consentButton = UiButton("Accept", p, {0, -320}, {640, 160}, "YES, PLEASE", kGreen);
    form->noThanksButton = UiButton("NoThanks", p, {0, -510}, {640, 140}, "NO THANKS", kRed);
    return form;
}

}  // namespace scenes
