#pragma once
// A row of selectable 3D pages the player drags sideways: the scroller moves its own object
// along its local x axis (the layer), coasts after a fling, snaps to the nearest page along a
// quarter sine, and reports the nearest page and taps on pages. Drags start only on the
// draggable region's collider.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/ui/UiEvent.h"

class MWScrollPage : public eng::Component {
    ENG_CLASS("MWScrollPage")

    using EventNearestObject = eng::UiEvent<eng::Transform*, int>;
    using EventObjectSelected = eng::UiEvent<eng::Transform*, int>;

    std::vector<eng::Transform*> selectableObjects;  // the pages, children of this object
    eng::BoxCollider* draggableRegion = nullptr;
    bool EnableScroll = true;
    float swipeResistance = 50;
    float objSpacing = 2.8f;
    float distanceToScroll = 0.1f;
    float timeToScroll = 1;
    double animationTime = 0.5;
    float speedBeforeSnap = 0.02f;
    float maxOverScroll = 2;

    EventNearestObject nearestObjectChanged;
    EventObjectSelected objectSelected;

    void MoveToIndex(int index, bool animated);

    // State, readable for tests and tools.
    bool touchActive = false, touchAccepted = false, touchHasScrolled = false;
    bool autoScrollActive = false;
    float lastSwipeSpeed = 0;
    float targetXPosition = 0, animationOriginXPosition = 0;
    double animateTimePlayed = 0;
    int previousClosestObj = 0;
    float minManualScrollPoint = 0, maxManualScrollPoint = 0, minScrollPoint = 0, maxScrollPoint = 0;
    float LayerX() const { return transform().LocalPosition().x; }

protected:
    virtual void NearestObjectChanged(eng::Transform* page, int index) { nearestObjectChanged.Invoke(page, index); }
    virtual void ObjectSelected(eng::Transform* page, int index) { objectSelected.Invoke(page, index); }

    void Start() override { SetUp(); }
    void OnEnable() override;
    void Update() override;

private:
    void SetUp();
    void TouchUpdate(eng::Vector3 screen);
    void TouchEnd();
    void EndCoasting();
    void SetLayerX(float x);
    int ClosestPage() const;
    // A ray from the main camera through a screen point, every hit up to 100 units.
    bool RayHits(eng::Vector3 screen);

    bool hasStarted = false;
    float previousLayerXPos = 0;
    eng::Vector3 previousTouchPosition{}, touchOrigin{};
    double touchTimeBegun = 0;
    double onEnableTime = 0;
    std::vector<eng::RaycastHit> hits_;  // reused by every ray
};
