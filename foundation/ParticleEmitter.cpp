#include "foundation/ParticleEmitter.h"

#include "foundation/ParticleSystemManager.h"
#include "platform/core/engine.h"

namespace Vantrel::GameEngine {

ParticleEmitter::~ParticleEmitter() {
    // a play in progress must not outlive the entry it works on
    if (pending_ && eng::Engine::Exists()) eng::Engine::Get().Routines().Stop(pending_);
}

void ParticleEmitter::Cache() {
    if (cached_) return;
    if (eng::ParticleSystem* ps = particleSystem.Get()) {
        _gameObject = ps->gameObject();
        cached_ = true;
    }
}

eng::GameObject* ParticleEmitter::gameObject() {
    Cache();
    return _gameObject.Get();
}

eng::Transform* ParticleEmitter::transform() {
    eng::GameObject* go = gameObject();
    return go ? &go->transform() : nullptr;
}

// Waits out the latest play's time; a play while this waits only moves the end, so a screen that
// plays an effect every frame (the coin sprint's bar) starts no routine per frame.
eng::Routine ParticleEmitter::PlayRoutine(ParticleEmitter* self) {
    while (eng::Time::GameTime() < self->deadline_ - 1e-9) {
        auto next = eng::NextFrame();
        co_await next;
    }
    self->pending_ = {};
    self->StopEffect();
}

void ParticleEmitter::PlayOnce(float seconds) {
    ParticleSystemManager* host = host_.Get();
    if (!host) host = ParticleSystemManager::Instance();
    if (!host) return;
    // the play starts over from the beginning and runs its full time from now
    if (eng::GameObject* go = gameObject()) go->SetActive(true);
    if (eng::ParticleSystem* ps = particleSystem.Get()) {
        ps->Rewind();
        ps->Play();
    }
    deadline_ = eng::Time::GameTime() + seconds;
    if (!pending_.IsRunning()) pending_ = host->StartCoroutine(PlayRoutine(this));
}

void ParticleEmitter::Pause() {
    if (eng::ParticleSystem* ps = particleSystem.Get()) ps->Stop(eng::ParticleStopBehavior::StopEmitting);
}

void ParticleEmitter::Stop() {
    if (pending_) eng::Engine::Get().Routines().Stop(pending_);
    pending_ = {};
    StopEffect();
}

void ParticleEmitter::StopEffect() {
    if (eng::ParticleSystem* ps = particleSystem.Get()) ps->Stop(eng::ParticleStopBehavior::StopEmittingAndClear);
    if (eng::GameObject* go = gameObject()) go->SetActive(false);
}

bool ParticleEmitter::IsPlaying() const {
    const eng::ParticleSystem* ps = particleSystem.Get();
    return ps && ps->IsPlaying();
}

}  // namespace Vantrel::GameEngine
