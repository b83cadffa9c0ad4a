#pragma once
// The runner's body in one run: the sideways lean toward its lane, the vertical motion against
// the ground found by a downward ray (jumps, gravity, landing, stepping up), and the slide.
// Kinematic throughout: the runner has no collider of its own and only queries the world.
#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace Vantrel::GameEngine {

class PlayerController;
class PlayerAnimation;

class PlayerMovement {
public:
    static constexpr float kRayHeight = 0.55f;   // every downward ray starts this far above the feet
    static constexpr float kGravity = 7.38f;
    static constexpr float kTimeScale = 1.3f;    // vertical motion runs this much faster than the clock
    static constexpr float kInstaDropSpeed = -16.2f;
    static constexpr float kSlideTime = 1.5f, kSlideDecay = 1.63f;
    static constexpr float kLaneWidth = 1.5f;

    // The last ground ray: after a miss it reads as ground at distance 0 with nothing hit, so
    // the runner counts as standing at height 0 rather than as falling for ever.
    eng::RaycastHit m_GroundRayCast;
    bool m_GroundHitSomething = false;
    float m_PlayerJumpHeight = 0;
    float m_PlayerJumpVelocity = 0;
    float m_PlayerSlide = 0;
    float m_tilt = 0;
    float m_TargetTilt = 0;

    void UpdatePlayerMovement(float dt, PlayerController& player, PlayerAnimation* anim);
    void OnSlide(PlayerController& player, PlayerAnimation* anim, bool onBelly);
    float GetXRot() const { return 0; }

    void UpdateLean(float dt, PlayerController& player);
    void UpdateJump(float dt, PlayerController& player, PlayerAnimation* anim);
    void UpdateSlide(float dt, PlayerController& player, PlayerAnimation* anim);
};

}  // namespace Vantrel::GameEngine
