#pragma once
// Slides the renderer's own main texture upward, wrapping the offset within one repeat.
#include "platform/core/component.h"

namespace eng {
class MeshRenderer;
}

class ScrollTexture : public eng::Component {
    ENG_CLASS("ScrollTexture")

    float scrollSpeed = 50;
    float offset = 0;
    eng::MeshRenderer* meshRenderer = nullptr;  // none: the renderer on this object

protected:
    void Update() override;
};
