#include "scenes/registry.h"

#include "foundation/FoundationCommands.h"
#include "platform/scenes/scene.h"
#include "platform/ui/ui_commands.h"
#include "scenes/main_scene.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) {
    manager.RegisterScene(kMainScene, BuildMainScene);
    Vantrel::GameEngine::RegisterFoundationCommands();
    eng::RegisterUiCommands();
}

std::string FirstScene() { return kMainScene; }

}  // namespace scenes
