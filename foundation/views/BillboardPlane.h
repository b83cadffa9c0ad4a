#pragma once
// Keeps a flat plane facing the main camera. A plane made by CreatePlane lies in its own x-y
// plane, so it turns a quarter about z after the look-at (rotated off); planes modelled lying
// down turn a quarter about x.
#include "platform/core/component.h"

class BillboardPlane : public eng::Component {
    ENG_CLASS("BillboardPlane")

    bool rotated = true;

    void Face();

protected:
    void Start() override;
    void Update() override { Face(); }

private:
    eng::Transform* CameraTransform = nullptr;
    eng::Ref<eng::GameObject> cameraObject_;
    eng::Transform* m_Transform = nullptr;
};
