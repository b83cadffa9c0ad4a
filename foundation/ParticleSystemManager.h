#pragma once
// Screens start the scene's particle effects by name:
//
//   ParticleSystemManager::Instance()->PlayOnce("Confetti Blast");
//
// The effects are the emitters of `particleEmitters`, registered under their ids when the manager
// starts. A name that is not registered is reported once and does nothing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ParticleEmitter.h"
#include "foundation/Singleton.h"

namespace Vantrel::GameEngine {

class ParticleSystemManager : public Singleton<ParticleSystemManager> {
    ENG_CLASS("Vantrel.GameEngine.ParticleSystemManager")

    // The scene's effects, in list order; read once when the manager starts.
    std::vector<std::unique_ptr<ParticleEmitter>> particleEmitters;

    // Both play the effect once for its own deactivationTimer.
    void Play(std::string_view name) { PlayOnce(name); }
    void PlayOnce(std::string_view name);
    void PlayOnce(std::string_view name, float seconds);
    void Pause(std::string_view name);
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name);
    // The emitter registered under the name, or none.
    ParticleEmitter* GetSystem(std::string_view name);

protected:
    void Start() override;

private:
    void WarnOnce(const std::string& text);

    std::map<std::string, ParticleEmitter*, std::less<>> _particleEmitterDictionary;
    std::set<std::string, std::less<>> warned_;
    std::set<std::string, std::less<>> unknown_;
};

}  // namespace Vantrel::GameEngine
