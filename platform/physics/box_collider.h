#pragma once
// An oriented box collider: a box of `Size()` around `Center()` in its object's local space,
// turned and scaled with the object through its whole parent chain. It takes part in physics
// queries while the component is enabled and its object is active in the hierarchy. Its world
// box is cached and rebuilt only when a transform in its chain (or its centre or size) changed,
// so moving an object still moves its collider at once.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"

namespace eng {

// A box in world space: centre, three unit edge directions and the half length along each.
//
// A parent chain that scales unevenly above a turn that is not a right angle shears the box
// into a parallelepiped, which no box represents. The axes are then the sheared edges'
// directions (no longer at right angles) and `dual` holds the face normals' basis, so rays,
// containment and overlaps treat the shape exactly as the chain's matrices make it. Only a
// chain that flattens the shape completely (zero scale) falls back to right-angled axes.
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3];
    float half[3] = {0, 0, 0};
    // dual[i] . axis[j] is 1 when i == j, else 0: measures along axis i, ignoring the others.
    // The same as axis while the axes are at right angles.
    Vector3 dual[3];
    bool rightAngled = true;

    bool Contains(Vector3 p, float slack = 0.0f) const;
    Bounds Aabb() const;
    // The box of `size` around `center` in the local space of `toWorld`.
    static OrientedBox FromLocal(const Affine& toWorld, Vector3 center, Vector3 size);
};

class BoxCollider final : public Component, private TransformWatcher {
    ENG_CLASS("eng.BoxCollider")

    BoxCollider();
    BoxCollider(Vector3 center, Vector3 size);
    ~BoxCollider() override;

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 s);

    // Enabled and on an active object: what every query asks first.
    bool Participates() const { return Enabled() && gameObject() && gameObject()->ActiveInHierarchy(); }
    // The box in world space, whether or not it participates.
    const OrientedBox& WorldBox() const;
    // World-space box around the collider; empty while the collider does not participate.
    Bounds bounds() const;

    // Order of creation: breaks ties between equally near hits the same way every run.
    uint64_t Serial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend struct PhysicsWorld;
    void OnWorldChanged() override;
    void MarkChanged();

    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
    uint64_t serial_ = 0;
    size_t slot_ = 0;

    // cached world shape
    mutable OrientedBox box_;
    mutable Bounds aabb_;
    mutable bool stale_ = true;
    bool watching_ = false;   // registered as a watcher of its transform
    bool queued_ = false;     // waiting in the broad phase's list of changed colliders
    // Not known to be switched off: kept in the broad phase. The engine's enable and disable
    // calls keep it; a collider whose destroy is pending gets no enable call, so once switched
    // off it stays out of queries until it is gone at the end of the frame.
    bool wanted_ = true;
    int leaf_ = -1;           // broad-phase leaf, -1 when not in the tree
};

}  // namespace eng
