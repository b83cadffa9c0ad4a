// Pickups on the track and the rainbow road.
//
// A tile's pickup spots do not say what stands on them: each spot takes the first of a fixed
// order of candidates whose flag is up (challenge tokens, the daily letter, a power-up, a shopping
// item, the rainbow road). Four timers raise the flags at the intervals of the remote settings,
// so each kind comes at most once per raise, on the next free spot the track offers.
//
// Collecting a rainbow-road pickup puts the run on the rainbow road for a while: the track is
// rebuilt in the rainbow theme (no obstacles, tile coins or pickups), the run speeds up, double
// jumps are allowed and the coin sprint runs; the run's revives, coins, distance and score carry
// over each switch. Both switches run behind the full-screen fade.
#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/RemoteConfiguration.h"
#include "foundation/TempData.h"
#include "foundation/TransitionFade.h"
#include "menus/HUDMenu.h"
#include "menus/MenuManager.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/render/model_catalogue.h"
#include "platform/resources/resources.h"
#include "progression/Challenge.h"
#include "progression/DailyTaskManager.h"
#include "run/EnvironmentManager.h"
#include "run/GameManager.h"
#include "run/PowerUpObject.h"
#include "run/Tile.h"
#include "run/player/PlayerController.h"
#include "run/player/PlayerPowerups.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

// ------------------------------------------------------------------ the model table

GameManager::InGamePowerUps GameManager::InGamePowerUps::FromCatalogue() {
    InGamePowerUps t;
    const auto find = [](std::string_view kind) {
        const std::string path = "Pickups/" + std::string(kind);
        eng::TemplatePtr m = eng::ModelCatalogue::Find(path);
        if (!m) eng::Log::Warning("GameManager: no pickup model at '" + path + "'");
        return m;
    };
    t.magnetPrefab = find("Magnet");
    t.scoreMultiplierPrefab = find("ScoreMultiplier");
    t.monthlyCollectable = find("MonthlyCollectable");
    t.mysteryBox = find("MysteryBox");
    t.doubleJump = find("DoubleJump");
    t.invincibilityPrefab = find("Invincibility");
    t.rainbowRoadPrefab = find("RainbowRoad");
    t.challengeTokenPrefab = find("ChallengeToken");
    return t;
}

eng::TemplatePtr GameManager::GetPowerUpGameObject(PowerUpType type) const {
    const InGamePowerUps& p = inGamePowerUps;
    switch (type) {
        case PowerUpType::Invincibility: return p.invincibilityPrefab;
        case PowerUpType::Magnet: return p.magnetPrefab;
        case PowerUpType::ScoreMultiplier: return p.scoreMultiplierPrefab;
        case PowerUpType::MonthlyCollectable: return p.monthlyCollectable;
        case PowerUpType::MysteryBox: return p.mysteryBox;
        case PowerUpType::DoubleJump: return p.doubleJump;
        case PowerUpType::ShoppingItem1:
        case PowerUpType::ShoppingItem2:
        case PowerUpType::ShoppingItem3:
        case PowerUpType::ShoppingItem4: {
            // an edition with fewer shopping items than kinds has no model for the rest
            const auto i = static_cast<size_t>(static_cast<int>(type) - static_cast<int>(PowerUpType::ShoppingItem1));
            return i < _shoppingListPrefabs.size() ? _shoppingListPrefabs[i] : nullptr;
        }
        case PowerUpType::ChallengeToken: return p.challengeTokenPrefab;
        case PowerUpType::RainbowRoad: return p.rainbowRoadPrefab;
        default: return nullptr;
    }
}

void GameManager::WarmPickupModels() {
    const InGamePowerUps& p = inGamePowerUps;
    for (const eng::TemplatePtr* t : {&p.magnetPrefab, &p.scoreMultiplierPrefab, &p.doubleJump, &p.rainbowRoadPrefab,
                                      &p.challengeTokenPrefab})
        PoolingManager::Warm(*t);
    for (const eng::TemplatePtr& t : _shoppingListPrefabs) PoolingManager::Warm(t);
}

int GameManager::GetRandomPowerUpIndexFromArray() const {
    return eng::Random::Range(0, static_cast<int>(randomPowerupsForSpawn.size()));
}

// ------------------------------------------------------------------ filling the spots

void GameManager::InitializeTilePowerups(stCell& cell) {
    if (TempData::CurrentTheme == CellTheme::RainbowRoad || cell.HasInitializedPowerups()) return;
    CreatePowerUps(cell);
    cell.SetHasInitializedPowerups(true);
}

void GameManager::CreatePowerUps(stCell& cell) {
    const Tile* tile = cell.TileDefinition.get();
    if (!tile || tile->Powerups.empty() || TempData::CoinSprintEnabled) return;
    for (const PowerUpDefinition& spot : tile->Powerups) {
        if (SpawnChallengeObject(spot, cell)) continue;
        if (SpawnLetter(spot, cell)) continue;
        if (SpawnPowerUp(spot, cell)) continue;
        if (SpawnShoppingItem(spot, cell)) continue;
        SpawnRainbowRoad(spot, cell);
    }
}

PowerUpObject* GameManager::PlacePickup(const PowerUpDefinition& spot, stCell& cell, PowerUpType type) {
    eng::TemplatePtr model = GetPowerUpGameObject(type);
    if (!model) return nullptr;
    ManagedGameObject* mesh = PoolingManager::Create(model, cell.CellPosition + spot.position);
    if (!mesh) return nullptr;
    // a pickup object nothing holds any more (its cell gave it back) is laid again
    std::shared_ptr<PowerUpObject> item;
    for (auto& p : m_PickupPool)
        if (p.use_count() == 1) {
            item = p;
            break;
        }
    if (!item) item = m_PickupPool.emplace_back(std::make_shared<PowerUpObject>(nullptr, type));
    item->mesh = mesh;
    item->type = type;
    cell.PowerUps.push_back(std::move(item));
    return cell.PowerUps.back().get();
}

bool GameManager::SpawnChallengeObject(const PowerUpDefinition& spot, stCell& cell) {
    const Challenge* c = TempData::Challenge;
    if (!TempData::ChallengeModeEnabled || !c || c->challengeType != ChallengeType::Tokens) return false;
    // two tokens at the same place: the spot is worth two
    SpawnChallengeToken(spot, cell);
    SpawnChallengeToken(spot, cell);
    return true;
}

void GameManager::SpawnChallengeToken(const PowerUpDefinition& spot, stCell& cell) {
    PlacePickup(spot, cell, PowerUpType::ChallengeToken);
}

bool GameManager::SpawnLetter(const PowerUpDefinition& spot, stCell& cell) {
    if (!spawnLetter) return false;
    spawnLetter = false;
    if (DailyTaskManager* m = DailyTaskManager::Manager.Get()) m->SpawnLetter(cell, spot.position + cell.CellPosition);
    return true;
}

bool GameManager::SpawnPowerUp(const PowerUpDefinition& spot, stCell& cell) {
    if (!spawnPowerUp) return false;
    spawnPowerUp = false;
    const PowerUpType type = randomPowerupsForSpawn[static_cast<size_t>(GetRandomPowerUpIndexFromArray())];
    return PlacePickup(spot, cell, type) != nullptr;
}

bool GameManager::SpawnShoppingItem(const PowerUpDefinition& spot, stCell& cell) {
    if (!shoppingCardSpawn) return false;
    shoppingCardSpawn = false;
    const int item = eng::Random::Range(0, 4);
    const auto type = static_cast<PowerUpType>(static_cast<int>(PowerUpType::ShoppingItem1) + item);
    return PlacePickup(spot, cell, type) != nullptr;
}

bool GameManager::SpawnRainbowRoad(const PowerUpDefinition& spot, stCell& cell) {
    if (!spawnRainbowRoad) return false;
    spawnRainbowRoad = false;
    PowerUpObject* placed = PlacePickup(spot, cell, PowerUpType::RainbowRoad);
    if (!placed) return false;
    // a pickup on a raised spot shows its model at the spot's own height
    eng::Transform* t = placed->mesh ? placed->mesh->transform() : nullptr;
    if (t && t->Position().y > 0.75f && t->ChildCount() > 0) {
        eng::Transform* child = t->GetChild(0);
        const eng::Vector3 l = child->LocalPosition();
        child->SetLocalPosition({l.x, 0, l.z});
    }
    return true;
}

// ------------------------------------------------------------------ the spawn timers

eng::Routine GameManager::SpawnTimer(SpawnKind kind) {
    bool* flag = nullptr;
    float* countdown = nullptr;
    float (*interval)() = nullptr;
    switch (kind) {
        case SpawnKind::PowerUp:
            flag = &spawnPowerUp, countdown = &powerUpSpawnTimer, interval = RemoteConfiguration::powerUpDelay;
            break;
        case SpawnKind::Letter:
            flag = &spawnLetter, countdown = &letterSpawnTimer, interval = RemoteConfiguration::letterDelay;
            break;
        case SpawnKind::ShoppingItem:
            flag = &shoppingCardSpawn, countdown = &shoppingCardSpawnTimer, interval = RemoteConfiguration::shoppingItemDelay;
            break;
        case SpawnKind::RainbowRoad:
            flag = &spawnRainbowRoad, countdown = &rainbowRoadSpawnTimer, interval = RemoteConfiguration::rainbowRoadSpawnTime;
            break;
    }
    // One routine for the whole run: each raise starts the next interval at once, counted in
    // every frame, paused or not. A raised flag simply stays raised until a spot takes it.
    while (true) {
        *countdown = interval();
        while (*countdown > 0) {
            *countdown -= eng::Time::DeltaTime();
            auto next = eng::NextFrame();
            co_await next;
        }
        *flag = true;
    }
}

void GameManager::StartSpawnTimers() {
    StopSpawnTimers();
    _powerUpSpawnCoroutine = StartCoroutine(PowerUpTimer());
    _letterSpawnCoroutine = StartCoroutine(LetterSpawnTimer());
    _shoppingCardSpawnCoroutine = StartCoroutine(ShoppingItemTimer());
    _rainbowRoadSpawnCoroutine = StartCoroutine(RainbowRoadSpawnTimer());
}

void GameManager::StopSpawnTimers() {
    for (eng::Coroutine* c : {&_letterSpawnCoroutine, &_shoppingCardSpawnCoroutine, &_rainbowRoadSpawnCoroutine,
                              &_powerUpSpawnCoroutine}) {
        if (*c) StopCoroutine(*c);
        *c = {};
    }
}

// ------------------------------------------------------------------ the rainbow road

bool GameManager::RainbowRoadActive() const { return TempData::CurrentTheme == CellTheme::RainbowRoad; }

void GameManager::EnableRainbowGameObjects(eng::Transform* runner) {
    if (eng::Transform* wings = runner ? runner->Find("Wings") : nullptr) wings->gameObject()->SetActive(true);
}

void GameManager::DisableRainbowGameObjects(eng::Transform* runner) {
    if (eng::Transform* wings = runner ? runner->Find("Wings") : nullptr) wings->gameObject()->SetActive(false);
}

namespace {

eng::Transform* RunnerModel(PlayerController* p) {
    eng::GameObject* m = p ? p->_playerObject.Get() : nullptr;
    return m ? &m->transform() : nullptr;
}

void EndSuperBoost(PlayerController* p) {
    if (!TempData::IsSuperBoosting) return;
    TempData::IsSuperBoosting = false;
    TempData::SuperBoostTime = 0;
    TempData::SuperBoostLevel = 0;
    if (p) p->currentPlayerState = PlayerState::Running;
}

}  // namespace

void GameManager::ActivateRainbowRoad() {
    // the fade's midpoint comes 1.5 s after the pickup: the run may have ended meanwhile
    if (TempData::GameState != GameState::Playing && TempData::GameState != GameState::Pause) {
        eng::Log::Info("GameManager: no run under way, the rainbow road is not entered");
        return;
    }
    if (RainbowRoadActive()) return;
    RebuildInTheme(CellTheme::RainbowRoad);
    AnalyticsLogger::LogEvent("Rainbow_Road_Started");
    if (_rainbowRoadCoroutine) StopCoroutine(_rainbowRoadCoroutine);
    _rainbowRoadCoroutine = StartCoroutine(RainbowRoadTimer());
    PlayerController* p = m_GamePlayer.Get();
    EnableRainbowGameObjects(RunnerModel(p));
    TempData::SetSpeedOverride(true);
    TempData::PlayerRunSpeed = static_cast<float>(TempData::PlayerRunSpeed) * RemoteConfiguration::rainbowRoadSpeedMultiplier();
    TempData::canDoubleJump = true;
    TempData::doubleJumpTimeRemaining = 100000;
    TempData::CoinSprintEnabled = true;
    TempData::CoinSprintTime = 100000;
    if (TempData::InvincibilityTimeRemaining > 0 || TempData::IsInvincible) TempData::InvincibilityTimeRemaining = 0.1f;
    EndSuperBoost(p);
    // no shield on the rainbow road: its button goes for the phase
    if (HUDMenu* hud = MenuManager::HUDMenu.Get()) hud->UpdateShields();
}

void GameManager::DeactivateRainbowRoad() {
    if (!RainbowRoadActive()) return;  // the run ended the phase already
    _rainbowRoadCoroutine = {};
    TempData::CoinSprintEnabled = false;
    TempData::CoinSprintTime = 0;
    RebuildInTheme(CellTheme::NewYork);
    AnalyticsLogger::LogEvent("Rainbow_Road_Ended");
    PlayerController* p = m_GamePlayer.Get();
    DisableRainbowGameObjects(RunnerModel(p));
    TempData::SetSpeedOverride(false);
    TempData::IsInvincible = false;
    TempData::canDoubleJump = false;
    TempData::doubleJumpTimeRemaining = 0;
    if (TempData::InvincibilityTimeRemaining > 0) {
        TempData::InvincibilityTimeRemaining = 0;
        TempData::InvincibilityCooldown = 0;
    }
    EndSuperBoost(p);
    if (HUDMenu* hud = MenuManager::HUDMenu.Get()) hud->UpdateShields();
}

void GameManager::RebuildInTheme(CellTheme theme) {
    DestroyAllCells();
    EnvironmentManager::Instance()->UnloadEnvironment(TempData::CurrentTheme);
    TempData::CurrentTheme = theme;
    // a new opening pattern on the new start cell
    spawnedStartingSet = false;
    CreateCells();
    RainbowRoadTransition();
}

void GameManager::RainbowRoadTransition() {
    DetermineSubTheme();
    eng::Resources::UnloadUnusedAssets();
    const int revives = TempData::ResurrectionsThisRun;
    const int coins = TempData::CoinsCollectedOnRun;
    const int distance = TempData::DistanceThisRun;
    const float score = TempData::ScoreThisRun;
    // the runner made anew on the new track, from the model and records it already has
    if (PlayerController* p = m_GamePlayer.Get())
        p->CreatePlayer(m_cells.empty() ? nullptr : m_cells.front().get(), true);
    TempData::GameState = GameState::Playing;
    TempData::ResurrectionsThisRun = revives;
    TempData::CoinsCollectedOnRun = coins;
    TempData::DistanceThisRun = distance;
    TempData::ScoreThisRun = score;
}

eng::Routine GameManager::RainbowRoadTimer() {
    rainbowRoadDuration = RemoteConfiguration::rainbowRoadDuration();
    while (rainbowRoadDuration > 0) {
        // only frames of play count: the pause screen's do not
        if (TempData::GameState == GameState::Playing) rainbowRoadDuration -= eng::Time::DeltaTime();
        auto next = eng::NextFrame();
        co_await next;
    }
    if (TransitionFade* f = TransitionFade::Instance())
        f->Transition(1.5f, 1.5f, [] {
            if (GameManager* gm = Instance.Get()) gm->DeactivateRainbowRoad();
        });
}

void GameManager::EndRainbowRoadWithRun() {
    // A phase does not outlive its run: the menu's track and the next run are back on the normal
    // road. The run is over, so there is no fade and no new runner; the cells are laid afresh by
    // the caller.
    if (_rainbowRoadCoroutine) StopCoroutine(_rainbowRoadCoroutine);
    _rainbowRoadCoroutine = {};
    rainbowRoadDuration = 0;
    if (!RainbowRoadActive()) return;
    EnvironmentManager::Instance()->UnloadEnvironment(TempData::CurrentTheme);
    TempData::CurrentTheme = CellTheme::NewYork;
    TempData::CoinSprintEnabled = false;
    TempData::CoinSprintTime = 0;
    TempData::SetSpeedOverride(false);
    TempData::canDoubleJump = false;
    TempData::doubleJumpTimeRemaining = 0;
    DisableRainbowGameObjects(RunnerModel(m_GamePlayer.Get()));
    eng::Log::Info("GameManager: the rainbow road ends with the run");
}

}  // namespace Vantrel::GameEngine
