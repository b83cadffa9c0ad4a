#pragma once
// Pointer events for interface elements that follow a finger rather than take a press: a
// component that implements PointerHandler receives the down, drag and up of each pointer that
// went down over its element. Drags and the up go to the element the pointer went down on,
// wherever the pointer has moved since, so a stroke that leaves a card still ends.
//
// The canvas delivers them from the frame's touches (the window's mouse drags are touches too).
#include "platform/core/math.h"

namespace eng {

class Camera;
class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;                       // screen pixels, origin bottom left
    Vector2 delta;                          // since the last event of this pointer
    const Camera* pressEventCamera = nullptr;  // none: a screen-space canvas
    // World-space hit of the pointer's ray, for elements hit by physics rather than the canvas.
    bool hitValid = false;
    Vector3 hitPoint;
};

class PointerHandler {
public:
    PointerHandler();
    PointerHandler(const PointerHandler&);
    PointerHandler& operator=(const PointerHandler&) = default;
    virtual ~PointerHandler();
    // Some handler's component is active and enabled: otherwise no touch needs to look for one.
    static bool AnyListening();
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
};

// A screen point in the element's own rectangle space (origin at the rectangle's centre, in the
// element's units before its scale). False when the element is not under a canvas.
bool ScreenPointToLocalPointInRectangle(const GameObject* element, Vector2 screen, const Camera* camera,
                                        Vector2& local);

}  // namespace eng
