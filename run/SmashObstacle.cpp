/*
 * OnHit switches the hit model's colliders off and may pick a random flip; Restore undoes both for
 * the next use.
 */
#include "run/SmashObstacle.h"

#include "platform/core/random.h"
#include "platform/physics/box_collider.h"

namespace Vantrel::GameEngine {

void SmashObstacle::OnHit(bool smash) {
    beenHit = true;
    // Ignore is compared as an int, so its default of -1 matches no index.
    for (size_t i = 0; i < boxColliders.size(); ++i)
        if (static_cast<int>(i) != Ignore)
            if (eng::BoxCollider* c = boxColliders[i].Get()) c->SetEnabled(false);
    if (!smash || !ShouldFlip) return;
    const float r = eng::Random::Range(0.0f, 3.0f);
    const eng::Vector3 left{-1, 0, 0}, up{0, 1, 0};
    // About two flips in three go left: 1.9 is cut to 1 and goes left, 2.1 to 2 and goes right.
    // Left gives a hitDirection of (-0.03, 0.01, 0), right (0.03, 0.01, 0).
    if (static_cast<int>(r) < 2) {
        hitRotationDirection = hitRotLeft;
        hitDirection = left * moveLeft + up * moveUp;
    } else {
        hitRotationDirection = hitRotRight;
        hitDirection = up * moveUp - left * moveLeft;
    }
}

void SmashObstacle::Restore() {
    beenHit = false;
    hitRotationDirection = 0;
    hitDirection = {};
    for (auto& ref : boxColliders)
        if (eng::BoxCollider* c = ref.Get()) c->SetEnabled(true);
}

}  // namespace Vantrel::GameEngine
