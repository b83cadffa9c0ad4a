/*
 * Scrolls a row of pages by moving this object's local x, where the layer position that shows a
 * page is minus that page's x. Update drives it each frame: a touch goes to TouchUpdate, its
 * release to TouchEnd, which either starts coasting or reports a tapped page. Coasting ends in
 * EndCoasting, which sets up a sine glide to the nearest page; MoveToIndex can use the same glide.
 * SetUp must have run before the scroll limits mean anything.
 */
#include "foundation/studio/MWScrollPage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"

void MWScrollPage::SetUp() {
    if (hasStarted) return;
    hasStarted = true;
    for (size_t i = 0; i < selectableObjects.size(); ++i)
        if (selectableObjects[i]) selectableObjects[i]->SetLocalPosition({objSpacing * static_cast<float>(i), 0, 0});
    touchActive = false;
    previousLayerXPos = 0;
    previousClosestObj = 0;
    if (!selectableObjects.empty() && selectableObjects.front() && selectableObjects.back()) {
        // The minimum is the numerically larger limit: with a spacing of 3 and four pages it is 0
        // and the maximum is -9. An over-scroll of 1 then widens the coasting range to 1 and -10.
        minManualScrollPoint = -selectableObjects.front()->LocalPosition().x;
        maxManualScrollPoint = -selectableObjects.back()->LocalPosition().x;
    }
    minScrollPoint = minManualScrollPoint + maxOverScroll;
    maxScrollPoint = maxManualScrollPoint - maxOverScroll;
    hits_.reserve(16);
}

// Update does nothing for 0.2 seconds from here, touches included.
void MWScrollPage::OnEnable() { onEnableTime = eng::Time::GameTime(); }

void MWScrollPage::SetLayerX(float x) {
    eng::Vector3 p = transform().LocalPosition();
    p.x = x;
    transform().SetLocalPosition(p);
}

// With pages at 0, 3, 6 and 9 and the layer at -7, the page at 6 wins and 2 is returned. A tie
// keeps the lower index. With no pages the result is still 0, so callers must check it against the
// list.
int MWScrollPage::ClosestPage() const {
    float best = 999999;
    int index = 0;
    const float at = -LayerX();
    for (size_t i = 0; i < selectableObjects.size(); ++i) {
        if (!selectableObjects[i]) continue;
        float d = std::fabs(selectableObjects[i]->LocalPosition().x - at);
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

void MWScrollPage::Update() {
    if (!EnableScroll || eng::Time::GameTime() - onEnableTime < 0.2) return;
    if (eng::Input::TouchCount() > 0) {
        eng::Vector2 p = eng::Input::GetTouch(0).position;
        TouchUpdate({p.x, p.y, 0});
    } else if (touchActive) {
        TouchEnd();
    }
    const float dt = eng::Time::DeltaTime();
    if (autoScrollActive) {
        float x = LayerX() + lastSwipeSpeed;  // a step per frame, as the fling was measured
        SetLayerX(x);
        // Resistance is per second, unlike the speed, and the clamp at zero keeps the fling from
        // reversing.
        float slow = swipeResistance * dt;
        lastSwipeSpeed = lastSwipeSpeed > 0 ? std::max(0.0f, lastSwipeSpeed - slow) : std::min(0.0f, lastSwipeSpeed + slow);
        if (std::fabs(lastSwipeSpeed) <= speedBeforeSnap || (lastSwipeSpeed >= 0 && x > minScrollPoint) ||
            (lastSwipeSpeed < 0 && x < maxScrollPoint))
            EndCoasting();
    } else if (!touchActive && animateTimePlayed <= animationTime) {
        animateTimePlayed += dt;
        // Halfway through the time the sine has covered about 71% of the distance; the frame that
        // passes the end sets the target exactly.
        double f = animateTimePlayed / animationTime;
        if (f <= 1)
            SetLayerX(animationOriginXPosition + static_cast<float>(std::sin(f * std::numbers::pi / 2)) *
                                                     (targetXPosition - animationOriginXPosition));
        else
            SetLayerX(targetXPosition);
    }
    int closest = ClosestPage();
    if (closest != previousClosestObj && closest < static_cast<int>(selectableObjects.size()) &&
        selectableObjects[static_cast<size_t>(closest)]) {
        // Starts at 0, so page 0 is not announced until another page has been nearest.
        previousClosestObj = closest;
        NearestObjectChanged(selectableObjects[static_cast<size_t>(closest)], closest);
    }
}

bool MWScrollPage::RayHits(eng::Vector3 screen) {
    // Cleared first, so without a camera no hits of an earlier ray remain.
    hits_.clear();
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return false;
    eng::Vector3 from = cam->ScreenToWorldPoint({screen.x, screen.y, cam->nearClipPlane});
    eng::Vector3 to = cam->ScreenToWorldPoint({screen.x, screen.y, cam->nearClipPlane + 1});
    eng::Physics::RaycastAll(from, (to - from).Normalized(), 100, eng::LayerMask::All(), hits_);
    return !hits_.empty();
}

void MWScrollPage::TouchUpdate(eng::Vector3 screen) {
    eng::Camera* cam = eng::Camera::Main();
    eng::Vector3 w = cam ? cam->ScreenToWorldPoint(screen) : screen;
    if (!touchActive) {
        touchActive = true;
        touchAccepted = touchHasScrolled = false;
        RayHits(screen);
        bool onRegion = false;
        for (const auto& h : hits_)
            if (draggableRegion && h.gameObject() == draggableRegion->gameObject()) onRegion = true;
        // A rejected touch stays active but ignored, so sliding onto the region later does not
        // grab the pages.
        if (!onRegion) return;
        previousLayerXPos = LayerX();
        touchOrigin = w;
        touchTimeBegun = eng::Time::GameTime();
        touchAccepted = true;
    } else if (!touchAccepted) {
        return;
    }
    // measured from the last point of the previous touch when this one is new
    lastSwipeSpeed = std::clamp(w.x - previousTouchPosition.x, -0.65f, 0.65f);
    previousTouchPosition = w;
    if (!touchHasScrolled) {
        if (std::fabs(w.x - touchOrigin.x) >= distanceToScroll || eng::Time::GameTime() - touchTimeBegun >= timeToScroll)
            touchHasScrolled = true;
        else
            return;
    }
    float x = w.x - touchOrigin.x + previousLayerXPos;
    // Halves the overshoot: with a limit of -9, x = -11 becomes -10.
    if (x < maxManualScrollPoint) x -= (x - maxManualScrollPoint) * 0.5f;
    if (x > minManualScrollPoint) x -= (x - minManualScrollPoint) * 0.5f;
    SetLayerX(x);
}

void MWScrollPage::TouchEnd() {
    touchActive = false;
    if (!touchAccepted) return;
    if (touchHasScrolled) {
        autoScrollActive = true;
        return;
    }
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    // The finger is already up, so the tap is tested at its last stored world point.
    RayHits(cam->WorldToScreenPoint(previousTouchPosition));
    for (const auto& h : hits_) {
        eng::Transform* t = h.transform();
        for (size_t i = 0; i < selectableObjects.size(); ++i)
            if (t && selectableObjects[i] == t) {
                ObjectSelected(t, static_cast<int>(i));
                return;
            }
    }
}

void MWScrollPage::EndCoasting() {
    autoScrollActive = false;
    touchAccepted = false;
    animationOriginXPosition = LayerX();
    const size_t closest = static_cast<size_t>(ClosestPage());
    eng::Transform* page = closest < selectableObjects.size() ? selectableObjects[closest] : nullptr;
    targetXPosition = page ? -page->LocalPosition().x : 0;
    animateTimePlayed = 0;
}

void MWScrollPage::MoveToIndex(int index, bool animated) {
    SetUp();
    // no such page: nothing to move to
    if (index < 0 || index >= static_cast<int>(selectableObjects.size()) || !selectableObjects[static_cast<size_t>(index)])
        return;
    autoScrollActive = false;
    // A finger still down is ignored until it lifts, so it cannot pull the layer off the target.
    touchAccepted = false;
    targetXPosition = -selectableObjects[static_cast<size_t>(index)]->LocalPosition().x;
    if (!animated) {
        SetLayerX(targetXPosition);
        animationOriginXPosition = targetXPosition;
        // Past animationTime, so Update's glide leaves the layer alone.
        animateTimePlayed = animationTime + 1;
    } else {
        animationOriginXPosition = LayerX();
        animateTimePlayed = 0;
    }
}
