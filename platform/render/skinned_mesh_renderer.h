#pragma once
// A renderer for geometry that bends with a skeleton: hair, tails, cloth. The engine has no
// skeletons yet, so it draws its mesh as it stands; it is still a renderer of its own kind,
// because code that dresses a model looks for it before the plain renderer.
#include <memory>

#include "platform/render/mesh_renderer.h"

namespace eng {

class SkinnedMeshRenderer final : public Renderer {
    ENG_CLASS("eng.SkinnedMeshRenderer")

    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace eng
