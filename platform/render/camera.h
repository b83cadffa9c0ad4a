#pragma once
// A camera: where the scene is seen from and how. The main camera is the first enabled camera,
// on an active object tagged "MainCamera", in the order cameras were made.
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/layers.h"

namespace eng {

enum class TransparencySortMode { Default, Perspective, Orthographic, CustomAxis };

class Camera final : public Component {
    ENG_CLASS("eng.Camera")

    Camera();
    ~Camera() override;

    static Camera* Main();
    // Every camera in existence, in the order made.
    static const std::vector<Camera*>& AllCameras();

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float depth = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    LayerMask cullingMask = LayerMask::All();
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    Vector3 transparencySortAxis{0, 0, 1};

    // Width over height of the screen (portrait when the screen size is unknown).
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Screen points are pixels from the bottom left with z the distance in front of the camera;
    // viewport points the same on 0..1.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

}  // namespace eng
