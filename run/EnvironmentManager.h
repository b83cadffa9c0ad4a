#pragma once
// Loads and forgets the track models of one theme at a time. Every model record of both themes
// is listed here (EnvironmentSet builds them); loading a theme reads all of its models at once,
// so the lookups while running only hand out templates already in memory.
#include <memory>
#include <string_view>
#include <vector>

#include "run/CellTheme.h"
#include "run/EnvironmentAssetData.h"

namespace Vantrel::GameEngine {

class EnvironmentManager {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.EnvironmentManager";

    // Made on first use and kept for the process.
    static EnvironmentManager* Instance();

    std::vector<std::shared_ptr<EnvironmentAssetData>> assetData;  // in construction order
    GameEngine::CellTheme _currentTheme = GameEngine::CellTheme::NewYork;
    bool _hasLoadedTheme = false;

    // Builds both themes' catalogues afresh. A second call (the main scene loaded again, as for
    // a level-editor test run) replaces the records rather than adding a second set, and marks
    // no theme loaded, since the new records hold no models yet.
    void Initialise();
    // Loads the theme's models, first unloading another theme that is loaded; loading the theme
    // already loaded does nothing.
    void LoadEnvironment(GameEngine::CellTheme theme);
    // Forgets the theme's models and lets the engine release what nothing uses any more.
    void UnloadEnvironment(GameEngine::CellTheme theme);
};

}  // namespace Vantrel::GameEngine
