/*
 * Keeps the started zones in a shared list and answers whether a point lies in an active one,
 * stopping at the first that matches.
 */
#include "run/NoJumpZone.h"

#include <algorithm>

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"

namespace Vantrel::GameEngine {

void NoJumpZone::Start() { _JumpZones.push_back(this); }

void NoJumpZone::OnDestroy() {
    _JumpZones.erase(std::remove(_JumpZones.begin(), _JumpZones.end(), this), _JumpZones.end());
}

bool NoJumpZone::IsInNoJumpZone(eng::Vector3 point) {
    for (_zi = 0; _zi < _JumpZones.size(); ++_zi) {
        NoJumpZone* z = _JumpZones[_zi];
        if (!z->gameObject()->ActiveInHierarchy()) continue;
        // Squared lengths are compared to spare a square root; with Radius 1, a point exactly 1
        // away is outside.
        if ((z->transform().Position() - point).SqrMagnitude() < z->Radius * z->Radius) return true;
    }
    return false;
}

}  // namespace Vantrel::GameEngine
