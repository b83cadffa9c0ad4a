// The live track: laying the first cells, streaming cells ahead of the runner and releasing
// them behind it, and the area-transition cells that move the run into another sub-area.
#include <algorithm>
#include <array>

#include "foundation/ExtensionsLibrary.h"
#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/TempData.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/render/model_catalogue.h"
#include "run/Clouds.h"
#include "run/CoinCurveGenerator.h"
#include "run/EnvironmentHelper.h"
#include "run/EnvironmentManager.h"
#include "run/GameCoinManager.h"
#include "run/GameManager.h"
#include "run/RainbowWall.h"
#include "run/Tile.h"
#include "run/TutorialManager.h"
#include "run/ZKObstacle.h"
#include "run/ZKSegmentManager.h"
#include "run/ZKTrashDumperManager.h"
#include "run/player/PlayerController.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
// The obstacle kinds a lane may stand in for: a speed lane, a slow lane or a jump pad.
bool IsSwappableObstacle(ObstacleType t) {
    switch (t) {
        case ObstacleType::BARRICADE:
        case ObstacleType::BENCH:
        case ObstacleType::POST_BOX:
        case ObstacleType::TRASH_CAN:
        case ObstacleType::TREE:
        case ObstacleType::BIRD_NEST:
        case ObstacleType::TUNNEL:
        case ObstacleType::HOOP:
        case ObstacleType::SIGN_DUCK: return true;
        default: return false;
    }
}
}  // namespace

namespace {
constexpr int kNearCells = 6;      // cells that carry models, coins and pickups
// cells that hold pooled models at once: the nearest ones, and the one being left
constexpr size_t kCarryingCells = kNearCells + 1;
constexpr int kTopUpPasses = 100;  // a frame never waits for segments
}  // namespace

// ------------------------------------------------------------------ pools of cells and obstacles

std::shared_ptr<stCell> GameManager::NewCell(float x, float y, float z, CellType type,
                                             const std::shared_ptr<stCell>& previous) {
    // a released cell nothing links to any more is free to be laid again
    for (auto& c : m_CellPool)
        if (c.use_count() == 1 && c->IsReleased()) {
            c->Reuse(x, y, z, type, previous);
            return c;
        }
    m_CellPool.push_back(std::make_shared<stCell>(x, y, z, type, previous));
    return m_CellPool.back();
}

std::shared_ptr<ZKObstacle> GameManager::NewObstacle(ManagedGameObject* model, const ZKObstacleDefinition* def,
                                                     stCell* cell) {
    for (auto& o : m_ObstaclePool)
        if (o.use_count() == 1 && o->IsReleased()) {
            o->Setup(model, def, cell);
            return o;
        }
    m_ObstaclePool.push_back(std::make_shared<ZKObstacle>(model, def, cell));
    return m_ObstaclePool.back();
}

void GameManager::WarmTrackPools() {
    constexpr size_t kCloudSpots = 6;  // a cell's 3 by 2 grid, each spot of any cloud
    constexpr size_t kTypes = kObstacleTypeNames.size();
    std::array<size_t, kTypes> most{};  // of each kind, the most any one tile holds
    size_t mostSwappable = 0;           // the most any one tile holds of the kinds a lane may replace
    size_t mostObstacles = 0;           // the most any one tile holds at all
    size_t longestSegment = 0;          // in tiles
    for (const auto& [where, list] : ZKSegmentManager::Segments)
        for (const auto& segment : list) {
            if (segment) longestSegment = std::max(longestSegment, segment->Definitions.size());
            for (const auto& tile : segment ? segment->Definitions : std::vector<std::shared_ptr<Tile>>{}) {
                if (!tile) continue;
                std::array<size_t, kTypes> here{};
                size_t swappableHere = 0;
                for (const ZKObstacleDefinition& def : tile->Obstacles) {
                    const auto t = static_cast<size_t>(def.Type);
                    if (t < kTypes) ++here[t];
                    if (IsSwappableObstacle(def.Type)) ++swappableHere;
                }
                for (size_t t = 0; t < kTypes; ++t) most[t] = std::max(most[t], here[t]);
                mostSwappable = std::max(mostSwappable, swappableHere);
                mostObstacles = std::max(mostObstacles, tile->Obstacles.size());
            }
        }
    // every swappable obstacle may become a speed lane, a slow lane or a jump pad instead
    for (ObstacleType lane : {ObstacleType::SPEED_LANE, ObstacleType::SLOW_LANE, ObstacleType::JUMP_PAD})
        most[static_cast<size_t>(lane)] += mostSwappable;
    for (size_t t = 0; t < kTypes; ++t)
        if (most[t] > 0) PoolingManager::Warm(inGameObstacles.models[t], most[t] * kCarryingCells);
    if (Clouds* clouds = Clouds::m_Instance.Get())
        for (const eng::TemplatePtr& cloud : clouds->CloudObjects)
            PoolingManager::Warm(cloud, kCloudSpots * kCarryingCells);
    // the obstacles' records too: free ones are laid again, so the run never makes one
    while (m_ObstaclePool.size() < mostObstacles * kCarryingCells) m_ObstaclePool.push_back(std::make_shared<ZKObstacle>());
    // and the cells': a segment laid beyond the near cells, twice over, since a coin sprint's
    // end lays the track anew while the old cells are still being let go
    while (m_CellPool.size() < 2 * (longestSegment + kCarryingCells))
        m_CellPool.push_back(std::make_shared<stCell>(stCell::Spare{}));
}

// ------------------------------------------------------------------ laying and streaming

void GameManager::CreateCells() {
    EnvironmentManager::Instance()->LoadEnvironment(TempData::CurrentTheme);
    // The theme's models made now, while the track is being built, as many of each as there
    // are cells that carry a model: the first transition into a new area, or a run of the same
    // straight, otherwise makes one in the middle of a run.
    for (const auto& record : EnvironmentManager::Instance()->assetData)
        if (record && record->Theme == TempData::CurrentTheme)
            PoolingManager::Warm(record->ObjectData(), kCarryingCells);
    m_cells.push_back(NewCell(0, 0, 0, CellType::StartTile, nullptr));
    if (TempData::CurrentSubTheme != CellSubTheme::Tutorial) TempData::TileSpawnList.push_back(Tile::StraightEmpty);
    // the runner waits on the start cell until a run begins
    TempData::PlayerCurrentCell = m_cells.front().get();
    TempData::PlayerTimer = PlayerController::kStartTimer;
    CreateNewCellsIfNeeded(true);
}

int GameManager::IndexOfPlayerCell() const {
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].get() == TempData::PlayerCurrentCell) return static_cast<int>(i);
    return -1;
}

void GameManager::ReleaseAndRemove(size_t index) {
    std::shared_ptr<stCell> cell = m_cells[index];
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(index));
    if (cell) cell->Release();
}

void GameManager::CreateNewCellsIfNeeded(bool force) {
    for (int pass = 0; pass < kTopUpPasses; ++pass) {
        if (TempData::TileSpawnList.size() > kNearCells || m_cells.size() > kNearCells) break;
        const size_t before = TempData::TileSpawnList.size();
        if (TempData::CoinSprintEnabled)
            TempData::TileSpawnList.push_back(Tile::StraightEmpty);
        else
            ZKSegmentManager::AddSegments(1);
        // no segment to be had (empty or locked lists): try again next frame
        if (TempData::TileSpawnList.size() == before) break;
    }

    const int playerIndex = IndexOfPlayerCell();
    const bool advanced = playerIndex > 0 && TempData::PlayerTimer > 0.5f;
    if (!force && !advanced) return;

    if (!force)
        for (int i = playerIndex - 1; i >= 0; --i) ReleaseAndRemove(static_cast<size_t>(i));

    if (!m_cells.empty()) CreateNextCell(m_cells.back(), static_cast<int>(m_cells.size()));

    // The nearest cells get their models, coins and pickups. A transition cell among them
    // changes the area: the walk stops there, and only then is what lies beyond it dropped and
    // laid again from the new area, so the list never changes under the walk.
    for (size_t i = 0; i < kNearCells && i < m_cells.size(); ++i) {
        stCell& cell = *m_cells[i];
        if (cell.HasInitialized()) continue;
        InitializeTile(cell);
        if (!spawnedStartingSet) {
            spawnedStartingSet = true;
            SpawnStartingCoins(cell);
        }
        if (m_TransitionPending) break;
    }
    if (m_TransitionPending) {
        m_TransitionPending = false;
        ClearUninitilized();
    }

    // Obstacles on every live cell that has none yet: the cells made above, less any that the
    // area change dropped again (a released cell gets nothing).
    if (TempData::CurrentTheme != CellTheme::RainbowRoad)
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (!m_cells[i]->HasInitializedObstacles()) InitializeTileObstacles(*m_cells[i]);
}

bool GameManager::CreateNextCell(std::shared_ptr<stCell> newest, int) {
    bool made = false;
    while (!TempData::TileSpawnList.empty() && newest) {
        std::shared_ptr<Tile> tile = TempData::TileSpawnList.front();
        TempData::TileSpawnList.pop_front();
        const eng::Vector3 p = newest->CellPosition;
        std::shared_ptr<stCell> cell = NewCell(p.x, p.y, p.z + stCell::kCellLength, tile->Type, newest);
        cell->TileDefinition = tile;
        cell->CellTheme = TempData::CurrentTheme;
        cell->CellSubTheme = TempData::CurrentSubTheme;
        newest->NeighbourN = cell;
        cell->NeighbourS = newest;
        m_cells.push_back(cell);
        newest = std::move(cell);
        made = true;
    }
    return made;
}

void GameManager::InitializeTile(stCell& cell) {
    if (cell.HasInitialized()) return;
    // marked first: a transition cell must count as built when what is beyond it is dropped
    cell.SetHasInitialized(true);
    CreateCellModel(cell);
    CreateCoins(cell);
    InitializeTilePowerups(cell);
}

CellSubTheme GameManager::NextSubArea(CellSubTheme current) {
    using S = CellSubTheme;
    static constexpr std::array<S, 3> fromCity{S::Park1, S::City2, S::Park2};
    static constexpr std::array<S, 3> fromPark1{S::City1, S::City2, S::Park2};
    static constexpr std::array<S, 3> fromCity2{S::Park2, S::City1, S::Park1};
    static constexpr std::array<S, 3> other{S::Park1, S::City2, S::City1};
    const std::array<S, 3>* row = &other;
    if (current == S::Default || current == S::City1) row = &fromCity;
    else if (current == S::Park1) row = &fromPark1;
    else if (current == S::City2) row = &fromCity2;
    return (*row)[static_cast<size_t>(eng::Random::Range(0, 3))];
}

void GameManager::CreateCellModel(stCell& cell) {
    eng::TemplatePtr model;
    switch (cell.CellType) {
        case CellType::StartTile: model = EnvironmentHelper::GetStartTile(); break;
        case CellType::Run: model = EnvironmentHelper::GetRandomStraightTile(); break;
        case CellType::CrossRoad: model = EnvironmentHelper::GetRandomCrossroadTile(); break;
        case CellType::CoinBurst: break;
        case CellType::AreaTransition: {
            const CellSubTheme next = NextSubArea(TempData::CurrentSubTheme);
            model = EnvironmentHelper::GetTransition(next);
            cell.SetToTheme(next);
            TempData::CurrentSubTheme = next;
            m_TransitionPending = true;
            break;
        }
    }
    if (!model) {
        // no model (a coin-burst cell, or a transition with none): plain ground to run on
        cell.LayBareGround();
        return;
    }
    cell.SetCellModel(PoolingManager::Create(model, cell.CellPosition));
}

void GameManager::ClearUninitilized() {
    TempData::TileSpawnList.clear();
    ZKTrashDumperManager::Release();
    for (size_t i = m_cells.size(); i-- > 0;) {
        stCell* c = m_cells[i].get();
        if (c != TempData::PlayerCurrentCell && !c->HasInitialized()) ReleaseAndRemove(i);
    }
    TempData::TileSpawnList.clear();
    CreateNewCellsIfNeeded(true);
}

void GameManager::CreateCoins(stCell& cell) {
    GameCoinManager* coins = _coinManager.Get();
    const Tile* tile = cell.TileDefinition.get();
    if (!coins || !tile || TempData::CurrentTheme == CellTheme::RainbowRoad || TempData::CoinSprintEnabled) return;
    for (const eng::Vector3& at : tile->CoinLocations)
        if (Coin* c = coins->SpawnCoin(cell.CellPosition + at)) cell.m_Coins.push_back(c);
    PlayerController* player = m_GamePlayer.Get();
    const float mult = player ? player->PlayerUpdateTimeMultiplier : 1.0f;
    const float boost = player && player->boostMult != 0 ? player->boostMult : 1.0f;
    for (const CoinCurveDefinition& arc : tile->CoinCurves)
        CoinCurveGenerator::GenerateCurve(cell.CellPosition + arc.Position, mult * (TempData::PlayerRunSpeed / boost) * 25,
                                          &cell, coins, arc.MinCoins, arc.MaxCoins, arc.JumpType, arc.FromCenter, boost);
}

void GameManager::InitializeTileObstacles(stCell& cell) {
    if (cell.HasInitializedObstacles() || cell.IsReleased()) return;
    cell.SetHasInitializedObstacles(true);
    CreateObstacles(cell);
}

void GameManager::CreateObstacles(stCell& cell) {
    const Tile* tile = cell.TileDefinition.get();
    if (!tile || tile->Obstacles.empty() || TutorialManager::TutorialPending()) return;
    for (const ZKObstacleDefinition& def : tile->Obstacles) {
        ManagedGameObject* model = CreateMeshForObstacleType(def.Type);
        std::shared_ptr<ZKObstacle> o = NewObstacle(model, &def, &cell);
        cell.m_ObstacleList.push_back(o);
        eng::GameObject* go = model ? model->gameObject() : nullptr;
        for (const eng::Vector3& at : def.CoinLocations) CreateCoinsFromObstacle(cell, go, at);
    }
}

ZKObstacle* GameManager::PlaceObstacle(stCell& cell, const ZKObstacleDefinition& def, eng::Vector3 worldPosition) {
    ManagedGameObject* model = CreateMeshForObstacleType(def.Type);
    std::shared_ptr<ZKObstacle> o = NewObstacle(model, &def, &cell);
    cell.m_ObstacleList.push_back(o);
    if (eng::Transform* t = model ? model->transform() : nullptr) t->SetPosition(worldPosition);
    return o.get();
}

void GameManager::CreateCoinsFromObstacle(stCell& cell, eng::GameObject* obstacle, eng::Vector3 offset) {
    if (GameCoinManager* coins = _coinManager.Get())
        if (Coin* c = coins->SpawnCoin(offset, obstacle)) cell.m_Coins.push_back(c);
}

ManagedGameObject* GameManager::CreateMeshForObstacleType(ObstacleType type) {
    eng::TemplatePtr model = inGameObstacles.For(type);
    if (IsSwappableObstacle(type)) model = SwapObstacle(model);
    return model ? PoolingManager::Create(model) : nullptr;
}

eng::TemplatePtr GameManager::SwapObstacle(const eng::TemplatePtr& model) {
    if (!TutorialManager::CompletedTutorial()) return model;
    switch (eng::Random::Range(0, 3)) {
        case 0:
            if (ExtensionsLibrary::RandomChance(fastLaneChance)) return inGameObstacles.For(ObstacleType::SPEED_LANE);
            break;
        case 1:
            if (ExtensionsLibrary::RandomChance(slowLaneChance)) return inGameObstacles.For(ObstacleType::SLOW_LANE);
            break;
        default:
            if (ExtensionsLibrary::RandomChance(jumpPadChance)) return inGameObstacles.For(ObstacleType::JUMP_PAD);
            break;
    }
    return model;
}

void GameManager::SpawnStartingCoins(stCell& cell) {
    if (TutorialManager::TutorialPending()) return;
    GameCoinManager* coins = _coinManager.Get();
    if (!coins) return;
    struct P {
        float x, d;
    };
    static constexpr P p0[] = {{0, 10}, {1.5f, 15}, {0, 20}, {-1.5f, 25}, {0, 30}, {1.5f, 35}, {0, 40}};
    static constexpr P p1[] = {{0, 10}, {0, 13}, {1.5f, 16}, {1.5f, 19}, {0, 22},
                               {0, 25}, {-1.5f, 28}, {-1.5f, 31}, {0, 34}, {0, 37}};
    static constexpr P p2[] = {{0, 10}, {-1.5f, 14}, {0, 18}, {-1.5f, 22}, {0, 26}, {1.5f, 30}, {0, 34}, {-1.5f, 38}, {0, 42}};
    const int pick = eng::Random::Range(0, 3);
    std::span<const P> pattern = pick == 0 ? std::span<const P>(p0) : pick == 1 ? std::span<const P>(p1) : std::span<const P>(p2);
    for (const P& p : pattern)
        if (Coin* c = coins->SpawnCoin({p.x, 0.5f, cell.CellPosition.z + p.d})) cell.m_Coins.push_back(c);
}

// ------------------------------------------------------------------ rebuilding

void GameManager::DestroyAllCells() {
    TempData::TileSpawnList.clear();
    ZKTrashDumperManager::Release();
    for (size_t i = m_cells.size(); i-- > 0;) ReleaseAndRemove(i);
    m_cells.clear();
    TempData::PlayerCurrentCell = nullptr;
}

void GameManager::RecreateCells() {
    DestroyAllCells();
    CreateCells();
}

void GameManager::CreateResurrectionCells() {
    const CellTheme theme = TempData::PlayerCurrentCell ? TempData::PlayerCurrentCell->CellTheme : TempData::CurrentTheme;
    DestroyAllCells();
    TempData::TileSpawnList.clear();
    std::shared_ptr<stCell> cell = NewCell(0, 0, 0, CellType::Run, nullptr);
    cell->CellTheme = theme;
    m_cells.push_back(cell);
    TempData::PlayerCurrentCell = cell.get();
    CreateNewCellsIfNeeded(true);
    TempData::PlayerCurrentCell = m_cells.front().get();
}

void GameManager::DestroyAndCreate(bool endTutorial, bool fromCoinSprint) {
    TempData::TileSpawnList.clear();
    // the truck names a cell that may be released below
    ZKTrashDumperManager::Release();
    const int playerIndex = IndexOfPlayerCell();
    for (int i = static_cast<int>(m_cells.size()) - 1; i >= 0; --i) {
        if (endTutorial) TempData::CurrentSubTheme = CellSubTheme::Default;
        if (playerIndex >= 0 && i >= playerIndex && i <= playerIndex + 2) continue;
        ReleaseAndRemove(static_cast<size_t>(i));
    }
    if (fromCoinSprint && TempData::PlayerCurrentCell) {
        eng::Log::Info("COIN SPRINT");
        // through cells just released: their links ahead are kept
        stCell* far = TempData::PlayerCurrentCell;
        while (far->NeighbourN) far = far->NeighbourN.get();
        if (far->CellType == CellType::AreaTransition) {
            eng::Log::Info("Area Transition");
            TempData::CurrentSubTheme = far->ToTheme();
        } else if (!endTutorial) {
            eng::Log::Info("correcting area Transition");
            TempData::CurrentSubTheme = far->CellSubTheme;
        }
    }
    TempData::TileSpawnList.clear();
    if (!fromCoinSprint) {
        TempData::TileSpawnList.push_back(Tile::StraightEmpty);
        TempData::TileSpawnList.push_back(Tile::StraightEmpty);
    }
    CreateNewCellsIfNeeded(true);
}

void GameManager::ShowRainbow() {
    RainbowWall* wall = rainbowObject.Get();
    stCell* cell = TempData::PlayerCurrentCell;
    if (!wall || !cell) return;
    wall->gameObject()->SetActive(true);
    ManagedGameObject* model = cell->CellModel();
    if (model && model->transform()) {
        wall->transform().SetParent(model->transform(), false);
        wall->transform().SetLocalPosition({0, 0, 59.985f});
    } else {
        // a cell without a model: the same place, from the cell itself, rather than the origin
        wall->transform().SetParent(nullptr, true);
        wall->transform().SetPosition(cell->CellPosition + eng::Vector3{0, 0, 59.985f});
    }
    wall->StartRainbow();
}

// ------------------------------------------------------------------ the obstacle table

std::string_view GameManager::InGameObstacles::FieldName(ObstacleType t) {
    static constexpr std::array<std::string_view, kObstacleTypeNames.size()> names{
        "Barricade",        "Bench",
        "FlyingBirds",      "Hydrant",
        "Pond",             "PostBox",
        "TelephoneLine",    "TrashCan",
        "Tree",             "TreeBranch",
        "TreeBranchFlipped", "WoodenLog",
        "Bunting",          "BirdNest",
        "Ramp",             "Tunnel",
        "Hoop",             "SignDuck",
        "Slide",            "RampBlueLong",
        "RampBlueLongDown", "RampBlueLongPlatform",
        "RampBlueLongUp",   "RampBlueSmall",
        "RampBlueSmallDown", "RampBlueSmallUp",
        "RampPinkLong",     "RampPinkLongDown",
        "RampPinkLongPlatform", "RampPinkLongUp",
        "RampPinkSmall",    "RampPinkSmallDown",
        "RampPinkSmallUp",  "SpeedLane",
        "SlowLane",         "JumpPad"};
    return names[static_cast<size_t>(t)];
}

GameManager::InGameObstacles GameManager::InGameObstacles::FromCatalogue() {
    InGameObstacles table;
    for (size_t i = 0; i < table.models.size(); ++i) {
        const std::string path = "Obstacles/" + std::string(FieldName(static_cast<ObstacleType>(i)));
        table.models[i] = eng::ModelCatalogue::Find(path);
        if (!table.models[i]) eng::Log::Warning("GameManager: no obstacle model at '" + path + "'");
    }
    return table;
}

}  // namespace Vantrel::GameEngine
