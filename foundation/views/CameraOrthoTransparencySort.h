#pragma once
// Sorts the camera's transparent objects by depth along the view, as a flat interface camera
// needs, instead of by distance from the camera.
#include "platform/core/component.h"
#include "platform/render/camera.h"

class CameraOrthoTransparencySort : public eng::Component {
    ENG_CLASS("CameraOrthoTransparencySort")

protected:
    void Start() override {
        if (auto* cam = GetComponent<eng::Camera>()) cam->transparencySortMode = eng::TransparencySortMode::Orthographic;
    }
};
