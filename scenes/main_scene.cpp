#include "scenes/main_scene.h"

#include "platform/core/engine.h"
#include "platform/scenes/scene.h"
#include "services/NotificationsManager.h"

namespace scenes {

void BuildMainScene(eng::Scene& scene) {
    BuildMainRun(scene);
    BuildMainInterface(scene);
    // after the interface: a reward for opening the game from a reminder shows in its message box
    eng::CreateGameObject("NotificationsManager")->AddComponent<Vantrel::GameEngine::NotificationsManager>();
}

}  // namespace scenes
