// The tutorial's prompt panel over the run: the character's portrait, the prompt, the arrow that
// glides in the swipe's direction and the double-tap hint. It sits in the HUD's panel, so it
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

// The interface draws no turned pictures, so the arrow shows its direction as a glyph read from
// the turn the tutorial gives it (a turn of 0 points up).
class TutorialArrowGlyph : public eng::Component {
    ENG_CLASS("scenes.TutorialArrowGlyph")
public:
    eng::Ref<eng::Label> glyph;

protected:
    void LateUpdate() override {
        eng::Label* l = glyph.Get();
        if (!l) return;
        float z = std::fmod(transform().LocalEulerAngles().z + 360.0f, 360.0f);
        const char c = z < 45 || z >= 315 ? '^' : z < 135 ? '<' : z < 225 ? 'v' : '>';
        if (l->text.size() != 1 || l->text[0] != c) l->text.assign(1, c);
        l->color.a = GetComponent<eng::Image>() ? GetComponent<eng::Image>()->color.a : 1;
    }
};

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
    eng::Image* arrow = UiPanel("Arrow", &arrowHome->transform(), {0, 0}, {110, 110}, kGold);
    auto* glyph = arrow->gameObject()->AddComponent<TutorialArrowGlyph>();
    glyph->glyph = UiLabel("Glyph", &arrow->transform(), {0, 0}, {110, 110}, "^", 90, kInk);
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
