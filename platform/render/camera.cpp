/*
 * Keeps a registry of live cameras and converts points between screen pixels, viewport fractions
 * and world space. Construction and destruction maintain the registry, which Main searches from
 * the front. The screen conversions only scale by the pixel size and leave the projection to the
 * viewport pair.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/device/screen.h"

namespace eng {

namespace {
// A function-local static, so the list exists before the first camera registers, even during
// static initialisation.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (c->gameObject() && c->IsActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() { return Cameras(); }

// Both sizes stay above zero thanks to the fallback, so aspect and ScreenToWorldPoint can divide
// by them.
int Camera::pixelWidth() const { return Screen::Width() > 0 ? Screen::Width() : 540; }
int Camera::pixelHeight() const { return Screen::Height() > 0 ? Screen::Height() : 960; }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    // half the view's size at the point's distance
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad) * vp.z;
    // With a 60 degree view at z = 10, halfH is about 5.77, so viewport y = 1 lands 5.77 units
    // above the axis.
    float halfW = halfH * aspect();
    Vector3 local{(vp.x * 2 - 1) * halfW, (vp.y * 2 - 1) * halfH, vp.z};
    return transform().Position() + transform().Rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = transform().Rotation().Inverse() * (world - transform().Position());
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad) * local.z;
    float halfW = halfH * aspect();
    // A perspective point level with the camera (local z 0) has no view extent to divide by, so it
    // reads as the centre.
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, local.z};
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    return {vp.x * pixelWidth(), vp.y * pixelHeight(), vp.z};
}

}  // namespace eng
