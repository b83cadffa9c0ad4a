#pragma once
// Lets an object bob gently over its parent once it has been shown for two seconds.
#include "platform/core/component.h"

class MeshFloat : public eng::Component {
    ENG_CLASS("MeshFloat")

    static constexpr float Height = 0.02f;
    static constexpr float Speed = 5;

protected:
    void Start() override;
    void Update() override;

private:
    eng::Transform* m_MeshTransform = nullptr;
    float m_ActiveTime = 0;
    float yOffset = 0;
};
