/*
 * On waking, fills in the cached object and transform unless already set, and collects the
 * renderers afresh.
 */
#include "foundation/PooledObject.h"

namespace Vantrel::GameEngine {

void PooledObject::Awake() {
    if (!gameObjCached) gameObjCached = gameObject();
    if (!transformCached) transformCached = &transform();
    Renderers = gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true);
}

}  // namespace Vantrel::GameEngine
