// The main scene's sounds and screen effects: the audio manager with the packaged sounds list,
// and the particle system manager with the named effects the screens play. The effects ride in
// front of the main camera, so they are seen from the title's pose and from the run's alike.
#include "foundation/AudioManager.h"
#include "foundation/ParticleSystemManager.h"
#include "foundation/Sound.h"
#include "platform/core/engine.h"
#include "platform/particles/particle_system.h"
#include "scenes/main_scene.h"

namespace scenes {

using namespace Vantrel::GameEngine;

namespace {

struct EffectLook {
    const char* id;
    eng::Color color;
    int burst;
    float rate, lifetime, speed, size;
    eng::Vector3 at;  // in front of the camera
};

// The effect names the screens play, each with a placeholder look.
constexpr EffectLook kEffects[] = {
    {"Confetti Blast", {0.95f, 0.45f, 0.75f, 1}, 80, 0, 1.6f, 3.0f, 0.06f, {0, 0.6f, 4}},
    {"GemAppear", {0.35f, 0.85f, 0.95f, 1}, 30, 0, 0.8f, 1.5f, 0.05f, {0.9f, 1.4f, 4}},
    {"Boost Bar Particles", {1.0f, 0.85f, 0.30f, 1}, 0, 40, 0.5f, 0.8f, 0.04f, {-1.2f, 0, 4}},
    {"Basket Particles", {0.98f, 0.78f, 0.18f, 1}, 40, 0, 0.9f, 2.0f, 0.05f, {1.0f, -1.2f, 4}},
    {"Star", {1.0f, 0.95f, 0.40f, 1}, 25, 0, 0.8f, 1.8f, 0.06f, {0, 1.2f, 4}},
    {"You Won", {0.40f, 0.90f, 0.40f, 1}, 100, 0, 1.8f, 3.5f, 0.06f, {0, 0.3f, 4}},
    {"OnCharacterSelect", {0.80f, 0.70f, 1.00f, 1}, 40, 0, 1.0f, 2.0f, 0.05f, {0, -0.2f, 4}},
    {"OnCharacterPurchase", {0.98f, 0.78f, 0.18f, 1}, 70, 0, 1.4f, 2.8f, 0.06f, {0, -0.2f, 4}},
    {"OnAttachmentSelect", {0.60f, 0.90f, 1.00f, 1}, 40, 0, 1.0f, 2.0f, 0.05f, {0, -0.2f, 4}},
    {"OnAttachmentPurchase", {0.98f, 0.78f, 0.18f, 1}, 70, 0, 1.4f, 2.8f, 0.06f, {0, -0.2f, 4}},
};

}  // namespace

eng::ParticleSystem* AddParticleLook(eng::GameObject* go, const eng::Color& color, int burst, float rate,
                                     float lifetime, float speed, float size, int maxParticles) {
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->color = color;
    ps->burst = burst;
    ps->rate = rate;
    ps->lifetime = lifetime;
    ps->duration = lifetime;
    ps->speed = speed;
    ps->size = size;
    ps->maxParticles = maxParticles;
    ps->ReserveParticles();
    return ps;
}

void BuildSoundsAndEffects(eng::Transform* camera) {
    // built inactive: the manager reads its list when it wakes
    eng::GameObject* audio = eng::CreateGameObject("AudioManager");
    audio->SetActive(false);
    audio->AddComponent<AudioManager>()->sounds = LoadSounds("Sounds/Sounds");
    audio->SetActive(true);

    eng::GameObject* holder = eng::CreateGameObject("ParticleSystemManager", camera);
    holder->transform().SetLocalPosition({});
    auto* manager = holder->AddComponent<ParticleSystemManager>();
    for (const EffectLook& look : kEffects) {
        eng::GameObject* go = eng::CreateGameObject(look.id, &holder->transform());
        go->transform().SetLocalPosition(look.at);
        auto* ps = AddParticleLook(go, look.color, look.burst, look.rate, look.lifetime, look.speed, look.size, 200);
        go->SetActive(false);  // a play switches it on, its end off again
        auto emitter = std::make_unique<ParticleEmitter>();
        emitter->id = look.id;
        emitter->particleSystem = ps;
        manager->particleEmitters.push_back(std::move(emitter));
    }
}

}  // namespace scenes
