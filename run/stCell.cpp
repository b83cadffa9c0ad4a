/*
 * Keeps one tile of the track and the things standing on it, from being laid out to being handed
 * back for reuse. A cell is filled by other code, stepped through OnUpdate, emptied by Release and
 * set up again by Reuse, with m_Released recording whether it is empty. Obstacles, coins, rings
 * and pickups are reached through the shared Hooks, and a hook that is not set turns its step into
 * nothing. The static functions at the end apply one operation across a span of cells, skipping
 * null entries.
 */
#include "run/stCell.h"

#include "foundation/PoolingManager.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/model_catalogue.h"

namespace Vantrel::GameEngine {

namespace {
// Empties a list from its last element to its first, handing each element over once it is off
// the list, so a handler that looks for it there (or takes it off itself) finds it gone.
template <class List, class Fn>
void DrainBackwards(List& list, Fn&& handle) {
    // The list is tested afresh each round, so a handler may shorten it or add to it, and whatever
    // it adds is drained too.
    while (!list.empty()) {
        auto item = std::move(list.back());
        list.pop_back();
        handle(item);
    }
}
}  // namespace

void stCell::CellSet::Release() {
    for (auto& c : Cells)
        if (c) c->Release();
    Cells.clear();
}

stCell::stCell() : stCell(0, 0, 0, GameEngine::CellType::StartTile, nullptr) {}

// Clouds are laid during construction, so a cell built before Hooks.SpawnCloud is set gets none.
// The previous cell is held weakly and can disappear while this one lives.
stCell::stCell(float x, float y, float z, GameEngine::CellType cellType, const std::shared_ptr<stCell>& previous)
    : CellPosition(x, y, z), CellType(cellType), m_Previous(previous) {
    id = idIndex++;
    ReserveLists();
    LayClouds();
}

// A spare cell starts out marked as released, with no clouds drawn, so the first Reuse goes
// straight to setting it up.
stCell::stCell(Spare) : CellType(GameEngine::CellType::StartTile), m_Released(true) { ReserveLists(); }

void stCell::ReserveLists() {
    // room for a busy tile, kept when the cell is reused
    m_ObstacleList.reserve(16);
    m_Coins.reserve(64);
    m_Clouds.reserve(6);
    PowerUps.reserve(16);
    m_CoinCircles.reserve(4);
}

void stCell::Reuse(float x, float y, float z, GameEngine::CellType cellType, const std::shared_ptr<stCell>& previous) {
    // whatever was still on it goes back first (a released cell holds nothing)
    if (!m_Released) Release();
    TileDefinition.reset();
    CellPosition = {x, y, z};
    CellType = cellType;
    CellTheme = GameEngine::CellTheme::NewYork;
    CellSubTheme = GameEngine::CellSubTheme::Default;
    NeighbourN.reset();
    NeighbourS.reset();
    m_Previous = previous;
    Visited = false;
    RezUsedOnCell = false;
    CheckedForMission = false;
    DeathReason = "UnknownCause";
    m_HasInitialized = m_HasInitializedObstacles = m_HasInitializedPowerups = false;
    m_Released = false;
    m_ToTheme = GameEngine::CellSubTheme::Default;
    // A reused cell takes a fresh id, so an id remembered from its earlier use no longer matches
    // it.
    id = idIndex++;
    // This has to follow the release, which would sweep the new clouds away, and the new
    // CellPosition, from which they are placed.
    LayClouds();
}

void stCell::LayClouds() {
    // Six places over the cell, each with 26 chances in 100 of a cloud. The draw is made whether
    // or not a cloud maker is there, so the random sequence does not depend on it.
    for (int grid = 0; grid < 6; ++grid) {
        int roll = eng::Random::Range(0, 100);
        // A roll equal to CloudChance still yields a cloud, so the chance is one more than the
        // constant.
        if (roll > CloudChance || !Hooks.SpawnCloud) continue;
        if (ManagedGameObject* cloud = Hooks.SpawnCloud(CellPosition, eng::Quaternion::Identity(), grid))
            m_Clouds.push_back(cloud);
    }
}

// Destroying a cell does not call Release, so whoever drops one must release it first for its
// contents to go back to the pools.
stCell::~stCell() = default;

// The old list is cleared even when the new model is null, because its entries belong to the model
// being replaced. The old model itself is not recycled here; that is left to the caller.
// Breakables are reset because a pooled model can return as its last user left it.
void stCell::SetCellModel(ManagedGameObject* model) {
    m_CellModel = model;
    Breakables.clear();
    eng::GameObject* go = model ? model->gameObject() : nullptr;
    if (!go || !Hooks.FindBreakables) return;
    Hooks.FindBreakables(*go, Breakables);
    if (Hooks.ResetBreakable)
        for (ZKBreakableObject* b : Breakables)
            if (b) Hooks.ResetBreakable(*b);
}

// Repeated calls lay one ground at most. If the model is missing, m_BareGround stays null and a
// later call tries again.
void stCell::LayBareGround() {
    if (m_BareGround) return;
    eng::TemplatePtr ground = eng::ModelCatalogue::Find(kBareGroundPath);
    if (!ground) {
        eng::Log::ErrorF("stCell: no model at '{0}'; cell {1} has nothing to run on", kBareGroundPath, id);
        return;
    }
    m_BareGround = PoolingManager::Create(ground, CellPosition);
}

// When the recorded cell has expired, the southern neighbour takes its place and is remembered.
// The result is a borrowed pointer, null if neither exists, and should not be kept beyond the
// cell's life.
stCell* stCell::Previous() {
    if (auto p = m_Previous.lock()) return p.get();
    m_Previous = NeighbourS;
    return m_Previous.lock().get();
}

void stCell::OnUpdate() {
    // by index and with a bounds check: a step may take its obstacle off the track
    if (Hooks.ObstacleUpdate)
        for (size_t i = m_ObstacleList.size(); i-- > 0;)
            if (i < m_ObstacleList.size() && m_ObstacleList[i]) Hooks.ObstacleUpdate(*m_ObstacleList[i]);
    // The second size check covers a step that removes several entries: with five rings, if
    // handling index 4 leaves three, index 3 is skipped and the walk goes on at 2.
    if (Hooks.RingUpdate)
        for (size_t i = m_CoinCircles.size(); i-- > 0;)
            if (i < m_CoinCircles.size() && m_CoinCircles[i]) Hooks.RingUpdate(*m_CoinCircles[i]);
}

// The index is not checked again here, unlike in OnUpdate, so the hook must not shorten the
// obstacle list. StopSounds and Pause follow the same rule.
void stCell::StopMovement() {
    if (!Hooks.ObstacleStopMovement) return;
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        if (m_ObstacleList[i]) Hooks.ObstacleStopMovement(*m_ObstacleList[i]);
}

void stCell::StopSounds() {
    if (!Hooks.ObstacleStopIdleSounds) return;
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        if (m_ObstacleList[i]) Hooks.ObstacleStopIdleSounds(*m_ObstacleList[i]);
}

void stCell::Pause(bool paused) {
    auto op = paused ? Hooks.ObstaclePause : Hooks.ObstacleUnPause;
    if (!op) return;
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        if (m_ObstacleList[i]) op(*m_ObstacleList[i]);
}

// Obstacles are asked from last to first and the first transform returned ends the search, so with
// overlapping obstacles the one added later wins.
eng::Transform* stCell::CheckIfCollideWithAnObstacle(eng::Vector3 position) {
    if (!Hooks.ObstacleCheckIfCollides) return nullptr;
    for (size_t i = m_ObstacleList.size(); i-- > 0;)
        if (m_ObstacleList[i])
            if (eng::Transform* t = Hooks.ObstacleCheckIfCollides(*m_ObstacleList[i], position)) return t;
    return nullptr;
}

// Callers run this before releasing the pickup, while its type can still be read.
void stCell::KillLetterIfCarried(PowerUpObject& pickup) {
    if (Hooks.PickupType && Hooks.PickupType(pickup) == PowerUpType::DailyTaskLetter && Hooks.KillLetter)
        Hooks.KillLetter();
}

void stCell::RemoveObstaclesIfPastRainbow(eng::Vector3 wallPosition) {
    const float wallZ = wallPosition.z;
    for (size_t i = m_ObstacleList.size(); i-- > 0;) {
        auto& o = m_ObstacleList[i];
        eng::Transform* model = (o && Hooks.ObstacleModel) ? Hooks.ObstacleModel(*o) : nullptr;
        // The comparison is strict, and an item whose model cannot be found stays: with the wall
        // at z 40, an obstacle at 40 is kept and one at 40.5 goes.
        if (!model || !(model->Position().z > wallZ)) continue;
        auto keep = o;  // the release may look at the list
        if (Hooks.ObstacleRelease) Hooks.ObstacleRelease(*keep);
        // Erasing goes by index, so the release hook may read the list but must not change it. The
        // coin and pickup loops below depend on the same rule.
        m_ObstacleList.erase(m_ObstacleList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = m_Coins.size(); i-- > 0;) {
        Coin* c = m_Coins[i];
        if (!c || !Hooks.CoinPosition || !(Hooks.CoinPosition(*c).z > wallZ)) continue;
        // Coins beyond the wall go through CoinDestroy, whereas Release hands them to CoinRecycle.
        if (Hooks.CoinDestroy) Hooks.CoinDestroy(*c);
        m_Coins.erase(m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = PowerUps.size(); i-- > 0;) {
        auto& p = PowerUps[i];
        eng::Transform* model = (p && Hooks.PickupModel) ? Hooks.PickupModel(*p) : nullptr;
        if (!model || !(model->Position().z > wallZ)) continue;
        auto keep = p;
        // the wall takes the letter off the track just as a release does: say so
        KillLetterIfCarried(*keep);
        if (Hooks.PickupRelease) Hooks.PickupRelease(*keep);
        PowerUps.erase(PowerUps.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void stCell::Recycle(ManagedGameObject* pooled) { PoolingManager::Recycle(pooled); }

// Gives back what the cell holds but leaves its position, theme, neighbours and id as they were;
// Reuse resets those. Each item leaves its list before its hook runs, so here, unlike at the wall,
// a hook may take entries off the list itself.
void stCell::Release() {
    // junction sets: there are none
    DrainBackwards(PowerUps, [this](const std::shared_ptr<PowerUpObject>& p) {
        if (!p) return;
        KillLetterIfCarried(*p);
        if (Hooks.PickupRelease) Hooks.PickupRelease(*p);
    });
    DrainBackwards(m_ObstacleList, [](const std::shared_ptr<ZKObstacle>& o) {
        if (o && Hooks.ObstacleRelease) Hooks.ObstacleRelease(*o);
    });
    DrainBackwards(m_CoinCircles, [](const std::shared_ptr<CoinCircleGenerator>& r) {
        if (r && Hooks.RingRelease) Hooks.RingRelease(*r);
    });
    DrainBackwards(m_Coins, [](Coin* c) {
        if (c && Hooks.CoinRecycle) Hooks.CoinRecycle(*c);
    });
    DrainBackwards(m_deco, [](ManagedGameObject* d) { Recycle(d); });
    DrainBackwards(m_Clouds, [](ManagedGameObject* c) { Recycle(c); });
    // the model goes back too; the cell forgets it, since the pool may hand it to another cell
    Recycle(m_CellModel);
    m_CellModel = nullptr;
    Recycle(m_BareGround);
    m_BareGround = nullptr;
    // These pointers were found on the model just handed back, so they must not outlive its stay
    // on this cell.
    Breakables.clear();
    m_HasInitialized = false;
    m_HasInitializedObstacles = false;
    // Reuse reads this flag to avoid releasing the cell a second time.
    m_Released = true;
}

// ------------------------------------------------------------------ all live cells

eng::Transform* stCell::CheckIfCollides(std::span<const std::shared_ptr<stCell>> cells, eng::Vector3 position) {
    const eng::Vector3 half{boxExtents, boxExtents, boxExtents};
    // One physics query over all layers comes first, so when nothing overlaps the box no obstacle
    // is asked. The extents are half sizes, making the box twice boxExtents along each edge.
    if (!eng::Physics::CheckBox(position, half, eng::Quaternion::Identity(), eng::LayerMask::All())) return nullptr;
    for (const auto& c : cells)
        if (c)
            if (eng::Transform* t = c->CheckIfCollideWithAnObstacle(position)) return t;
    return nullptr;
}

void stCell::StopObstacleMovement(std::span<const std::shared_ptr<stCell>> cells) {
    for (const auto& c : cells)
        if (c) c->StopMovement();
}

void stCell::PauseObstacleAudio(std::span<const std::shared_ptr<stCell>> cells, bool paused) {
    for (const auto& c : cells)
        if (c) c->Pause(paused);
}

void stCell::StopObstacleSounds(std::span<const std::shared_ptr<stCell>> cells) {
    for (const auto& c : cells)
        if (c) c->StopSounds();
}

// Cells are not filtered by their own position, because the wall can stand in the middle of one;
// each item is compared with it separately.
void stCell::RemoveObstaclesPastRainbow(std::span<const std::shared_ptr<stCell>> cells, eng::Vector3 wallPosition) {
    for (const auto& c : cells)
        if (c) c->RemoveObstaclesIfPastRainbow(wallPosition);
}

}  // namespace Vantrel::GameEngine
