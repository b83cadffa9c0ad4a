/*
 * Stores local position, rotation and scale as the source of truth and derives the world values on
 * demand. Local setters mark the subtree dirty and notify watchers; world getters recompute
 * through the parents. World setters convert their argument through the parent and then use the
 * local setters. Reparenting moves an object between a parent's child list and its scene's roots,
 * then reports the move to the engine if one exists.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/scenes/scene.h"

namespace eng {

namespace {
// An axis with zero scale gives 0 instead of infinity or NaN: (6, 5, 8) by (2, 0, 4) is (3, 0, 2).
Vector3 SafeDivide(Vector3 a, Vector3 s) {
    auto d = [](float v, float k) { return k != 0.0f ? v / k : 0.0f; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}
}  // namespace

void Transform::Invalidate() {
    // Relies on a clean transform having only clean ancestors, which Recompute upholds by
    // refreshing the parent first. Further changes before the next read therefore stop here.
    if (dirty_) return;
    dirty_ = true;
    // The next link is read after the callback, so a watcher must stay registered while
    // OnWorldChanged runs.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnWorldChanged();
    for (Transform* c : children_) c->Invalidate();
}

void Transform::Recompute() const {
    Affine local;
    local.col[0] = localRotation_ * Vector3{localScale_.x, 0, 0};
    local.col[1] = localRotation_ * Vector3{0, localScale_.y, 0};
    local.col[2] = localRotation_ * Vector3{0, 0, localScale_.z};
    if (parent_) {
        // This call refreshes the parent, so it must come before the direct reads of the parent's
        // worldRotation_ and lossyScale_ below.
        const Affine& p = parent_->LocalToWorld();
        for (int i = 0; i < 3; ++i) world_.col[i] = p.MultiplyVector(local.col[i]);
        world_.translation = p.MultiplyPoint(localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
    } else {
        for (int i = 0; i < 3; ++i) world_.col[i] = local.col[i];
        world_.translation = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

// The link lives inside the watcher, so a watcher can be in one list at a time and must not be
// added twice.
void Transform::AddWatcher(TransformWatcher* w) {
    w->nextWatcher_ = watchers_;
    watchers_ = w;
}

void Transform::RemoveWatcher(TransformWatcher* w) {
    // Walks the links rather than the watchers, so removing the head needs no special case. A
    // watcher that is not in the list is ignored.
    for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
        if (*at == w) {
            *at = w->nextWatcher_;
            w->nextWatcher_ = nullptr;
            return;
        }
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Recurses to the root, then undoes each level on the way down: offset, turn, scale. With an
    // unrotated parent at x = 10 and scale 2, and this transform at local x = 1 and scale 1, world
    // x = 14 becomes 2, then 1.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation_.Inverse() * (p - localPosition_), localScale_);
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * world : world);
}

// A local delta is turned by the rotation but not scaled, so its length is in world units.
void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + Rotation() * delta);
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path gives this transform, and a trailing slash is ignored. Among siblings of the same
// name the first wins, with no backtracking if the rest of the path fails under it.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child; SetParent relies on this to refuse parenting an object to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* s = owner_->GetScene()) {
        for (size_t i = 0; i < s->Roots().size(); ++i)
            if (s->Roots()[i] == owner_) return static_cast<int>(i);
        return 0;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& vec, auto item) {
        auto it = std::find(vec.begin(), vec.end(), item);
        if (it == vec.end()) return;
        vec.erase(it);
        // The item is already out of the list, so the index counts among the others: moving A to 1
        // in A, B, C gives B, A, C. Clamping lets SetAsLastSibling pass a huge index.
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(vec.size())));
        vec.insert(vec.begin() + static_cast<long>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (Scene* s = owner_->GetScene())
        move(s->roots_, owner_);
    if (Engine::Exists()) Engine::Get().OnHierarchyMoved(owner_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Teardown: the end-of-frame destroy frees the subtree it gathered when it began, so a
    // newcomer under a dying parent, or a dying object moved out, would be left pointing at
    // freed memory. Such a move is refused (and logged): the newcomer stays where it is.
    if (RefuseDyingMove(parent)) return;
    // Active state and world pose must be captured before unlinking, since both depend on the old
    // parent.
    bool wasActive = owner_->ActiveInHierarchy();
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();

    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    } else if (Scene* s = owner_->GetScene()) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), owner_), r.end());
    }
    parent_ = parent;
    // The world reads above left this transform clean, so the call is not cut short and watchers
    // hear of the new parent.
    Invalidate();
    if (parent_) {
        parent_->children_.push_back(this);
        Scene* target = parent_->owner_->GetScene();
        if (target != owner_->GetScene()) {
            // The whole subtree takes the new parent's scene, using an explicit stack so that deep
            // hierarchies do not recurse.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->owner_->scene_ = target;
                for (Transform* c : t->children_) stack.push_back(c);
            }
        }
    } else if (Scene* s = owner_->GetScene()) {
        // Detaching does not change the scene; the object becomes its last root.
        s->roots_.push_back(owner_);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 becomes a local scale of 3.
        localScale_ = SafeDivide(ws, ps);
    }
    if (Engine::Exists()) {
        Engine::Get().OnHierarchyMoved(owner_);
        bool nowActive = owner_->ActiveInHierarchy();
        // Reported only when the effective state flips, as when an active object moves under an
        // inactive parent.
        if (nowActive != wasActive) Engine::Get().OnActiveChanged(owner_, nowActive);
    }
}

// Checks the moved object first, then the destination; with a null parent only the first check
// applies.
bool Transform::RefuseDyingMove(const Transform* parent) const {
    const GameObject* dying = owner_->IsDestroying() ? owner_
                              : parent && parent->owner_->IsDestroyingInHierarchy() ? parent->owner_
                                                                                     : nullptr;
    if (!dying) return false;
    Log::Warning(owner_->ToString() + ": SetParent refused: " + dying->ToString() + " is being destroyed");
    return true;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace eng
