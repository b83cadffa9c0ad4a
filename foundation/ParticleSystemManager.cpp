/*
 * Maps effect names to emitters and forwards each request to the one found. Start fills the map,
 * and the calls by name go through GetSystem, so a request made before Start finds nothing and
 * counts as unknown. The map holds plain pointers to emitters that particleEmitters owns, so an
 * entry must not be removed from that list while the manager is in use.
 */
#include "foundation/ParticleSystemManager.h"

#include "platform/log/log.h"

namespace Vantrel::GameEngine {

void ParticleSystemManager::Start() {
    if (particleEmitters.empty()) WarnOnce(ToString() + ": Particle system list is empty.");
    for (auto& emitter : particleEmitters) {
        if (!emitter) continue;
        // emplace keeps the entry already there, so of two emitters with the same id the first in
        // the list wins, and the second is never given a host.
        if (!_particleEmitterDictionary.emplace(emitter->id, emitter.get()).second) {
            WarnOnce(ToString() + ": Particle system listed twice, later entry ignored. " + emitter->id);
            continue;
        }
        // PlayOnce on the emitter runs its timing routine on this host, instead of looking up the
        // manager instance.
        emitter->host_ = this;
        emitter->Cache();
    }
}

void ParticleSystemManager::WarnOnce(const std::string& text) {
    if (warned_.insert(text).second) eng::Log::Warning(text);
}

ParticleEmitter* ParticleSystemManager::GetSystem(std::string_view name) {
    if (auto it = _particleEmitterDictionary.find(name); it != _particleEmitterDictionary.end()) return it->second;
    // a name is reported the first time only; callers may ask every frame
    if (unknown_.find(name) == unknown_.end()) {
        unknown_.emplace(name);
        eng::Log::Warning(ToString() + ": Particle system not found in list." + std::string(name));
    }
    return nullptr;
}

void ParticleSystemManager::PlayOnce(std::string_view name) {
    if (ParticleEmitter* e = GetSystem(name)) e->PlayOnce();
}

void ParticleSystemManager::PlayOnce(std::string_view name, float seconds) {
    if (ParticleEmitter* e = GetSystem(name)) e->PlayOnce(seconds);
}

void ParticleSystemManager::Pause(std::string_view name) {
    if (ParticleEmitter* e = GetSystem(name)) e->Pause();
}

void ParticleSystemManager::Stop(std::string_view name) {
    if (ParticleEmitter* e = GetSystem(name)) e->Stop();
}

bool ParticleSystemManager::IsPlaying(std::string_view name) {
    ParticleEmitter* e = GetSystem(name);
    // An unknown name simply counts as not playing.
    return e && e->IsPlaying();
}

}  // namespace Vantrel::GameEngine
