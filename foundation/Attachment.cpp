/*
 * Looks up both renderers on the first request for either, then answers from the kept references.
 */
#include "foundation/Attachment.h"

namespace Vantrel::GameEngine {

void Attachment::LookUpRenderers() {
    if (lookedUp_) return;
    // Set even when nothing is found, so an absent renderer is not searched for again.
    lookedUp_ = true;
    skinned_ = GetComponent<eng::SkinnedMeshRenderer>();
    plain_ = GetComponent<eng::MeshRenderer>();
}

eng::SkinnedMeshRenderer* Attachment::SkinnedMeshRenderer() {
    LookUpRenderers();
    return skinned_.Get();
}

eng::MeshRenderer* Attachment::MeshRenderer() {
    LookUpRenderers();
    return plain_.Get();
}

}  // namespace Vantrel::GameEngine
