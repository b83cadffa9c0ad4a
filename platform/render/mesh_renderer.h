#pragma once
// What draws an object: a mesh filter holds the geometry and a renderer its materials.
// Switching a renderer off hides the object without touching its colliders or children.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace eng {

class MeshFilter final : public Component {
    ENG_CLASS("eng.MeshFilter")

    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}

    std::shared_ptr<Mesh> sharedMesh;
};

class Renderer : public Component {
public:
    // The materials as shared with other renderers; the first is the main one.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
        materials_ = std::move(m);
        instanced_ = false;
    }
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its main material, made on first use: changes to it show on
    // this renderer alone. Null when there is no material.
    std::shared_ptr<Material> material();

    // The world box around what is drawn; empty while hidden or without geometry.
    virtual Bounds bounds() const { return {}; }
    bool isVisible() const { return IsActiveAndEnabled(); }

protected:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
};

class MeshRenderer final : public Renderer {
    ENG_CLASS("eng.MeshRenderer")

    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    Bounds bounds() const override;
};

}  // namespace eng
