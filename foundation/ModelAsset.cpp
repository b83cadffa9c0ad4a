/*
 * Turns a model path into a template and tells the model catalogue how to build the components
 * that character models name. Load registers the handlers before it hands over a document, so
 * their names are known by then. The Add functions are those handlers: each gets the object under
 * construction and the component's JSON fields, and adds the matching component to it.
 */
#include "foundation/ModelAsset.h"

#include "foundation/Attachment.h"
#include "foundation/AttachmentManager.h"
#include "foundation/DataAsset.h"
#include "platform/log/log.h"
#include "platform/render/model_catalogue.h"
#include "platform/text/format.h"
#include "run/player/MagnetController.h"

namespace Vantrel::GameEngine {

namespace {

using Json = nlohmann::ordered_json;

// A missing field and one that is not a string both give an empty result, and the caller decides
// what that means: a part falls back to its default type, while a manager's item is dropped.
std::optional<AttachmentType> TypeOf(const Json& fields) {
    auto it = fields.find("attachmentType");
    if (it == fields.end() || !it->is_string()) return std::nullopt;
    return AttachmentTypeFromName(it->get<std::string>());
}

void AddAttachment(eng::GameObject& go, const Json& fields) {
    auto* a = go.AddComponent<Attachment>();
    if (auto t = TypeOf(fields))
        a->attachmentType = *t;
    else
        eng::Log::Error(eng::Format("Attachment on '{0}' names no attachment type; it is a Tail.", go.Name()));
}

void AddAttachmentManager(eng::GameObject& go, const Json& fields) {
    // The component is added before the fields are checked, so a model without a usable list still
    // gets a manager, just one with no items. A missing list is accepted silently.
    auto* m = go.AddComponent<AttachmentManager>();
    auto items = fields.find("attachments");
    if (items == fields.end()) return;
    if (!items->is_array()) {
        eng::Log::Error(eng::Format("AttachmentManager on '{0}': 'attachments' is not a list.", go.Name()));
        return;
    }
    for (auto& item : *items) {
        // An item that is not an object counts as having neither field, so it ends in the same
        // error below. Only that item is skipped; the rest of the list is still read.
        auto type = item.is_object() ? TypeOf(item) : std::nullopt;
        auto versions = item.is_object() ? item.find("attachmentVersions") : item.end();
        if (!type || versions == item.end() || !versions->is_array()) {
            eng::Log::Error(eng::Format("AttachmentManager on '{0}': an item needs 'attachmentType' and "
                                        "'attachmentVersions'; it was left out.",
                                        go.Name()));
            continue;
        }
        // For example "Tails/Tail1", 5, "Tails/Tail3" becomes "Tails/Tail1", "", "Tails/Tail3",
        // and the last one is still version 3.
        std::vector<std::string> paths;
        // an entry that names no part keeps its place, so the versions after it keep their numbers
        for (auto& v : *versions) paths.push_back(v.is_string() ? v.get<std::string>() : std::string());
        // the parts are built after the root's components, so they are looked up on first use
        m->AddPendingItem(*type, std::move(paths));
    }
}

}  // namespace

void ModelAsset::RegisterComponents() {
    // Load comes through here on each call, so the flag keeps the handlers from being registered
    // again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    eng::ModelCatalogue::RegisterComponent("Attachment", AddAttachment);
    eng::ModelCatalogue::RegisterComponent("AttachmentManager", AddAttachmentManager);
    // where a character wears the magnet's helmet; the runner hands it the helmet at a run's start
    eng::ModelCatalogue::RegisterComponent("MagnetController",
                                           [](eng::GameObject& go, const Json&) { go.AddComponent<MagnetController>(); });
}

eng::TemplatePtr ModelAsset::Load(std::string_view path) {
    RegisterComponents();
    // A path whose template is already known needs no second read. A failed path leaves no
    // template behind, so the next call tries it again.
    if (auto t = eng::Templates::Find(path)) return t;
    auto json = DataAssetReader::Load(path, "Model");
    if (!json) return nullptr;
    eng::ModelCatalogue::LoadDocument(*json, path);
    // A document can load and still hold no model under this path, hence the second lookup.
    auto t = eng::Templates::Find(path);
    if (!t) eng::Log::Error(eng::Format("Model '{0}' was not found in its file.", path));
    return t;
}

}  // namespace Vantrel::GameEngine
