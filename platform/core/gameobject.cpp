/*
 * Answers activity and destruction questions by climbing the parent chain afresh on each call, so
 * no cached flag can go stale. Activation changes and newly attached components are passed on to
 * the engine if one exists; otherwise only the object's own state changes.
 */
#include "platform/core/gameobject.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // components go first so that their handles die before the object's own
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

bool GameObject::IsDestroyingInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (t->gameObject()->destroying_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Effective state is taken on both sides of the flag change: under an inactive parent both are
    // false, so the engine hears nothing.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (was != now && Engine::Exists()) Engine::Get().OnActiveChanged(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and storage are set before the engine hears of the component, so its handler can reach
    // the object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (Engine::Exists()) Engine::Get().OnComponentAdded(raw);
}

}  // namespace eng
