#pragma once
// On obstacle models that give way when the runner crashes into them: the hit switches their
// colliders off and records which way the model flips.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class BoxCollider;
}

namespace Vantrel::GameEngine {

class SmashObstacle : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.SmashObstacle")

    static constexpr float hitRotLeft = 10, hitRotRight = -10;
    static constexpr float moveLeft = 0.03f, moveRight = -0.03f, moveUp = 0.01f;

    bool beenHit = false;
    std::vector<eng::Ref<eng::BoxCollider>> boxColliders;  // set on the model
    int Ignore = -1;                                       // index of a collider a hit leaves on
    bool ShouldFlip = true;
    float hitRotationDirection = 0;
    eng::Vector3 hitDirection{};
    eng::Vector3 hitPosition{}, hitRotation{};

    void OnStart(std::vector<eng::Ref<eng::BoxCollider>> colliders) { boxColliders = std::move(colliders); }
    void OnHit(bool smash);
    // Whole again: the pool hands the same model out again, and a smashed one must not come
    // back without its colliders.
    void Restore();
};

}  // namespace Vantrel::GameEngine
