#pragma once
// An oriented box collider: a box of `size` around `center` in its object's local space,
// turned and scaled with the object. It takes part in physics queries while the component is
// enabled and its object is active in the hierarchy; queries read the transform afresh each
// time, so moving an object moves its collider at once.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"

namespace eng {

// A box in world space: centre, three unit axes and the half length along each.
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3];
    float half[3] = {0, 0, 0};

    bool Contains(Vector3 p, float slack = 0.0f) const;
    Bounds Aabb() const;
};

class BoxCollider final : public Component {
    ENG_CLASS("eng.BoxCollider")

    BoxCollider();
    BoxCollider(Vector3 center, Vector3 size);
    ~BoxCollider() override;

    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    // Enabled and on an active object: what every query asks first.
    bool Participates() const { return Enabled() && gameObject() && gameObject()->ActiveInHierarchy(); }
    // The box in world space, whether or not it participates.
    OrientedBox WorldBox() const;
    // World-space box around the collider; empty while the collider does not participate.
    Bounds bounds() const;

    // Order of creation: breaks ties between equally near hits the same way every run.
    uint64_t Serial() const { return serial_; }

private:
    friend class Physics;
    uint64_t serial_ = 0;
    size_t slot_ = 0;
};

}  // namespace eng
