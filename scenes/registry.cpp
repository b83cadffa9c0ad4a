#include "scenes/registry.h"

#include "foundation/FoundationCommands.h"
#include "platform/scenes/scene.h"
#include "run/RunComponents.h"
#include "scenes/main_scene.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) {
    manager.RegisterScene(kMainScene, BuildMainScene);
    Vantrel::GameEngine::RegisterFoundationCommands();
    Vantrel::GameEngine::RegisterRunCommands();
}

std::string FirstScene() { return kMainScene; }

}  // namespace scenes
