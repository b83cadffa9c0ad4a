/*
 * Finds the manager and applies MWSmartMaterial's Load or Unload to lists, skipping null entries.
 */
#include "foundation/studio/SkelderResourceManager.h"

#include "platform/core/engine.h"
#include "platform/resources/resources.h"

SkelderResourceManager* SkelderResourceManager::Instance() {
    if (SkelderResourceManager* live = _Instance.Get()) return live;
    _Instance = eng::FindObjectOfType<SkelderResourceManager>();
    return _Instance.Get();
}

void SkelderResourceManager::LoadTextureList(const std::vector<MWSmartMaterial*>& list) {
    for (MWSmartMaterial* m : list)
        if (m) m->Load();
}

void SkelderResourceManager::UnloadTextureList(const std::vector<MWSmartMaterial*>& list) {
    for (MWSmartMaterial* m : list)
        if (m) m->Unload();
    // Runs once, after the loop, because a picture can count as unused only when its materials
    // have let go.
    eng::Resources::UnloadUnusedAssets();
}
