/*
 * Keeps one scene object's state and owns its components, which callers look up by runtime type.
 * Lookups on the object scan its component list, child lookups recurse through the transform's
 * children by way of Collect, and parent lookups climb the transform's parents. An object's own
 * active flag is stored, while its effective activity also depends on every ancestor. New
 * components pass through Attach, which hands them to the engine when one exists.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and owned components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace eng {

// A declaration is enough for the pointers here, but code that instantiates the component
// templates needs the full type, as does the destructor, which is defined in the .cpp.
class Component;
class Scene;

class GameObject final : public Object {
    ENG_CLASS("eng.GameObject")

    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& Name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    // Identity of the recipe this object was made from (empty when made by hand).
    const std::string& TemplateId() const { return templateId_; }
    void SetTemplateId(std::string id) { templateId_ = std::move(id); }
    // Reads this object's own flag only; a child of a destroyed parent can still return false
    // here.
    bool IsDestroying() const { return destroying_; }
    // True when this object or one of its parents is destroyed this frame: the whole subtree
    // goes at the end of the frame and gets no more calls before then.
    bool IsDestroyingInHierarchy() const;

    // The object takes ownership and the returned pointer is borrowed. Attach runs before the
    // return, so the engine learns of the component before the caller can set it up further; pass
    // what it needs from the start as constructor arguments.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The cast also matches classes derived from T; with several matches the one added first wins,
    // and null means none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false);
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
    template <class T>
    T* GetComponentInParent();

    // Adding a component can reallocate this vector, so don't hold iterators or element references
    // across AddComponent.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    std::string templateId_;
    std::vector<std::unique_ptr<Component>> components_;
    size_t storageIndex_ = 0;
};

// Depth-first search, the object itself before its children. With firstOnly, out must start empty,
// because a non-empty out is what tells the callers up the recursion to stop: if the first child
// matches, its siblings are not visited.
template <class T>
void GameObject::Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) {
    // Returning here skips the whole subtree, since nothing below an inactive object is active in
    // the hierarchy.
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (Transform* ch : transform_.Children()) {
        ch->gameObject()->Collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
    std::vector<T*> out;
    Collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) {
    std::vector<T*> out;
    Collect(out, includeInactive, false);
    return out;
}
// Starts with this object and then climbs, so the nearest match wins; active flags are not
// consulted.
template <class T>
T* GameObject::GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace eng
