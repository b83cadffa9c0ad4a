/*
 * Keeps the list of model records and loads or unloads those of one theme, with _hasLoadedTheme
 * and _currentTheme recording which theme is in memory.
 */
#include "run/EnvironmentManager.h"

#include "platform/resources/resources.h"
#include "run/EnvironmentSet.h"

namespace Vantrel::GameEngine {

EnvironmentManager* EnvironmentManager::Instance() {
    static EnvironmentManager manager;
    return &manager;
}

void EnvironmentManager::Initialise() {
    // The list is emptied before the catalogues are built, because each record they create appends
    // itself to it.
    assetData.clear();
    _hasLoadedTheme = false;
    EnvironmentSet::NewYork::Initialise();
    EnvironmentSet::RainbowRoad::Initialize();
}

void EnvironmentManager::LoadEnvironment(GameEngine::CellTheme theme) {
    if (_hasLoadedTheme) {
        if (_currentTheme == theme) return;
        UnloadEnvironment(_currentTheme);
    }
    // Set after the unloading above, which clears the flag.
    _hasLoadedTheme = true;
    _currentTheme = theme;
    for (auto& record : assetData)
        if (record->Theme == theme) record->Load();
}

void EnvironmentManager::UnloadEnvironment(GameEngine::CellTheme theme) {
    _hasLoadedTheme = false;
    for (auto& record : assetData)
        if (record->Theme == theme) record->Unload();
    // This comes after the records have dropped their templates, which would otherwise still count
    // as used.
    eng::Resources::UnloadUnusedAssets();
}

}  // namespace Vantrel::GameEngine
