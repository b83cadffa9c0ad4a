#include "scenes/main_scene.h"

#include "platform/core/engine.h"
#include "platform/scenes/scene.h"
#include "services/NotificationsManager.h"
#include "services/PluginReciver.h"

namespace scenes {

void BuildMainScene(eng::Scene& scene) {
    BuildMainRun(scene);
    BuildMainInterface(scene);
    // after the interface: a reward for opening the game from a reminder shows in its message box
    eng::CreateGameObject("NotificationsManager")->AddComponent<Vantrel::GameEngine::NotificationsManager>();
    // the store messages' debug panel; it shows only once a message has come
    eng::CreateGameObject("PluginReciver")->AddComponent<Vantrel::GameEngine::PluginReciver>();
}

}  // namespace scenes
