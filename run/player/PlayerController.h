#pragma once
// The runner: one component of the main scene, reached through Instance. Each run the run
// controller calls CreatePlayer, which builds the character model and the per-run companions
// (camera target, movement, clips); while the game plays and is not paused it calls OnUpdate
// once a frame.
//
// The frame: sub-steps of at most 1/60 s (speed, then position: lean, jump and landing, slide,
// model, camera target, side walls), then one pass over the frame's path for obstacles, then
// the distance count that moves the runner from cell to cell. Speeds are in cells per second;
// a cell is 39.99 units long and counts 25 m; lanes lie at -1.5, 0 and +1.5.
//
// A life ends in KillPlayer: the crash clip plays for 1.6 s of unpaused time, then either the
// revive protection brings the runner back by itself or the router opens the save-me screen,
// which answers with OnMenuResurrect (revive) or SendToDeathMenu (the run's end: records saved,
// results screen). A forced KillPlayer ends the run at once, without the animation or records.
#include <memory>
#include <vector>

#include "foundation/QueueableAction.h"
#include "leveldata/LevelEnums.h"
#include "platform/core/template.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/trail_renderer.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/layers.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "run/input/InputManager.h"
#include "run/player/PlayerPowerups.h"
#include "run/player/PlayerState.h"

namespace Vantrel::GameEngine {

class stCell;
class GameCamera;
class csSmoothFollow;
class PlayerAnimation;
class PlayerMovement;

class PlayerController : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PlayerController")

    static inline eng::Ref<PlayerController> Instance;

    static constexpr float kStartTimer = 0.348f;  // where a run begins within its first cell
    static constexpr float kMetresPerCell = 25;
    static constexpr float kQueuedJumpLife = 0.4f;
    static constexpr float RAY_HEIGHT = 0.55f;

    // probe offsets from a sampled position
    static constexpr eng::Vector3 PLAYER_RAY_OFFSET{0, 0.1f, 0.05f}, PLAYER_RAY_OFFSET_RIGHT{0.25f, 0.1f, 0.05f},
        PLAYER_RAY_OFFSET_LEFT{-0.25f, 0.1f, 0.05f}, PLAYER_RAY_OFFSET_SIDE{0, 0.1f, 0.85f},
        PLAYER_RAY_OFFSET_SIDE2{0, 0.1f, -0.1f};
    static constexpr eng::LayerMask m_BreakableLayerMask = eng::LayerMask::AllExcept({13});
    static constexpr eng::LayerMask m_ForwardCollisionMask = eng::LayerMask::AllExcept({9, 11, 13, 14, 17, 18, 22, 23});
    static constexpr eng::LayerMask m_SlidingCollisionMask =
        eng::LayerMask::AllExcept({9, 13, 14, 15, 16, 17, 18, 22, 23});
    static constexpr eng::LayerMask m_SideCheckCollisionMask = eng::LayerMask::AllExcept({18, 22});
    static constexpr eng::LayerMask m_ShadowCollisionMask = eng::LayerMask::AllExcept({18});

    // ---- ground effects (read by the collision pass)
    float jumpPadImpulse = 1.3f, jumpPadSpeed = 1.5f, jumpPadSpeedDuration = 3, fastLane = 1.75f,
          fastLaneSpeedDuration = 5, slowLane = 0.5f, slowLaneSpeedDuration = 3;

    // ---- motion
    bool canJumpLand = false;
    bool canDoubleJump = true;
    bool canSpring = true;
    bool inPipe = false;
    eng::Ref<eng::BoxCollider> pipeCollider;
    bool onSlide = false;
    bool checkSides = false;
    bool m_MovingLeft = false;
    float timeRunning = 0;

    // ---- speed
    float superBoostSpeed = 5;
    float boostMult = 1;  // the boost factor of sprints and super boosts; kept between runs
    float PlayerUpdateTimeMultiplier = 1;

    // ---- state
    PlayerState currentPlayerState = PlayerState::Dead;
    bool m_IsInResurrectionMenu = false;
    float Lane = 0;  // the lane being run in or moved to: -1.5, 0 or +1.5

    // ---- positions
    eng::Vector3 Position{};
    eng::Vector3 m_PreviousPositionForCoinCalc{};
    eng::Vector3 previousPlayerPos{};
    float lerpCameraX = 0;

    std::vector<QueueableAction> m_ActionQueue;
    eng::RaycastHit m_FrontRayCast;

    // ---- crash
    ObstacleAnimationType deathAnim = ObstacleAnimationType::DEFAULT;
    ObstacleHitSound obsHitSound = ObstacleHitSound::DEFAULT;

    // ---- effects (made in Awake when the scene sets none; they outlive the model)
    eng::Ref<eng::GameObject> particleHolder;
    eng::Ref<eng::ParticleSystem> CoinParticles, betterCoinParticles, heartParticles, cardGainParticle,
        feetCloudParticle, speedLineParticles, invincibilityCircle, cloudBlast, m_Smoke;
    // played where the runner lands in water
    std::vector<eng::Ref<eng::ParticleSystem>> SplashParticles;
    std::shared_ptr<eng::Material> rainbowMaterial;
    eng::TemplatePtr MagnetHelmetPrefab;
    // The shadow: made from ShadowPrefab at a run's start, it lies on whatever is below the
    // runner and grows with the height above it; the shield circle rides on it.
    eng::TemplatePtr ShadowPrefab;
    eng::Ref<eng::GameObject> m_PlayerShadow;
    eng::Vector3 shadowScale = eng::Vector3::One();
    eng::Transform* PlayerShadowTransform() const;
    // The ribbon behind the runner's feet; ended (its points dropped) whenever the runner leaves
    // the ground, so it never hangs in the air behind a jump.
    eng::Ref<eng::TrailRenderer> trailEmmiter;
    void EndTrail() const;

    // ---- per run
    std::unique_ptr<PlayerPowerups> playerPowerups;
    std::unique_ptr<GameCamera> gameCamera;
    std::unique_ptr<PlayerAnimation> playerAnim;
    std::unique_ptr<PlayerMovement> playerMovement;
    eng::Ref<eng::GameObject> _playerObject;

    // ---- scene
    eng::Ref<csSmoothFollow> m_CameraSmoothFollow;
    bool isAI = false;
    bool DebuggingCamera = false;

    PlayerController();
    ~PlayerController() override;

    // A fresh runner on the first live cell at the run's start speed. keepBuilt: the run goes on
    // (the rainbow-road switches): the model of the same character, the camera target and the
    // runner's records already made are set back to a new runner's state, not made again.
    void CreatePlayer(stCell* firstCell, bool keepBuilt = false);
    // The runner's frame.
    void OnUpdate();
    // Between runs: no runner on the track (the menu's track), its model and target gone.
    void RemovePlayer();

    bool IsOnGround() const;
    bool ShouldInstaDrop();
    void ApplyJumpForce(bool doubleJump, float jumpMod);
    void ResetGameValues();
    void ResetPlayerHeight();
    void IterativeUpdate(float dt);
    void Stumble();
    static float WorkOutMaxJumpHeight(float velocity) { return velocity * velocity / (2 * 7.38f); }

    // ---- input
    void OnSwipeReceived(InputManager* sender, SwipeDirection direction);
    void OnTapReceived(InputManager* sender, const eng::Touch& touch) { (void)sender, (void)touch; }
    void OnDoubleTap(InputManager* sender, const eng::Touch& touch);
    void OnJump();
    void HandleKeyboardInput() {}
    void OnSingleTap() {}

    // ---- called by the movement
    void OnJumpLanded(eng::GameObject* hitObject, const eng::RaycastHit& hit);
    eng::Vector3 ModelPosition() const;

    // Ends a life (not forced) or the run at once (forced: no animation, no records). Not
    // forced, a call while dead or on a cell without a tile does nothing at all, so later
    // samples and sub-steps of the same frame cannot kill twice or count distance twice.
    void KillPlayer(bool forceDeath, eng::Transform* hitObject, bool instantKill = false);
    // The revive of the save-me screen (and the automatic one): running again after 0.5 s.
    void OnMenuResurrect();
    // The run's end after a declined revive: records saved once, the results screen shown.
    void SendToDeathMenu();
    void SavePlayerData();
    void ResetPlayerData();
    void CleanupPlayerObjects();
    void ActivatePaidResurrection();
    void OnUsedResurrection();
    void UpdateResurrectionTimers();
    void OpenResurrectionPrompt();
    static void PlayObstacleHitSound(ObstacleHitSound sound);
    // The save-me screen is waiting for an answer.
    bool IsInResurrectionMenu() const { return m_IsInResurrectionMenu; }
    // The death animation or the revive's wait is under way.
    bool IsDying() const { return m_DeathRoutine; }
    bool IsReviving() const { return m_ReviveRoutine; }

    // ---- coins and rings, at a sample position
    void UpdateCoins(eng::Vector3 p);
    void CheckCoins(eng::Vector3 p, stCell* cell);
    void UpdateCoinRings(eng::Vector3 p);
    void UpdateCoinRingsForCell(eng::Vector3 p, stCell* cell);
    void CreateCoinRings();
    PlayerPowerups* Powerups() const { return playerPowerups.get(); }

    PlayerMovement* Movement() const { return playerMovement.get(); }
    PlayerAnimation* Animation() const { return playerAnim.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePlayer();
    void UpdateSpeed(float dt);
    void UpdatePosition(float dt);
    void UpdateLeanCamera(float dt);
    void UpdateCollisions();
    void CalculateForwardCollisionForPosition(eng::Vector3 p);
    void CheckFrontRayTran(eng::GameObject* obj, bool canHarm, bool hitBoth);
    void CheckSide(eng::Vector3 q, bool left);
    void CheckInPipe(eng::Vector3 position);
    void CountDistance();
    void CheckState();
    void CreateCharacterModel(bool keepBuilt = false);
    void StartSuperBoost();
    eng::Routine SpringRearm();
    eng::Routine SuperBoostEnd();
    eng::Routine ReleaseAssets();
    eng::Routine PlayDeathAnimation();
    // ---- ground effects under the runner (speed lane, slow lane, jump pad)
    void ShadowUpdate();
    // The lean step's placing: on the hit below the model, turned to the surface.
    void PlaceShadowOnGround();
    void ScaleShadow(float hitDistance);
    void SetShadowVisible(bool visible);
    // The shield circle back on the effects' holder, the trail off the model, the shadow gone.
    void ReleaseRunObjects();
    void SpeedLaneFunction(float factor, float duration);
    void JumpPadFunction(float height, float factor, float duration);
    void RestartTempSpeed(float factor, float duration);
    eng::Routine TemporarilyChangeSpeed(float factor, float duration, bool persistUntilGrounded);
    eng::Routine ObstaclePowerUpDisable(std::string word);
    eng::RaycastHit _shadowRay;
    bool _obstaclePowerUpDisabled = false;
    eng::Coroutine _tempSpeed;
    eng::Routine WaitForResurrection();
    void MakeDefaultEffects();
    bool m_DeathRoutine = false, m_ReviveRoutine = false;
    int m_RunId = 0;
    bool m_RunEnded = false;  // forced out or at the results: nothing more counts until the next run
    float m_RingClock = 0;
    int prevLane = 0;

    int m_SwipeSub = 0, m_TapSub = 0, m_DoubleTapSub = 0;
    eng::Ref<InputManager> m_InputManager;
    bool m_SuperBoostRoutine = false;
};

}  // namespace Vantrel::GameEngine
