#pragma once
// A marker on the scene's track object; it has no state and does nothing of its own.
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class TrackManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.TrackManager")
};

}  // namespace Vantrel::GameEngine
