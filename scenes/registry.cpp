#include "scenes/registry.h"

#include "foundation/FoundationCommands.h"
#include "foundation/studio/DebugConsole.h"
#include "platform/gui/gui_commands.h"
#include "platform/scenes/scene.h"
#include "run/RunComponents.h"
#include "platform/ui/ui_commands.h"
#include "scenes/main_scene.h"
#include "services/ServicesCommands.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) {
    manager.RegisterScene(kMainScene, BuildMainScene);
    Vantrel::GameEngine::RegisterFoundationCommands();
    eng::gui::RegisterGuiCommands();
    // the advert and purchase stand-ins are scripted like the device
    Vantrel::GameEngine::RegisterServicesCommands();
    Vantrel::GameEngine::RegisterRunCommands();
    eng::RegisterUiCommands();
    RegisterConsoleCommands();
}

std::string FirstScene() { return kMainScene; }

}  // namespace scenes
