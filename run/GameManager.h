#pragma once
// The run controller of the main scene. It loads the level content, keeps the live track (the
// cells, oldest first, fed from the tile queue), drives every playing frame in a fixed order,
// and starts, restarts and ends runs for the screen router.
//
// The frame, while the game state is Playing:
//   not paused: area-change timer (once the tutorial is done), runner, every live cell (oldest
//               first);
//   always:     HUD refresh, coin spin, streaming (new cells ahead, old ones released behind).
//
// A level file the loaders refuse leaves the controller without level data: the error is
// logged, nothing is pooled or laid, and runs are refused, rather than a half-built scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/routines/routine.h"
#include "run/CellTheme.h"
#include "run/CellType.h"
#include "run/ObstacleType.h"
#include "run/PowerUpType.h"

namespace eng {
class Camera;
class Canvas;
}

namespace Vantrel::GameEngine {

class stCell;
class Tile;
class ZKObstacle;
class ZKObstacleDefinition;
class ManagedGameObject;
class GameCoinManager;
class PlayerController;
class RainbowWall;
class PowerUpDefinition;
class PowerUpObject;
struct CutsceneCameraTransform;

class GameManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.GameManager")

    // The run controller of the main scene; none elsewhere.
    static inline eng::Ref<GameEngine::GameManager> Instance;

    // One model per obstacle kind, in ObstacleType order (set on the scene).
    struct InGameObstacles {
        std::array<eng::TemplatePtr, kObstacleTypeNames.size()> models;
        const eng::TemplatePtr& For(ObstacleType t) const { return models[static_cast<size_t>(t)]; }
        // The catalogue's model of each kind, "Obstacles/<Kind>".
        static InGameObstacles FromCatalogue();
        static std::string_view FieldName(ObstacleType t);
    };

    // The pickup models by kind (set on the scene).
    struct InGamePowerUps {
        eng::TemplatePtr magnetPrefab, scoreMultiplierPrefab, monthlyCollectable, mysteryBox, doubleJump,
            invincibilityPrefab, rainbowRoadPrefab, challengeTokenPrefab;
        // The catalogue's model of each kind, "Pickups/<Kind>".
        static InGamePowerUps FromCatalogue();
    };

    // The house-advert feed as the retry routine sees it; the house-advert manager provides it.
    struct HouseAdFeed {
        virtual ~HouseAdFeed() = default;
        virtual bool downloaded() const = 0;
        virtual bool requestInFlight() const = 0;
        // false when the build names no feed: there is nothing to retry
        virtual bool hasAddress() const = 0;
        virtual void GetXMLFromServer(bool force) = 0;
    };
    static inline HouseAdFeed* houseAdFeed = nullptr;

    // ---- set in the scene
    InGameObstacles inGameObstacles;
    InGamePowerUps inGamePowerUps;
    eng::Ref<PlayerController> m_GamePlayer;
    eng::Ref<GameCoinManager> _coinManager;
    eng::Ref<RainbowWall> rainbowObject;
    // The menu canvas: its size turns the advert banner's pixels into canvas units.
    eng::Ref<eng::Canvas> UICanvas;

    // The scene's main 3D camera, taken at start; each shown screen enables or disables it.
    eng::Ref<eng::Camera> mainCamera;
    // The menu camera's own field of view, taken with it: a run eases the camera to its running
    // field of view, and the menus after the run are seen through this one again.
    float menuFieldOfView = 60;

    // Pickup spawning: each kind's flag is raised by its timer, every interval of the remote
    // settings, and lowered by the first pickup spot that takes it. The countdowns are seconds.
    bool spawnPowerUp = false, spawnLetter = false, shoppingCardSpawn = false, spawnRainbowRoad = false;
    float powerUpSpawnTimer = 0, letterSpawnTimer = 0, shoppingCardSpawnTimer = 0, rainbowRoadSpawnTimer = 0;
    // Seconds of play left in a rainbow-road phase.
    float rainbowRoadDuration = 0;
    // The edition's shopping items, from the profile at start; a missing one places nothing.
    std::vector<eng::TemplatePtr> _shoppingListPrefabs;
    float fastLaneChance = 10, slowLaneChance = 5, jumpPadChance = 15;
    bool spawnedStartingSet = false;
    static constexpr float boxExtents = 0.001f;

    // ---- the advert banner's size in canvas units, for the banner placement
    // Pixels added to the banner's height and to its width.
    static constexpr float bannerPadding = 2;
    // Canvas units per screen pixel (0 without a canvas or a screen).
    static float BannerHeightMultiplier();
    static float BannerWidthMultiplier();
    static float BannerHeight();
    static float BannerWidth();
    // The banner with its padding; 0 while no banner is there.
    static float PaddedBannerHeight();
    static float PaddedBannerWidth();
    // The padded size of a banner `pixels` long where a pixel is `multiplier` canvas units.
    static float PaddedBannerSize(float pixels, float multiplier);
    // Canvas units per pixel along one axis: the canvas' extent over the screen's.
    static float CanvasUnitsPerPixel(const eng::Canvas* canvas, float screenW, float screenH, bool height);
    std::array<PowerUpType, 3> randomPowerupsForSpawn{PowerUpType::Magnet, PowerUpType::ScoreMultiplier,
                                                       PowerUpType::DoubleJump};

    // The live cells, oldest first.
    std::vector<std::shared_ptr<stCell>> m_cells;

    // ---- runs (the router's play, restart and end)
    void StartNewGame();
    void RunAgain();
    void EndGame();
    void ResetData();
    void DetermineSubTheme();

    // ---- pickups on the tiles' spots (each Spawn... tells whether it used the spot)
    void InitializeTilePowerups(stCell& cell);
    void CreatePowerUps(stCell& cell);
    bool SpawnChallengeObject(const PowerUpDefinition& spot, stCell& cell);
    void SpawnChallengeToken(const PowerUpDefinition& spot, stCell& cell);
    // The daily word's letter, when its turn has come: the spot is used up even when no letter
    // goes out (the word is done, or one is out already).
    bool SpawnLetter(const PowerUpDefinition& spot, stCell& cell);
    bool SpawnPowerUp(const PowerUpDefinition& spot, stCell& cell);
    bool SpawnShoppingItem(const PowerUpDefinition& spot, stCell& cell);
    bool SpawnRainbowRoad(const PowerUpDefinition& spot, stCell& cell);
    // A pickup of this kind at the spot; none when the kind has no model.
    PowerUpObject* PlacePickup(const PowerUpDefinition& spot, stCell& cell, PowerUpType type);
    eng::TemplatePtr GetPowerUpGameObject(PowerUpType type) const;
    int GetRandomPowerUpIndexFromArray() const;
    // The four timers: started by StartNewGame, stopped by EndGame.
    void StartSpawnTimers();
    void StopSpawnTimers();

    // ---- the rainbow road (both switches run behind the full-screen fade)
    void ActivateRainbowRoad();
    void DeactivateRainbowRoad();
    void RainbowRoadTransition();
    // A phase is under way (its countdown runs).
    bool RainbowRoadActive() const;
    static void EnableRainbowGameObjects(eng::Transform* runner);
    static void DisableRainbowGameObjects(eng::Transform* runner);
    // The main camera to a fixed pose (its field of view is left alone), now or a frame later.
    void ApplyInstantCameraTransform(const CutsceneCameraTransform& pose, bool useCoroutine);

    // ---- level data
    bool HasLevelData() const { return m_LevelDataLoaded; }
    // The scene has started and its level files were refused: no run can start.
    bool LevelDataRefused() const { return m_Started && !m_LevelDataLoaded; }
    const std::string& LevelDataError() const { return m_LevelError; }

    // ---- the live track
    void CreateCells();
    void CreateNewCellsIfNeeded(bool force);
    bool CreateNextCell(std::shared_ptr<stCell> newest, int cellCount);
    void InitializeTile(stCell& cell);
    void InitializeTileObstacles(stCell& cell);
    void CreateCellModel(stCell& cell);
    void CreateCoins(stCell& cell);
    void CreateObstacles(stCell& cell);
    // A hand-placed obstacle (the tutorial's) on a live cell: a model for its kind and a pooled
    // obstacle object added to the cell's list, the model then moved to the world position.
    ZKObstacle* PlaceObstacle(stCell& cell, const ZKObstacleDefinition& def, eng::Vector3 worldPosition);
    void SpawnStartingCoins(stCell& cell);
    void CreateCoinsFromObstacle(stCell& cell, eng::GameObject* obstacle, eng::Vector3 offset);
    ManagedGameObject* CreateMeshForObstacleType(ObstacleType type);
    eng::TemplatePtr SwapObstacle(const eng::TemplatePtr& model);
    void ClearUninitilized();
    void DestroyAllCells();
    void RecreateCells();
    void CreateResurrectionCells();
    void DestroyAndCreate(bool endTutorial, bool fromCoinSprint);
    void ShowRainbow();

    // ---- over all live cells
    eng::Transform* CheckIfCollides(eng::Vector3 position);
    void StopObstacleMovement();
    void PauseObstacleAudio(bool paused);
    void StopObstacleSounds();
    void RemoveObstaclesPastRainbow(eng::Vector3 wallPosition);
    void RecycleCell(stCell& cell);

    // The next sub-area an area-transition cell leads into, drawn from the current one's row.
    static CellSubTheme NextSubArea(CellSubTheme current);

    // ---- what the dump and the tests read
    int LiveCellCount() const { return static_cast<int>(m_cells.size()); }
    // Obstacle objects and pooled models out on the track.
    int ObstaclesInUse() const;
    int PooledModelsInUse() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    eng::Routine HouseAdRetry();
    enum class SpawnKind { PowerUp, Letter, ShoppingItem, RainbowRoad };
    eng::Routine SpawnTimer(SpawnKind kind);
    eng::Routine PowerUpTimer() { return SpawnTimer(SpawnKind::PowerUp); }
    eng::Routine LetterSpawnTimer() { return SpawnTimer(SpawnKind::Letter); }
    eng::Routine ShoppingItemTimer() { return SpawnTimer(SpawnKind::ShoppingItem); }
    eng::Routine RainbowRoadSpawnTimer() { return SpawnTimer(SpawnKind::RainbowRoad); }
    eng::Routine RainbowRoadTimer();
    // Ends a phase with the run: no fade and no new runner (the run is over).
    void EndRainbowRoadWithRun();
    // Both switches: the whole track laid again in the theme, the runner made anew on it.
    void RebuildInTheme(CellTheme theme);
    // One of each pickup model made and pooled while the scene starts, so the first of a kind
    // on the track comes from the pool rather than in the middle of a run.
    void WarmPickupModels();
    // The obstacle and cloud pools filled while the scene starts to the most a run can hold out
    // at once: the obstacles of the busiest tile, and every cloud spot, on each cell that
    // carries them, so a run never makes one of these in play.
    void WarmTrackPools();
    eng::Routine LateCameraMove(eng::Vector3 position, eng::Vector3 euler);
    std::shared_ptr<stCell> NewCell(float x, float y, float z, CellType type, const std::shared_ptr<stCell>& previous);
    std::shared_ptr<ZKObstacle> NewObstacle(ManagedGameObject* model, const ZKObstacleDefinition* def, stCell* cell);
    int IndexOfPlayerCell() const;
    void ReleaseAndRemove(size_t index);

    bool m_Started = false;
    bool m_StartPending = false;
    bool m_LevelDataLoaded = false;
    std::string m_LevelError;
    // a transition cell was built during the walk over the nearest cells
    bool m_TransitionPending = false;
    // released cells and obstacle objects kept for reuse
    std::vector<std::shared_ptr<stCell>> m_CellPool;
    std::vector<std::shared_ptr<ZKObstacle>> m_ObstaclePool;
    std::vector<std::shared_ptr<PowerUpObject>> m_PickupPool;
    eng::Coroutine _powerUpSpawnCoroutine, _letterSpawnCoroutine, _shoppingCardSpawnCoroutine,
        _rainbowRoadSpawnCoroutine;
    // the phase's countdown, kept so that the end of a run can stop it
    eng::Coroutine _rainbowRoadCoroutine;
};

}  // namespace Vantrel::GameEngine
