#pragma once
// The main scene: the run (controller, camera, pools, track managers) and the interface
// (canvas, router, top bar, message box and the screens). Each half is laid out by its own
// builder so the run and the screens grow apart.
namespace eng {
class Scene;
class GameObject;
}  // namespace eng

namespace scenes {

inline constexpr const char* kMainScene = "main";

void BuildMainScene(eng::Scene& scene);
// The run's objects: run controller, camera, pools, track managers.
void BuildMainRun(eng::Scene& scene);
// The interface: canvas, router with its screens, top bar and message box.
void BuildMainInterface(eng::Scene& scene);

}  // namespace scenes
