#pragma once
// One pooled (or merely wrapped) scene object with its transform cached, so per-frame moves do
// not look it up again.
#include <string>

#include "platform/core/gameobject.h"
#include "platform/core/template.h"

namespace Vantrel::GameEngine {

class ManagedGameObject {
public:
    explicit ManagedGameObject(eng::GameObject* go)
        : m_CachedGameObject(go), m_CachedTransform(go ? &go->transform() : nullptr) {}

    eng::GameObject* gameObject() const { return m_CachedGameObject.Get(); }
    // Valid while gameObject() is.
    eng::Transform* transform() const { return m_CachedGameObject ? m_CachedTransform : nullptr; }
    void SetPrefab(eng::TemplatePtr prefab) { m_PrefabObjectReference = std::move(prefab); }
    const eng::TemplatePtr& Prefab() const { return m_PrefabObjectReference; }
    // Handed out and not yet recycled.
    bool activeInScene() const { return m_ActiveInScene; }
    void SetActiveInScene(bool v) { m_ActiveInScene = v; }
    std::string name() const { return m_CachedGameObject ? m_CachedGameObject->Name() : std::string(); }
    void SetName(std::string n) {
        if (m_CachedGameObject) m_CachedGameObject->SetName(std::move(n));
    }

private:
    eng::Ref<eng::GameObject> m_CachedGameObject;
    eng::Transform* m_CachedTransform;
    eng::TemplatePtr m_PrefabObjectReference;
    bool m_ActiveInScene = false;
};

}  // namespace Vantrel::GameEngine
