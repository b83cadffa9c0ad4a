#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/PoolingManager.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/template.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/model_catalogue.h"
#include "platform/render/trail_renderer.h"
#include "platform/scenes/scene.h"
#include "run/Clouds.h"
#include "run/GameCoinManager.h"
#include "run/GameManager.h"
#include "run/MWSegmentLoader.h"
#include "run/RainbowWall.h"
#include "run/RunComponents.h"
#include "run/TileLoader.h"
#include "run/TrackManager.h"
#include "run/TutorialManager.h"
#include "run/ZKTrashDumperManager.h"
#include "run/camera/GameCamera.h"
#include "run/input/InputManager.h"
#include "run/player/PlayerController.h"
#include "run/stCell.h"
#include "scenes/main_scene.h"

namespace scenes {

using namespace Vantrel::GameEngine;

namespace {

// The tutorial track's own obstacles, on its sixth cell: a barricade across all three lanes just
// past the second slow zone (z 215 to 220). The runner halts in that zone until the double tap,
// whose rainbow shield then carries it through the barricades: what the shield does is seen at
// once. One node each, so the obstacle step leaves them where they are put.
void BuildTutorialObstacles(TutorialManager& tutorial) {
    constexpr float kWallZ = 228;
    constexpr float cellZ = TutorialManager::kObstacleCellIndex * stCell::kCellLength;
    for (float x : {-1.5f, 0.0f, 1.5f}) {
        TutorialManager::TutorialObstacle o;
        o.obstacleName = "Shield Barricade";
        o.position = {x, 0, kWallZ};
        o.definition.Type = ObstacleType::BARRICADE;
        o.definition.PositionNodes = {{x, 0, kWallZ - cellZ}};
        o.definition.RotationNodes = {{0, 0, 0}};
        o.definition.animationToPlay = ObstacleAnimationType::HIT_JUMP;
        o.definition.hitSoundToPlay = ObstacleHitSound::METAL;
        tutorial.tutorialObstacles.push_back(std::move(o));
    }
}

// The splash where the runner lands in water (spray and foam), and the ribbon behind its feet.
void BuildRunnerSplashAndTrail(PlayerController& player) {
    struct Look {
        const char* name;
        eng::Color color;
        int burst;
        float lifetime, speed, size;
    };
    const Look splashes[] = {{"SplashSpray", {0.45f, 0.70f, 0.95f, 1}, 40, 0.7f, 3.0f, 0.07f},
                             {"SplashFoam", {0.95f, 0.97f, 1.0f, 1}, 25, 0.5f, 1.5f, 0.10f}};
    for (const Look& look : splashes) {
        eng::GameObject* go = eng::CreateGameObject(look.name, &player.transform());
        auto* ps = AddParticleLook(go, look.color, look.burst, 0, look.lifetime, look.speed, look.size, 100);
        player.SplashParticles.emplace_back(ps);
    }
    auto* trail = eng::CreateGameObject("Trail", &player.transform())->AddComponent<eng::TrailRenderer>();
    trail->time = 0.4f;
    trail->startWidth = 0.3f;
    trail->startColor = {1, 1, 1, 0.6f};
    trail->endColor = {1, 1, 1, 0};
    player.trailEmmiter = trail;
}

}  // namespace

void BuildMainRun(eng::Scene& scene) {
    (void)scene;
    RegisterRunCatalogueComponents();

    eng::GameObject* camera = eng::CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<eng::Camera>();
    camera->transform().SetPosition({0, 3.2f, -8.5f});
    camera->transform().SetEulerAngles({12, 0, 0});
    camera->AddComponent<csSmoothFollow>();
    BuildSoundsAndEffects(&camera->transform());

    // The start-up scene's character manager survives into this one; started here directly (a
    // test, a bare run) the runner still needs the edition's roster for its model.
    if (!CharacterManager::Instance())
        eng::CreateGameObject("CharacterManager")->AddComponent<CharacterManager>()->gameProfile =
            GameProfile::LoadEdition();

    eng::CreateGameObject("PoolingManager")->AddComponent<PoolingManager>();
    eng::GameObject* levels = eng::CreateGameObject("LevelLoaders");
    levels->AddComponent<TileLoader>();
    levels->AddComponent<MWSegmentLoader>();
    eng::CreateGameObject("Track")->AddComponent<TrackManager>();

    auto* coins = eng::CreateGameObject("CoinManager")->AddComponent<GameCoinManager>();
    coins->CoinPrefab = eng::ModelCatalogue::Find("Coins/Coin");
    coins->SpecialCoinPrefab = eng::ModelCatalogue::Find("Coins/SpecialCoin");

    auto* clouds = eng::CreateGameObject("Clouds")->AddComponent<Clouds>();
    for (const char* path : {"Clouds/Cloud1", "Clouds/Cloud2", "Clouds/Cloud3"})
        if (eng::TemplatePtr t = eng::ModelCatalogue::Find(path)) clouds->CloudObjects.push_back(t);

    eng::TemplatePtr wallModel = eng::ModelCatalogue::Find("Track/RainbowWall");
    eng::GameObject* wallObject = wallModel ? eng::Instantiate(wallModel) : eng::CreateGameObject("RainbowWall");
    auto* wall = wallObject->AddComponent<RainbowWall>();
    if (eng::Transform* arc = wallObject->transform().Find("Rainbow")) wall->rainbow = arc->gameObject();
    eng::Transform* burst = wallObject->transform().Find("Particles");
    eng::GameObject* burstObject = burst ? burst->gameObject() : eng::CreateGameObject("Particles", &wallObject->transform());
    // the catalogue gives the burst its look; a model without one still has an effect to play
    eng::ParticleSystem* burstEffect = burstObject->GetComponent<eng::ParticleSystem>();
    wall->particles = burstEffect ? burstEffect : burstObject->AddComponent<eng::ParticleSystem>();
    wallObject->SetActive(false);

    auto* dumper = eng::CreateGameObject("TrashDumperManager")->AddComponent<ZKTrashDumperManager>();
    dumper->DumperPrefab = eng::ModelCatalogue::Find("Track/TrashDumper");
    for (const char* path : {"Track/TrashItem1", "Track/TrashItem2"})
        if (eng::TemplatePtr t = eng::ModelCatalogue::Find(path)) dumper->TrashItemPrefabs.push_back(t);
    if (eng::TemplatePtr dust = eng::ModelCatalogue::Find("Track/DustParticles")) {
        eng::GameObject* dustObject = eng::Instantiate(dust, &dumper->transform());
        dumper->DustParticles = dustObject->GetComponent<eng::ParticleSystem>();
    }

    // before the runner and the run controller: a frame's swipes reach the runner before it moves
    eng::CreateGameObject("InputManager")->AddComponent<InputManager>();
    auto* player = eng::CreateGameObject("Player")->AddComponent<PlayerController>();
    player->ShadowPrefab = eng::ModelCatalogue::Find("Runner/Shadow");
    player->MagnetHelmetPrefab = eng::ModelCatalogue::Find("Runner/MagnetHelmet");
    BuildRunnerSplashAndTrail(*player);

    BuildTutorialObstacles(*eng::CreateGameObject("TutorialManager")->AddComponent<TutorialManager>());

    auto* gm = eng::CreateGameObject("GameManager")->AddComponent<GameManager>();
    gm->inGameObstacles = GameManager::InGameObstacles::FromCatalogue();
    gm->inGamePowerUps = GameManager::InGamePowerUps::FromCatalogue();
    gm->m_GamePlayer = player;
    gm->_coinManager = coins;
    gm->rainbowObject = wall;
}

}  // namespace scenes
