/*
 * Hangs a DebugConsoleKey component on a new object of its own under the router.
 */
#include "foundation/studio/DebugConsole.h"
#include "platform/core/engine.h"
#include "scenes/main_interface.h"

namespace scenes {

void BuildDebugConsole(eng::Transform* router) {
    eng::CreateGameObject("DebugConsoleKey", router)->AddComponent<DebugConsoleKey>();
}

}  // namespace scenes
