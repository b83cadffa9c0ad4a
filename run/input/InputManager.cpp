/*
 * Each Update settles who owns the first touch, runs one of the two detectors and only then lets
 * the ownership go, so the detectors still see a button's claim on the frame the finger lifts.
 * SwipeController hands a swipe straight back, while TrackMethod1 puts its swipes in a queue that
 * Update drains in the same frame. Both end in the OnTouch methods, which raise the events that
 * listeners subscribe to.
 */
#include "run/input/InputManager.h"

#include <cmath>

#include "foundation/DrawingSettings.h"
#include "platform/core/engine.h"
#include "platform/device/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Press.h"

namespace Vantrel::GameEngine {

void InputManager::Awake() {
    Instance = this;
    // Room for 16 waiting swipes, so that queueing one during play does not normally allocate.
    m_SwipeQueue.reserve(16);
}

void InputManager::OnDestroy() {
    // Only the registered manager removes itself, so destroying an older one does not unregister
    // its successor.
    if (Instance == this) Instance = nullptr;
}

void InputManager::Start() {
    // small screens move less far for the same gesture
    if (eng::Screen::Height() < 960) {
        // Replaces the scene's thresholds; a multiplier of 0.5 would give 15 and 10 pixels. Only
        // DetectSwipe reads them, as SwipeController measures against its own world distance.
        MinXSwipeDelta = DrawingSettings::HeightMultiplier * DefaultXSwipeDelta;
        MinYSwipeDelta = DrawingSettings::HeightMultiplier * DefaultYSwipeDelta;
    }
}

// Asks each active canvas in its own coordinates. A hit that would refuse a press does not count,
// and the search goes on to the next canvas.
bool InputManager::IsOverActiveButton(eng::Vector2 p) {
    const auto w = static_cast<float>(eng::Screen::Width()), h = static_cast<float>(eng::Screen::Height());
    for (const eng::Ref<eng::Canvas>& ref : eng::Canvas::Live())
        if (eng::Canvas* c = ref.Get(); c && c->IsActiveAndEnabled())
            if (eng::GameObject* hit = c->HitTest(c->ScreenToCanvas(p, w, h)))
                if (eng::CheckPress(hit) == eng::PressRefusal::None) return true;
    return false;
}

void InputManager::Update() {
    // whose is the first finger's touch: a touch that begins on a button stays the button's
    if (eng::Input::TouchCount() > 0) {
        const eng::Touch t = eng::Input::GetTouch(0);
        // Decided only when the touch begins, so a finger that later slides onto a button keeps
        // steering.
        if (t.phase == eng::TouchPhase::Began) m_TouchOnButton = IsOverActiveButton(t.position);
    }
    if (!useSwipeMethod1) {
        const SwipeDirection d = swipeController.HandleControls(*this);
        if (d != SwipeDirection::None) OnTouchSwipe(d);
    } else {
        TrackMethod1();
        while (!m_SwipeQueue.empty()) {
            const SwipeDirection d = GetSwipeData();
            // A touch that ends too short queues None, so None can come from a queue that was not
            // empty. It has been removed by then and ends the draining for this frame.
            if (d == SwipeDirection::None) break;
            OnTouchSwipe(d);
        }
    }
    if (eng::Input::TouchCount() > 0) {
        const eng::TouchPhase ph = eng::Input::GetTouch(0).phase;
        if (ph == eng::TouchPhase::Ended || ph == eng::TouchPhase::Canceled) m_TouchOnButton = false;
    }
}

void InputManager::TrackMethod1() {
    if (m_DoubleTapCountdown > 0) m_DoubleTapCountdown -= eng::Time::DeltaTime();
    const int n = eng::Input::TouchCount();
    // Follows whichever finger is listed first in this frame; the other touches are skipped below.
    if (n > 0) m_FirstTouchIndex = eng::Input::GetTouch(0).fingerId;
    for (int i = 0; i < n; ++i) {
        const eng::Touch t = eng::Input::GetTouch(i);
        if (t.fingerId != m_FirstTouchIndex) continue;
        if (m_TouchOnButton) {
            // A button's touch raises no events here, but its end still resets the tracking so the
            // next touch starts from zero.
            if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) ResetTracking();
            continue;
        }
        // The half-second pause keeps a touch that goes on reporting the same tap count from
        // raising a double tap every frame.
        if (m_DoubleTapCountdown <= 0 && t.tapCount > 1) {
            m_HasDoubleTapped = true;
            OnTouchDoubleTap(t);
            m_DoubleTapCountdown = 0.5f;
        }
        switch (t.phase) {
            case eng::TouchPhase::Began: OnTouchBegin(t); break;
            case eng::TouchPhase::Moved:
                OnTouchMoved(t);
                if (m_Tracking) {
                    // Adds up the movement since the last reset. With a threshold of 20, moves of
                    // 12 and 10 to the right make 22, so the second one gives the swipe.
                    m_PositionTrack = m_PositionTrack + t.deltaPosition;
                    const SwipeDirection d = DetectSwipe(m_PositionTrack);
                    if (d != SwipeDirection::None) {
                        m_SwipeQueue.push_back(d);
                        m_Tracking = false;  // one swipe per touch
                    }
                }
                break;
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Canceled:
                OnTouchEnded(t);
                if (m_Tracking) m_SwipeQueue.push_back(DetectSwipe(m_PositionTrack));
                // Re-arms the detector. The begin phase does not do it, so the next touch depends
                // on this reset.
                ResetTracking();
                break;
            case eng::TouchPhase::Stationary: break;
        }
    }
}

// Takes the oldest swipe out of the queue, or gives None when nothing waits.
SwipeDirection InputManager::GetSwipeData() {
    if (m_SwipeQueue.empty()) return SwipeDirection::None;
    const SwipeDirection d = m_SwipeQueue.front();
    m_SwipeQueue.erase(m_SwipeQueue.begin());
    return d;
}

// Reading clears the flag, so each double tap is reported to one caller only. TrackMethod1 alone
// sets it, so it stays false while SwipeController is in use.
bool InputManager::HasDoubleTapped() {
    const bool v = m_HasDoubleTapped;
    m_HasDoubleTapped = false;
    return v;
}

void InputManager::ResetTracking() {
    m_Tracking = true;
    m_PositionTrack = {0, 0};
}

SwipeDirection InputManager::DetectSwipe(eng::Vector2 v) const {
    // Fractions of a pixel are dropped and the threshold must be exceeded: with a threshold of 20,
    // 20.9 counts as 20 and gives nothing, while 21 gives a swipe.
    const float ax = std::trunc(std::fabs(v.x)), ay = std::trunc(std::fabs(v.y));
    if (ax > ay) return MinXSwipeDelta < ax ? (v.x > 0 ? SwipeDirection::Right : SwipeDirection::Left) : SwipeDirection::None;
    // a diagonal counts as vertical
    return MinYSwipeDelta < ay ? (v.y > 0 ? SwipeDirection::Up : SwipeDirection::Down) : SwipeDirection::None;
}

SwipeDirection SwipeController::HandleControls(InputManager& input) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam || eng::Input::TouchCount() == 0) return SwipeDirection::None;
    const eng::Touch t = eng::Input::GetTouch(0);
    const float now = eng::Time::TimeF();
    if (input.m_TouchOnButton) {
        // Drops any swipe under way and leaves tapTime alone, so pressing a button cannot form
        // half of a double tap.
        hasSwipe = false;
        return SwipeDirection::None;
    }
    if (t.phase == eng::TouchPhase::Began) {
        hasSwipe = true;
        currentSwipe.swipeStart = {t.position.x, t.position.y, 0};
        currentSwipe.swipeStartTime = now;
    }
    if (t.phase != eng::TouchPhase::Moved && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled)
        return SwipeDirection::None;
    // Also stops a touch that has already given its swipe, so lifting the finger afterwards is not
    // taken for a tap.
    if (!hasSwipe) return SwipeDirection::None;
    currentSwipe.swipeEndTime = now;
    currentSwipe.swipeEnd = {t.position.x, t.position.y, 0};
    const eng::Vector3 a = cam->ScreenToWorldPoint({currentSwipe.swipeStart.x, currentSwipe.swipeStart.y, 2});
    const eng::Vector3 b = cam->ScreenToWorldPoint({currentSwipe.swipeEnd.x, currentSwipe.swipeEnd.y, 2});
    if (eng::Vector3::Distance(a, b) >= Swipe::minSwipeDistance) {
        // The length is measured in the world (2 units in front of the camera), the direction
        // on the screen: the run's camera looks down a little, and world points would shorten
        // the vertical part of every swipe and tip diagonals sideways.
        const float dy = currentSwipe.swipeEnd.y - currentSwipe.swipeStart.y;
        const float dx = currentSwipe.swipeEnd.x - currentSwipe.swipeStart.x;
        SwipeDirection d = dy > 0 ? SwipeDirection::Up : dy < 0 ? SwipeDirection::Down : SwipeDirection::None;
        // Sideways wins only when it is strictly larger: 40 across and 30 up is Right, while 30
        // and 30 is Up.
        if (std::fabs(dx) > std::fabs(dy)) d = dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        if (d != SwipeDirection::None) hasSwipe = false;  // the rest of the touch gives nothing
        return d;
    }
    // Reached only when the finger stayed within the swipe distance. A canceled touch is not a
    // tap.
    if (t.phase == eng::TouchPhase::Ended) {
        input.OnTouchTap(t);
        // The second tap raises both events, the plain tap first. Taps at 10.0 and 10.2 s make a
        // double, as 10.2 is below 10.3. The initial tapTime of -1000 keeps the first tap single.
        if (now < tapTime + doubleTapTime) input.OnTouchDoubleTap(t);
        tapTime = now;
        hasSwipe = false;
    }
    return SwipeDirection::None;
}

}  // namespace Vantrel::GameEngine
