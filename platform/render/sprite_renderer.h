#pragma once
// A flat picture in the world (not on a canvas): its sprite's pixel rectangle, pivot and pixels
// per world unit decide its size. A property block carries per-renderer shader values (a mask
// texture, a rectangle) without copying the material. The window does not draw these yet.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace eng {

struct Sprite {
    std::string path;           // picture resource
    Vector2 rectSize{100, 100};  // pixels
    Vector2 pivot{50, 50};       // pixels from the rectangle's lower left corner
    float pixelsPerUnit = 100;
};

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Component {
    ENG_CLASS("eng.SpriteRenderer")

    std::optional<Sprite> sprite;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, used when the draw mode is not simple

    void SetPropertyBlock(std::shared_ptr<Material> block) { propertyBlock_ = std::move(block); }
    const std::shared_ptr<Material>& GetPropertyBlock() const { return propertyBlock_; }

private:
    std::shared_ptr<Material> propertyBlock_;
};

}  // namespace eng
