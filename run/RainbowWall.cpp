/*
 * Plays one pass of the wall. StartRainbow resets the arc, starts the particles and launches two
 * coroutines that run side by side: Sweep turns the arc for about 1.5 seconds, while Clear waits,
 * removes the obstacles and switches the object off about three seconds in.
 */
#include "run/RainbowWall.h"

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/particles/particle_system.h"
#include "run/GameManager.h"

namespace Vantrel::GameEngine {

void RainbowWall::StartRainbow() {
    // The previous sweep left the arc turned by 180 degrees or more, so it goes back to the start
    // angle first.
    if (eng::GameObject* arc = rainbow.Get()) arc->transform().SetLocalEulerAngles({0, 180, 270});
    if (eng::ParticleSystem* p = particles.Get()) p->Play();
    StartCoroutine(Sweep());
    StartCoroutine(Clear());
}

eng::Routine RainbowWall::Sweep() {
    float moveDistance = 0;
    while (moveDistance < 180) {
        // 180 degrees in 1.5 seconds is 120 a second: a frame of 1/60 second adds 2 degrees, and
        // the sweep takes about 90 frames.
        moveDistance += eng::Time::DeltaTime() * 180.0f / 1.5f;
        if (eng::GameObject* arc = rainbow.Get()) arc->transform().SetLocalEulerAngles({0, 180, 270 + moveDistance});
        // the wall stays where it was put while the cell it was placed on moves on
        transform().SetParent(nullptr, true);
        auto next = eng::NextFrame();
        co_await next;
    }
}

eng::Routine RainbowWall::Clear() {
    auto first = eng::WaitForSeconds(0.5);
    co_await first;
    if (eng::ParticleSystem* p = particles.Get()) p->Stop();
    if (GameManager* gm = GameManager::Instance.Get()) gm->RemoveObstaclesPastRainbow(transform().Position());
    auto second = eng::WaitForSeconds(2.0);
    co_await second;
    auto third = eng::WaitForSeconds(0.5);
    co_await third;
    gameObject()->SetActive(false);
}

}  // namespace Vantrel::GameEngine
