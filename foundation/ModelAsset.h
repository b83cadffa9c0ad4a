#pragma once
// Models that the edition data names (character models, shopping collectibles) live beside that
// data, one model document per file in the model catalogue's format, under the same path as the
// model it holds: "Characters/Models/Glimmerhoof/Bramble" is the file of the model of that path.
// Character models carry the attachment components:
//   root:  "components": [ { "type": "AttachmentManager",
//                            "attachments": [ { "attachmentType": "Tail",
//                                               "attachmentVersions": [ "Tails/Tail1", ... ] } ] } ]
//   part:  "components": [ { "type": "Attachment", "attachmentType": "Tail" } ]
// Version paths are relative to the model's root, version 1 first.
#include <string_view>

#include "platform/core/template.h"

namespace Vantrel::GameEngine {

class ModelAsset {
public:
    // The model's template; none, logged with the path, when the file is missing, malformed or
    // holds no model of that path. Loaded once per process.
    static eng::TemplatePtr Load(std::string_view path);
    // Lets model files name the attachment components. Load does it; callers that build models
    // from catalogue documents of their own call it first.
    static void RegisterComponents();
};

}  // namespace Vantrel::GameEngine
