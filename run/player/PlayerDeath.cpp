// The runner's end of a life and what follows it: the crash, the death animation, the save-me
// hand-over through the router, the revive and its protection, and the end of the run with the
// records saved. Also the coins and coin rings taken along the frame's path.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/AudioManager.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/CharacterManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/device/os_bridge.h"
#include "platform/log/log.h"
#include "progression/DailyTaskManager.h"
#include "progression/Mission.h"
#include "run/Coin.h"
#include "run/CoinCircleGenerator.h"
#include "run/GameCoinManager.h"
#include "run/GameManager.h"
#include "run/Tile.h"
#include "run/TutorialManager.h"
#include "run/camera/GameCamera.h"
#include "run/player/PlayerAnimation.h"
#include "run/player/PlayerController.h"
#include "run/player/PlayerMovement.h"
#include "run/stCell.h"
#include "foundation/RemoteConfiguration.h"

namespace Vantrel::GameEngine {

namespace {
// This is compared with time that PlayDeathAnimation adds up only while the game is unpaused, so a
// pause during the crash stretches the wait in real time but not in play time.
constexpr float kDeathAnimationTime = 1.6f;
constexpr float kReviveWait = 0.5f;
// A fraction of a cell, not seconds. With cells of 39.99 units, 0.3 is about the first 12 units,
// and only there does UpdateResurrectionTimers let the protection go.
constexpr float kProtectionMinTimer = 0.3f;

// Waiting counts only unpaused play; any state but Playing or Pause ends the wait unfinished.
bool StillInRun() { return TempData::GameState == GameState::Playing || TempData::GameState == GameState::Pause; }
bool CountsTime() { return TempData::GameState != GameState::Pause && !TempData::IsPaused; }

// Works on its own copy, so the caller's string is untouched. Each replaced character gives one
// underscore and runs are not merged: "Big-Wall: Left" becomes "Big_Wall__Left".
std::string AnalyticsName(std::string s) {
    for (char& c : s)
        if (c == ' ' || c == ':' || c == '-') c = '_';
    return s;
}

// Each of the three tables has two entries because PlayObstacleHitSound uses one index for all of
// them. A table of another length needs its own index range.
constexpr std::string_view kMetal[] = {"Crash - Metal 1", "Crash - Metal 2"};
constexpr std::string_view kWood[] = {"Crash - Wood 1", "Crash - Wood 2"};
constexpr std::string_view kBunting[] = {"Crash - Bunting 1", "Crash - Bunting 2"};
}  // namespace

// The holder has to exist before the first effect is made, since each new effect is parented to
// it. Calling this again changes nothing, because every slot is tested before it is filled.
void PlayerController::MakeDefaultEffects() {
    // the scene may bring its own; a bare scene still gets working effects, so the shield's
    // cooldown and the revive smoke behave the same everywhere
    if (!particleHolder) {
        eng::GameObject* holder = eng::CreateGameObject("particleHolder");
        holder->transform().SetParent(&transform(), false);
        particleHolder = holder;
    }
    // The slot is taken by reference, so the new system lands in the member itself. If the scene
    // supplies only m_Smoke, that one is kept and the other eight are made.
    auto effect = [this](eng::Ref<eng::ParticleSystem>& slot, const char* name) {
        if (slot) return;
        eng::GameObject* go = eng::CreateGameObject(name);
        go->transform().SetParent(&particleHolder->transform(), false);
        auto* ps = go->AddComponent<eng::ParticleSystem>();
        // stand-ins carry state only (playing or not); a scene's own effects bring particles
        ps->burst = 0;
        ps->rate = 0;
        ps->lifetime = 0.5f;
        slot = ps;
    };
    effect(CoinParticles, "CoinParticles");
    effect(betterCoinParticles, "betterCoinParticles");
    effect(heartParticles, "heartParticles");
    effect(cardGainParticle, "cardGainParticle");
    effect(feetCloudParticle, "feetCloudParticle");
    effect(speedLineParticles, "speedLineParticles");
    effect(invincibilityCircle, "invincibilityCircle");
    effect(cloudBlast, "cloudBlast");
    effect(m_Smoke, "m_Smoke");
    if (!rainbowMaterial) rainbowMaterial = std::make_shared<eng::Material>("RainbowShield");
}

// ------------------------------------------------------------------ the crash

void PlayerController::PlayObstacleHitSound(ObstacleHitSound sound) {
    // The index must be 0 or 1, which holds as long as the integer Range leaves out its upper
    // bound: a draw of 1 or 2 becomes 0 or 1.
    const int n = eng::Random::Range(1, 3) - 1;
    switch (sound) {
        case ObstacleHitSound::POND: AudioManager::PlaySound("Crash - Pond"); break;
        case ObstacleHitSound::BIRDS: AudioManager::PlaySound("Crash - Birds"); break;
        case ObstacleHitSound::WATER: AudioManager::PlaySound("Crash - Hydrant"); break;
        case ObstacleHitSound::METAL: AudioManager::PlaySound(kMetal[n]); break;
        case ObstacleHitSound::WOOD: AudioManager::PlaySound(kWood[n]); break;
        default: AudioManager::PlaySound(kBunting[n]); break;
    }
}

// Ends in one of two ways. A normal death marks the runner dead and hands over to
// PlayDeathAnimation, which later chooses between revive and save-me. A forced one tears the run
// down here and returns without starting the routine or calling SavePlayerData.
void PlayerController::KillPlayer(bool forceDeath, eng::Transform* hitObject, bool instantKill) {
    (void)instantKill;
    // once the run has ended (forced, or the results reached) nothing more is counted
    if (m_RunEnded) return;
    stCell* cell = TempData::PlayerCurrentCell;
    if (!forceDeath) {
        // One death at a time: a second contact in the same frame, during the animation, on
        // the save-me screen or during the revive's wait changes nothing.
        if (currentPlayerState == PlayerState::Dead || m_DeathRoutine || m_ReviveRoutine || m_IsInResurrectionMenu) return;
        // The start cell and a revive cell have no tile: such a contact does not kill, and it
        // decides so before anything moves or is counted.
        if (!cell || !cell->TileDefinition) return;
    }
    // The effects are moved off the model with their world placement kept, so they are not tied to
    // it while the runner is dead. WaitForResurrection hangs them back on the model.
    if (eng::GameObject* holder = particleHolder.Get()) {
        CharacterManager* cm = CharacterManager::Instance();
        holder->transform().SetParent(cm ? &cm->transform() : &transform(), true);
    }
    // Adds the part of the current cell already run, and the cast drops the fraction: at a
    // PlayerTimer of 0.5 it is 12.5 m, counted as 12. It has to come before the mission test
    // below, where a run at 95 m then stands at 107 and no longer qualifies.
    TempData::AddDistanceToRun(static_cast<int>(TempData::PlayerTimer * kMetresPerCell));
    // the run's whole distance, part cell included, not only the part cell
    if (TempData::DistanceThisRun <= 100) Mission::AddProgressToMissions(MissionType::DieBefore100, 1);
    if (forceDeath) {
        // Besides blocking later calls, this flag makes a death or revive routine that is still
        // waiting leave at its next frame, so it cannot bring the runner back after a forced end.
        m_RunEnded = true;
        Mission::ResetOneRunMissions();
        ResetPlayerData();
        if (DailyTaskManager* d = DailyTaskManager::Manager.Get()) d->Save();
        CleanupPlayerObjects();
        // Has to follow ResetPlayerData, which finishes by setting the state to Running.
        currentPlayerState = PlayerState::Dead;
        return;
    }
    eng::OsBridge::Vibrate(0.5f);
    if (hitObject && hitObject->gameObject()->Name() != "pause_quit") {
        const std::string tile = cell && cell->TileDefinition ? cell->TileDefinition->Name : std::string();
        AnalyticsLogger::LogEvent("Died", "deathtile", AnalyticsName(tile) + "_" + AnalyticsName(hitObject->gameObject()->Name()));
    }
    eng::Log::Info(std::string("Runner crashed into ") + (hitObject ? hitObject->gameObject()->Name() : std::string("nothing")));
    // dead from this moment, so nothing later in this frame can start a second death
    currentPlayerState = PlayerState::Dead;
    StartCoroutine(PlayDeathAnimation());
}

eng::Routine PlayerController::PlayDeathAnimation() {
    m_DeathRoutine = true;
    // The run's id is remembered so that the routine can tell, after each frame's wait, whether it
    // still belongs to the current run.
    const int run = m_RunId;
    SetShadowVisible(false);
    currentPlayerState = PlayerState::Dead;
    if (playerAnim) playerAnim->PlayDeathAnim();
    if (GameManager* gm = GameManager::Instance.Get()) gm->StopObstacleMovement();
    float counted = 0;
    while (counted < kDeathAnimationTime) {
        auto next = eng::NextFrame();
        co_await next;
        if (!StillInRun() || m_RunEnded || run != m_RunId) {
            // The flag is cleared only when the run is still the same one. Otherwise it may
            // already describe a later run's death, and clearing it would let a second death start
            // there.
            if (run == m_RunId) m_DeathRoutine = false;
            co_return;
        }
        if (CountsTime()) counted += eng::Time::DeltaTime();
    }
    // Must be cleared before the branch below, because OnMenuResurrect returns at once while the
    // death routine is marked as running, and the automatic revive would be lost.
    m_DeathRoutine = false;
    if (TempData::IsResurrectionActive) {
        // With the protection still active the runner comes back without the save-me screen, and
        // the cell of the crash is marked as the one where it was used.
        if (stCell* cell = TempData::PlayerCurrentCell) cell->RezUsedOnCell = true;
        OnMenuResurrect();
    } else {
        OpenResurrectionPrompt();
    }
}

void PlayerController::OpenResurrectionPrompt() {
    // While this is set, KillPlayer ignores further contacts. It stays set through the revive's
    // wait and is cleared when the runner is running again, or by ResetPlayerData when the run
    // ends.
    m_IsInResurrectionMenu = true;
    eng::Log::Info("Runner: save-me offered");
    if (MenuManager* router = MenuManager::instance.Get()) router->OpenResurrectionMenu();
}

// ------------------------------------------------------------------ revive

void PlayerController::OnMenuResurrect() {
    // only a dead runner whose animation has ended comes back, and only once
    if (m_RunEnded || currentPlayerState != PlayerState::Dead || m_DeathRoutine || m_ReviveRoutine) return;
    StartCoroutine(WaitForResurrection());
}

// Waits first, then restores everything in one go: after the loop there is no further suspension,
// so no other frame sees a runner that is alive but not yet placed. A run that ends during the
// wait leaves the runner dead.
eng::Routine PlayerController::WaitForResurrection() {
    m_ReviveRoutine = true;
    const int run = m_RunId;
    if (eng::ParticleSystem* smoke = m_Smoke.Get()) smoke->Play();
    float counted = 0;
    while (counted < kReviveWait) {
        auto next = eng::NextFrame();
        co_await next;
        if (!StillInRun() || m_RunEnded || run != m_RunId) {
            if (run == m_RunId) m_ReviveRoutine = false;
            co_return;
        }
        if (CountsTime()) counted += eng::Time::DeltaTime();
    }
    m_IsInResurrectionMenu = false;
    currentPlayerState = PlayerState::Running;
    ActivatePaidResurrection();
    AudioManager::PlaySound("Resurrect");
    SetShadowVisible(true);
    Mission::AddProgressToMissions(MissionType::Revive, 1);
    GameManager* gm = GameManager::Instance.Get();
    // After the tutorial the run continues on newly made revive cells. During the tutorial the run
    // data and the runner are reset instead, and the runner starts again on the first cell, or on
    // the current one when the manager has no cells.
    if (TutorialManager::CompletedTutorial()) {
        if (gm) gm->CreateResurrectionCells();
    } else {
        TutorialManager::InitialiseEnvironment();
        TempData::ResetData();
        CleanupPlayerObjects();
        CreatePlayer(gm && !gm->m_cells.empty() ? gm->m_cells.front().get() : TempData::PlayerCurrentCell);
        TempData::GameState = GameState::Playing;
    }
    // back on the (rebuilt) track at the same fraction of the cell: the next samples start here,
    // not along the jump from where the crash was
    if (stCell* cell = TempData::PlayerCurrentCell) {
        const eng::Vector3 c = cell->CellPosition;
        // The cell's position is its middle, hence the half length taken off. With the cell at z =
        // 100 and a timer of 0.75 this gives 100 + 29.99 - 20.00, about 110. The lower limit
        // matters near the track's start: a cell at 0 with a timer of 0.25 would give about -10
        // and is held at -5.89.
        Position = {c.x, 0, std::max(c.z + TempData::PlayerTimer * stCell::kCellLength - stCell::kCellLength * 0.5f, -5.89f)};
        Position.x = playerMovement ? playerMovement->m_tilt : 0;
        if (eng::GameObject* m = _playerObject.Get()) m->transform().SetPosition(Position);
        // Read after the model has been moved, so the coin path starts from the new place.
        m_PreviousPositionForCoinCalc = ModelPosition();
        previousPlayerPos = {};
    }
    if (eng::GameObject* holder = particleHolder.Get())
        if (eng::GameObject* m = _playerObject.Get()) {
            holder->transform().SetParent(&m->transform(), false);
            holder->transform().SetLocalPosition({});
            holder->transform().SetEulerAngles({0, 0, 90});
        }
    if (TutorialManager::ShowingTutorial)
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ResetStages();
    m_ReviveRoutine = false;
}

void PlayerController::ActivatePaidResurrection() {
    TempData::IsResurrectionActive = true;
    // The protection has no duration of its own: with zero time left, its end depends only on
    // where in a cell the runner is, as UpdateResurrectionTimers decides.
    TempData::ResurrectionTimeLeft = 0;
    ResetPlayerHeight();
    if (playerAnim) playerAnim->PlayRun();
    if (MenuManager* router = MenuManager::instance.Get()) router->OnResurrectionUsed();
}

void PlayerController::UpdateResurrectionTimers() {
    const float dt = eng::Time::DeltaTime();
    if (TempData::IsResurrectionActive) {
        TempData::ResurrectionTimeLeft -= dt;
        if (TempData::ResurrectionTimeLeft <= 0) {
            // Once the time is used up, the protection lasts until the runner is in the first part
            // of a cell. Revived at 0.7, the runner keeps it to the end of that cell and loses it
            // just after entering the next; until then the cell is marked each frame.
            if (TempData::PlayerTimer < kProtectionMinTimer)
                TempData::IsResurrectionActive = false;
            else if (stCell* cell = TempData::PlayerCurrentCell)
                cell->RezUsedOnCell = true;
        }
    } else {
        // Nothing stops this at zero, so it goes on falling below it. Code that reads it should
        // test for zero or less, not for equality.
        TempData::ResurrectionCooldownLeft -= dt;
    }
}

void PlayerController::OnUsedResurrection() {
    TempData::ResurrectionTimeLeft = 0;
    TempData::IsResurrectionActive = false;
    TempData::ResurrectionCooldownLeft = 4;
}

// ------------------------------------------------------------------ the run's end

void PlayerController::SendToDeathMenu() {
    // the save-me screen's decline and its countdown may both arrive: the records are saved once
    if (m_RunEnded) return;
    // Set before any of the teardown, so a second answer arriving from the calls below already
    // finds the run ended.
    m_RunEnded = true;
    if (GameManager* gm = GameManager::Instance.Get()) gm->StopObstacleSounds();
    Mission::ResetOneRunMissions();
    ResetPlayerData();
    TempData::GameState = GameState::Death;
    // ResetPlayerData has just set the state to Running, so the dead state must be written after
    // it.
    currentPlayerState = PlayerState::Dead;
    CleanupPlayerObjects();
    // The reset above leaves the run's distance and coins alone, which is why the records can
    // still be taken from them here. A reset that cleared them would have to move below this call.
    SavePlayerData();
    SaveData::SaveAll();
    Mission::AddProgressToMissions(MissionType::PlayGame, 1);
    eng::Log::Info("Runner: run ended at " + std::to_string(TempData::DistanceThisRun) + " m with " +
                   std::to_string(TempData::CoinsCollectedOnRun) + " coins");
    if (MenuManager* router = MenuManager::instance.Get()) router->OnDeathMenuShow();
}

void PlayerController::SavePlayerData() {
    SaveData::SetFurthestDistance(std::max(SaveData::FurthestDistance(), TempData::DistanceThisRun));
    SaveData::SetMostCoins(std::max(SaveData::MostCoins(), TempData::CoinsCollectedOnRun));
    // The sum is made in the wider type first, so a large total cannot overflow before Saturated
    // brings it back into range.
    SaveData::SetTotalDistance(SaveData::Saturated(static_cast<long long>(SaveData::TotalDistance()) + TempData::DistanceThisRun));
    if (DailyTaskManager* d = DailyTaskManager::Manager.Get()) d->Save();
    Mission::SaveAll();
}

// Clears speed, power-up times and movement, but not the distance or coins of the run. It leaves
// the state at Running, so a caller that is ending the run must set Dead afterwards.
void PlayerController::ResetPlayerData() {
    timeRunning = 0;
    TempData::PlayerRunSpeed = RemoteConfiguration::MinSpeed();
    TempData::IsResurrectionActive = false;
    TempData::InvincibilityTimeRemaining = 0;
    TempData::BoostTimeRemaining = 0;
    TempData::MagnetTimeRemaining = 0;
    TempData::CoinSprint = 0;
    TempData::CoinMultiplierTimeRemaining = 0;
    TempData::ScoreMultiplierTimeRemaining = 0;
    TempData::IsSuperBoosting = false;
    if (playerMovement) {
        playerMovement->m_tilt = 0;
        playerMovement->m_TargetTilt = 0;
        playerMovement->m_PlayerJumpHeight = 0;
        playerMovement->m_PlayerJumpVelocity = 0;
        playerMovement->m_PlayerSlide = 0;
    }
    TempData::BoughtResurrectionsThisRun = 0;
    m_IsInResurrectionMenu = false;
    currentPlayerState = PlayerState::Running;
}

void PlayerController::ReleaseRunObjects() {
    // the effects stay with the runner's object; the circle must leave the shadow before it goes
    if (eng::GameObject* holder = particleHolder.Get()) {
        holder->transform().SetParent(&transform(), true);
        if (eng::ParticleSystem* circle = invincibilityCircle.Get()) circle->transform().SetParent(&holder->transform(), true);
    }
    // Detached here because CleanupPlayerObjects goes on to destroy the model, and the trail is
    // meant to be used again by the next one.
    if (eng::TrailRenderer* trail = trailEmmiter.Get()) trail->transform().SetParent(nullptr, true);
    if (eng::GameObject* shadow = m_PlayerShadow.Get()) eng::Destroy(shadow);
    // the next run's start makes a new one, also when it comes in this same frame
    m_PlayerShadow = nullptr;
}

void PlayerController::CleanupPlayerObjects() {
    // Must come first: it takes the shared effects and the trail off the model before the model is
    // destroyed.
    ReleaseRunObjects();
    if (gameCamera) gameCamera->Cleanup();
    if (eng::GameObject* m = _playerObject.Get()) eng::Destroy(m);
    _playerObject = nullptr;
    // a ground effect's speed does not carry into the next run
    if (_tempSpeed) StopCoroutine(_tempSpeed);
    _tempSpeed = {};
    TempData::SetSpeedOverride(false);
    _obstaclePowerUpDisabled = false;
}

// ------------------------------------------------------------------ coins and rings

void PlayerController::UpdateCoins(eng::Vector3 p) {
    stCell* cell = TempData::PlayerCurrentCell;
    if (!cell) return;
    if (auto prev = cell->NeighbourS.lock()) CheckCoins(p, prev.get());
    CheckCoins(p, cell);
    CheckCoins(p, cell->GetNextCell());
}

void PlayerController::CheckCoins(eng::Vector3 p, stCell* cell) {
    if (!cell) return;
    auto& coins = cell->m_Coins;
    const bool airborne = !IsOnGround();
    // Walks from the back so that erasing an entry moves only those already visited. An empty list
    // ends the loop before the index can wrap.
    for (size_t i = coins.size(); i-- > 0;) {
        Coin* c = coins[i];
        if (!c || !c->IsActive) continue;
        const eng::Vector3 d = p - c->Position;
        const float dx = std::fabs(d.x), dy = std::fabs(d.y), dz = std::fabs(d.z);
        // On the ground a coin counts only if it is level with or above the sampled position; in
        // the air the one-unit box alone decides.
        if (dx <= 1 && dy <= 1 && dz <= 1 && (airborne || p.y <= c->Position.y)) {
            TempData::AddCoinsToRun(c->MonetaryValue, c->isShiny);
            if (MenuManager* router = MenuManager::instance.Get()) router->UpdateCoinDisplay();
            TempData::AddScoreToRun(static_cast<float>(TempData::ScoreMultiplier() * 10));
            // Taken out of the cell's list before it is recycled, so the cell never lists a coin
            // that has been handed back. The local pointer is still used for the calls that
            // follow.
            coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
            AudioManager::PlayCoin(c->FromCurve);
            GameCoinManager::RecycleCoin(c, CoinDestroyReason::PLAYER_PICKUP);
            if (eng::ParticleSystem* ps = CoinParticles.Get()) ps->Play();  // a one-particle burst on the effect
            if (eng::ParticleSystem* ps = betterCoinParticles.Get()) ps->Play();
        } else if (TempData::MagnetTimeRemaining > 0 && dx <= 10 && dy <= 10 && dz <= 10) {
            const float len = d.Magnitude();
            if (len > 0) {
                // Dividing by the length makes the step the same at any distance: at 5 units and a
                // frame of 0.02 s the coin moves 0.2 units towards the runner.
                c->Position = c->Position + d * (10 * eng::Time::DeltaTime() / len);
                c->transform().SetPosition(c->Position);
            }
        }
    }
}

// Looks two cells ahead but not behind, which covers the cell where CreateCoinRings registers new
// rings.
void PlayerController::UpdateCoinRings(eng::Vector3 p) {
    stCell* cell = TempData::PlayerCurrentCell;
    if (!cell) return;
    stCell* next = cell->GetNextCell();
    UpdateCoinRingsForCell(p, cell);
    UpdateCoinRingsForCell(p, next);
    UpdateCoinRingsForCell(p, next ? next->GetNextCell() : nullptr);
}

void PlayerController::UpdateCoinRingsForCell(eng::Vector3 p, stCell* cell) {
    if (!cell) return;
    GameCoinManager* manager = GameCoinManager::GetInstance();
    for (auto& ring : cell->m_CoinCircles) {
        if (!ring || !ring->active) continue;
        const eng::Vector3 c = ring->GetRingPos();
        // The magnet box contains the whole pickup box, so while the magnet is active a ring in
        // reach goes to ApplyMagnet and the direct collection below is not used.
        if (TempData::MagnetTimeRemaining > 0 && std::fabs(p.x - c.x) <= 10 && std::fabs(p.y - c.y) <= 10 &&
            std::fabs(p.z - c.z) <= 10) {
            ring->ApplyMagnet(p);
        } else if (std::fabs(p.z - c.z) <= 2 && std::fabs(p.x - c.x) <= 1 && std::fabs(p.y - c.y) <= 1) {
            ring->CollectAllCoins(manager);
            if (eng::ParticleSystem* ps = CoinParticles.Get()) ps->Play();  // a one-particle burst on the effect
        }
    }
}

void PlayerController::CreateCoinRings() {
    m_RingClock += eng::Time::DeltaTime();
    if (m_RingClock <= 0.9f) return;
    // Reset before the checks below, so an attempt that finds no suitable cell waits another 0.9 s
    // instead of trying again each frame.
    m_RingClock = 0;
    stCell* cell = TempData::PlayerCurrentCell;
    if (!cell || !cell->TileDefinition) return;
    stCell* next = cell->GetNextCell();
    stCell* target = next ? next->GetNextCell() : nullptr;
    GameCoinManager* manager = GameCoinManager::GetInstance();
    if (!target || !manager) return;
    const float r = eng::Random::Range(-1.5f, 1.5f);
    const int step = r < -0.5f ? -1 : r > 0.5f ? 1 : 0;
    const int s = step + prevLane;
    // Clamped to the three lanes, so a ring is at most one lane from the one before. From lane 1,
    // a step of 1 gives 2 and stays at 1, while a step of -1 gives 0.
    const int lane = s >= 1 ? 1 : s <= -1 ? -1 : 0;
    const float height = eng::Random::Range(0.0f, 3.0f) < 1 ? 1.5f : 0.7f;
    const float minS = RemoteConfiguration::MinSpeed(), maxS = RemoteConfiguration::MaxSpeed();
    float depth = TempData::PlayerPosition.z + 55;
    // Above the middle of the speed range rings are set 75 units ahead instead of 55. With limits
    // of 1 and 3, for example, this starts just above 2.
    if (static_cast<float>(TempData::PlayerRunSpeed) > (minS + maxS) / 2) depth += 20;
    std::shared_ptr<CoinCircleGenerator> ring = manager->NewRing();
    ring->OnStart(target, manager, 5, {lane * PlayerMovement::kLaneWidth, height, depth});
    target->m_CoinCircles.push_back(ring);
    // Remembered only once a ring has really been made, so a skipped attempt does not shift the
    // chain of lanes.
    prevLane = lane;
}

}  // namespace Vantrel::GameEngine
