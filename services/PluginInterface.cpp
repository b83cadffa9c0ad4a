#include "services/PluginInterface.h"

#include "platform/core/engine.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

eng::Ref<PluginInterface::VantrelAdManager> PluginInterface::adInstance;

PluginInterface::VantrelAdManager* PluginInterface::AdsInstance() {
    if (auto* live = adInstance.Get()) return live;
    eng::GameObject* go = eng::CreateGameObject("AdManager");
    eng::DontDestroyOnLoad(go);
    auto* made = go->AddComponent<VantrelAdManager>();
    adInstance = made;
    return made;
}

}  // namespace Vantrel::GameEngine
