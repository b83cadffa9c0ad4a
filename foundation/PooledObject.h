#pragma once
// Marks an object as a pooled kind; caches its object, transform and mesh renderers when created.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/render/mesh_renderer.h"

namespace Vantrel::GameEngine {

class PooledObject : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PooledObject")

    eng::TemplatePtr prefab;
    bool Active = false;
    bool DisableRenderers = false;
    eng::GameObject* gameObjCached = nullptr;
    eng::Transform* transformCached = nullptr;
    std::vector<eng::MeshRenderer*> Renderers;  // its own and its children's

protected:
    void Awake() override;
};

}  // namespace Vantrel::GameEngine
