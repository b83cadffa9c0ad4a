/*
 * Moves the runner sideways and vertically and times the slide. The lean runs first, then the
 * jump, then the slide, which reads the vertical velocity the jump step has just settled. OnSlide
 * fills the slide timer and forces a downward velocity, both picked up by the next update. Tilt
 * and height are kept as offsets and added to Position, so the caller must supply a Position free
 * of the previous call's offsets, or they pile up.
 */
#include "run/player/PlayerMovement.h"

#include <algorithm>

#include "foundation/AudioManager.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/TempData.h"
#include "platform/core/gameobject.h"
#include "progression/Mission.h"
#include "run/player/PlayerAnimation.h"
#include "run/player/PlayerController.h"

namespace Vantrel::GameEngine {

void PlayerMovement::UpdatePlayerMovement(float dt, PlayerController& player, PlayerAnimation* anim) {
    UpdateLean(dt, player);
    UpdateJump(dt, player, anim);
    UpdateSlide(dt, player, anim);
}

void PlayerMovement::UpdateLean(float dt, PlayerController& player) {
    m_TargetTilt = std::clamp(m_TargetTilt, -kLaneWidth, kLaneWidth);
    const float minSpeed = RemoteConfiguration::MinSpeed();
    // lane changes quicken with the run speed; a zero minimum speed would make that infinite
    const float factor = minSpeed > 0 ? static_cast<float>(TempData::PlayerRunSpeed) / minSpeed : 1.0f;
    // At twice the minimum speed and dt 0.02 the step is 6 * 0.02 * 2 = 0.24, so a lean from 0 to
    // 1.5 takes seven calls. The last step is cut to the remaining gap to avoid overshooting;
    // checkSides is cleared on a call that finds the tilt already at its target.
    const float step = 6 * dt * factor;
    if (m_TargetTilt > m_tilt)
        m_tilt += std::min(step, m_TargetTilt - m_tilt);
    else if (m_TargetTilt < m_tilt)
        m_tilt -= std::min(step, m_tilt - m_TargetTilt);
    else
        player.checkSides = false;
    player.Position.x += m_tilt;
}

void PlayerMovement::UpdateJump(float dt, PlayerController& player, PlayerAnimation* anim) {
    const eng::Vector3 model = player.ModelPosition();
    const eng::Vector3 origin{model.x, model.y + kRayHeight, player.Position.z};
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(origin, eng::Vector3::Down(), hit, 1000, PlayerController::m_BreakableLayerMask)) {
        m_GroundRayCast = eng::RaycastHit{};
        m_GroundRayCast.point = {origin.x, 0, origin.z};
        m_GroundHitSomething = false;
        return;
    }
    m_GroundRayCast = hit;
    m_GroundHitSomething = true;
    const float d = hit.distance - kRayHeight;  // the feet's height above the ground
    const bool instaDrop = player.ShouldInstaDrop();
    auto landVelocity = [&] { return instaDrop ? kInstaDropSpeed : 0.0f; };
    // A rising velocity keeps out of this branch; otherwise a jump would be cancelled at its
    // start, while the feet still touch the ground.
    if ((d <= 0 || player.IsOnGround()) && m_PlayerJumpVelocity <= 0) {
        m_PlayerJumpVelocity = landVelocity();
        m_PlayerJumpHeight = hit.point.y;
        player.OnJumpLanded(hit.gameObject(), hit);
    } else {
        m_PlayerJumpHeight += m_PlayerJumpVelocity * dt * kTimeScale;
        // Meeting a higher surface lifts the runner onto it but keeps an upward velocity, so the
        // jump goes on from there.
        if (d < -0.1f || m_PlayerJumpHeight < hit.point.y) {
            m_PlayerJumpHeight = hit.point.y;
            if (m_PlayerJumpVelocity <= 0) m_PlayerJumpVelocity = landVelocity();
            player.OnJumpLanded(hit.gameObject(), hit);
        } else {
            m_PlayerJumpVelocity += -kGravity * kTimeScale * dt;
        }
    }
    player.Position.y += m_PlayerJumpHeight;
    if (anim) anim->JumpDrop(m_PlayerJumpVelocity, player.currentPlayerState == PlayerState::Dead, d);
    if (d > 1) player.canJumpLand = true;
}

void PlayerMovement::UpdateSlide(float dt, PlayerController& player, PlayerAnimation* anim) {
    if (m_PlayerSlide <= 0) return;
    const bool slide1 = anim && anim->IsPlaying(PlayerAnimation::SLIDE1);
    float dec = 0;
    if (!player.inPipe) {
        // At multiplier 1 a full slide drains in 1.5 / 1.63, about 0.92 seconds. A larger
        // multiplier does not shorten it, and in a pipe the timer stands still.
        dec = std::min(player.PlayerUpdateTimeMultiplier, 1.0f) * dt * kSlideDecay;
        m_PlayerSlide -= dec;
    }
    if (m_PlayerSlide > 0) return;
    if (player.IsOnGround() && m_PlayerJumpVelocity <= 0 && player.currentPlayerState != PlayerState::Dead && !slide1) {
        m_PlayerSlide = 0;
        if (anim) anim->CheckSlide();
    } else if (slide1) {
        // the slide lasts at least as long as its clip
        m_PlayerSlide += dec;
    }
}

void PlayerMovement::OnSlide(PlayerController& player, PlayerAnimation* anim, bool onBelly) {
    (void)player;
    // A repeat is ignored until the timer is nearly out; after that it starts a full slide again.
    if (m_PlayerSlide > 0.2f) return;
    AudioManager::PlaySound("Slide");
    m_PlayerSlide = kSlideTime;
    m_PlayerJumpVelocity = -10;  // down at once from the air
    if (anim) anim->Slide(onBelly);
    Mission::AddProgressToMissions(MissionType::Slide, 1);
    Mission::AddProgressToMissions(MissionType::JumpSlide, 1);
}

}  // namespace Vantrel::GameEngine
