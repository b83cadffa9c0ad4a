#pragma once
// The wearable parts of one character model, by type. A model may carry several items of a
// type (a mane and a forelock), each with its own list of versions; showing version n of a type
// shows the n-th part of every item of that type and hides the others.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Attachment.h"
#include "foundation/AttachmentType.h"
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class AttachmentManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.AttachmentManager")

    struct AttachmentItem {
        AttachmentType attachmentType = AttachmentType::Tail;
        std::vector<eng::Ref<Attachment>> attachmentVersions;  // version 1 first
    };

    std::vector<AttachmentItem> attachments;

    // Shows part `version` (counted from 1) of every item of the type and hides the rest; the
    // shown part becomes the type's current part. An item without that version shows none of its
    // parts (logged).
    void SetAttachment(AttachmentType type, int version);
    // The type's current part; none before any SetAttachment of the type.
    Attachment* GetAttachment(AttachmentType type);
    // Hides every part of the type; the current part stays recorded.
    void ClearAttachmentsOfType(AttachmentType type);
    void ClearAllAttachments();

    // Whether the model has items of the type and every one of them carries a part for that
    // version.
    bool HasVersion(AttachmentType type, int version);

    // An item whose parts are named by paths from this object ("Tails/Tail1"), found the first
    // time the items are used; model files describe items this way because the parts do not
    // exist yet when the root's components are made.
    void AddPendingItem(AttachmentType type, std::vector<std::string> versionPaths);

private:
    void ResolvePending();

    std::array<eng::Ref<Attachment>, kAttachmentTypeCount> _currentAttachments;
    std::vector<std::pair<AttachmentType, std::vector<std::string>>> pending_;
};

}  // namespace Vantrel::GameEngine
