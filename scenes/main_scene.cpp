#include "scenes/main_scene.h"

#include "platform/scenes/scene.h"

namespace scenes {

void BuildMainScene(eng::Scene& scene) {
    BuildMainRun(scene);
    BuildMainInterface(scene);
}

}  // namespace scenes
