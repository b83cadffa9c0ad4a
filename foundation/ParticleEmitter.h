#pragma once
// One named effect of the particle system manager's list. A play switches the effect's object
// on, starts it from the beginning and, once its time is up, stops it and switches it off again.
#include <string>

#include "platform/core/gameobject.h"
#include "platform/particles/particle_system.h"
#include "platform/routines/routine.h"

namespace Vantrel::GameEngine {

class ParticleSystemManager;

class ParticleEmitter {
public:
    std::string id;
    eng::Ref<eng::ParticleSystem> particleSystem;
    // Seconds from the start of a play until the effect is stopped.
    float deactivationTimer = 2.0f;

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    ~ParticleEmitter();

    // A new play replaces the one in progress, so the effect always runs its full time from the
    // last play.
    void PlayOnce() { PlayOnce(deactivationTimer); }
    void PlayOnce(float seconds);
    // Stops emitting; what is out lives out, and the play in progress still ends the effect on time.
    void Pause();
    // Ends the play in progress, clears the particles and switches the effect's object off.
    void Stop();
    bool IsPlaying() const;

    eng::GameObject* gameObject();
    eng::Transform* transform();

private:
    friend class ParticleSystemManager;
    static eng::Routine PlayRoutine(ParticleEmitter* self);
    void StopEffect();
    void Cache();

    eng::Ref<eng::GameObject> _gameObject;
    bool cached_ = false;
    eng::Coroutine pending_;
    double deadline_ = 0;  // game time at which the latest play ends
    // The manager that registered the emitter; its object hosts the play, whatever the state of
    // the effect's own object.
    eng::Ref<ParticleSystemManager> host_;
};

}  // namespace Vantrel::GameEngine
