#include "run/PowerUpObject.h"

#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

void PowerUpObject::InstallCellHooks() {
    auto& h = stCell::Hooks;
    if (!h.PickupType) h.PickupType = [](PowerUpObject& p) { return p.type; };
    if (!h.PickupModel) h.PickupModel = [](PowerUpObject& p) { return p.mesh ? p.mesh->transform() : nullptr; };
    if (!h.PickupRelease)
        h.PickupRelease = [](PowerUpObject& p) {
            // a letter's model went back with KillLetter already; a second recycle is harmless
            PoolingManager::Recycle(p.mesh);
            p.mesh = nullptr;
        };
}

}  // namespace Vantrel::GameEngine
