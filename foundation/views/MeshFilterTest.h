#pragma once
// Shows each mesh of a list in turn on another object, one a second.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

class MeshFilterTest : public eng::Component {
    ENG_CLASS("MeshFilterTest")

    eng::Ref<eng::GameObject> m_baseGameObject;
    std::vector<std::shared_ptr<eng::Mesh>> m_MeshArray;
    int m_MeshArrayIndex = 0;
    float m_Timer = 0;

protected:
    void Update() override;
};
