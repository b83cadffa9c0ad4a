/*
 * Connects the scene manager with the loading, main and editor scenes and sets up the commands
 * that scripts can use. RegisterAll hands over each scene as a name with a builder function, so no
 * scene is laid out at this point, and then calls RegisterCommands. That function needs no
 * manager, so it can also run by itself. FirstScene returns the same constant that RegisterAll
 * uses for the loading scene, so the two names can't drift apart.
 */
#include "scenes/registry.h"

#include "economy/EconomyCommands.h"
#include "editor/TKEditorDump.h"
#include "foundation/FoundationCommands.h"
#include "foundation/studio/DebugConsole.h"
#include "menus/MenuCommands.h"
#include "menus/ScreensDump.h"
#include "platform/gui/gui_commands.h"
#include "platform/scenes/scene.h"
#include "platform/ui/ui_commands.h"
#include "progression/MissionCommands.h"
#include "progression/ProgressionCommands.h"
#include "run/RunComponents.h"
#include "scenes/editor_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_scene.h"
#include "services/ServicesCommands.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) {
    manager.RegisterScene(kLoadingScene, BuildLoadingScene);
    manager.RegisterScene(kMainScene, BuildMainScene);
    manager.RegisterScene(kEditorScene, BuildEditorScene);
    RegisterCommands();
}

void RegisterCommands() {
    Vantrel::GameEngine::RegisterFoundationCommands();
    eng::gui::RegisterGuiCommands();
    // the advert and purchase stand-ins are scripted like the device
    Vantrel::GameEngine::RegisterServicesCommands();
    Vantrel::GameEngine::RegisterRunCommands();
    Vantrel::GameEngine::RegisterProgressionCommands();
    Vantrel::GameEngine::RegisterEconomyCommands();
    Vantrel::GameEngine::RegisterMissionCommands();
    Vantrel::GameEngine::RegisterMenuCommands();
    eng::RegisterUiCommands();
    RegisterConsoleCommands();
    RegisterEditorDump();
    Vantrel::GameEngine::RegisterScreensDump();
}

std::string FirstScene() { return kLoadingScene; }

}  // namespace scenes
