#pragma once
// On obstacle models: the runner's crash animation and sounds for this model. A placement that
// asks for DEFAULT gets the model's own choice.
#include "leveldata/LevelEnums.h"
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class ObstacleOverride : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.ObstacleOverride")

    enum class ObstacleType { LARGE = 0, DUCK = 1, JUMP = 2, DUCKORJUMP = 3, RAMP = 4, RAMP_START = 5, RAMP_END = 6, RAMP_MIDDLE = 7, COIN = 8 };

    ObstacleType Type = ObstacleType::LARGE;  // set on the model; not read by the run
    ObstacleAnimationType animationToPlay = ObstacleAnimationType::DEFAULT;
    ObstacleAnimationType DefaultAnimationToPlay = ObstacleAnimationType::DEFAULT;
    ObstacleHitSound hitSoundToPlay = ObstacleHitSound::DEFAULT;
    ObstacleHitSound DefaultHitSoundToPlay = ObstacleHitSound::DEFAULT;
    ObstacleIdleSound idleSoundToPlay = ObstacleIdleSound::DEFAULT;
    ObstacleIdleSound DefaultIdleSoundToPlay = ObstacleIdleSound::DEFAULT;

    void ResetAnimationToDefault() { animationToPlay = DefaultAnimationToPlay; }
    void ResetHitSoundToDefault() { hitSoundToPlay = DefaultHitSoundToPlay; }
    void ResetIdleSoundToDefault() { idleSoundToPlay = DefaultIdleSoundToPlay; }
};

}  // namespace Vantrel::GameEngine
