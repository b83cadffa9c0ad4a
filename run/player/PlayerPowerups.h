#pragma once
// The runner's pickups and timed effects, made anew for each run: what a pickup on the current
// cell gives, the power-up clocks (coin sprint, magnet, shield, multipliers, double jump,
// sprint) and the rainbow shield with its blink and cooldown.
//
// The collection test runs once per sample of the runner's collision pass; the clocks once per
// frame after the samples.
#include <memory>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class Material;
class ParticleSystem;
}  // namespace eng

namespace Vantrel::GameEngine {

class MagnetController;
class stCell;
class PowerUpObject;

class PlayerPowerups {
public:
    static constexpr float kShieldCooldown = 5;

    void Start(MagnetController* magnet, std::shared_ptr<eng::Material> shieldMaterial, eng::ParticleSystem* circle,
               eng::ParticleSystem* cloud);
    // Takes every pickup of the current cell within reach of the position.
    void UpdatePowerUpCollisions(eng::Vector3 position);
    void UpdatePowerups(float dt);
    void StartShield();
    void UpdateShield(float dt);
    void StopShield();

    // What one pickup gives (the pickup test and the tests call it).
    void Apply(const PowerUpObject& pickup);
    MagnetController* Magnet() const { return magnet_.Get(); }

private:
    void StartCoinSprintIfDue();
    eng::Ref<MagnetController> magnet_;
    std::shared_ptr<eng::Material> rainbowMaterial_;
    eng::Ref<eng::ParticleSystem> invincibilityCircle_, cloudBlast_;
};

}  // namespace Vantrel::GameEngine
