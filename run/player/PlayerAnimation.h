#pragma once
// The clips of the runner's character model: which one plays when the runner jumps, slides,
// changes lane, stumbles, falls, lands or crashes, a per-frame correction when nothing suitable
// plays, and clip speeds that follow the run speed.
#include <string_view>

#include "platform/core/object.h"
#include "run/player/PlayerState.h"

namespace eng {
class Animation;
class GameObject;
}  // namespace eng

namespace Vantrel::GameEngine {

enum class AnimationState { RUNNING = 0, JUMPING = 1, DOUBLE_JUMPING = 2, FALLING = 3, SLIDING = 4, HIT = 5, STUMBLE = 6, SUPER_BOOST = 7 };

class PlayerAnimation {
public:
    static constexpr std::string_view RUN = "run", MOVE_LEFT = "turn left", MOVE_RIGHT = "turn right", JUMP1 = "jump1",
                                      JUMP2 = "jump2", JUMP_DROP = "drop", SLIDE1 = "slide1", SLIDE2 = "slide2",
                                      SLIDE3 = "slide3", HIT = "crash1", STUMBLE = "stumble", BOOST = "basket";

    explicit PlayerAnimation(eng::GameObject* model);

    void PlayRun();
    void StartBoost();
    void EndBoost();
    void Jump();
    void DoubleJump();
    void ChangeLane(bool left, bool grounded);
    void Slide(bool onBelly);
    void Stumble();
    void JumpDrop(float velocity, bool dead, float feetHeight);
    void JumpLand();
    void CheckSlide();
    void PlayDeathAnim();
    void UpdateAnimationSpeeds(float timeMultiplier);
    void CheckRightAnimationPlaying(bool grounded, PlayerState state);
    void PlayBoost();

    bool IsPlaying(std::string_view clip) const;
    AnimationState m_playerAnimationState = AnimationState::RUNNING;
    PlayerState currentPlayerState = PlayerState::Running;

private:
    void PlayPlayerAnimation(std::string_view clip, bool crossfade, float blend = 0.3f);
    eng::Animation* Clips() const;
    void SetSpeed(std::string_view clip, float speed);

    eng::Ref<eng::GameObject> m_PlayerObject;
    mutable eng::Ref<eng::Animation> m_Animation;
    mutable bool m_Looked = false;
};

}  // namespace Vantrel::GameEngine
