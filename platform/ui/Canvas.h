#pragma once
// The root of an interface laid out in a reference size (portrait 1080 x 1920) and scaled to fit
// the screen. Canvas space has its origin at the canvas centre, y up; an element sits at its
// parent's centre plus its anchored position, scaled by its ancestors' scales.
//
// The canvas also turns finished taps into presses: a touch that ends close to where it began
// presses the topmost button under it, with the same rules as a scripted press.
#include <array>
#include <vector>

#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

struct Touch;

class Canvas : public Component {
    ENG_CLASS("eng.Canvas")

    Vector2 referenceSize{1080, 1920};
    // Later canvases draw over earlier ones.
    int sortingOrder = 0;

    // Screen pixels (origin bottom left) per canvas unit, and the conversions.
    float ScaleFor(float screenW, float screenH) const;
    Vector2 ScreenToCanvas(Vector2 screen, float screenW, float screenH) const;
    Vector2 CanvasToScreen(Vector2 canvas, float screenW, float screenH) const;

    // The layout's own frame (the reference size about the centre): the window draws nothing of
    // the canvas outside it, so nothing outside it takes a tap either.
    bool InFrame(Vector2 canvasPoint) const;

    // The topmost button under a canvas point (pressable or not); none when there is none or
    // the point is outside the frame.
    GameObject* HitTest(Vector2 canvasPoint) const;

    // The topmost picture under a canvas point that takes pointers (raycastTarget), and the
    // pointer handler on it or its nearest ancestor; none when there is none.
    Component* PointerTargetAt(Vector2 canvasPoint) const;

    // Every canvas made and not yet destroyed, in the order they were made: a touch asks them
    // without walking the scene.
    static const std::vector<Ref<Canvas>>& Live();

    // Movement in pixels under which a touch counts as a tap rather than a swipe.
    static constexpr float kTapSlop = 30;

protected:
    void Awake() override;
    void Update() override;

private:
    std::array<Vector2, 10> began_{};
    std::array<bool, 10> down_{};
    // The pointer handler each finger went down on, and whether it has started dragging.
    std::array<Ref<Component>, 10> pointerTarget_{};
    std::array<bool, 10> dragging_{};
    std::array<Vector2, 10> last_{};
    void DeliverPointer(const Touch& t, size_t finger);
};

// The element's rectangle in its canvas's space (x, y the lower left corner), and its scale.
// Turns are left out: taps and masks work on this upright rectangle.
Rect CanvasRect(const GameObject* go, Vector2* scaleOut = nullptr);

// Where an element's own units land in its canvas's space, turns about z included: a point
// (x, y) of the element (origin at its centre, y up) is at origin + x * axisX + y * axisY.
struct CanvasPlacement {
    Vector2 origin{0, 0}, axisX{1, 0}, axisY{0, 1};
    Vector2 size{0, 0};  // the element's own size (its rect's size delta)
    Vector2 At(Vector2 p) const { return {origin.x + axisX.x * p.x + axisY.x * p.y, origin.y + axisX.y * p.x + axisY.y * p.y}; }
};
CanvasPlacement PlacementOf(const GameObject* go);
// The canvas an element belongs to; none when it is not under one.
Canvas* CanvasOf(const GameObject* go);

}  // namespace eng
