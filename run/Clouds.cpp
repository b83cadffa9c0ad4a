#include "run/Clouds.h"

#include "foundation/PoolingManager.h"
#include "platform/core/random.h"

namespace Vantrel::GameEngine {

ManagedGameObject* Clouds::SpawnCloud(eng::Vector3 cellPosition, eng::Quaternion rotation, int grid) {
    // the draws come in this order whether or not a template is set, so the sequence holds
    const float a = eng::Random::Range(-2.5f, 2.5f);
    const float b = eng::Random::Range(-2.5f, 2.5f);
    const float c = eng::Random::Range(0.0f, 5.0f);
    if (CloudObjects.empty()) return nullptr;
    const int pick = eng::Random::Range(0, static_cast<int>(CloudObjects.size()));
    const eng::Vector3 offset{17.5f * static_cast<float>(grid % 3) - 17.5f + a, 24 + c,
                              17.5f * static_cast<float>(grid / 3) - 17.5f + b};
    return PoolingManager::Create(CloudObjects[static_cast<size_t>(pick)], cellPosition + offset, rotation);
}

}  // namespace Vantrel::GameEngine
