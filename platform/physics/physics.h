#pragma once
// Physics queries over the box colliders of the scene: ray casts, box overlaps and bounds.
//
// The world is the set of participating colliders (enabled, on active objects), read with their
// current transforms at the moment of the query: a collider whose transform chain changed is
// brought up to date before the query answers, so an object moved earlier in the frame is found
// where it now is. A broad phase (a bounding-volume tree over the colliders' world boxes) lets a
// query test only the colliders whose bounds it can touch; answers are the same as testing every
// collider. A ray that starts inside a collider does not report that collider. Queries are
// main-thread only and allocate nothing once the caller's result buffers have grown to size.
#include <limits>
#include <optional>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"

namespace eng {

struct RaycastHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    Ref<BoxCollider> colliderRef;  // weak: a hit kept across frames reads as none once its object is gone

    BoxCollider* collider() const { return colliderRef.Get(); }
    GameObject* gameObject() const {
        BoxCollider* c = collider();
        return c ? c->gameObject() : nullptr;
    }
    Transform* transform() const {
        GameObject* g = gameObject();
        return g ? &g->transform() : nullptr;
    }
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit along the ray within maxDistance; the direction need not be of unit length.
    // Equally near hits go to the collider made first. On a miss `hit` is left as it was.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::All());
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                             LayerMask mask = LayerMask::All());
    // Every hit along the ray, nearest first, into out (cleared first); returns the count.
    static int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                          std::vector<RaycastHit>& out);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              LayerMask mask = LayerMask::All());

    // Whether a box (centre, half extents, orientation) touches or overlaps any collider.
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
                         LayerMask mask = LayerMask::All());
    // The colliders such a box touches or overlaps, in order of creation, into out (cleared first).
    static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                          std::vector<BoxCollider*>& out);
    static std::vector<BoxCollider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                                Quaternion orientation = Quaternion::Identity(),
                                                LayerMask mask = LayerMask::All());

    // Colliders in existence, participating or not.
    static size_t ColliderCount();

private:
    friend class BoxCollider;
    static void Register(BoxCollider* c);
    static void Unregister(BoxCollider* c);
    static void Changed(BoxCollider* c);
    static void SetWanted(BoxCollider* c, bool wanted);
};

}  // namespace eng
