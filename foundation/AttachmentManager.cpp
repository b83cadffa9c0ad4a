/*
 * Keeps a model's wearable parts and switches them by type and version. Items queued as paths wait
 * in pending_ until a call that reads or changes the parts turns them into references through
 * ResolvePending. SetAttachment then shows one version per item and records it for GetAttachment,
 * while the clearing calls only hide parts.
 */
#include "foundation/AttachmentManager.h"

#include "platform/log/log.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

void AttachmentManager::AddPendingItem(AttachmentType type, std::vector<std::string> versionPaths) {
    pending_.emplace_back(type, std::move(versionPaths));
}

void AttachmentManager::ResolvePending() {
    if (pending_.empty()) return;
    auto pending = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; each queued item
    // is then resolved only once, even if some of its paths fail.
    pending_.clear();
    for (auto& [type, paths] : pending) {
        AttachmentItem item;
        item.attachmentType = type;
        for (auto& path : paths) {
            eng::Transform* t = path.empty() ? nullptr : transform().Find(path);
            Attachment* part = t ? t->gameObject()->GetComponent<Attachment>() : nullptr;
            // a missing part keeps its slot: the versions after it must keep their numbers
            if (!part) eng::Log::Error(eng::Format("{0}: no attachment part at '{1}'.", ToString(), path));
            item.attachmentVersions.emplace_back(part);
        }
        attachments.push_back(std::move(item));
    }
}

void AttachmentManager::SetAttachment(AttachmentType type, int version) {
    ResolvePending();
    auto& current = _currentAttachments[static_cast<size_t>(type)];
    // Forgets the old part first, so the type has no current part when no item can show the
    // requested version.
    current.Reset();
    for (auto& item : attachments) {
        if (item.attachmentType != type) continue;
        int count = static_cast<int>(item.attachmentVersions.size());
        if (version < 1 || version > count)
            eng::Log::Error(eng::Format("{0}: the {1} has no version {2} (it has {3}); none is shown.", ToString(),
                                        AttachmentTypeName(type), version, count));
        // Runs for an out-of-range version too: no index matches, so every part of the item is
        // hidden.
        for (int i = 0; i < count; ++i) {
            Attachment* part = item.attachmentVersions[static_cast<size_t>(i)].Get();
            if (!part) continue;
            bool shown = i + 1 == version;
            part->SetActive(shown);
            // With several items of the type, the last one that shows a part becomes the current
            // part.
            if (shown) current = part;
        }
    }
}

Attachment* AttachmentManager::GetAttachment(AttachmentType type) {
    ResolvePending();
    return _currentAttachments[static_cast<size_t>(type)].Get();
}

void AttachmentManager::ClearAttachmentsOfType(AttachmentType type) {
    ResolvePending();
    for (auto& item : attachments)
        if (item.attachmentType == type)
            for (auto& part : item.attachmentVersions)
                if (part) part->SetActive(false);
}

void AttachmentManager::ClearAllAttachments() {
    for (AttachmentType type : kAttachmentTypes) ClearAttachmentsOfType(type);
}

bool AttachmentManager::HasVersion(AttachmentType type, int version) {
    ResolvePending();
    bool any = false;
    for (auto& item : attachments) {
        if (item.attachmentType != type) continue;
        any = true;
        // One item lacking the version decides the answer: with a mane of 3 versions and a
        // forelock of 2, version 3 gives false. An empty slot counts as lacking.
        if (version < 1 || version > static_cast<int>(item.attachmentVersions.size()) ||
            !item.attachmentVersions[static_cast<size_t>(version - 1)])
            return false;
    }
    return any;
}

}  // namespace Vantrel::GameEngine
