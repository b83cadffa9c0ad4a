/*
 * Starts a clip for each movement event and records an AnimationState next to it, so that the pose
 * can be repaired later. The event methods set clip and state together.
 * CheckRightAnimationPlaying, meant to run once a frame, reads that state and goes back to running
 * when the matching clip is over. ChangeLane is the exception: it plays a turn without touching
 * the state. All playback goes through Clips(), which may give null, so a model without an
 * Animation is silently left unanimated.
 */
#include "run/player/PlayerAnimation.h"

#include <string>

#include "foundation/AudioManager.h"
#include "foundation/TempData.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/render/animation.h"
#include "progression/Mission.h"

namespace Vantrel::GameEngine {

namespace {
// "Change Lane 1".."Change Lane 3" without building a string per lane change
constexpr std::string_view kLaneSounds[] = {"Change Lane 1", "Change Lane 2", "Change Lane 3"};
}  // namespace

PlayerAnimation::PlayerAnimation(eng::GameObject* model) : m_PlayerObject(model) {
    // These calls also trigger the one lookup in Clips(), so the model must already carry its
    // Animation when it is passed in.
    SetSpeed(JUMP1, 0.2f);
    SetSpeed(JUMP2, 0.5f);
}

// The search runs once, and a failed search is remembered too. A new model therefore needs a new
// PlayerAnimation.
eng::Animation* PlayerAnimation::Clips() const {
    if (!m_Looked) {
        m_Looked = true;
        if (eng::GameObject* go = m_PlayerObject.Get()) {
            eng::Animation* a = go->GetComponent<eng::Animation>();
            if (!a) a = go->GetComponentInChildren<eng::Animation>();
            m_Animation = a;
        }
    }
    return m_Animation.Get();
}

void PlayerAnimation::SetSpeed(std::string_view clip, float speed) {
    if (eng::Animation* a = Clips())
        if (eng::AnimationState* s = a->State(clip)) s->speed = speed;
}

bool PlayerAnimation::IsPlaying(std::string_view clip) const {
    eng::Animation* a = Clips();
    return a && a->IsPlaying(clip);
}

void PlayerAnimation::PlayPlayerAnimation(std::string_view clip, bool crossfade, float blend) {
    eng::Animation* a = Clips();
    if (!a) return;
    if (crossfade)
        a->CrossFade(clip, blend);
    else
        a->Play(clip);
}

void PlayerAnimation::PlayRun() {
    PlayPlayerAnimation(RUN, true);
    m_playerAnimationState = AnimationState::RUNNING;
}

void PlayerAnimation::StartBoost() {
    m_playerAnimationState = AnimationState::RUNNING;
    PlayRun();
}

void PlayerAnimation::EndBoost() {
    m_playerAnimationState = AnimationState::RUNNING;
    PlayRun();
}

void PlayerAnimation::Jump() {
    PlayPlayerAnimation(JUMP1, false);
    m_playerAnimationState = AnimationState::JUMPING;
}

// The mission count for double jumps is made here, because PlayerController::ApplyJumpForce counts
// single jumps alone.
void PlayerAnimation::DoubleJump() {
    Mission::AddProgressToMissions(MissionType::DoubleJump, 1);
    PlayPlayerAnimation(JUMP2, false);
    m_playerAnimationState = AnimationState::DOUBLE_JUMPING;
}

// The state stays as it was, so a turn in mid-jump is still JUMPING and ends by the jump's own
// rule.
void PlayerAnimation::ChangeLane(bool left, bool grounded) {
    AudioManager::PlaySound(kLaneSounds[eng::Random::Range(1, 4) - 1]);
    const std::string_view clip = left ? MOVE_LEFT : MOVE_RIGHT;
    eng::Animation* a = Clips();
    if (!a) return;
    // The same turn again, before the first is over, is rewound so that the second swipe shows as
    // well.
    if (a->IsPlaying(clip)) {
        a->Rewind(clip);
        a->CrossFade(clip, 0.3f);
    } else if (grounded) {
        a->Play(clip);
    } else {
        a->CrossFade(clip, 0.3f);
    }
}

void PlayerAnimation::Slide(bool onBelly) {
    eng::Animation* a = Clips();
    if (a && a->isPlaying()) a->Stop();
    std::string_view clip = SLIDE2;
    if (!onBelly) {
        // The upper bound is exclusive: 0, 1 and 2 give the three slide clips. On the belly it is
        // SLIDE2 without a draw.
        const int pick = eng::Random::Range(0, 3);
        clip = pick == 0 ? SLIDE1 : pick == 1 ? SLIDE2 : SLIDE3;
    }
    PlayPlayerAnimation(clip, true);
    m_playerAnimationState = AnimationState::SLIDING;
}

void PlayerAnimation::Stumble() {
    // This is the copy taken by CheckRightAnimationPlaying, so it can be one frame behind the
    // controller's state.
    if (currentPlayerState == PlayerState::SuperBoost) return;
    m_playerAnimationState = AnimationState::STUMBLE;
    PlayPlayerAnimation(STUMBLE, true);
}

void PlayerAnimation::JumpDrop(float velocity, bool dead, float feetHeight) {
    // A drop clip already playing is left alone, otherwise each call during a fall would start the
    // fade again.
    if (dead || IsPlaying(SLIDE1) || IsPlaying(JUMP_DROP) || IsPlaying(SLIDE2) || IsPlaying(SLIDE3) ||
        currentPlayerState != PlayerState::Running)
        return;
    // The falling state goes with the drop clip only: set on every call it would wipe out a
    // stumble in the air at once.
    if (velocity < 0 && feetHeight > 0.75f) {
        PlayPlayerAnimation(JUMP_DROP, true, 0.175f);
        m_playerAnimationState = AnimationState::FALLING;
    }
}

void PlayerAnimation::JumpLand() {
    // A landing without the drop clip changes nothing here; CheckRightAnimationPlaying ends the
    // jump pose instead.
    if (IsPlaying(JUMP_DROP)) {
        PlayPlayerAnimation(RUN, false);
        m_playerAnimationState = AnimationState::RUNNING;
    }
}

void PlayerAnimation::CheckSlide() {
    if (!IsPlaying(SLIDE1) && !IsPlaying(SLIDE2) && !IsPlaying(SLIDE3)) PlayRun();
}

void PlayerAnimation::PlayDeathAnim() {
    PlayPlayerAnimation(HIT, false);
    // The per-frame check does nothing for HIT, which keeps the crash pose from being replaced by
    // the run.
    m_playerAnimationState = AnimationState::HIT;
}

void PlayerAnimation::UpdateAnimationSpeeds(float m) {
    SetSpeed(RUN, static_cast<float>(TempData::PlayerRunSpeed) + 0.6f);
    if (m != 1) {
        // Slow motion slows the clips, but a multiplier above 1 does not speed them up: 0.5 gives
        // jumps 0.5 and slides 0.35, while 2 gives 1 and 0.7.
        const float s = std::min(m, 1.0f);
        SetSpeed(JUMP1, s);
        SetSpeed(JUMP2, s);
        SetSpeed(SLIDE1, 0.7f * s);
        SetSpeed(SLIDE2, 0.7f * s);
        SetSpeed(SLIDE3, 0.7f * s);
    }
}

void PlayerAnimation::CheckRightAnimationPlaying(bool grounded, PlayerState state) {
    // Stored before the early return, so that Stumble and JumpDrop also learn of states in which
    // no clip is corrected.
    currentPlayerState = state;
    if (state != PlayerState::Running && state != PlayerState::SuperBoost) return;
    switch (m_playerAnimationState) {
        case AnimationState::RUNNING:
            if (!IsPlaying(RUN) && !IsPlaying(MOVE_LEFT) && !IsPlaying(MOVE_RIGHT)) PlayRun();
            break;
        case AnimationState::FALLING:
            if (grounded && !IsPlaying(RUN) && !IsPlaying(MOVE_LEFT) && !IsPlaying(MOVE_RIGHT) && !IsPlaying(JUMP1) &&
                !IsPlaying(SLIDE1))
                PlayRun();
            break;
        case AnimationState::SLIDING:
            if (grounded && !IsPlaying(SLIDE1) && !IsPlaying(SLIDE2) && !IsPlaying(SLIDE3)) PlayRun();
            break;
        case AnimationState::STUMBLE:
            if (grounded && !IsPlaying(STUMBLE)) PlayRun();
            break;
        case AnimationState::SUPER_BOOST: PlayBoost(); break;
        case AnimationState::JUMPING:
        case AnimationState::DOUBLE_JUMPING:
            // A jump that lands on a raised surface never plays the drop clip, so nothing else
            // would end the jump pose: back to running once down and the jump clip is over.
            if (grounded && !IsPlaying(JUMP1) && !IsPlaying(JUMP2)) PlayRun();
            break;
        case AnimationState::HIT: break;
    }
}

void PlayerAnimation::PlayBoost() {
    // Called every frame in the SUPER_BOOST state; without the test the clip would restart each
    // time.
    if (!IsPlaying(BOOST)) PlayPlayerAnimation(BOOST, false);
}

}  // namespace Vantrel::GameEngine
