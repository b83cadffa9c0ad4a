/*
 * Slides a widget between two positions and reports the start and end of each slide through
 * events. Show, Hide, SetActive and the delayed calls all end in Popup, which flips `hide` and
 * starts a Slide coroutine; the resets bypass it and set the state directly. The two free
 * functions at the end drive such a popup for whole screens.
 */
#include "menus/UIPopup.h"

#include "foundation/AudioManager.h"
#include "platform/core/engine.h"
#include "platform/ui/DelayedCall.h"
#include "platform/ui/RectTransform.h"
#include "services/BannerManager.h"

eng::RectTransform* UIPopup::Rect() {
    if (!_rect) _rect = eng::RectTransform::Of(gameObject());
    return _rect;
}

void UIPopup::CancelDelays() {
    eng::CancelCall(*this, _showDelay);
    eng::CancelCall(*this, _hideDelay);
}

void UIPopup::Popup() {
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    bool wasHidden = hide;
    // Flipped before the enter event, so handlers see the new state; the slide's target is chosen
    // after them.
    hide = !hide;
    if (wasHidden)
        onShowEnter.Invoke();
    else
        onHideEnter.Invoke();
    CancelDelays();
    StartCoroutine(Slide(hide ? hidePosition : showPosition, speed));
}

// With a duration of 1, a show at 0 s and a hide at 0.4 s both finish as hidden, so onHideExit
// fires twice, near 1 s and 1.4 s.
eng::Routine UIPopup::Slide(eng::Vector2 target, float duration) {
    if (duration > 0) {
        eng::Vector2 start = Rect()->anchoredPosition;
        float t = 0;
        while (t < duration) {
            co_await eng::NextFrame();
            t += eng::Time::DeltaTime();
            float k = eng::mathf::Clamp01(t / duration);
            Rect()->anchoredPosition = {start.x + (target.x - start.x) * k, start.y + (target.y - start.y) * k};
        }
    }
    // the exit event of the state current now, which a later toggle may have changed
    if (hide)
        onHideExit.Invoke();
    else
        onShowExit.Invoke();
}

void UIPopup::Show() {
    if (hide) Popup();
}

void UIPopup::Hide() {
    if (!hide) Popup();
}

void UIPopup::SetActive(bool active) {
    if (active != IsShowing()) Popup();
}

void UIPopup::DelayedShow(float seconds) {
    // Drops both kinds of delay, so only the latest request is pending.
    CancelDelays();
    _showDelay = eng::CallLater(*this, seconds, [this] { Show(); });
}

void UIPopup::DelayedHide(float seconds) {
    CancelDelays();
    _hideDelay = eng::CallLater(*this, seconds, [this] { Hide(); });
}

void UIPopup::ResetToShow() {
    StopAllCoroutines();
    _showDelay = _hideDelay = eng::Coroutine();
    hide = false;
    Rect()->anchoredPosition = showPosition;
}

void UIPopup::ResetToHide() {
    StopAllCoroutines();
    _showDelay = _hideDelay = eng::Coroutine();
    hide = true;
    Rect()->anchoredPosition = hidePosition;
}

void ShowBottomPanelAboveBanner(UIPopup* bottom) {
    if (!bottom) return;
    if (Vantrel::GameEngine::BannerManager::Showing()) {
        const eng::Vector3 p = Vantrel::GameEngine::BannerManager::BannerEndPosition();
        // Set before Show, because a slide takes its target when it starts.
        bottom->showPosition = {p.x, p.y};
    }
    bottom->Show();
}

eng::Routine SlideScreenPanel(eng::Ref<UIPopup> slide, bool* animating, bool show, std::function<void()> finish) {
    if (!show) Vantrel::GameEngine::AudioManager::PlaySound("Menu Back");
    *animating = true;
    float wait = 0;
    if (UIPopup* s = slide.Get()) {
        if (show)
            s->Show();
        else
            s->Hide();
        wait = s->speed;
    }
    // Waits the full slide time even if the panel was already in the wanted state; without a panel
    // the wait is zero and `finish` still runs.
    co_await eng::WaitForSeconds(wait);
    *animating = false;
    if (finish) finish();
}
