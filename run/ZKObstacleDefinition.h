#pragma once
// One obstacle placement of a tile as the level files describe it: which model, the path it
// follows as the runner comes near, and how a crash into it looks and sounds. Read-only once
// loaded; the obstacle object on a live cell reads it.
#include <vector>

#include "leveldata/LevelEnums.h"
#include "platform/core/math.h"
#include "run/ObstacleType.h"

namespace Vantrel::GameEngine {

class ZKObstacleDefinition {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.ZKObstacleDefinition";

    // The runner's crash animation for this placement; DEFAULT leaves it to the model.
    using AnimationType = ObstacleAnimationType;
    using HitSound = ObstacleHitSound;
    using IdleSound = ObstacleIdleSound;

    ObstacleType Type = ObstacleType::BARRICADE;
    std::vector<eng::Vector3> PositionNodes{eng::Vector3{}, eng::Vector3{}};  // relative to the cell
    std::vector<eng::Vector3> RotationNodes{eng::Vector3{}, eng::Vector3{}};  // Euler degrees
    ObstacleWrapMode NodeWrapMode = ObstacleWrapMode::Once;
    float MovementSpeed = 0;
    float RotationSpeed = 0;
    float MovementActivationDistance = 0;
    float RotationActivationDistance = 0;
    std::vector<eng::Vector3> CoinLocations;  // relative to the obstacle
    AnimationType animationToPlay = AnimationType::DEFAULT;
    HitSound hitSoundToPlay = HitSound::DEFAULT;
    IdleSound idleSoundToPlay = IdleSound::DEFAULT;
};

}  // namespace Vantrel::GameEngine
