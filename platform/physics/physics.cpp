#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

// The registry of colliders and the broad phase over them.
//
// The broad phase is a bounding-volume tree with one collider per leaf, built top-down with a
// binned surface-area split. The area is weighted toward the cross-section seen along the
// track's forward axis (z): the runner's longest rays run along the track, and a tree that
// separates the lanes early lets such a ray pass whole lanes of obstacles in one test instead of
// visiting every cell ahead (a 1000-unit forward ray between two lanes then costs the same over
// 12 cells as over 24). A collider whose world box changes is refitted in place (a moving
// collider gets a little room so that small steps cost nothing); the tree is rebuilt at the next
// query when colliders join or leave it, or after many refits.
struct PhysicsWorld {
    struct Node {
        Vector3 lo, hi;
        int left = -1, right = -1, parent = -1;
        BoxCollider* collider = nullptr;  // leaves only
    };
    struct Item {
        Vector3 lo, hi, mid;
        BoxCollider* collider;
    };

    std::vector<BoxCollider*> all;      // every collider; slot_ is the index (swap-and-pop)
    std::vector<BoxCollider*> changed;  // colliders whose world box must be brought up to date
    uint64_t nextSerial = 1;

    std::vector<Node> nodes;
    std::vector<Item> items;
    std::vector<std::pair<int, float>> stack;
    int root = -1;
    int members = 0;
    int refits = 0;
    bool rebuild = true;

    // How much the cross-section seen along each axis counts in the split cost.
    // Measured on the runner's frame: weighting z by 1 visits about 150 tree nodes a frame over
    // 12 cells and 290 over 24; by 1000, about 85 for either.
    static constexpr float kAlongX = 1.0f, kAlongY = 1.0f, kAlongZ = 1000.0f;
    // Room given to a collider that moved out of its leaf, so that its next small steps do not refit.
    static constexpr float kMoverRoom = 0.25f;
    static constexpr int kBins = 16;

    static float Cost(Vector3 lo, Vector3 hi) {
        float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
        return kAlongZ * ex * ey + kAlongY * ex * ez + kAlongX * ey * ez;
    }

    // A collider's box in the tree: its world bounds grown by a hair, so that rounding in the
    // exact test can never find a hit the tree has already ruled out.
    static void Padded(const Bounds& b, Vector3& lo, Vector3& hi) {
        lo = b.Min();
        hi = b.Max();
        float m = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                            std::fabs(hi.z)});
        float e = 1e-4f + 1e-6f * m;
        lo -= Vector3{e, e, e};
        hi += Vector3{e, e, e};
    }

    void Sync();
    void Build();
    int BuildRange(int begin, int end, int parent, int depth, int& maxDepth);
    void Refit(BoxCollider* c);
};

namespace {

PhysicsWorld& World() {
    static PhysicsWorld w;
    return w;
}

Vector3 Min3(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max3(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
bool Inside(Vector3 lo, Vector3 hi, Vector3 outerLo, Vector3 outerHi) {
    return lo.x >= outerLo.x && lo.y >= outerLo.y && lo.z >= outerLo.z && hi.x <= outerHi.x && hi.y <= outerHi.y &&
           hi.z <= outerHi.z;
}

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
        float e = Vector3::Dot(box.dual[i], d);
        float f = Vector3::Dot(box.dual[i], dir);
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
    normal = (box.rightAngled ? box.dual[nearAxis] : box.dual[nearAxis].Normalized()) * nearSign;
    return true;
}

// Separating-axis test for shapes whose edges are not at right angles (a sheared chain): the
// face normals of both and the cross products of their edges are all the axes there are.
bool ShapesOverlap(const OrientedBox& a, const OrientedBox& b) {
    Vector3 tw = b.center - a.center;
    float slack = 1e-6f * (a.half[0] + a.half[1] + a.half[2] + b.half[0] + b.half[1] + b.half[2]);
    auto separates = [&](Vector3 L) {
        float len2 = L.SqrMagnitude();
        if (len2 < 1e-12f) return false;  // parallel edges: the face axes decide
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(Vector3::Dot(a.axis[i], L));
            rb += b.half[i] * std::fabs(Vector3::Dot(b.axis[i], L));
        }
        return std::fabs(Vector3::Dot(tw, L)) > ra + rb + slack * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separates(a.dual[i]) || separates(b.dual[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(Vector3::Cross(a.axis[i], b.axis[j]))) return false;
    return true;
}

// Separating-axis test of two oriented boxes; touching counts as overlapping.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    if (!a.rightAngled || !b.rightAngled) return ShapesOverlap(a, b);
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
    for (int i = 0; i < 3; ++i) b.dual[i] = b.axis[i];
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
        if (std::fabs(Vector3::Dot(dual[i], d)) > half[i] + slack) return false;
    return true;
}

Bounds OrientedBox::Aabb() const {
    Vector3 ext;
    for (int k = 0; k < 3; ++k)
        ext[k] = std::fabs(axis[0][k]) * half[0] + std::fabs(axis[1][k]) * half[1] + std::fabs(axis[2][k]) * half[2];
    return Bounds(center, ext * 2.0f);
}

OrientedBox OrientedBox::FromLocal(const Affine& m, Vector3 center, Vector3 size) {
    // Each edge is carried as a vector through the whole chain: its length scales the half
    // size, its direction is the axis.
    OrientedBox b;
    b.center = m.MultiplyPoint(center);
    constexpr float kTiny = 1e-12f;
    float len[3];
    int flat = 0;
    for (int i = 0; i < 3; ++i) {
        len[i] = m.col[i].Magnitude();
        b.half[i] = len[i] * std::fabs(size[i]) * 0.5f;
        if (len[i] > kTiny)
            b.axis[i] = m.col[i] / len[i];
        else
            ++flat;
    }
    if (flat == 1) {
        // a zero scale on one axis: the flat box's normal is across the other two edges
        for (int i = 0; i < 3; ++i)
            if (!(len[i] > kTiny)) b.axis[i] = Vector3::Cross(b.axis[(i + 1) % 3], b.axis[(i + 2) % 3]).Normalized();
    } else if (flat > 1) {
        for (int i = 0; i < 3; ++i) b.axis[i] = i == 0 ? Vector3::Right() : (i == 1 ? Vector3::Up() : Vector3::Forward());
    }
    constexpr float kRight = 1e-5f;
    if (std::fabs(Vector3::Dot(b.axis[0], b.axis[1])) < kRight && std::fabs(Vector3::Dot(b.axis[1], b.axis[2])) < kRight &&
        std::fabs(Vector3::Dot(b.axis[2], b.axis[0])) < kRight) {
        for (int i = 0; i < 3; ++i) b.dual[i] = b.axis[i];
        return b;
    }
    Vector3 n0 = Vector3::Cross(b.axis[1], b.axis[2]), n1 = Vector3::Cross(b.axis[2], b.axis[0]),
            n2 = Vector3::Cross(b.axis[0], b.axis[1]);
    float det = Vector3::Dot(b.axis[0], n0);
    if (std::fabs(det) < 1e-6f || flat > 0) {
        // Edges (nearly) in one plane, or a flattened sheared shape: no volume to speak of.
        // The query uses right-angled axes made from the first two edges.
        b.axis[2] = n2.Normalized();
        if (b.axis[2].SqrMagnitude() == 0.0f) b.axis[2] = Vector3::Cross(b.axis[0], Vector3::Up()).Normalized();
        if (b.axis[2].SqrMagnitude() == 0.0f) b.axis[2] = Vector3::Cross(b.axis[0], Vector3::Right()).Normalized();
        b.axis[1] = Vector3::Cross(b.axis[2], b.axis[0]);
        for (int i = 0; i < 3; ++i) b.dual[i] = b.axis[i];
        return b;
    }
    b.rightAngled = false;
    b.dual[0] = n0 / det;
    b.dual[1] = n1 / det;
    b.dual[2] = n2 / det;
    return b;
}

BoxCollider::BoxCollider() { Physics::Register(this); }
BoxCollider::BoxCollider(Vector3 c, Vector3 s) : center_(c), size_(s) { Physics::Register(this); }
BoxCollider::~BoxCollider() {
    if (watching_ && gameObject()) transform().RemoveWatcher(this);
    Physics::Unregister(this);
}

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    MarkChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    MarkChanged();
}

void BoxCollider::OnWorldChanged() { MarkChanged(); }

void BoxCollider::MarkChanged() {
    stale_ = true;
    Physics::Changed(this);
}

void BoxCollider::OnEnable() { Physics::SetWanted(this, true); }
void BoxCollider::OnDisable() { Physics::SetWanted(this, false); }

const OrientedBox& BoxCollider::WorldBox() const {
    if (!watching_ && gameObject()) {
        // from now on a change anywhere up the chain reaches this collider
        auto* self = const_cast<BoxCollider*>(this);
        transform().AddWatcher(self);
        self->watching_ = true;
        stale_ = true;
    }
    if (stale_ && gameObject()) {
        box_ = OrientedBox::FromLocal(transform().LocalToWorld(), center_, size_);
        aabb_ = box_.Aabb();
        stale_ = false;
    }
    return box_;
}

Bounds BoxCollider::bounds() const {
    if (!Participates()) return Bounds{};
    WorldBox();
    return aabb_;
}

// ------------------------------------------------------------------ broad phase

void PhysicsWorld::Sync() {
    // Bringing a box up to date reads its transform, which tells no one; the list cannot grow here.
    for (BoxCollider* c : changed) {
        c->queued_ = false;
        if (!c->gameObject()) continue;
        c->WorldBox();
        if (rebuild) continue;
        if (c->leaf_ >= 0)
            Refit(c);
        else if (c->wanted_)
            rebuild = true;
    }
    changed.clear();
    if (rebuild) Build();
}

void PhysicsWorld::Refit(BoxCollider* c) {
    Vector3 lo, hi;
    Padded(c->aabb_, lo, hi);
    Node& leaf = nodes[static_cast<size_t>(c->leaf_)];
    if (Inside(lo, hi, leaf.lo, leaf.hi)) return;
    Vector3 room{kMoverRoom, kMoverRoom, kMoverRoom};
    leaf.lo = lo - room;
    leaf.hi = hi + room;
    for (int p = leaf.parent; p >= 0; p = nodes[static_cast<size_t>(p)].parent) {
        Node& n = nodes[static_cast<size_t>(p)];
        const Node& l = nodes[static_cast<size_t>(n.left)];
        const Node& r = nodes[static_cast<size_t>(n.right)];
        Vector3 nlo = Min3(l.lo, r.lo), nhi = Max3(l.hi, r.hi);
        if (nlo == n.lo && nhi == n.hi) break;
        n.lo = nlo;
        n.hi = nhi;
    }
    // refitted trees grow loose; start afresh once a good share of the leaves has moved out
    if (++refits > 16 + members / 4) rebuild = true;
}

void PhysicsWorld::Build() {
    rebuild = false;
    refits = 0;
    items.clear();
    // room for every collider there is, not only those switched on now: colliders are made
    // when pools fill, so a rebuild in play with more of them on takes no allocation
    items.reserve(all.size());
    for (BoxCollider* c : all) {
        c->leaf_ = -1;
        if (!c->wanted_ || !c->gameObject()) continue;
        c->WorldBox();
        Item it;
        Padded(c->aabb_, it.lo, it.hi);
        it.mid = (it.lo + it.hi) * 0.5f;
        it.collider = c;
        items.push_back(it);
    }
    members = static_cast<int>(items.size());
    nodes.clear();
    root = -1;
    if (items.empty()) return;
    nodes.reserve(all.size() * 2);
    int maxDepth = 0;
    root = BuildRange(0, members, -1, 1, maxDepth);
    stack.resize(static_cast<size_t>(maxDepth) + 2);
}

int PhysicsWorld::BuildRange(int begin, int end, int parent, int depth, int& maxDepth) {
    maxDepth = std::max(maxDepth, depth);
    int idx = static_cast<int>(nodes.size());
    nodes.emplace_back();
    nodes.back().parent = parent;
    Vector3 lo = items[static_cast<size_t>(begin)].lo, hi = items[static_cast<size_t>(begin)].hi;
    Vector3 clo = items[static_cast<size_t>(begin)].mid, chi = clo;
    for (int i = begin + 1; i < end; ++i) {
        const Item& it = items[static_cast<size_t>(i)];
        lo = Min3(lo, it.lo);
        hi = Max3(hi, it.hi);
        clo = Min3(clo, it.mid);
        chi = Max3(chi, it.mid);
    }
    nodes[static_cast<size_t>(idx)].lo = lo;
    nodes[static_cast<size_t>(idx)].hi = hi;
    if (end - begin == 1) {
        BoxCollider* c = items[static_cast<size_t>(begin)].collider;
        nodes[static_cast<size_t>(idx)].collider = c;
        c->leaf_ = idx;
        return idx;
    }

    // binned split: the cheapest cut over the three axes
    int bestAxis = -1, bestBin = 0;
    float bestCost = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float extent = chi[axis] - clo[axis];
        if (!(extent > 1e-6f)) continue;
        int count[kBins] = {};
        Vector3 blo[kBins], bhi[kBins];
        float scale = kBins / extent;
        auto binOf = [&](const Item& it) {
            return std::clamp(static_cast<int>((it.mid[axis] - clo[axis]) * scale), 0, kBins - 1);
        };
        for (int i = begin; i < end; ++i) {
            const Item& it = items[static_cast<size_t>(i)];
            int b = binOf(it);
            if (count[b]++ == 0) {
                blo[b] = it.lo;
                bhi[b] = it.hi;
            } else {
                blo[b] = Min3(blo[b], it.lo);
                bhi[b] = Max3(bhi[b], it.hi);
            }
        }
        float leftCost[kBins];
        int leftCount = 0;
        Vector3 llo, lhi;
        for (int b = 0; b < kBins - 1; ++b) {
            if (count[b]) {
                llo = leftCount ? Min3(llo, blo[b]) : blo[b];
                lhi = leftCount ? Max3(lhi, bhi[b]) : bhi[b];
                leftCount += count[b];
            }
            leftCost[b] = leftCount ? Cost(llo, lhi) * static_cast<float>(leftCount) : 0.0f;
        }
        int rightCount = 0;
        Vector3 rlo, rhi;
        for (int b = kBins - 1; b > 0; --b) {
            if (count[b]) {
                rlo = rightCount ? Min3(rlo, blo[b]) : blo[b];
                rhi = rightCount ? Max3(rhi, bhi[b]) : bhi[b];
                rightCount += count[b];
            }
            int left = (end - begin) - rightCount;
            if (left == 0 || rightCount == 0) continue;
            float cost = leftCost[b - 1] + Cost(rlo, rhi) * static_cast<float>(rightCount);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = b;  // bins [0, b) go left
            }
        }
    }
    int mid = (begin + end) / 2;
    if (bestAxis >= 0) {
        float extent = chi[bestAxis] - clo[bestAxis];
        float scale = kBins / extent;
        auto first = items.begin() + begin, last = items.begin() + end;
        auto cut = std::partition(first, last, [&](const Item& it) {
            return std::clamp(static_cast<int>((it.mid[bestAxis] - clo[bestAxis]) * scale), 0, kBins - 1) < bestBin;
        });
        int m = static_cast<int>(cut - items.begin());
        if (m > begin && m < end) mid = m;
    }
    int l = BuildRange(begin, mid, idx, depth + 1, maxDepth);
    int r = BuildRange(mid, end, idx, depth + 1, maxDepth);
    nodes[static_cast<size_t>(idx)].left = l;
    nodes[static_cast<size_t>(idx)].right = r;
    return idx;
}

namespace {

// A ray set up for slab tests against the tree's boxes. A direction component of zero is taken
// as a vanishingly small one, which keeps the slab arithmetic finite and free of NaN; it differs
// from the exact answer only for a ray lying exactly in a tree box's face, and tree boxes are
// padded beyond their colliders, so such a ray cannot reach the collider anyway.
struct RayProbe {
    Vector3 origin;
    Vector3 inv;

    RayProbe(Vector3 o, Vector3 d) : origin(o) {
        for (int k = 0; k < 3; ++k) inv[k] = 1.0f / (std::fabs(d[k]) < 1e-20f ? 1e-30f : d[k]);
    }
    // Where the ray enters the box, if it does within [0, limit] (inclusive).
    bool Enters(Vector3 lo, Vector3 hi, float limit, float& tEnter) const {
        float ax = (lo.x - origin.x) * inv.x, bx = (hi.x - origin.x) * inv.x;
        float ay = (lo.y - origin.y) * inv.y, by = (hi.y - origin.y) * inv.y;
        float az = (lo.z - origin.z) * inv.z, bz = (hi.z - origin.z) * inv.z;
        float t0 = std::max({0.0f, std::min(ax, bx), std::min(ay, by), std::min(az, bz)});
        float t1 = std::min({limit, std::max(ax, bx), std::max(ay, by), std::max(az, bz)});
        tEnter = t0;
        return t0 <= t1;
    }
};

bool Touches(const PhysicsWorld::Node& n, Vector3 lo, Vector3 hi) {
    return n.lo.x <= hi.x && n.hi.x >= lo.x && n.lo.y <= hi.y && n.hi.y >= lo.y && n.lo.z <= hi.z && n.hi.z >= lo.z;
}

// Visits the leaves the ray can reach within `limit()`, nearer subtrees first; `limit` may
// shrink as hits are found.
template <class Limit, class Leaf>
void WalkRay(PhysicsWorld& w, const RayProbe& ray, Limit limit, Leaf leaf) {
    if (w.root < 0) return;
    float t;
    if (!ray.Enters(w.nodes[static_cast<size_t>(w.root)].lo, w.nodes[static_cast<size_t>(w.root)].hi, limit(), t))
        return;
    auto* stack = w.stack.data();
    int top = 0;
    stack[top++] = {w.root, t};
    while (top > 0) {
        auto [idx, tEnter] = stack[--top];
        if (tEnter > limit()) continue;
        const PhysicsWorld::Node& n = w.nodes[static_cast<size_t>(idx)];
        if (n.collider) {
            leaf(n.collider);
            continue;
        }
        if (n.left < 0) continue;  // a leaf whose collider is gone
        float tl, tr;
        const auto& L = w.nodes[static_cast<size_t>(n.left)];
        const auto& R = w.nodes[static_cast<size_t>(n.right)];
        float lim = limit();
        bool hl = ray.Enters(L.lo, L.hi, lim, tl), hr = ray.Enters(R.lo, R.hi, lim, tr);
        if (hl && hr) {
            if (tl <= tr) {
                stack[top++] = {n.right, tr};
                stack[top++] = {n.left, tl};
            } else {
                stack[top++] = {n.left, tl};
                stack[top++] = {n.right, tr};
            }
        } else if (hl) {
            stack[top++] = {n.left, tl};
        } else if (hr) {
            stack[top++] = {n.right, tr};
        }
    }
}

// Visits the leaves whose boxes touch [lo, hi]; stops when `leaf` returns false.
template <class Leaf>
void WalkBox(PhysicsWorld& w, Vector3 lo, Vector3 hi, Leaf leaf) {
    if (w.root < 0 || !Touches(w.nodes[static_cast<size_t>(w.root)], lo, hi)) return;
    auto* stack = w.stack.data();
    int top = 0;
    stack[top++] = {w.root, 0.0f};
    while (top > 0) {
        const PhysicsWorld::Node& n = w.nodes[static_cast<size_t>(stack[--top].first)];
        if (n.collider) {
            if (!leaf(n.collider)) return;
            continue;
        }
        if (n.left < 0) continue;
        // right first so that the left subtree is visited first
        if (Touches(w.nodes[static_cast<size_t>(n.right)], lo, hi)) stack[top++] = {n.right, 0.0f};
        if (Touches(w.nodes[static_cast<size_t>(n.left)], lo, hi)) stack[top++] = {n.left, 0.0f};
    }
}

void ProbeBounds(const OrientedBox& probe, Vector3& lo, Vector3& hi) { PhysicsWorld::Padded(probe.Aabb(), lo, hi); }

}  // namespace

// ------------------------------------------------------------------ registry

void Physics::Register(BoxCollider* c) {
    auto& w = World();
    c->serial_ = w.nextSerial++;
    c->slot_ = w.all.size();
    w.all.push_back(c);
    c->queued_ = true;
    w.changed.push_back(c);
}

void Physics::Unregister(BoxCollider* c) {
    auto& w = World();
    size_t i = c->slot_;
    if (i >= w.all.size() || w.all[i] != c) return;
    w.all[i] = w.all.back();
    w.all[i]->slot_ = i;
    w.all.pop_back();
    if (c->queued_) {
        auto it = std::find(w.changed.begin(), w.changed.end(), c);
        if (it != w.changed.end()) {
            *it = w.changed.back();
            w.changed.pop_back();
        }
        c->queued_ = false;
    }
    if (c->leaf_ >= 0) {
        w.nodes[static_cast<size_t>(c->leaf_)].collider = nullptr;
        c->leaf_ = -1;
        w.rebuild = true;
    }
}

void Physics::Changed(BoxCollider* c) {
    if (c->queued_) return;
    auto& w = World();
    c->queued_ = true;
    w.changed.push_back(c);
}

void Physics::SetWanted(BoxCollider* c, bool wanted) {
    if (c->wanted_ == wanted) return;
    c->wanted_ = wanted;
    // joining needs a place in the tree; a leaver's leaf is skipped until the rebuild
    World().rebuild = true;
}

size_t Physics::ColliderCount() { return World().all.size(); }

// ------------------------------------------------------------------ queries

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    auto& w = World();
    w.Sync();
    BoxCollider* best = nullptr;
    float bestT = maxDistance;
    Vector3 bestNormal;
    RayProbe ray(origin, dir);
    WalkRay(
        w, ray, [&] { return bestT; },
        [&](BoxCollider* c) {
            if (!mask.Contains(c->gameObject()->Layer())) return;
            float t;
            Vector3 n;
            if (!RayEntersBox(c->WorldBox(), origin, dir, t, n) || t > bestT) return;
            if (best && (t > bestT || (t == bestT && c->Serial() > best->Serial()))) return;
            if (!c->Participates()) return;
            best = c;
            bestT = t;
            bestNormal = n;
        });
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
    auto& w = World();
    w.Sync();
    RayProbe ray(origin, dir);
    WalkRay(
        w, ray, [&] { return maxDistance; },
        [&](BoxCollider* c) {
            if (!Passes(c, mask)) return;
            float t;
            Vector3 n;
            if (!RayEntersBox(c->WorldBox(), origin, dir, t, n) || t > maxDistance) return;
            RaycastHit& h = out.emplace_back();
            h.distance = t;
            h.point = origin + dir * t;
            h.normal = n;
            h.colliderRef = Ref<BoxCollider>(c);
        });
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
    auto& w = World();
    w.Sync();
    Vector3 lo, hi;
    ProbeBounds(probe, lo, hi);
    bool found = false;
    WalkBox(w, lo, hi, [&](BoxCollider* c) {
        found = Passes(c, mask) && BoxesOverlap(probe, c->WorldBox());
        return !found;
    });
    return found;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                        std::vector<BoxCollider*>& out) {
    out.clear();
    OrientedBox probe = MakeBox(center, halfExtents, orientation);
    auto& w = World();
    w.Sync();
    Vector3 lo, hi;
    ProbeBounds(probe, lo, hi);
    WalkBox(w, lo, hi, [&](BoxCollider* c) {
        if (Passes(c, mask) && BoxesOverlap(probe, c->WorldBox())) out.push_back(c);
        return true;
    });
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
