#pragma once
// One wearable part of a character model (a tail, a saddle, a mane), shown or hidden by the
// model's AttachmentManager and dressed by the character manager.
#include "foundation/AttachmentType.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace Vantrel::GameEngine {

class Attachment : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Attachment")

    AttachmentType attachmentType = AttachmentType::Tail;

    // The part's renderers, looked up on its object the first time and then kept; either may be
    // absent.
    eng::SkinnedMeshRenderer* SkinnedMeshRenderer();
    eng::MeshRenderer* MeshRenderer();

    void SetActive(bool shown) { gameObject()->SetActive(shown); }

private:
    void LookUpRenderers();

    bool lookedUp_ = false;
    eng::Ref<eng::SkinnedMeshRenderer> skinned_;
    eng::Ref<eng::MeshRenderer> plain_;
};

}  // namespace Vantrel::GameEngine
