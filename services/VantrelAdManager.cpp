#include "services/VantrelAdManager.h"

#include "services/VTRewarded.h"

namespace Vantrel::GameEngine {

PluginInterface::VantrelAdManager::VantrelAdManager() : rewarded_(std::make_unique<VTRewarded>()) {}

PluginInterface::VantrelAdManager::~VantrelAdManager() = default;

}  // namespace Vantrel::GameEngine
