// The tutorial's prompt panel over the run: the character's portrait, the prompt, the arrow
// picture that points and glides in the swipe's direction and the double-tap hint. It sits in the HUD's panel, so it
// shows and hides with the HUD, and the scene's tutorial manager drives it.
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "run/TutorialManager.h"
#include "scenes/main_interface.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {

// The double-tap hint beats like two quick taps.
class TapPulse : public eng::Component {
    ENG_CLASS("scenes.TapPulse")

protected:
    void OnEnable() override { started_ = eng::Time::GameTime(); }
    void Update() override {
        const double t = std::fmod(eng::Time::GameTime() - started_, 0.8);
        const float s = t < 0.1 || (t >= 0.2 && t < 0.3) ? 0.85f : 1.0f;
        transform().SetLocalScale({s, s, 1});
    }

private:
    double started_ = 0;
};

}  // namespace

eng::GameObject* BuildTutorialHUD(eng::Transform* router) {
    using namespace palette;
    eng::Transform* hudPanel = router->Find("HUDMenu/Panel");
    eng::Transform* parent = hudPanel ? hudPanel : router;
    TutorialManager* tutorial = TutorialManager::Instance();

    eng::Image* back = UiPanel("TutorialHUD", parent, {0, 330}, {1000, 360}, kBar);
    eng::GameObject* panel = back->gameObject();
    eng::Transform* t = &panel->transform();
    // the head picture takes its own size and offset: the frame shows the part inside it
    eng::Image* frame = UiPanel("PortraitFrame", t, {-370, 20}, {220, 220}, kWindow);
    frame->gameObject()->AddComponent<eng::Mask>();
    eng::Image* portrait = UiPanel("Portrait", &frame->transform(), {0, 0}, {220, 220}, {1, 1, 1, 1});
    eng::Label* text = UiLabel("Text", t, {110, 90}, {740, 130}, "", 58);

    eng::GameObject* arrowHome = UiObject("ArrowHome", t, {110, -70}, {160, 160});
    // the arrow picture points up; the tutorial turns it to the swipe's direction
    eng::Image* arrow = UiPanel("Arrow", &arrowHome->transform(), {0, 0}, {90, 135}, kGold);
    arrow->sprite = "Pictures/Interface/Arrow";
    arrow->gameObject()->SetActive(false);

    eng::Image* tap = UiPanel("TapAnimation", t, {110, -70}, {300, 120}, kGreen);
    UiLabel("Label", &tap->transform(), {0, 0}, {300, 120}, "TAP TAP", 54);
    tap->gameObject()->AddComponent<TapPulse>();
    tap->gameObject()->SetActive(false);

    // a prompt over the track: swipes and taps that start on it still steer the runner
    for (eng::Image* img : {back, frame, portrait, arrow, tap}) img->raycastTarget = false;
    panel->SetActive(false);
    if (tutorial) {
        tutorial->tutorialHUD = panel;
        tutorial->characterPortrait = portrait;
        tutorial->tutorialText = text;
        tutorial->tutorialArrow = arrow;
        tutorial->tutorialTapClip = tap->gameObject();
    }
    return panel;
}

}  // namespace scenes
