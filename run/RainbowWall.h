#pragma once
// The wall that opens the coin sprint: an arc sweeps across the track, and half a second in
// everything that stands beyond the wall is cleared away. Reused for every sprint.
#include "platform/core/component.h"
#include "platform/routines/routine.h"

namespace eng {
class ParticleSystem;
}

namespace Vantrel::GameEngine {

class RainbowWall : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.RainbowWall")

    eng::Ref<eng::GameObject> rainbow;
    eng::Ref<eng::ParticleSystem> particles;

    void StartRainbow();

private:
    eng::Routine Sweep();
    eng::Routine Clear();
};

}  // namespace Vantrel::GameEngine
