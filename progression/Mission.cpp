#include "progression/Mission.h"

namespace Vantrel::GameEngine {

void Mission::AddProgressToMissions(MissionType type, float amount) {
    if (ProgressObserver) ProgressObserver(type, amount);
}

}  // namespace Vantrel::GameEngine
