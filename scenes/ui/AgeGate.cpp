// The age gate: a portrait, the question, the age picked, a slider with a step either side (the
// window's way to move it), continue, and the terms and privacy links. It covers whatever shows
// under it, so nothing there can be pressed until it is answered.
#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBlocker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "scenes/main_interface.h"
#include "services/AgeVerificationMenu.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {
// The gate's own colours. kBack has the red, green and blue of the shared kBar but full alpha, so
// the screens below don't show through.
constexpr eng::Color kBack{0.10f, 0.14f, 0.30f, 1};
constexpr eng::Color kTrack{0.25f, 0.30f, 0.50f, 1};
constexpr eng::Color kGold{0.98f, 0.78f, 0.18f, 1};
constexpr eng::Color kGreen{0.22f, 0.70f, 0.30f, 1};
constexpr eng::Color kBlue{0.20f, 0.45f, 0.85f, 1};
constexpr eng::Color kPortrait{0.85f, 0.85f, 0.90f, 1};
}  // namespace

AgeVerificationMenu* BuildAgeGate(eng::Transform* router) {
    eng::GameObject* go = UiObject("AgeVerificationMenu", router, {0, 0}, {1080, 1920});
    auto* gate = go->AddComponent<AgeVerificationMenu>();
    eng::Image* back = UiPanel("Panel", &go->transform(), {0, 0}, {1080, 1920}, kBack);
    eng::GameObject* panel = back->gameObject();
    // The blocker sits on the panel, not on the root, so it goes on and off with it. The panel
    // starts off while the object holding the gate component stays active.
    panel->AddComponent<eng::InputBlocker>();
    panel->SetActive(false);
    gate->panel = panel;
    eng::Transform* p = &panel->transform();

    gate->characterImage = UiPanel("Portrait", p, {0, 560}, {420, 420}, kPortrait);
    UiLabel("Question", p, {0, 250}, {1000, 120}, "HOW OLD ARE YOU?", 80, kGold);
    gate->ageText = UiLabel("Age", p, {0, 80}, {400, 180}, "?", 150);

    // The track reaches from x -380 to 380 and the step buttons begin at 400 on either side, which
    // leaves 20 units between them.
    eng::Image* track = UiPanel("Slider", p, {0, -120}, {760, 60}, kTrack);
    auto* slider = track->gameObject()->AddComponent<eng::Slider>();
    slider->minValue = 0;
    gate->ageSlider = slider;
    // Same size and centre as the track, so a full fill covers it exactly; at 0 nothing of it is
    // drawn.
    eng::Image* fill = UiPanel("Fill", &track->transform(), {0, 0}, {760, 60}, kGold);
    fill->filled = true;
    fill->fillAmount = 0;
    // The listeners hold Refs instead of raw pointers and test them before use, so an empty one
    // turns the call into a no-op.
    eng::Ref<eng::Image> fillRef = fill;
    eng::Ref<eng::Slider> sliderRef = slider;
    // The value passed in is ignored: the fill needs a share of the range, not an age.
    slider->onValueChanged.AddListener([fillRef, sliderRef](float) {
        if (fillRef && sliderRef) fillRef->SetFillAmount(sliderRef->NormalizedValue());
    });
    // Makes a listener with its own copy of the step, so both buttons share this code with -1 and
    // +1. The sum goes to SetValue without a range check here.
    auto step = [sliderRef](float by) {
        return [sliderRef, by] {
            if (sliderRef) sliderRef->SetValue(sliderRef->Value() + by);
        };
    };
    UiButton("Younger", p, {-460, -120}, {120, 120}, "-", kBlue)->onClick.AddListener(step(-1));
    UiButton("Older", p, {460, -120}, {120, 120}, "+", kBlue)->onClick.AddListener(step(1));

    gate->continueBtn = UiButton("Continue", p, {0, -420}, {600, 180}, "CONTINUE", kGreen);
    gate->TOSButton = UiButton("Terms", p, {-250, -780}, {420, 120}, "TERMS", kBlue);
    gate->PrivacyButton = UiButton("Privacy", p, {250, -780}, {420, 120}, "PRIVACY", kBlue);
    return gate;
}

}  // namespace scenes
