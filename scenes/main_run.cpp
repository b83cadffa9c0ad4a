#include "platform/scenes/scene.h"
#include "scenes/main_scene.h"

namespace scenes {

void BuildMainRun(eng::Scene& scene) { (void)scene; }

}  // namespace scenes
