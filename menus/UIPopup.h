#pragma once
// A widget that slides between a shown and a hidden anchored position (panels, bars, dialogs).
// Each toggle starts its own linear slide in game time; a toggle never stops a slide already
// running, so two toggles within one duration move the widget together until the later ends.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/UiEvent.h"

namespace eng {
class RectTransform;
}

class UIPopup : public eng::Component {
    ENG_CLASS("UIPopup")

    eng::Vector2 showPosition{};
    eng::Vector2 hidePosition{};
    float speed = 1;   // seconds a slide lasts
    bool hide = true;  // hidden or sliding out; the scene places the widget to match
    eng::UiEvent<> onShowEnter, onShowExit, onHideEnter, onHideExit;

    void Popup();
    // Toggle only when needed, so calling them twice is harmless.
    void Show();
    void Hide();
    void SetActive(bool active);
    bool IsShowing() const { return !hide; }
    void DelayedShow(float seconds);
    void DelayedHide(float seconds);
    // Snap to a state: running slides and delays stop, and no event fires.
    void ResetToShow();
    void ResetToHide();

    std::string DumpText() const override { return hide ? "hidden" : "shown"; }

private:
    eng::RectTransform* Rect();
    eng::Routine Slide(eng::Vector2 target, float duration);
    void CancelDelays();

    eng::RectTransform* _rect = nullptr;
    eng::Coroutine _showDelay, _hideDelay;
};

// A screen's panel slid in (show) or out with the screen's busy flag set for the slide's
// duration, then `finish`. Shown and hidden rather than toggled, so a screen covered mid-slide
// cannot come back out of step. A slide out plays "Menu Back" first. `animating` belongs to the
// screen that runs the routine, so it lives as long as the routine does.
eng::Routine SlideScreenPanel(eng::Ref<UIPopup> slide, bool* animating, bool show, std::function<void()> finish);

// A screen's bottom panel shown (not toggled), standing on the banner's top while a banner shows.
void ShowBottomPanelAboveBanner(UIPopup* bottom);
