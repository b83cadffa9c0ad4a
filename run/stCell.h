#pragma once
// One live cell of track, 39.99 units long, and everything that stands on it: its model,
// obstacles, coins, coin rings, pickups, decorations and clouds. A cell is a plain object the run
// controller keeps in its list of live cells; releasing it gives everything on it back.
//
// Ownership: cells are held by std::shared_ptr. The link ahead (NeighbourN) owns the next cell,
// the links behind are weak, so a walk ahead still passes through cells that were released and
// dropped from the live list (the end of a coin sprint relies on it), while nothing keeps the
// cells behind the runner alive.
//
// What stands on a cell is made by the obstacle, coin, pickup and cloud code. The cell reaches
// into those objects only through stCell::Hooks, which that code fills in when it starts up; an
// entry left empty is skipped. So the cell builds and runs before those kinds exist.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "run/CellTheme.h"
#include "run/CellType.h"
#include "run/PowerUpType.h"

namespace eng {
class GameObject;
class Transform;
class Renderer;
}  // namespace eng

namespace Vantrel::GameEngine {

class Tile;
class ManagedGameObject;
class ZKObstacle;
class Coin;
class CoinCircleGenerator;
class PowerUpObject;
class ZKBreakableObject;
class CellCollisionArea;

// What a cell asks of the things on it (see the note above).
struct stCellHooks {
    // obstacles
    void (*ObstacleUpdate)(ZKObstacle&) = nullptr;
    void (*ObstacleStopMovement)(ZKObstacle&) = nullptr;
    void (*ObstacleStopIdleSounds)(ZKObstacle&) = nullptr;
    void (*ObstaclePause)(ZKObstacle&) = nullptr;
    void (*ObstacleUnPause)(ZKObstacle&) = nullptr;
    eng::Transform* (*ObstacleCheckIfCollides)(ZKObstacle&, eng::Vector3 point) = nullptr;
    eng::Transform* (*ObstacleModel)(ZKObstacle&) = nullptr;  // the placed model's transform, or none
    void (*ObstacleRelease)(ZKObstacle&) = nullptr;
    // coin rings
    void (*RingUpdate)(CoinCircleGenerator&) = nullptr;
    void (*RingRelease)(CoinCircleGenerator&) = nullptr;
    // coins: back to the coin manager when the cell goes, destroyed by the rainbow wall
    void (*CoinRecycle)(Coin&) = nullptr;
    void (*CoinDestroy)(Coin&) = nullptr;
    eng::Vector3 (*CoinPosition)(Coin&) = nullptr;
    // pickups
    PowerUpType (*PickupType)(PowerUpObject&) = nullptr;
    eng::Transform* (*PickupModel)(PowerUpObject&) = nullptr;
    void (*PickupRelease)(PowerUpObject&) = nullptr;
    // the daily word's letter is gone from the track
    void (*KillLetter)() = nullptr;
    // clouds: one cloud over the cell at the grid position (0..5), or none
    ManagedGameObject* (*SpawnCloud)(eng::Vector3 cellPosition, eng::Quaternion rotation, int grid) = nullptr;
    // breakable props found in a model, and putting one back as it was
    void (*FindBreakables)(eng::GameObject& model, std::vector<ZKBreakableObject*>& out) = nullptr;
    void (*ResetBreakable)(ZKBreakableObject&) = nullptr;
};

class stCell {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.stCell";
    static constexpr float kCellLength = 39.99f;
    static constexpr int CloudChance = 25;
    // Serial numbers of cells; only ever grows, across runs and scenes.
    static inline int32_t idIndex = 0;

    enum class CellSetType { NONE = 0, JUNCTION_LEFT = 1, JUNCTION_RIGHT = 2, JUNCTION_FORWARD = 3 };
    // A junction's set of cells. The run never makes one.
    class CellSet {
    public:
        CellSetType Type = CellSetType::NONE;
        std::vector<std::shared_ptr<stCell>> Cells;
        void Release();
    };

    static inline stCellHooks Hooks;  // see the note at the top

    // An empty start cell at the origin with nothing behind it.
    stCell();
    // Makes the empty lists, takes its serial number and lays its clouds. The caller sets the
    // tile, theme, sub-area and the neighbour links.
    stCell(float x, float y, float z, GameEngine::CellType cellType, const std::shared_ptr<stCell>& previous);
    // Makes a released cell new again for another place on the track, as the constructor would
    // (fresh serial number, clouds, empty lists), keeping the lists' room: the run controller
    // keeps released cells to reuse, so streaming makes no new cells once it is warm.
    void Reuse(float x, float y, float z, GameEngine::CellType cellType, const std::shared_ptr<stCell>& previous);
    // A released cell with its lists' room made and nothing on it, waiting to be laid by Reuse:
    // it takes no serial number and draws no clouds, so the track laid later is the same.
    struct Spare {};
    explicit stCell(Spare);
    // Given back and not laid again since.
    bool IsReleased() const { return m_Released; }
    ~stCell();
    stCell(const stCell&) = delete;
    stCell& operator=(const stCell&) = delete;

    std::shared_ptr<const Tile> TileDefinition;  // none for a start cell
    // The cell's centre: it spans 19.995 either side along z, as the runner's progress through
    // it, the tiles' own positions (-20 to +20) and the models' ground all count from there.
    eng::Vector3 CellPosition;
    GameEngine::CellType CellType = GameEngine::CellType::StartTile;
    GameEngine::CellTheme CellTheme = GameEngine::CellTheme::NewYork;
    GameEngine::CellSubTheme CellSubTheme = GameEngine::CellSubTheme::Default;

    std::shared_ptr<stCell> NeighbourN;  // next cell ahead
    std::weak_ptr<stCell> NeighbourS;    // cell behind

    std::vector<std::shared_ptr<ZKObstacle>> m_ObstacleList;
    std::vector<Coin*> m_Coins;
    std::vector<std::shared_ptr<CoinCircleGenerator>> m_CoinCircles;
    std::vector<std::shared_ptr<PowerUpObject>> PowerUps;
    std::vector<ManagedGameObject*> m_deco;
    std::vector<ManagedGameObject*> m_Clouds;
    std::vector<ZKBreakableObject*> Breakables;

    bool Visited = false;
    bool RezUsedOnCell = false;
    int32_t id = 0;
    std::string DeathReason = "UnknownCause";

    // Kept because the cell has always had them; nothing fills or reads them.
    bool CheckedForMission = false;
    std::vector<eng::GameObject*> m_Chavs;
    std::vector<eng::GameObject*> m_Cables;
    bool LeftRightSoundUsed = false;
    GameEngine::CellType ForcedCellType = GameEngine::CellType::StartTile;
    eng::Renderer* CellModelRenderer = nullptr;
    std::vector<CellCollisionArea*> ContainedCollisionAreas;
    std::vector<std::shared_ptr<CellSet>> CellSets;  // never made
    CellSetType InsertionCellSetType = CellSetType::NONE;

    ManagedGameObject* CellModel() const { return m_CellModel; }
    // Keeps the model and puts back every breakable prop in it.
    void SetCellModel(ManagedGameObject* model);
    // A cell left without a model (a coin-burst cell, a missing model, a transition that has
    // none) still needs ground to run on: this lays the plain ground model at the cell, once.
    // It goes back to its pool with the cell.
    static constexpr std::string_view kBareGroundPath = "Environment/Ground";
    void LayBareGround();
    ManagedGameObject* BareGround() const { return m_BareGround; }

    // The cell behind as given when it was made, or else the cell behind it now (kept from then on).
    stCell* Previous();
    void SetPreviousCell() { m_Previous = NeighbourS; }
    stCell* GetNextCell() const { return NeighbourN.get(); }

    bool HasInitialized() const { return m_HasInitialized; }
    void SetHasInitialized(bool v) { m_HasInitialized = v; }
    bool HasInitializedObstacles() const { return m_HasInitializedObstacles; }
    void SetHasInitializedObstacles(bool v) { m_HasInitializedObstacles = v; }
    bool HasInitializedPowerups() const { return m_HasInitializedPowerups; }
    void SetHasInitializedPowerups(bool v) { m_HasInitializedPowerups = v; }
    GameEngine::CellSubTheme ToTheme() const { return m_ToTheme; }
    void SetToTheme(GameEngine::CellSubTheme t) { m_ToTheme = t; }

    // The frame step of what stands on the cell: obstacles, then coin rings, each last to first.
    void OnUpdate();
    void StopMovement();
    void StopSounds();
    void Pause(bool paused);
    // The first obstacle, last to first, whose collider holds the point.
    eng::Transform* CheckIfCollideWithAnObstacle(eng::Vector3 position);
    // Drops the obstacles, coins and pickups beyond the rainbow wall (z strictly greater).
    void RemoveObstaclesIfPastRainbow(eng::Vector3 wallPosition);
    // Gives back everything on the cell; a released cell is not used again, but its links stay.
    void Release();

    // ---- the run controller's operations over its live cells (oldest first)
    static constexpr float boxExtents = 0.001f;
    // A tiny box at the point must touch some collider before any cell is asked.
    static eng::Transform* CheckIfCollides(std::span<const std::shared_ptr<stCell>> cells, eng::Vector3 position);
    static void StopObstacleMovement(std::span<const std::shared_ptr<stCell>> cells);
    static void PauseObstacleAudio(std::span<const std::shared_ptr<stCell>> cells, bool paused);
    static void StopObstacleSounds(std::span<const std::shared_ptr<stCell>> cells);
    static void RemoveObstaclesPastRainbow(std::span<const std::shared_ptr<stCell>> cells, eng::Vector3 wallPosition);
    static void RecycleCell(stCell& cell) { cell.Release(); }

private:
    static void Recycle(ManagedGameObject* pooled);
    void LayClouds();
    void ReserveLists();
    void KillLetterIfCarried(PowerUpObject& pickup);

    std::weak_ptr<stCell> m_Previous;
    ManagedGameObject* m_CellModel = nullptr;
    ManagedGameObject* m_BareGround = nullptr;
    bool m_HasInitialized = false;
    bool m_HasInitializedObstacles = false;
    bool m_HasInitializedPowerups = false;
    bool m_Released = false;
    GameEngine::CellSubTheme m_ToTheme = GameEngine::CellSubTheme::Default;
};

}  // namespace Vantrel::GameEngine
