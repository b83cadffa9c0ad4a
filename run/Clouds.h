#pragma once
// The decorative clouds over the track: each new cell asks for up to six, on a 3 by 2 grid, and
// gives them back to the pool when it goes.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace Vantrel::GameEngine {

class ManagedGameObject;

class Clouds : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Clouds")

    static inline eng::Ref<Clouds> m_Instance;
    std::vector<eng::TemplatePtr> CloudObjects;  // set on the scene

    ManagedGameObject* SpawnCloud(eng::Vector3 cellPosition, eng::Quaternion rotation, int grid);

protected:
    void Awake() override { m_Instance = this; }
    void OnDestroy() override {
        if (m_Instance == this) m_Instance = nullptr;
    }
};

}  // namespace Vantrel::GameEngine
