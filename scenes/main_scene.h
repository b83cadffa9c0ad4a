#pragma once
// The main scene: the run (controller, camera, pools, track managers) and the interface
// (canvas, router, top bar, message box and the screens). Each half is laid out by its own
// builder so the run and the screens grow apart.
namespace eng {
class Scene;
class GameObject;
class Transform;
class ParticleSystem;
struct Color;
}  // namespace eng

namespace scenes {

inline constexpr const char* kMainScene = "main";

void BuildMainScene(eng::Scene& scene);
// The run's objects: run controller, camera, pools, track managers.
void BuildMainRun(eng::Scene& scene);
// The interface: canvas, router with its screens, top bar and message box.
void BuildMainInterface(eng::Scene& scene);
// The audio manager with the packaged sounds list, and the screens' named particle effects
// under the camera.
void BuildSoundsAndEffects(eng::Transform* camera);
// A placeholder particle effect on go: a burst of `burst` and `rate` a second, each particle
// living as long as the effect plays, with room for `maxParticles` made up front.
eng::ParticleSystem* AddParticleLook(eng::GameObject* go, const eng::Color& color, int burst, float rate,
                                     float lifetime, float speed, float size, int maxParticles);

}  // namespace scenes
