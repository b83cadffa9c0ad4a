#pragma once
// Loads and lets go of the pictures of a scene's materials in one call per list.
#include <string_view>
#include <vector>

#include "foundation/studio/MWSmartMaterial.h"
#include "platform/core/component.h"

class SkelderResourceManager : public eng::Component {
    ENG_CLASS("SkelderResourceManager")

public:
    // The registered manager, else the first one in the loaded scenes.
    static SkelderResourceManager* Instance();

    std::vector<MWSmartMaterial*> NewYorkMaterials;
    static inline bool SimulateLoadingInEditor = true;

    static void LoadTextureList(const std::vector<MWSmartMaterial*>& list);
    // Unloads each, then lets the platform release what nothing uses any more.
    static void UnloadTextureList(const std::vector<MWSmartMaterial*>& list);
    static bool IsInEditor() { return false; }

protected:
    void Awake() override { _Instance = this; }

private:
    static inline eng::Ref<SkelderResourceManager> _Instance;
};
