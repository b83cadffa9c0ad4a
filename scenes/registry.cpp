#include "scenes/registry.h"

#include "platform/scenes/scene.h"

namespace scenes {

void RegisterAll(eng::SceneManager& manager) { (void)manager; }

std::string FirstScene() { return {}; }

}  // namespace scenes
