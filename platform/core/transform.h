#pragma once
// Position, rotation and scale of a scene object within its parent.
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class GameObject;

// An affine map x' = col[0]*x.x + col[1]*x.y + col[2]*x.z + translation. A chain that scales
// unevenly above a turn can shear, which this form carries exactly.
struct Affine {
    Vector3 col[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 translation;

    Vector3 MultiplyVector(Vector3 v) const { return col[0] * v.x + col[1] * v.y + col[2] * v.z; }
    Vector3 MultiplyPoint(Vector3 p) const { return MultiplyVector(p) + translation; }
};

// Keeps world-space data derived from a transform (a collider's world box). It is told when the
// world pose may have changed: its transform's or an ancestor's local values, or a parent. It is
// told once per change of state from "read" to "changed": read the transform (any world getter)
// before expecting to be told again.
class TransformWatcher {
public:
    virtual void OnWorldChanged() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

// World values are cached and recomputed only when a transform in the chain changed: a change
// marks the transform and everything below it, and the next reader recomputes down from the
// nearest clean ancestor.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Invalidate();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Invalidate();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Invalidate();
    }

    Vector3 Position() const {
        Refresh();
        return world_.translation;
    }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const {
        Refresh();
        return worldRotation_;
    }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // The product of the local scales up the chain (exact only where no turn lies between
    // unevenly scaled levels; LocalToWorld() is exact always).
    Vector3 LossyScale() const {
        Refresh();
        return lossyScale_;
    }
    // Local space to world space, through the whole chain.
    const Affine& LocalToWorld() const {
        Refresh();
        return world_;
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept as they are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform* Root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    void AddWatcher(TransformWatcher* w);
    void RemoveWatcher(TransformWatcher* w);

private:
    friend class GameObject;
    friend class Engine;
    bool RefuseDyingMove(const Transform* parent) const;  // see SetParent
    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // Marks this transform and everything below it as changed; stops at transforms already
    // marked, whose subtree is marked too.
    void Invalidate();
    void Refresh() const {
        if (dirty_) Recompute();
    }
    void Recompute() const;

    mutable Affine world_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable bool dirty_ = true;
    TransformWatcher* watchers_ = nullptr;
};

}  // namespace eng
