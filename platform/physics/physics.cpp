#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Every collider that exists; a collider's slot is its index here (swap-and-pop on removal,
// ties are broken by serial rather than by position).
std::vector<BoxCollider*>& Colliders() {
    static std::vector<BoxCollider*> all;
    return all;
}
uint64_t g_nextSerial = 1;

bool Passes(const BoxCollider* c, LayerMask mask) {
    GameObject* go = c->gameObject();
    return go && mask.Contains(go->Layer()) && c->Participates();
}

// Distance along a unit ray to where it enters the box; false when it misses, when the box lies
// behind, or when the ray starts inside (or on the surface heading out), as a ray from inside
// reports nothing.
bool RayEntersBox(const OrientedBox& box, Vector3 origin, Vector3 dir, float& tHit, Vector3& normal) {
    Vector3 d = origin - box.center;
    float tNear = -Physics::kInfinity, tFar = Physics::kInfinity;
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        float e = Vector3::Dot(box.axis[i], d);
        float f = Vector3::Dot(box.axis[i], dir);
        float h = box.half[i];
        if (std::fabs(f) < 1e-9f) {
            if (e > h || e < -h) return false;  // parallel and outside this slab
            continue;
        }
        float t1 = (-h - e) / f, t2 = (h - e) / f;
        float enter = std::min(t1, t2), exit = std::max(t1, t2);
        if (enter > tNear) {
            tNear = enter;
            nearAxis = i;
            nearSign = f > 0 ? -1.0f : 1.0f;  // the face met first looks back along the ray
        }
        tFar = std::min(tFar, exit);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear < 0) return false;  // starts inside
    tHit = tNear;
    normal = box.axis[nearAxis] * nearSign;
    return true;
}

// Separating-axis test of two oriented boxes; touching counts as overlapping.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    constexpr float kEps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vector3 tw = b.center - a.center;
    float t[3] = {Vector3::Dot(tw, a.axis[0]), Vector3::Dot(tw, a.axis[1]), Vector3::Dot(tw, a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        float ra = a.half[i];
        float rb = b.half[0] * AbsR[i][0] + b.half[1] * AbsR[i][1] + b.half[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * AbsR[0][j] + a.half[1] * AbsR[1][j] + a.half[2] * AbsR[2][j];
        float rb = b.half[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * AbsR[i2][j] + a.half[i2] * AbsR[i1][j];
            float rb = b.half[j1] * AbsR[i][j2] + b.half[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

OrientedBox MakeBox(Vector3 center, Vector3 halfExtents, Quaternion q) {
    OrientedBox b;
    b.center = center;
    b.axis[0] = q * Vector3::Right();
    b.axis[1] = q * Vector3::Up();
    b.axis[2] = q * Vector3::Forward();
    b.half[0] = std::fabs(halfExtents.x);
    b.half[1] = std::fabs(halfExtents.y);
    b.half[2] = std::fabs(halfExtents.z);
    return b;
}

bool HitBefore(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider()->Serial() < b.collider()->Serial();
}

}  // namespace

// ------------------------------------------------------------------ boxes

bool OrientedBox::Contains(Vector3 p, float slack) const {
    Vector3 d = p - center;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Vector3::Dot(axis[i], d)) > half[i] + slack) return false;
    return true;
}

Bounds OrientedBox::Aabb() const {
    Vector3 ext;
    for (int k = 0; k < 3; ++k)
        ext[k] = std::fabs(axis[0][k]) * half[0] + std::fabs(axis[1][k]) * half[1] + std::fabs(axis[2][k]) * half[2];
    return Bounds(center, ext * 2.0f);
}

BoxCollider::BoxCollider() { Physics::Register(this); }
BoxCollider::BoxCollider(Vector3 c, Vector3 s) : center(c), size(s) { Physics::Register(this); }
BoxCollider::~BoxCollider() { Physics::Unregister(this); }

OrientedBox BoxCollider::WorldBox() const {
    // One walk up the hierarchy, composing as Transform::TransformPoint, Rotation and
    // LossyScale do, instead of three separate walks.
    Vector3 p = center;
    Quaternion rot;
    Vector3 scale{1, 1, 1};
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        Quaternion lr = t->LocalRotation();
        Vector3 ls = t->LocalScale();
        p = t->LocalPosition() + lr * Vector3::Scale(ls, p);
        rot = lr * rot;
        scale = Vector3::Scale(ls, scale);
    }
    return MakeBox(p, Vector3::Scale(scale, size) * 0.5f, rot);
}

Bounds BoxCollider::bounds() const { return Participates() ? WorldBox().Aabb() : Bounds{}; }

// ------------------------------------------------------------------ registry

void Physics::Register(BoxCollider* c) {
    auto& all = Colliders();
    c->serial_ = g_nextSerial++;
    c->slot_ = all.size();
    all.push_back(c);
}

void Physics::Unregister(BoxCollider* c) {
    auto& all = Colliders();
    size_t i = c->slot_;
    if (i >= all.size() || all[i] != c) return;
    all[i] = all.back();
    all[i]->slot_ = i;
    all.pop_back();
}

size_t Physics::ColliderCount() { return Colliders().size(); }

// ------------------------------------------------------------------ queries

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    BoxCollider* best = nullptr;
    float bestT = 0;
    Vector3 bestNormal;
    for (BoxCollider* c : Colliders()) {
        if (!Passes(c, mask)) continue;
        float t;
        Vector3 n;
        if (!RayEntersBox(c->WorldBox(), origin, dir, t, n) || t > maxDistance) continue;
        if (!best || t < bestT || (t == bestT && c->Serial() < best->Serial())) {
            best = c;
            bestT = t;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.distance = bestT;
    hit.point = origin + dir * bestT;
    hit.normal = bestNormal;
    hit.colliderRef = Ref<BoxCollider>(best);
    return true;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
    RaycastHit h;
    if (!Raycast(origin, direction, h, maxDistance, mask)) return std::nullopt;
    return h;
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                        std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return 0;
    for (BoxCollider* c : Colliders()) {
        if (!Passes(c, mask)) continue;
        float t;
        Vector3 n;
        if (!RayEntersBox(c->WorldBox(), origin, dir, t, n) || t > maxDistance) continue;
        RaycastHit& h = out.emplace_back();
        h.distance = t;
        h.point = origin + dir * t;
        h.normal = n;
        h.colliderRef = Ref<BoxCollider>(c);
    }
    std::sort(out.begin(), out.end(), HitBefore);
    return static_cast<int>(out.size());
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, maxDistance, mask, out);
    return out;
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask) {
    OrientedBox probe = MakeBox(center, halfExtents, orientation);
    for (BoxCollider* c : Colliders())
        if (Passes(c, mask) && BoxesOverlap(probe, c->WorldBox())) return true;
    return false;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                        std::vector<BoxCollider*>& out) {
    out.clear();
    OrientedBox probe = MakeBox(center, halfExtents, orientation);
    for (BoxCollider* c : Colliders())
        if (Passes(c, mask) && BoxesOverlap(probe, c->WorldBox())) out.push_back(c);
    std::sort(out.begin(), out.end(), [](BoxCollider* a, BoxCollider* b) { return a->Serial() < b->Serial(); });
    return static_cast<int>(out.size());
}

std::vector<BoxCollider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                              LayerMask mask) {
    std::vector<BoxCollider*> out;
    OverlapBox(center, halfExtents, orientation, mask, out);
    return out;
}

}  // namespace eng
