/*
 * Gives a renderer its own copy of its main material on first request, and works out a mesh
 * renderer's world box from its filter's mesh.
 */
#include "platform/render/mesh_renderer.h"

namespace eng {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
    // The replacement is shared, so the next material() call clones again.
    instanced_ = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_.front()) return nullptr;
    if (!instanced_) {
        materials_.front() = materials_.front()->Clone();
        instanced_ = true;
    }
    return materials_.front();
}

Bounds MeshRenderer::bounds() const {
    if (!IsActiveAndEnabled()) return {};
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->bounds().empty) return {};
    const Bounds& local = filter->sharedMesh->bounds();
    const Transform& t = transform();
    Bounds out;
    Vector3 lo = local.Min(), hi = local.Max();
    // Bits 0 to 2 of i choose high x, y and z: 5 gives (hi.x, lo.y, hi.z). Rotation can make any
    // corner the outermost.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(t.TransformPoint(corner));
    }
    return out;
}

}  // namespace eng
