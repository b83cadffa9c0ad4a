#include "run/GameManager.h"

#include "economy/VIPPopup.h"
#include "menus/MenuManager.h"

#include "foundation/CharacterManager.h"
#include "foundation/DrawingSettings.h"
#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/SaveData.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/device/reachability.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "progression/DailyTaskManager.h"
#include "menus/HUDMenu.h"
#include "menus/MenuManager.h"
#include "progression/Mission.h"
#include "run/EnvironmentManager.h"
#include "run/GameCoinManager.h"
#include "run/MWSegmentLoader.h"
#include "platform/device/os_bridge.h"
#include "run/PowerUpObject.h"
#include "run/RunComponents.h"
#include "run/TileLoader.h"
#include "run/TutorialManager.h"
#include "run/ZKObstacle.h"
#include "run/ZKSegmentManager.h"
#include "run/ZKTrashDumperManager.h"
#include "run/camera/GameCamera.h"
#include "run/player/PlayerController.h"
#include "run/stCell.h"
#include "platform/device/screen.h"
#include "platform/ui/Canvas.h"
#include "services/BannerManager.h"
#include "services/VTBanner.h"
#include "services/VantrelAdManager.h"

namespace Vantrel::GameEngine {

void GameManager::Awake() {
    Instance = this;
    InstallRunHooks();
    PowerUpObject::InstallCellHooks();
    // the banner placement lifts the screens' panels by the banner's padded size
    BannerManager::PaddedBannerSize = [] { return eng::Vector2{PaddedBannerWidth(), PaddedBannerHeight()}; };
    // one buzz as the game comes up; the phone's plain vibration lasts about half a second
    eng::OsBridge::Vibrate(0.5f);
    StartCoroutine(HouseAdRetry());
    eng::Prefs::SetInt("TimesPlayed", eng::Prefs::GetInt("TimesPlayed", 0) + 1);
    // room for a whole track and its obstacles, so a warm run lays cells without the heap
    m_cells.reserve(64);
    m_CellPool.reserve(64);
    m_ObstaclePool.reserve(256);
    m_PickupPool.reserve(64);
}

void GameManager::OnDestroy() {
    // The scene is going: the pools and everything they made go with it (perhaps already
    // gone), so nothing is handed back; the cells are simply dropped.
    m_cells.clear();
    m_CellPool.clear();
    m_ObstaclePool.clear();
    m_PickupPool.clear();
    TempData::PlayerCurrentCell = nullptr;
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    m_Started = true;
    mainCamera = eng::Camera::Main();
    if (eng::Camera* cam = mainCamera.Get()) menuFieldOfView = cam->fieldOfView;
    // portrait and upside-down portrait only: the windowed host is portrait already

    const LevelLoadResult tiles = TileLoader::Load("ServerData_tiles");
    const LevelLoadResult segments = tiles ? MWSegmentLoader::Load("ServerData_segments") : LevelLoadResult{};
    const LevelLoadResult& failed = !tiles ? tiles : segments;
    if (!failed) {
        m_LevelDataLoaded = false;
        m_LevelError = failed.Error ? failed.Error->ToString() : std::string("level files not loaded");
        eng::Log::Error("GameManager: no level data, the run cannot start: " + m_LevelError);
        if (m_StartPending) {
            // the run asked for before the first frame was shown its HUD already
            m_StartPending = false;
            if (auto* router = MenuManager::instance.Get()) router->RefuseRunWithoutLevels();
        }
        return;
    }
    m_LevelDataLoaded = true;

    // the screen router builds the theme catalogues when it is made; a scene without one
    // (tests, a bare run) still needs them
    if (EnvironmentManager::Instance()->assetData.empty()) EnvironmentManager::Instance()->Initialise();
    DrawingSettings::DetectDimensions();
    Mission::LoadAll();
    Mission::UpdateCurrentMissionSet();

    if (GameCoinManager* coins = _coinManager.Get()) {
        coins->CreateCoins(200);
        coins->CreateSpecialCoins(100);
    }

    if (TutorialManager::CompletedTutorial() || !TutorialManager::ShowInGameTutorial()) {
        TutorialManager::ShowingTutorial = false;
        TutorialManager::UnlockControls();
        if (eng::Random::Range(0, 100) < 50) TempData::CurrentSubTheme = CellSubTheme::Park1;
    } else {
        TempData::CurrentSubTheme = CellSubTheme::Tutorial;
    }
    if (auto profile = CharacterManager::GameProfile()) _shoppingListPrefabs = profile->shoppingCollectibles;
    if (_shoppingListPrefabs.size() < 4)
        eng::Log::Warning("GameManager: the edition has " + std::to_string(_shoppingListPrefabs.size()) +
                          " shopping items of 4; the others are never placed");
    WarmPickupModels();
    WarmTrackPools();

    CreateCells();
    eng::Application::SetTargetFrameRate(-1);
    if (auto* vip = MenuManager::VIPPopup.Get()) vip->CheckSubscription();
    if (m_StartPending) {
        m_StartPending = false;
        StartNewGame();
    }
}

void GameManager::Update() {
    if (TempData::GameState != GameState::Playing) return;
    if (!TempData::IsPaused) {
        if (TutorialManager::CompletedTutorial()) ZKSegmentManager::Update();
        if (PlayerController* p = m_GamePlayer.Get()) p->OnUpdate();
        // by index: a step may ask the controller to rebuild the track
        for (size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i]) m_cells[i]->OnUpdate();
        ZKTrashDumperManager::OnUpdate();
    }
    if (HUDMenu* hud = MenuManager::HUDMenu.Get()) hud->UpdateHUD();
    if (GameCoinManager* coins = _coinManager.Get()) coins->OnUpdate();
    CreateNewCellsIfNeeded(false);
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // the coins of the run in progress that were not banked; the next start credits them
    eng::Prefs::SetInt("Quitting", 1);
    eng::Prefs::SetInt("SavedCoins", TempData::CoinsCollectedOnRun);
    // a lost focus is often followed by the process being killed
    eng::Prefs::Save();
}

eng::Routine GameManager::HouseAdRetry() {
    while (true) {
        if (houseAdFeed && houseAdFeed->downloaded()) co_return;
        // a build without a feed address has nothing to ask for: one call reads the cache
        // (which still serves its adverts) and says so, and there is nothing to retry
        if (houseAdFeed && !houseAdFeed->hasAddress()) {
            houseAdFeed->GetXMLFromServer(true);
            co_return;
        }
        // one request at a time: a slow feed must not pile up requests
        if (houseAdFeed && !houseAdFeed->requestInFlight() && eng::Reachability::Current() != eng::NetworkReachability::NotReachable &&
            TempData::GameState != GameState::Playing)
            houseAdFeed->GetXMLFromServer(true);
        auto wait = eng::WaitForSeconds(1.0);
        co_await wait;
    }
}

void GameManager::StartNewGame() {
    if (!m_Started) {
        // asked for before the scene's first frame (a script's first lines): once the level
        // data is in
        m_StartPending = true;
        return;
    }
    if (!m_LevelDataLoaded) {
        eng::Log::Error("GameManager: no level data, the run cannot start: " + m_LevelError);
        return;
    }
    TutorialManager::InitialiseEnvironment();
    if (TempData::ChallengeModeEnabled) {
        spawnPowerUp = spawnLetter = shoppingCardSpawn = spawnRainbowRoad = false;
        DestroyAllCells();
        CreateCells();
    } else {
        spawnPowerUp = spawnLetter = shoppingCardSpawn = spawnRainbowRoad = true;
        StartSpawnTimers();
    }
    TempData::ResetData();
    if (PlayerController* p = m_GamePlayer.Get()) p->CreatePlayer(m_cells.empty() ? nullptr : m_cells.front().get());
    TempData::GameState = GameState::Playing;
    ApplyInstantCameraTransform(CutsceneCameraTransform::ZKR2_MAINMENU, false);
    if (SaveData::CurrentCharacter() == CharacterManager::CharacterCount() - 1)
        Mission::AddProgressToMissions(MissionType::RunAsFinalCharacter, 1);
}

void GameManager::RunAgain() {
    TempData::ResetData();
    DestroyAllCells();
    EndRainbowRoadWithRun();
    ResetData();
    CreateCells();
    StartNewGame();
}

void GameManager::EndGame() {
    // (a star challenge started none; stopping nothing is harmless)
    StopSpawnTimers();
    if (PlayerController* p = m_GamePlayer.Get()) {
        if (PlayerPowerups* pp = p->Powerups()) pp->StopShield();
        p->RemovePlayer();
    }
    DestroyAllCells();
    EndRainbowRoadWithRun();
    EnvironmentManager::Instance()->UnloadEnvironment(TempData::CurrentTheme);
    ResetData();
    if (TutorialManager::CompletedTutorial())
        TempData::CurrentSubTheme = eng::Random::Range(0, 100) < 50 ? CellSubTheme::Park1 : CellSubTheme::Default;
    spawnedStartingSet = false;
    if (m_LevelDataLoaded) CreateCells();
    ApplyInstantCameraTransform(CutsceneCameraTransform::ZKR2_MAINMENU, false);
    // the pose leaves the lens alone; without this the title after a run is seen through the
    // running field of view, the character bigger and behind the title's buttons
    if (eng::Camera* cam = mainCamera.Get()) cam->fieldOfView = menuFieldOfView;
}

void GameManager::ApplyInstantCameraTransform(const CutsceneCameraTransform& pose, bool useCoroutine) {
    if (useCoroutine) {
        StartCoroutine(LateCameraMove(pose.CamPosition, pose.CamRotation));
        return;
    }
    if (eng::Camera* cam = mainCamera.Get()) {
        cam->transform().SetPosition(pose.CamPosition);
        cam->transform().SetEulerAngles(pose.CamRotation);
    }
}

eng::Routine GameManager::LateCameraMove(eng::Vector3 position, eng::Vector3 euler) {
    auto next = eng::NextFrame();
    co_await next;
    if (eng::Camera* cam = mainCamera.Get()) {
        cam->transform().SetPosition(position);
        cam->transform().SetEulerAngles(euler);
    }
}

void GameManager::ResetData() {
    DetermineSubTheme();
    TempData::DistanceThisRun = 0;
    ZKSegmentManager::ResetData();
}

void GameManager::DetermineSubTheme() {
    TempData::CurrentSubTheme = TutorialManager::CompletedTutorial() ? CellSubTheme::Default : CellSubTheme::Tutorial;
}

// ------------------------------------------------------------------ over all live cells

eng::Transform* GameManager::CheckIfCollides(eng::Vector3 position) { return stCell::CheckIfCollides(m_cells, position); }
void GameManager::StopObstacleMovement() { stCell::StopObstacleMovement(m_cells); }
void GameManager::PauseObstacleAudio(bool paused) { stCell::PauseObstacleAudio(m_cells, paused); }
void GameManager::StopObstacleSounds() { stCell::StopObstacleSounds(m_cells); }
void GameManager::RemoveObstaclesPastRainbow(eng::Vector3 wall) { stCell::RemoveObstaclesPastRainbow(m_cells, wall); }
void GameManager::RecycleCell(stCell& cell) { cell.Release(); }

int GameManager::ObstaclesInUse() const {
    int n = 0;
    for (const auto& o : m_ObstaclePool) n += o->IsReleased() ? 0 : 1;
    return n;
}

int GameManager::PooledModelsInUse() const {
    PoolingManager* pm = PoolingManager::Manager();
    if (!pm) return 0;
    int n = 0;
    for (const auto& [prefab, pool] : pm->Pools())
        for (const auto& r : pool.Objects) n += r->activeInScene() ? 1 : 0;
    return n;
}

// ------------------------------------------------------------------ the advert banner's size

float GameManager::CanvasUnitsPerPixel(const eng::Canvas* canvas, float screenW, float screenH, bool height) {
    // a minimised window or a host without a screen has no pixels to convert
    if (!canvas || screenW <= 0 || screenH <= 0) return 0;
    const float scale = canvas->ScaleFor(screenW, screenH);
    if (scale <= 0) return 0;
    // the canvas fills the screen: its extent in canvas units is the screen's over the scale
    const float pixels = height ? screenH : screenW;
    return (pixels / scale) / pixels;
}

namespace {
float UnitsPerPixel(bool height) {
    GameManager* gm = GameManager::Instance.Get();
    return GameManager::CanvasUnitsPerPixel(gm ? gm->UICanvas.Get() : nullptr, static_cast<float>(eng::Screen::Width()),
                                            static_cast<float>(eng::Screen::Height()), height);
}
float BannerPixels(bool height) {
    PluginInterface::VantrelAdManager* ads = PluginInterface::AdsInstance();
    if (!ads) return 0;
    return height ? ads->Banner().GetBannerHeight() : ads->Banner().GetBannerWidth();
}
}  // namespace

float GameManager::BannerHeightMultiplier() { return UnitsPerPixel(true); }
float GameManager::BannerWidthMultiplier() { return UnitsPerPixel(false); }
float GameManager::BannerHeight() { return BannerHeightMultiplier() * BannerPixels(true); }
float GameManager::BannerWidth() { return BannerWidthMultiplier() * BannerPixels(false); }

float GameManager::PaddedBannerSize(float pixels, float multiplier) {
    const float size = multiplier * pixels;
    return size > 0 ? size + bannerPadding * multiplier : 0;
}

float GameManager::PaddedBannerHeight() { return PaddedBannerSize(BannerPixels(true), BannerHeightMultiplier()); }
float GameManager::PaddedBannerWidth() { return PaddedBannerSize(BannerPixels(false), BannerWidthMultiplier()); }

}  // namespace Vantrel::GameEngine
