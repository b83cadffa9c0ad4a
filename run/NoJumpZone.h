#pragma once
// A place where the runner may not jump. A zone joins the registry when it starts and leaves it
// when it goes away, so the registry never holds a zone that no longer exists.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class NoJumpZone : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.NoJumpZone")

    float Radius = 1;
    static inline std::vector<NoJumpZone*> _JumpZones;  // in start order
    static inline size_t _zi = 0;

    // Inside an active zone: closer to its centre than its radius.
    static bool IsInNoJumpZone(eng::Vector3 point);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Vantrel::GameEngine
