#include "services/VideoRewardManager.h"

#include "platform/device/reachability.h"

namespace Vantrel::GameEngine {

bool VideoRewardManager::IsOnline() {
    return eng::Reachability::Current() != eng::NetworkReachability::NotReachable;
}

}  // namespace Vantrel::GameEngine
