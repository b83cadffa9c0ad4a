#pragma once
// A small world built in code for the runner: a straight chain of cells over one long ground
// box, a main camera with its follow rig, the input manager and the runner, driven as the run
// controller drives it (one step a frame while playing).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "run/Tile.h"
#include "run/TutorialManager.h"
#include "run/camera/GameCamera.h"
#include "run/input/InputManager.h"
#include "run/player/PlayerAnimation.h"
#include "run/player/PlayerController.h"
#include "run/player/PlayerMovement.h"
#include "run/stCell.h"
#include "support/engine_fixture.h"

namespace runnerfixture {

using namespace Vantrel::GameEngine;

// Steps the runner each frame, as the run controller does.
class RunnerDriver : public eng::Component {
    ENG_CLASS("Tests.RunnerDriver")
public:
    eng::Ref<PlayerController> player;

protected:
    void Update() override {
        if (TempData::GameState == GameState::Playing && !TempData::IsPaused)
            if (PlayerController* p = player.Get()) p->OnUpdate();
    }
};

class RunnerTest : public testsupport::EngineTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        TempData::RestoreStartupValues();
        eng::Random::InitState(5);
        TutorialManager::SetCompletedTutorial(true);
        TutorialManager::UnlockControls();
        eng::GameObject* cam = eng::CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<eng::Camera>();
        follow = cam->AddComponent<csSmoothFollow>();
        input = eng::CreateGameObject("InputManager")->AddComponent<InputManager>();
        player = eng::CreateGameObject("Player")->AddComponent<PlayerController>();
        eng::CreateGameObject("Driver")->AddComponent<RunnerDriver>()->player = player;
        for (int i = 0; i < kCells; ++i) {
            auto c = std::make_shared<stCell>(0, 0, i * stCell::kCellLength, CellType::Run,
                                              cells.empty() ? nullptr : cells.back());
            if (!cells.empty()) cells.back()->NeighbourN = c;
            // cells laid from a tile: a crash there is a crash (the start cell has none)
            auto tile = std::make_shared<Tile>();
            tile->Name = "Test Tile";
            c->TileDefinition = tile;
            cells.push_back(c);
        }
        // one ground for all cells, top at y = 0, from behind the start to the far end
        Box("Ground", {0, -0.5f, kCells * stCell::kCellLength / 2 - 20}, {8, 1, kCells * stCell::kCellLength + 40},
            eng::layers::Walkable);
        Frames(1);
    }
    void TearDown() override {
        TempData::PlayerCurrentCell = nullptr;
        cells.clear();
        EngineTest::TearDown();
        TempData::RestoreStartupValues();
    }

    eng::GameObject* Box(const char* name, eng::Vector3 centre, eng::Vector3 size, int layer, const char* tag = nullptr) {
        eng::GameObject* go = eng::CreateGameObject(name);
        go->SetLayer(layer);
        if (tag) go->SetTag(tag);
        go->transform().SetPosition(centre);
        auto* c = go->AddComponent<eng::BoxCollider>();
        c->SetSize(size);
        return go;
    }

    // A run on the first cell; the model gets the runner's clips so the clip logic has
    // something to play.
    void Start() {
        player->CreatePlayer(cells.front().get());
        if (eng::GameObject* m = player->_playerObject.Get()) {
            auto* a = m->AddComponent<eng::Animation>();
            const std::pair<const char*, float> clips[] = {{"run", 0.6f},    {"turn left", 0.35f}, {"turn right", 0.35f},
                                                           {"jump1", 0.16f}, {"jump2", 0.4f},      {"drop", 0.3f},
                                                           {"slide1", 0.8f}, {"slide2", 0.9f},     {"slide3", 0.9f},
                                                           {"crash1", 1.0f}, {"stumble", 0.5f},    {"basket", 0.8f}};
            for (auto [n, l] : clips)
                a->AddClip(eng::AnimationClip::Make(n, l, std::string_view(n) == "run" ? eng::WrapMode::Loop : eng::WrapMode::Once));
        }
        player->playerAnim = std::make_unique<PlayerAnimation>(player->_playerObject.Get());
        player->playerAnim->PlayRun();
        TempData::GameState = GameState::Playing;
    }
    // Runs until the condition holds or the time is up; returns whether it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void Swipe(SwipeDirection d) { player->OnSwipeReceived(input.Get(), d); }
    PlayerMovement& M() { return *player->Movement(); }
    eng::Vector3 Model() { return player->ModelPosition(); }

    static constexpr int kCells = 12;
    std::vector<std::shared_ptr<stCell>> cells;
    eng::Ref<PlayerController> player;
    eng::Ref<InputManager> input;
    eng::Ref<csSmoothFollow> follow;
};

}  // namespace runnerfixture
