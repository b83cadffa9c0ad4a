#pragma once
// A template found by its resource path the first time someone asks for it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/template.h"

class MWSmartPrefab : public eng::Component {
    ENG_CLASS("MWSmartPrefab")

public:
    eng::TemplatePtr prefabObject;
    std::string prefabName;

    eng::TemplatePtr GetPrefab() {
        if (!prefabObject) Load();
        return prefabObject;
    }
    void Load() {
        if (prefabName.empty()) return;
        if (auto found = eng::Templates::Find(prefabName)) prefabObject = found;
    }
    void Unload() { prefabObject.reset(); }
};
