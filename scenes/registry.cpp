#include "scenes/registry.h"

#include "foundation/FoundationCommands.h"
#include "platform/scenes/scene.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) {
    (void)manager;
    Vantrel::GameEngine::RegisterFoundationCommands();
}

std::string FirstScene() { return {}; }

}  // namespace scenes
