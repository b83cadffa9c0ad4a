/*
 * Carries one runner through a run: builds it, moves it, tests it against the track and takes it
 * away again. CreatePlayer must come first, since the frame code does nothing until playerMovement
 * exists. Each frame UpdatePlayer advances speed and position in short sub-steps, then sweeps the
 * path just covered for pickups and obstacles, and finally places the shadow and reads the ground
 * tag under it. Swipes arrive as events between frames and change the target lane, the slide or
 * the jump velocity, which the next sub-step picks up. TempData holds the shared run state, above
 * all the current cell, the progress through it and the speed.
 */
#include "run/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "foundation/AttachmentManager.h"
#include "foundation/AudioManager.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/template.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "progression/Mission.h"
#include "run/GameManager.h"
#include "run/NoJumpZone.h"
#include "run/TutorialManager.h"
#include "run/camera/GameCamera.h"
#include "run/player/PlayerAnimation.h"
#include "run/ObstacleOverride.h"
#include "run/SmashObstacle.h"
#include "run/player/MagnetController.h"
#include "run/player/PlayerMovement.h"
#include "platform/physics/box_collider.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
constexpr float kSubStep = 1.0f / 60.0f;
constexpr float kCollisionSample = 0.016f;
// named sounds picked 1..3 at random, without building a string each time
constexpr std::string_view kJumpSounds[] = {"Jump 1", "Jump 2", "Jump 3"};
constexpr std::string_view kSpringSounds[] = {"Spring Pad 1", "Spring Pad 2", "Spring Pad 3"};
constexpr std::string_view kLandingSounds[] = {"Landing 1", "Landing 2", "Landing 3"};
// Range(1, 4) leaves out 4, so the index is 0 to 2. Taking the array by reference to exactly three
// names makes a list of another length fail to compile.
std::string_view OneOf(const std::string_view (&names)[3]) { return names[eng::Random::Range(1, 4) - 1]; }

// Some obstacle tags sit on the parent of the collider that was hit. A null object or one at the
// scene root counts as not tagged.
bool ParentTagged(eng::GameObject* obj, std::string_view tag) {
    eng::Transform* parent = obj ? obj->transform().Parent() : nullptr;
    return parent && parent->gameObject()->Tag() == tag;
}
}  // namespace

PlayerController::PlayerController() { m_ActionQueue.reserve(8); }
PlayerController::~PlayerController() = default;

void PlayerController::Awake() {
    Instance = this;
    MakeDefaultEffects();
}

void PlayerController::OnDestroy() {
    if (InputManager* in = m_InputManager.Get()) {
        // The handlers added in Start capture this, so they have to go before the controller does,
        // or the next touch would call into a destroyed object.
        in->TouchSwipe.Remove(m_SwipeSub);
        in->TouchTap.Remove(m_TapSub);
        in->TouchDoubleTap.Remove(m_DoubleTapSub);
    }
    // Another controller may have taken over Instance in its own Awake; its entry must not be
    // wiped.
    if (Instance == this) Instance = nullptr;
}

void PlayerController::Start() {
    StartCoroutine(ReleaseAssets());
    if (eng::Camera* cam = eng::Camera::Main()) m_CameraSmoothFollow = cam->gameObject()->GetComponent<csSmoothFollow>();
    m_InputManager = InputManager::Instance.Get();
    // An AI runner takes no subscription, so the player's swipes and taps do not steer it.
    if (!isAI)
        if (InputManager* in = m_InputManager.Get()) {
            m_SwipeSub = in->TouchSwipe.Add([this](InputManager* s, SwipeDirection d) { OnSwipeReceived(s, d); });
            m_TapSub = in->TouchTap.Add([this](InputManager* s, const eng::Touch& t) { OnTapReceived(s, t); });
            m_DoubleTapSub = in->TouchDoubleTap.Add([this](InputManager* s, const eng::Touch& t) { OnDoubleTap(s, t); });
        }
    lerpCameraX = Position.x;
}

eng::Routine PlayerController::ReleaseAssets() {
    // Unused assets are released about 10, 40, 70 seconds after the start and so on; the loop has
    // no end of its own.
    auto first = eng::WaitForSeconds(10.0);
    co_await first;
    while (true) {
        eng::Resources::UnloadUnusedAssets();
        auto wait = eng::WaitForSeconds(30.0);
        co_await wait;
    }
}

// ------------------------------------------------------------------ a run's runner

void PlayerController::ResetGameValues() {
    // SpringRearm gives up without rearming when a run ends during its wait, so a new run has to
    // rearm the springs itself.
    canSpring = true;
    inPipe = false;
    if (playerMovement) *playerMovement = PlayerMovement{};
    Position = {};
    m_PreviousPositionForCoinCalc = {};
    // Zero means "no probe yet": CalculateForwardCollisionForPosition replaces it with the first
    // sample, so no sweep begins at the origin by mistake.
    previousPlayerPos = {};
    currentPlayerState = PlayerState::Running;
    m_ActionQueue.clear();
    checkSides = false;
    canJumpLand = false;
    canDoubleJump = true;
    timeRunning = 0;
    Lane = 0;
    TempData::ResetData();
}

void PlayerController::ResetPlayerHeight() {
    if (!playerMovement) return;
    playerMovement->m_PlayerJumpHeight = 0;
    playerMovement->m_PlayerJumpVelocity = 0;
}

// With keepBuilt the objects of the last run are set back to their first state, otherwise they are
// made anew. The order matters: the movement record must exist before ResetGameValues clears it,
// the model before PlayerAnimation looks up its clips, and the TempData values of the start are
// written after ResetGameValues, which resets TempData.
void PlayerController::CreatePlayer(stCell* firstCell, bool keepBuilt) {
    if (keepBuilt && gameCamera) {
        // The target object outlives the reset of the camera record; without this copy the
        // assignment below would lose the reference to it.
        eng::Ref<eng::GameObject> target = gameCamera->cameraTarget;
        *gameCamera = GameCamera{};
        gameCamera->cameraTarget = target;
    } else {
        if (gameCamera) gameCamera->Cleanup();
        gameCamera = std::make_unique<GameCamera>();
    }
    // the records are set back to their first state (ResetGameValues below does the movement's)
    if (!keepBuilt || !playerMovement) playerMovement = std::make_unique<PlayerMovement>();
    if (keepBuilt && playerPowerups)
        *playerPowerups = PlayerPowerups{};
    else
        playerPowerups = std::make_unique<PlayerPowerups>();
    m_RunEnded = false;
    m_IsInResurrectionMenu = false;
    ++m_RunId;
    m_DeathRoutine = m_ReviveRoutine = false;
    ResetGameValues();
    if (rainbowMaterial) rainbowMaterial->SetFloat("_Alpha", 0);
    if (m_InputManager) m_InputManager->ClearSwipeData();
    CreateCharacterModel(keepBuilt);
    TempData::CharacterUsedOnRun = SaveData::CurrentCharacter();
    TempData::CharacterCostumeUsedOnRun = TempData::CurrentCharacterCostume;
    if (keepBuilt && playerAnim)
        *playerAnim = PlayerAnimation(_playerObject.Get());
    else
        playerAnim = std::make_unique<PlayerAnimation>(_playerObject.Get());
    playerAnim->PlayRun();
    // The trail rides at the model's feet. The model is a root object here, so the trail goes
    // under the model itself: under the model's parent (the scene root) it would stand still.
    if (eng::TrailRenderer* trail = trailEmmiter.Get())
        if (eng::GameObject* m = _playerObject.Get()) {
            trail->transform().SetParent(&m->transform(), false);
            trail->transform().SetLocalPosition({0, 0.05f, 0});
            // The trail has just jumped to a new place, so points recorded elsewhere are dropped
            // rather than joined by a long streak.
            trail->Clear();
        }
    TempData::PlayerCurrentCell = firstCell;
    TempData::PlayerTimer = kStartTimer;
    TempData::PlayerRunSpeed = RemoteConfiguration::MinSpeed();
    TempData::UnaffectedPlayerRunSpeed = TempData::PlayerRunSpeed;
    if (firstCell) firstCell->Visited = true;
    // placed at once, so the first frame's rays and samples start where the run does
    stCell* cell = TempData::PlayerCurrentCell;
    const eng::Vector3 c = cell ? cell->CellPosition : eng::Vector3{};
    // The same formula as in UpdatePosition, so the first sub-step continues from here without a
    // jump.
    Position = {c.x, 0, std::max(c.z + TempData::PlayerTimer * stCell::kCellLength - stCell::kCellLength * 0.5f, -5.89f)};
    if (eng::GameObject* m = _playerObject.Get()) {
        m->transform().SetPosition(Position);
        gameCamera->PlaceCameraTarget(m->transform());
    }
    m_PreviousPositionForCoinCalc = Position;
    TempData::PlayerPosition = Position;
    // the effects ride on the runner
    if (eng::GameObject* m = _playerObject.Get())
        if (eng::GameObject* holder = particleHolder.Get()) {
            holder->transform().SetParent(&m->transform(), false);
            holder->transform().SetLocalPosition({});
        }
    // one shadow a run (a run's end destroys it), made out of sight until the first ray places it
    if (!m_PlayerShadow && ShadowPrefab) {
        eng::GameObject* shadow = eng::Instantiate(ShadowPrefab, {-10000, -10000, -10000}, eng::Quaternion::Identity());
        m_PlayerShadow = shadow;
        // The untouched scale is kept as the base for ScaleShadow. Scaling the current value each
        // frame would compound.
        shadowScale = shadow->transform().LocalScale();
    }
    SetShadowVisible(true);
    // the shield circle lies on the ground with the shadow
    if (eng::Transform* shadow = PlayerShadowTransform())
        if (eng::ParticleSystem* circle = invincibilityCircle.Get()) {
            circle->transform().SetParent(shadow, false);
            circle->transform().SetLocalPosition({});
        }
    MagnetController* magnet = nullptr;
    if (eng::GameObject* m = _playerObject.Get()) {
        magnet = m->GetComponent<MagnetController>();
        if (magnet && magnet->MagnetHelmet && keepBuilt) {
            // a kept model's helmet is off, as on a model just made
            magnet->HideMagnetHelmet();
            magnet->HideHelmet();
        }
        // A helmet is made just for a model that has none, so a kept model does not gather another
        // with every run.
        if (magnet && !magnet->MagnetHelmet && MagnetHelmetPrefab) {
            eng::GameObject* helmet = eng::Instantiate(MagnetHelmetPrefab, {0, 0.25f, 0}, eng::Quaternion::Identity());
            magnet->Setup(helmet, m->transform());
        }
    }
    playerPowerups->Start(magnet, rainbowMaterial, invincibilityCircle.Get(), cloudBlast.Get());
    m_RingClock = 0;
    prevLane = 0;
    // The main camera follows the player's runner; an AI runner leaves it alone.
    if (!isAI)
        if (csSmoothFollow* f = m_CameraSmoothFollow.Get()) f->SetNewTarget(gameCamera->cameraTran());
}

void PlayerController::CreateCharacterModel(bool keepBuilt) {
    Character* character = CharacterManager::CurrentCharacter();
    eng::TemplatePtr model = character ? character->characterInGame : nullptr;
    auto profile = CharacterManager::GameProfile();
    const eng::Vector3 at = profile ? profile->inGameCharacterPosition : eng::Vector3{};
    const eng::Vector3 euler = profile ? profile->inGameCharacterRotation : eng::Vector3{};
    eng::Vector3 scale = profile ? profile->inGameCharacterScale : eng::Vector3::One();
    // A zero scale in the profile is read as "not set", since it would make the model vanish.
    if (scale == eng::Vector3{}) scale = eng::Vector3::One();
    // the run goes on with the same character: its model, attachments on, stands in again
    if (eng::GameObject* old = _playerObject.Get(); keepBuilt && old && !old->IsDestroyingInHierarchy() &&
                                                    (model ? old->TemplateId() == model->id : old->TemplateId().empty())) {
        old->transform().SetPosition(at);
        old->transform().SetRotation(eng::Quaternion::Euler(euler));
        old->transform().SetLocalScale(scale * RemoteConfiguration::characterScaleMultiplier());
        return;
    }
    if (eng::GameObject* old = _playerObject.Get()) eng::Destroy(old);
    _playerObject = nullptr;
    eng::GameObject* go = model ? eng::Instantiate(model, at, eng::Quaternion::Euler(euler)) : nullptr;
    // a scene without a roster (tests, a bare run) still runs: an empty model stands in
    if (!go) go = eng::CreateGameObject("Runner");
    go->transform().SetLocalScale(scale * RemoteConfiguration::characterScaleMultiplier());
    if (character)
        if (CharacterManager* cm = CharacterManager::Instance())
            if (auto* am = go->GetComponent<AttachmentManager>()) cm->ApplyAttachments(character, am, false);
    _playerObject = go;
}

void PlayerController::RemovePlayer() {
    // Dead remains the state between runs: UpdatePlayer then moves nothing and CheckState does not
    // turn it back to Running. CreatePlayer does that through ResetGameValues.
    currentPlayerState = PlayerState::Dead;
    ++m_RunId;  // a death or revive still waiting belongs to the run that is gone
    m_DeathRoutine = m_ReviveRoutine = false;
    if (_tempSpeed) StopCoroutine(_tempSpeed);
    _tempSpeed = {};
    _obstaclePowerUpDisabled = false;
    m_IsInResurrectionMenu = false;
    ReleaseRunObjects();
    if (gameCamera) gameCamera->Cleanup();
    if (eng::GameObject* m = _playerObject.Get()) eng::Destroy(m);
    _playerObject = nullptr;
    // It refers to the model destroyed above, so it goes too; the users of playerAnim test it for
    // null.
    playerAnim.reset();
}

// Not the same as Position while a model exists: UpdatePosition sets Position.x back to 0 after
// placing the model, so the sideways place in the lanes is found on the model alone. Anything that
// tests against the track should ask here.
eng::Vector3 PlayerController::ModelPosition() const {
    eng::GameObject* m = _playerObject.Get();
    return m ? m->transform().Position() : Position;
}

// ------------------------------------------------------------------ the frame

void PlayerController::OnUpdate() {
    if (csSmoothFollow* f = m_CameraSmoothFollow.Get()) {
        if (TempData::DistanceThisRun >= 30) f->rotationDamping = 5;
        f->distanceDamping = 6;
        f->TargetDistance = 4;
    }
    UpdatePlayer();
    TempData::PlayerPosition = ModelPosition();
    // the coin burst leaves from just above the runner, turned with it
    if (eng::ParticleSystem* coins = CoinParticles.Get())
        if (eng::GameObject* m = _playerObject.Get()) {
            eng::Transform& t = coins->transform();
            t.SetEulerAngles(m->transform().EulerAngles() + eng::Vector3{320, 50, 180});
            t.SetPosition(m->transform().Position() + eng::Vector3{0, 0.05f, 0});
        }
    // This comes after UpdatePlayer, so that the correction judges the clips which this frame's
    // movement, landings and crashes have already started.
    if (playerAnim) playerAnim->CheckRightAnimationPlaying(IsOnGround(), currentPlayerState);
    CheckState();
}

void PlayerController::CheckState() {
    if (currentPlayerState == PlayerState::Dead) return;
    // Every living state except SuperBoost falls back to Running each frame, so a different state
    // set elsewhere lasts no longer than this call.
    if (currentPlayerState != PlayerState::SuperBoost) currentPlayerState = PlayerState::Running;
    if (TempData::CoinSprintTime > 0) CreateCoinRings();
}

void PlayerController::UpdatePlayer() {
    // While the resurrection menu is up the runner is frozen completely, even the sinking of a
    // dead one.
    if (m_IsInResurrectionMenu || !playerMovement) return;
    const float frame = eng::Time::DeltaTime();
    if (currentPlayerState == PlayerState::Dead) {
        // a dead runner sinks onto the ground below it
        if (eng::GameObject* m = _playerObject.Get()) {
            eng::Vector3 p = m->transform().Position();
            eng::RaycastHit hit;
            // The ray starts above the model and one unit behind Position.z. The model sinks at
            // most 3 units a second: with a frame of 0.02 s and ground at 0, a height of 1 becomes
            // 0.94. A model already below the ground is lifted onto it at once.
            if (eng::Physics::Raycast({p.x, p.y + RAY_HEIGHT, Position.z - 1}, eng::Vector3::Down(), hit, 1000,
                                      m_BreakableLayerMask)) {
                p.y = p.y > hit.point.y ? std::max(hit.point.y, p.y - 3 * frame) : hit.point.y;
                m->transform().SetPosition(p);
            }
        }
        return;
    }
    // the mission tile hook runs here; it has nothing to do
    float left = frame;
    // A long frame is cut into steps of at most 1/60 s, which keeps jumps and easing alike at low
    // frame rates. A frame of 0.04 s gives two full steps and one of about 0.0067 s.
    while (left > 0) {
        const float dt = std::min(left, kSubStep);
        left -= dt;
        IterativeUpdate(dt);
        // a death in one sub-step ends the frame's motion: later ones would land (and die) again
        if (currentPlayerState == PlayerState::Dead) break;
    }
    CheckInPipe(ModelPosition());
    // Run once for the whole frame and not per sub-step, because it samples the path between the
    // last frame's place and this one by itself.
    UpdateCollisions();
    if (playerAnim) playerAnim->UpdateAnimationSpeeds(PlayerUpdateTimeMultiplier);
    // the slow zones exist for the tutorial only; its speed factor is read only until it is done
    if (!TutorialManager::CompletedTutorial()) TutorialManager::UpdateTutorial(ModelPosition());
    // The collisions just above may have killed the runner, hence the second look at the state.
    if (currentPlayerState != PlayerState::Dead) UpdateResurrectionTimers();
    ShadowUpdate();
}

void PlayerController::IterativeUpdate(float dt) {
    UpdateSpeed(dt);
    UpdatePosition(dt);
}

void PlayerController::UpdateSpeed(float dt) {
    if (TempData::GameState != GameState::Pause && !TempData::InCutscene) {
        timeRunning += dt;
        if (!TempData::SpeedOverride()) {
            // Taken from the speed of the step before. It is not refreshed while an override runs,
            // so TemporarilyChangeSpeed has an unaltered base to multiply.
            TempData::UnaffectedPlayerRunSpeed = static_cast<float>(TempData::PlayerRunSpeed);
            const float minS = RemoteConfiguration::MinSpeed(), maxS = RemoteConfiguration::MaxSpeed();
            const float ramp = RemoteConfiguration::TimeTillMaxSpeed();
            float speed;
            if (!TutorialManager::CompletedTutorial()) {
                speed = minS * TutorialManager::TutorialSpeed;
            } else if (TempData::ChallengeModeEnabled) {
                // a ramp time of zero would divide by zero: such a run is at full speed at once
                speed = (ramp > 0 ? minS + (maxS - minS) / ramp : maxS) * TempData::ChallengeSpeedMultiplier;
            } else {
                // A straight climb over the run time: from 1 to 2 in 100 seconds, the speed after
                // 50 seconds is 1.5.
                speed = ramp > 0 ? minS + timeRunning * (maxS - minS) / ramp : maxS;
                // std::clamp is undefined when its low bound exceeds its high one, so the two
                // configured speeds are sorted first.
                speed = std::clamp(speed, std::min(minS, maxS), std::max(minS, maxS));
            }
            float target, rate;
            if (currentPlayerState == PlayerState::SuperBoost) {
                // A super boost pulls towards its top speed while 7 seconds or more remain and
                // then eases back to 1, so the runner has slowed before the protection ends.
                target = TempData::SuperBoostTime >= 7 ? superBoostSpeed : 1.0f;
                rate = 0.3f * dt;
            } else {
                target = TempData::BoostTimeRemaining > 0 ? 2.0f : 1.0f;
                rate = dt;
            }
            // The multiplier approaches its target and does not jump to it: an ordinary boost from
            // 1 towards 2 reaches about 1.017 after a step of 1/60 s.
            boostMult = eng::mathf::Lerp(boostMult, target, rate);
            TempData::PlayerRunSpeed = speed * boostMult;
        }
        if (!DebuggingCamera && currentPlayerState != PlayerState::Dead) {
            const float speed = TempData::PlayerRunSpeed;
            // PlayerTimer is the progress through the current cell, from 0 to 1. At speed 1.5 and
            // multiplier 1 a step of 1/60 s adds 0.025, so a cell takes 40 steps.
            TempData::PlayerTimer += PlayerUpdateTimeMultiplier * dt * speed;
            TempData::AddScoreToRun(dt * 100 * speed * static_cast<float>(TempData::ScoreMultiplier()));
        }
    }
    // queued presses age paused or not
    const float now = eng::Time::TimeF();
    // Walking from the back keeps the remaining indexes valid after an erase.
    for (size_t i = m_ActionQueue.size(); i-- > 0;)
        if (now - m_ActionQueue[i].TimeOfArrival > kQueuedJumpLife)
            m_ActionQueue.erase(m_ActionQueue.begin() + static_cast<std::ptrdiff_t>(i));
}

void PlayerController::UpdatePosition(float dt) {
    stCell* cell = TempData::PlayerCurrentCell;
    const eng::Vector3 c = cell ? cell->CellPosition : eng::Vector3{};
    // Progress 0 lies half a cell length behind CellPosition, 0.5 on it and 1 half a length ahead.
    // The lower limit of -5.89 holds the runner back at the very start of the track.
    Position = {c.x, 0, std::max(c.z + TempData::PlayerTimer * stCell::kCellLength - stCell::kCellLength * 0.5f, -5.89f)};
    playerMovement->UpdatePlayerMovement(dt, *this, playerAnim.get());
    // the super-boosted runner keeps to the ground
    if (TempData::SuperBoostTime > 2) Position.y = 0;
    Lane = playerMovement->m_TargetTilt;
    eng::GameObject* model = _playerObject.Get();
    if (model) model->transform().SetPosition(Position);
    // The model has its sideways place by now. The camera gets x = 0 and receives its own, softer
    // shift in UpdateLeanCamera.
    Position.x = 0;
    if (gameCamera) {
        gameCamera->UpdatePosition({0, Position.y, Position.z}, eng::Quaternion::Identity(), IsOnGround(), dt,
                                   m_CameraSmoothFollow.Get());
        UpdateLeanCamera(dt);
    }
    if (checkSides && model) CheckSide(model->transform().Position(), m_MovingLeft);
    PlaceShadowOnGround();
    // IsSuperBoosting is a request rather than a state: StartSuperBoost clears it, so each request
    // is served once.
    if (TempData::IsSuperBoosting) StartSuperBoost();
}

void PlayerController::UpdateLeanCamera(float dt) {
    // The camera trails the runner sideways. Both factors of 0.9 apply, so for a tilt of 1 it
    // settles at 0.81.
    lerpCameraX = eng::mathf::Lerp(lerpCameraX, 0.9f * playerMovement->m_tilt, 8 * dt);
    gameCamera->Translate({0.9f * lerpCameraX, 0, 0});
}

void PlayerController::StartSuperBoost() {
    if (TempData::SuperBoostLevel == 1) {
        currentPlayerState = PlayerState::SuperBoost;
        if (playerAnim) playerAnim->StartBoost();
        TempData::SuperBoostTime = 15;
        // A countdown still running takes up the new 15 seconds. A second one would drain the same
        // SuperBoostTime twice as fast.
        if (!m_SuperBoostRoutine) StartCoroutine(SuperBoostEnd());
    } else {
        // At any level other than 1 the boost is lengthened and not started afresh.
        TempData::SuperBoostTime += 5;
    }
    TempData::IsSuperBoosting = false;
}

eng::Routine PlayerController::SuperBoostEnd() {
    m_SuperBoostRoutine = true;
    bool ended = false;
    while (true) {
        if (!TempData::IsPaused) TempData::SuperBoostTime -= eng::Time::DeltaTime();
        // With two seconds left the sound and the boost pose end, once, while the state stays
        // SuperBoost. Obstacles therefore remain harmless until the time has run out, which gives
        // the player a moment to get ready.
        if (TempData::SuperBoostTime <= 2 && !ended && currentPlayerState == PlayerState::SuperBoost) {
            ended = true;
            AudioManager::StopSound("Boost");
            if (playerAnim) playerAnim->EndBoost();
        }
        if (TempData::SuperBoostTime <= 0) {
            if (currentPlayerState == PlayerState::SuperBoost) currentPlayerState = PlayerState::Running;
            break;
        }
        auto next = eng::NextFrame();
        co_await next;
    }
    m_SuperBoostRoutine = false;
}

// Decides by the length of the last ground ray: up to 0.56, or 0.75 on an object tagged Slide, and
// 1.25 for an AI runner. It is more than a query, because an airborne result also clears the
// trail. Without a movement record the runner counts as grounded.
bool PlayerController::IsOnGround() const {
    if (!playerMovement) return true;
    const float d = playerMovement->m_GroundRayCast.distance;
    eng::GameObject* g = playerMovement->m_GroundRayCast.gameObject();
    const bool slide = g && g->Tag() == "Slide";
    if (d <= (slide ? 0.75f : 0.56f)) return true;
    if (isAI && d <= 1.25f) return true;
    EndTrail();
    return false;
}

// Besides answering, this refreshes onSlide, which makes OnSwipeReceived ignore swipes while the
// runner is on a slide.
bool PlayerController::ShouldInstaDrop() {
    onSlide = false;
    eng::GameObject* g = playerMovement ? playerMovement->m_GroundRayCast.gameObject() : nullptr;
    if (g && g->Tag() == "Slide") onSlide = true;
    return onSlide;
}

// ------------------------------------------------------------------ jumps and landings

void PlayerController::ApplyJumpForce(bool doubleJump, float jumpMod) {
    if (!playerMovement) return;
    EndTrail();
    const float v = 3.96f * jumpMod;
    // The velocity is raised but not lowered: a spring gives 3.96 * 1.5 = 5.94, and an ordinary
    // jump of 3.96 during that rise does not cut it short.
    if (playerMovement->m_PlayerJumpVelocity < v) playerMovement->m_PlayerJumpVelocity = v;
    playerMovement->m_PlayerSlide = 0;  // a jump ends a slide
    if (playerAnim) {
        if (doubleJump)
            playerAnim->DoubleJump();
        else
            playerAnim->Jump();
    }
    AudioManager::PlaySound(OneOf(kJumpSounds));
    // Springs and jump pads pass false as well, so their launches count as jumps for the missions.
    if (!doubleJump) {
        Mission::AddProgressToMissions(MissionType::Jumps, 1);
        Mission::AddProgressToMissions(MissionType::JumpSlide, 1);
    }
}

void PlayerController::OnJump() {
    if (!playerMovement) return;
    const bool grounded = IsOnGround();
    // Two conditions for a jump in the air: TempData's flag permits double jumps at all, while the
    // member is used up by one and given back by OnJumpLanded.
    if (grounded || (TempData::canDoubleJump && canDoubleJump)) {
        AudioManager::PlaySound(OneOf(kJumpSounds));
        EndTrail();
        if (NoJumpZone::IsInNoJumpZone(ModelPosition())) {
            eng::Log::Info("Was in no jump zone!");
            return;
        }
        if (grounded) {
            ApplyJumpForce(false, 1);
        } else {
            ApplyJumpForce(true, 1);
            canDoubleJump = false;
        }
        if (gameCamera) gameCamera->jumpUp = true;
    } else if (playerMovement->m_PlayerJumpVelocity < 0) {
        // pressed just before touching down: performed on landing if it is still fresh
        m_ActionQueue.push_back({QueueableActionType::JUMP, eng::Time::TimeF()});
    }
}

void PlayerController::OnJumpLanded(eng::GameObject* hitObject, const eng::RaycastHit& hit) {
    canDoubleJump = true;
    if (currentPlayerState != PlayerState::Dead && playerAnim) playerAnim->JumpLand();
    for (size_t i = m_ActionQueue.size(); i-- > 0;)
        if (m_ActionQueue[i].Type == QueueableActionType::JUMP) {
            m_ActionQueue.erase(m_ActionQueue.begin() + static_cast<std::ptrdiff_t>(i));
            // A queued jump goes before the surface: the method returns here, so the Spring and
            // Water tags are not looked at for this landing.
            ApplyJumpForce(false, 1);
            return;
        }
    const std::string_view tag = hitObject ? std::string_view(hitObject->Tag()) : std::string_view{};
    if (tag == "Spring") {
        // CheckFrontRayTran can meet the same spring from the front. The shared canSpring flag
        // lets one contact launch the runner once.
        if (canSpring) {
            AudioManager::PlaySound(OneOf(kSpringSounds));
            ApplyJumpForce(false, 1.5f);
            canSpring = false;
            Mission::AddProgressToMissions(MissionType::UseSlides, 1);
            StartCoroutine(SpringRearm());
        }
    } else if (tag == "Water" && currentPlayerState != PlayerState::SuperBoost) {
        deathAnim = ObstacleAnimationType::SWIM;
        SetShadowVisible(false);
        // Invincibility prevents the death alone; the shadow is hidden and the splash plays either
        // way.
        if (!TempData::IsInvincible) KillPlayer(false, hitObject ? &hitObject->transform() : nullptr);
        for (auto& splash : SplashParticles)
            if (eng::ParticleSystem* ps = splash.Get()) {
                ps->transform().SetPosition(hit.point);
                ps->Play();
            }
        canJumpLand = false;
        return;
    } else if (currentPlayerState == PlayerState::Dead) {
        canJumpLand = false;
        return;
    }
    if (canJumpLand) AudioManager::PlaySound(OneOf(kLandingSounds));
    canJumpLand = false;
}

eng::Routine PlayerController::SpringRearm() {
    float waited = 0;
    while (waited < 0.5f) {
        // The wait counts unpaused frames until half a second is reached, and stops for good when
        // the game is neither playing nor paused.
        if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) co_return;
        if (TempData::GameState != GameState::Pause && !TempData::IsPaused) waited += eng::Time::DeltaTime();
        auto next = eng::NextFrame();
        co_await next;
    }
    canSpring = true;
}

void PlayerController::Stumble() {
    if (playerAnim) playerAnim->Stumble();
}

// ------------------------------------------------------------------ input

void PlayerController::OnSwipeReceived(InputManager* sender, SwipeDirection direction) {
    (void)sender;
    if (TempData::GameState != GameState::Playing || TempData::IsPaused || !playerMovement) return;
    if (currentPlayerState != PlayerState::Running && currentPlayerState != PlayerState::SuperBoost) return;
    // Inside a pipe or on a slide all four directions are ignored, jumps included.
    if (inPipe || onSlide) return;
    switch (direction) {
        case SwipeDirection::Up:
            if (!TempData::canSwipeUp) return;
            OnJump();
            TutorialManager::UpdateTutorialStage(TutorialManager::TUTORIAL_SWIPE_DOWN_ID);
            break;
        case SwipeDirection::Down:
            if (!TempData::canSwipeDown) return;
            playerMovement->OnSlide(*this, playerAnim.get(), false);
            TutorialManager::UpdateTutorialStage(5);
            break;
        case SwipeDirection::Left:
        case SwipeDirection::Right: {
            const bool left = direction == SwipeDirection::Left;
            if (left ? !TempData::canSwipeLeft : !TempData::canSwipeRight) return;
            if (PlayerUpdateTimeMultiplier > 1) return;
            // This arms CheckSide, which UpdatePosition then calls in every sub-step until a wall
            // has turned the runner back. m_MovingLeft tells it, and the forward probe, which side
            // to look at.
            checkSides = true;
            m_MovingLeft = left;
            // This moves the target alone. With lanes at -w, 0 and w, a swipe to the right from w
            // gives 2w, which the test below takes as leaving the track.
            playerMovement->m_TargetTilt += left ? -PlayerMovement::kLaneWidth : PlayerMovement::kLaneWidth;
            if (playerAnim) playerAnim->ChangeLane(left, IsOnGround());
            TutorialManager::ReportLaneChange(left);
            // off the outer lane: a stumble, and the lean clamps the target back
            if (std::fabs(playerMovement->m_TargetTilt) > PlayerMovement::kLaneWidth) Stumble();
            break;
        }
        case SwipeDirection::None: break;
    }
}

void PlayerController::OnDoubleTap(InputManager* sender, const eng::Touch& touch) {
    (void)sender, (void)touch;
    if (!TempData::canDoubleTap || TempData::IsPaused || TempData::CurrentTheme == CellTheme::RainbowRoad ||
        TempData::InvincibilityCooldown > 0 || TempData::InvincibilityTimeRemaining > 0 || TempData::SuperBoostTime > 0 ||
        currentPlayerState == PlayerState::Dead)
        return;
    TutorialManager::ReportDoubleTap();
    if (TutorialManager::ShowingTutorial) {
        // The shield shown in the tutorial is free. Outside it one is taken from the save,
        // provided there is one and the tutorial is done.
        if (playerPowerups) playerPowerups->StartShield();
        AnalyticsLogger::LogEvent("tutorial_steps", "step", "Invincibility");
    } else if (SaveData::Shield() > 0 && TutorialManager::CompletedTutorial()) {
        SaveData::AddShield(-1);
        if (playerPowerups) playerPowerups->StartShield();
    }
    AnalyticsLogger::LogEvent("Boost", "Used", "RainbowShield");
}

// ------------------------------------------------------------------ obstacles and distance

void PlayerController::UpdateCollisions() {
    const eng::Vector3 now = ModelPosition();
    const float frame = eng::Time::DeltaTime();
    // samples every 0.016 s of the frame along its path, halves rounded down
    const float q = frame / kCollisionSample;
    // For example a frame of 0.045 s gives 2.81, so 3 samples at 0, 1/3 and 2/3 of the path; 0.033
    // s gives 2.06, so 2 samples.
    int n = static_cast<int>(std::floor(q));
    if (q - static_cast<float>(n) > 0.5f) ++n;
    // t = 0, 1/n, ... below 1, counted rather than summed so rounding never adds a sample; a
    // very short frame (n = 0) still takes t = 0
    const int samples = std::max(n, 1);
    for (int k = 0; k < samples; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(samples);
        const eng::Vector3 p = eng::Vector3::Lerp(m_PreviousPositionForCoinCalc, now, t);
        UpdateCoins(p);
        UpdateCoinRings(p);
        if (playerPowerups) playerPowerups->UpdatePowerUpCollisions(p);
        CalculateForwardCollisionForPosition(p);
        if (currentPlayerState == PlayerState::Dead) break;  // one death per frame
    }
    // Once a frame with the full frame time; inside the loop the timers would run faster the more
    // samples there are.
    if (playerPowerups) playerPowerups->UpdatePowerups(frame);
    // The end of the path is not sampled above. It becomes t = 0 of the next frame, so no point is
    // tested twice and none is left out.
    m_PreviousPositionForCoinCalc = now;
    CountDistance();
}

void PlayerController::CalculateForwardCollisionForPosition(eng::Vector3 p) {
    // A super boost that has been requested but is not yet started by UpdatePosition already
    // suspends the obstacle tests.
    if (TempData::IsSuperBoosting || !playerMovement) return;
    const PlayerMovement& m = *playerMovement;
    // A sliding runner is tested against its own set of layers, and one that is rising is probed
    // 0.25 higher, so that what it slides under or jumps over need not stop it.
    const eng::LayerMask mask = m.m_PlayerSlide > 0 ? m_SlidingCollisionMask : m_ForwardCollisionMask;
    const eng::Vector3 lift = m.m_PlayerJumpVelocity > 0 ? eng::Vector3{0, 0.25f, 0} : eng::Vector3{};
    GameManager* gm = GameManager::Instance.Get();
    auto pointProbe = [gm](eng::Vector3 at) -> eng::GameObject* {
        eng::Transform* t = gm ? gm->CheckIfCollides(at) : nullptr;
        return t ? t->gameObject() : nullptr;
    };
    if (previousPlayerPos == eng::Vector3{}) previousPlayerPos = p;
    const eng::Vector3 here = p + PLAYER_RAY_OFFSET;
    // the obstacle the ray meets lies within the stretch swept since the last probe: at speed a
    // frame carries the runner past a thin obstacle, which a fixed nearness would miss
    auto reached = [&](const eng::RaycastHit& hit, float near) {
        // Either the hit is near the start of the ray, or its point is closer to the present probe
        // than the previous position is. If that position is 0.5 away, a hit point 0.4 away counts
        // although the ray was longer than near, and one 0.6 away does not.
        return hit.distance < near || eng::Vector3::Distance(hit.point, here) < eng::Vector3::Distance(previousPlayerPos, here);
    };
    if (currentPlayerState == PlayerState::SuperBoost || TempData::InvincibilityTimeRemaining > 0) {
        // No obstacle harms a protected runner. A slide start still lays it on its belly once it
        // is reached, not whenever one lies anywhere ahead on the ray: that would slide it again
        // every frame.
        eng::GameObject* o = pointProbe(p + PLAYER_RAY_OFFSET + lift);
        if (!o) {
            eng::RaycastHit hit;
            if (eng::Physics::Raycast(previousPlayerPos + PLAYER_RAY_OFFSET + lift, eng::Vector3::Forward(), hit, 1000, mask)) {
                m_FrontRayCast = hit;
                if (reached(hit, 0.2f)) o = hit.gameObject();
            }
        }
        // Also needed on this early way out. Otherwise the first ray after the protection would
        // start far back and meet obstacles already passed.
        previousPlayerPos = p;
        if (o && ParentTagged(o, "SlideStart")) playerMovement->OnSlide(*this, playerAnim.get(), true);
        return;
    }
    // Within 0.15 of the target lane the runner counts as settled and a hit is a full one. During
    // a lane change a second probe, on the side it moves to and 0.9 ahead, must also meet
    // something; otherwise the hit is a clipped corner and costs a stumble.
    bool hitBoth = std::fabs(m.m_tilt - m.m_TargetTilt) <= 0.15f;
    if (!hitBoth) {
        const eng::Vector3 side = m_MovingLeft ? PLAYER_RAY_OFFSET_LEFT : PLAYER_RAY_OFFSET_RIGHT;
        hitBoth = pointProbe(p + side + eng::Vector3{0, 0, 0.9f} + lift) != nullptr;
    }
    if (eng::GameObject* o = pointProbe(p + PLAYER_RAY_OFFSET + lift)) {
        CheckFrontRayTran(o, true, hitBoth);
    } else {
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(previousPlayerPos + PLAYER_RAY_OFFSET + lift, eng::Vector3::Forward(), hit, 1000, mask)) {
            m_FrontRayCast = hit;
            if (reached(hit, 0.2f)) CheckFrontRayTran(hit.gameObject(), true, hitBoth);
        }
    }
    // While sliding, the ray above uses the sliding mask, so the entrance of a pipe is looked for
    // separately with the full forward mask.
    if (m.m_PlayerSlide > 0) {
        eng::RaycastHit hit;
        if (eng::Physics::Raycast(previousPlayerPos + PLAYER_RAY_OFFSET, eng::Vector3::Forward(), hit, 1000,
                                  m_ForwardCollisionMask) &&
            reached(hit, 0.1f) && ParentTagged(hit.gameObject(), "Pipe")) {
            inPipe = true;
            pipeCollider = hit.gameObject()->GetComponent<eng::BoxCollider>();
        }
    }
    previousPlayerPos = p;
}

void PlayerController::CheckFrontRayTran(eng::GameObject* obj, bool canHarm, bool hitBoth) {
    if (!obj) return;
    if (obj->Tag() == "Spring") {
        if (canSpring) {
            AudioManager::PlaySound(OneOf(kSpringSounds));
            Mission::AddProgressToMissions(MissionType::UseSlides, 1);
            ApplyJumpForce(false, 1.5f);
            canSpring = false;
            StartCoroutine(SpringRearm());
        }
        return;
    }
    // On the ground a pipe is entered without harm. A runner in the air goes on to the crash tests
    // below.
    if (IsOnGround() && ParentTagged(obj, "Pipe")) {
        inPipe = true;
        pipeCollider = obj->GetComponent<eng::BoxCollider>();
        return;
    }
    bool harm = canHarm;
    if (ParentTagged(obj, "SlideStart")) {
        if (playerMovement) playerMovement->OnSlide(*this, playerAnim.get(), true);
        // The start of a slide does not hurt, yet the code goes on, so that a SmashObstacle on it
        // still reacts.
        harm = false;
    }
    if (!hitBoth) {
        if (harm) Stumble();  // clipped by a corner during a lane change
        return;
    }
    // a root-level collider has no parent: it is its own obstacle
    eng::Transform* parent = obj->transform().Parent();
    eng::GameObject* hit = parent ? parent->gameObject() : obj;
    deathAnim = ObstacleAnimationType::DEFAULT;
    if (auto* smash = hit->GetComponent<SmashObstacle>()) smash->OnHit(true);
    if (auto* o = hit->GetComponent<ObstacleOverride>()) {
        deathAnim = o->animationToPlay;
        obsHitSound = o->hitSoundToPlay;
    } else {
        deathAnim = ObstacleAnimationType::DEFAULT;
        obsHitSound = ObstacleHitSound::DEFAULT;
    }
    if (!harm) return;
    PlayObstacleHitSound(obsHitSound);
    Mission::AddProgressToMissions(MissionType::Crash, 1);
    // An invincible runner still triggers the hit sound and the mission count; just the death is
    // left out.
    if (!TempData::IsInvincible) KillPlayer(false, &hit->transform());
}

eng::Transform* PlayerController::PlayerShadowTransform() const {
    eng::GameObject* shadow = m_PlayerShadow.Get();
    return shadow ? &shadow->transform() : nullptr;
}

void PlayerController::EndTrail() const {
    if (eng::TrailRenderer* trail = trailEmmiter.Get()) trail->Clear();
}

void PlayerController::SetShadowVisible(bool visible) {
    if (eng::GameObject* shadow = m_PlayerShadow.Get()) shadow->SetActive(visible);
}

// Higher above the ground, a larger shadow.
void PlayerController::ScaleShadow(float hitDistance) {
    // The ray starts RAY_HEIGHT above the runner, so the difference is the height over the ground:
    // 0 gives the original size and 0.5 gives 1.5 times it.
    if (eng::Transform* shadow = PlayerShadowTransform()) shadow->SetLocalScale(shadowScale * (hitDistance - RAY_HEIGHT + 1));
}

void PlayerController::PlaceShadowOnGround() {
    eng::Transform* shadow = PlayerShadowTransform();
    if (!shadow) return;
    const eng::Vector3 q = ModelPosition();
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast({q.x, q.y + RAY_HEIGHT, q.z}, eng::Vector3::Down(), hit, 100, m_ShadowCollisionMask)) {
        shadow->SetPosition({q.x, 0, q.z});
        return;
    }
    shadow->SetPosition(hit.point + eng::Vector3{0, 0.01f, 0});
    ScaleShadow(hit.distance);
    // the shadow's up axis follows the surface: a ramp tilts it
    const eng::Vector3 n = hit.normal.Normalized();
    const eng::Vector3 axis = eng::Vector3::Cross(eng::Vector3::Up(), n);
    const float sine = axis.Magnitude();
    const float cosine = eng::Vector3::Dot(eng::Vector3::Up(), n);
    // The cross product gives the tilt axis, and its length is the sine of the angle. On a ramp of
    // 30 degrees that is 0.5 against a cosine of 0.866, which atan2 and 57.29578 (degrees per
    // radian) turn into 30. On flat ground the axis has no length, so dividing by it is avoided.
    shadow->SetRotation(sine > 1e-5f ? eng::Quaternion::AngleAxis(std::atan2(sine, cosine) * 57.29578f, axis * (1 / sine))
                                     : eng::Quaternion::Identity());
}

void PlayerController::ShadowUpdate() {
    const eng::Vector3 q = ModelPosition();
    eng::Transform* shadow = PlayerShadowTransform();
    if (shadow)
        if (eng::ParticleSystem* circle = invincibilityCircle.Get()) {
            const eng::Vector3 at = shadow->Position();
            circle->transform().SetPosition({at.x, 0, at.z});
        }
    if (!eng::Physics::Raycast({q.x, q.y + RAY_HEIGHT, q.z}, eng::Vector3::Down(), _shadowRay, 100, m_ShadowCollisionMask)) {
        // An empty result also tells ObstaclePowerUpDisable that nothing lies underneath, which
        // ends its wait.
        _shadowRay = {};
        if (shadow) {
            const eng::Vector3 at = shadow->Position();
            shadow->SetPosition({at.x, 0, at.z});
        }
        return;
    }
    if (shadow) {
        shadow->SetPosition(_shadowRay.point);
        ScaleShadow(_shadowRay.distance);
    }
    // Lanes and pads act on a grounded runner, and once per contact: the flag stays set until
    // ObstaclePowerUpDisable finds that the runner has left.
    if (!IsOnGround() || _obstaclePowerUpDisabled) return;
    eng::GameObject* under = _shadowRay.gameObject();
    if (!under) return;
    const std::string& tag = under->Tag();
    std::string_view word;
    if (tag == "SpeedLane") {
        SpeedLaneFunction(fastLane, fastLaneSpeedDuration);
        word = "SpeedLane";
    } else if (tag == "SlowLane") {
        SpeedLaneFunction(slowLane, slowLaneSpeedDuration);
        word = "SlowLane";
    } else if (tag == "JumpPad") {
        JumpPadFunction(jumpPadImpulse, jumpPadSpeed, jumpPadSpeedDuration);
        word = "JumpPad";
    } else {
        return;
    }
    StartCoroutine(ObstaclePowerUpDisable(std::string(word)));
}

void PlayerController::SpeedLaneFunction(float factor, float duration) {
    if (eng::ParticleSystem* f = feetCloudParticle.Get()) f->Play();
    AudioManager::PlaySound("Zoom");
    RestartTempSpeed(factor, duration);
}

void PlayerController::JumpPadFunction(float height, float factor, float duration) {
    if (eng::ParticleSystem* f = feetCloudParticle.Get()) f->Play();
    AudioManager::PlaySound(OneOf(kSpringSounds));
    RestartTempSpeed(factor, duration);
    // The parameter called height is a factor on the normal jump velocity of 3.96, not a distance.
    ApplyJumpForce(false, height);
}

void PlayerController::RestartTempSpeed(float factor, float duration) {
    // one temporary speed at a time: a new effect replaces the running one and counts afresh
    if (_tempSpeed) StopCoroutine(_tempSpeed);
    _tempSpeed = StartCoroutine(TemporarilyChangeSpeed(factor, duration, false));
}

eng::Routine PlayerController::TemporarilyChangeSpeed(float factor, float duration, bool persistUntilGrounded) {
    // The override stops UpdateSpeed from computing a speed, which would replace the one set on
    // the next line within a sub-step.
    TempData::SetSpeedOverride(true);
    TempData::PlayerRunSpeed = static_cast<float>(TempData::UnaffectedPlayerRunSpeed) * factor;
    if (eng::ParticleSystem* s = speedLineParticles.Get()) s->Play();
    if (!persistUntilGrounded) TempData::speedTime = 0;
    // Time is counted in steps of 0.1 s, so a duration of 0.25 ends after three waits. If
    // RestartTempSpeed stops this routine midway, the lines after the loop do not run, and its
    // successor sets the override again.
    while (persistUntilGrounded ? !IsOnGround() : TempData::speedTime < duration) {
        auto wait = eng::WaitForSeconds(0.1);
        co_await wait;
        TempData::speedTime += 0.1f;
    }
    TempData::SetSpeedOverride(false);
    if (eng::ParticleSystem* s = speedLineParticles.Get()) s->Stop();
}

eng::Routine PlayerController::ObstaclePowerUpDisable(std::string word) {
    _obstaclePowerUpDisabled = true;
    while (true) {
        auto wait = eng::WaitForSeconds(0.1);
        co_await wait;
        eng::GameObject* under = _shadowRay.gameObject();
        // The effect was chosen by tag, but leaving it is judged by name. The object's name must
        // contain the word, or the lock opens at the first check after 0.1 s and the effect can
        // start again on the same piece.
        if (!under || under->Name().find(word) == std::string::npos) break;
    }
    _obstaclePowerUpDisabled = false;
}

void PlayerController::CheckInPipe(eng::Vector3 position) {
    if (!inPipe) return;
    eng::BoxCollider* c = pipeCollider.Get();
    // A point 0.1 ahead of the runner is tested, so swipes work again just before it leaves the
    // pipe. A collider that is gone ends the pipe as well.
    if (!c || !c->bounds().Contains(position + eng::Vector3{0, 0, 0.1f})) inPipe = false;
}

void PlayerController::CheckSide(eng::Vector3 q, bool left) {
    const eng::Vector3 dir = left ? eng::Vector3::Left() : eng::Vector3::Right();
    eng::RaycastHit hit;
    bool found = eng::Physics::Raycast(q + PLAYER_RAY_OFFSET_SIDE, dir, hit, 100, m_SideCheckCollisionMask);
    // The second offset is tried when the first ray meets nothing at all, which catches walls that
    // lie outside the first ray's line.
    if (!found) found = eng::Physics::Raycast(q + PLAYER_RAY_OFFSET_SIDE2, dir, hit, 100, m_SideCheckCollisionMask);
    if (!found || hit.distance >= 0.2f) return;
    // a wall beside the runner: back to the lane it came from
    playerMovement->m_TargetTilt += left ? PlayerMovement::kLaneWidth : -PlayerMovement::kLaneWidth;
    Stumble();
    // One bump per lane change: without this, the next sub-step could find the same wall and shift
    // the target by another lane.
    checkSides = false;
}

void PlayerController::CountDistance() {
    // A cell is finished at progress 1. At most one is counted per call, so after a very long
    // frame with 1.7 the runner starts the next cell at 0.
    if (TempData::PlayerTimer < 1) return;
    stCell* cell = TempData::PlayerCurrentCell;
    stCell* next = cell ? cell->GetNextCell() : nullptr;
    if (cell && !next) {
        // the track ran out (content without segments for this area): wait at its end
        TempData::PlayerTimer = 1;
        return;
    }
    TempData::AddDistanceToRun(static_cast<int>(kMetresPerCell));
    TempData::PlayerTimer = 0;  // the excess over a whole cell is dropped
    // A resurrection used on a cell is counted when the runner leaves that cell, not at the moment
    // of use.
    if (cell && cell->RezUsedOnCell) {
        TempData::ResurrectionsThisRun += 1;
        OnUsedResurrection();
    }
    TempData::PlayerCurrentCell = next;
    // This happens when there was no current cell to begin with; the run then picks up at the
    // first cell the GameManager holds.
    if (!TempData::PlayerCurrentCell)
        if (GameManager* gm = GameManager::Instance.Get(); gm && !gm->m_cells.empty())
            TempData::PlayerCurrentCell = gm->m_cells.front().get();
    if (TempData::PlayerCurrentCell) TempData::PlayerCurrentCell->Visited = true;
}

}  // namespace Vantrel::GameEngine
