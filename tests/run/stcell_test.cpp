// Track cells: construction, what a release gives back and in which order, the rainbow wall's
// cut, the collision query and the links between cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/PoolingManager.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/model_catalogue.h"
#include "run/stCell.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

// Stand-ins for what stands on a cell. The cell only ever holds them by pointer and reaches them
// through its hooks, so the test hands it these records under the real names' pointer types.
struct FakeItem {
    // The hooks write the name to g_log, in call order. Coins are placed by position and obstacles
    // and pickups by their model's transform, so Fake sets both to the same point.
    std::string name;
    eng::Vector3 position;
    PowerUpType type = PowerUpType::Magnet;
    eng::GameObject* model = nullptr;
    bool collides = false;
};
std::vector<std::string> g_log;

template <class T>
std::shared_ptr<T> Shared(FakeItem& f) {
    // The deleter does nothing because fakes_ owns the record; a default one would delete a
    // FakeItem as if it were a T when the cell drops its pointer.
    return std::shared_ptr<T>(reinterpret_cast<T*>(&f), [](T*) {});
}
template <class T>
T* Raw(FakeItem& f) {
    return reinterpret_cast<T*>(&f);
}
template <class T>
FakeItem& Item(T& t) {
    return reinterpret_cast<FakeItem&>(t);
}

// The cell's hooks are static, so SetUp keeps the current set in saved_, installs ones that log to
// g_log, and TearDown puts the old set back. Cells made as locals in a test are gone before
// TearDown runs.
class Cells : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        saved_ = stCell::Hooks;
        eng::CreateGameObject("PoolingManager")->AddComponent<PoolingManager>();
        auto& h = stCell::Hooks;
        h.ObstacleUpdate = [](ZKObstacle& o) { g_log.push_back("update " + Item(o).name); };
        h.ObstacleStopMovement = [](ZKObstacle& o) { g_log.push_back("stop " + Item(o).name); };
        h.ObstacleStopIdleSounds = [](ZKObstacle& o) { g_log.push_back("quiet " + Item(o).name); };
        h.ObstaclePause = [](ZKObstacle& o) { g_log.push_back("pause " + Item(o).name); };
        h.ObstacleUnPause = [](ZKObstacle& o) { g_log.push_back("resume " + Item(o).name); };
        h.ObstacleCheckIfCollides = [](ZKObstacle& o, eng::Vector3) -> eng::Transform* {
            // Logged before the answer, so the log also shows obstacles that were asked and said
            // no.
            g_log.push_back("ask " + Item(o).name);
            return Item(o).collides ? &Item(o).model->transform() : nullptr;
        };
        h.ObstacleModel = [](ZKObstacle& o) { return &Item(o).model->transform(); };
        h.ObstacleRelease = [](ZKObstacle& o) { g_log.push_back("release " + Item(o).name); };
        h.RingUpdate = [](CoinCircleGenerator& r) { g_log.push_back("update " + Item(r).name); };
        h.RingRelease = [](CoinCircleGenerator& r) { g_log.push_back("release " + Item(r).name); };
        h.CoinRecycle = [](Coin& c) { g_log.push_back("recycle " + Item(c).name); };
        h.CoinDestroy = [](Coin& c) { g_log.push_back("destroy " + Item(c).name); };
        h.CoinPosition = [](Coin& c) { return Item(c).position; };
        h.PickupType = [](PowerUpObject& p) { return Item(p).type; };
        h.PickupModel = [](PowerUpObject& p) { return &Item(p).model->transform(); };
        h.PickupRelease = [](PowerUpObject& p) { g_log.push_back("release " + Item(p).name); };
        h.KillLetter = [] { g_log.push_back("letter gone"); };
        // No cloud hook by default: a new cell then has no clouds, and a test that wants them sets
        // its own before making the cell.
        h.SpawnCloud = nullptr;
    }
    void TearDown() override {
        stCell::Hooks = saved_;
        EngineTest::TearDown();
    }

    // A fake whose "model" is an empty object at z.
    FakeItem& Fake(std::string name, float z = 0) {
        auto f = std::make_unique<FakeItem>();
        f->name = std::move(name);
        f->position = {0, 0.5f, z};
        f->model = eng::CreateGameObject(f->name);
        f->model->transform().SetPosition(f->position);
        // Each record sits behind its own unique_ptr, so its address stays the same when the
        // vector grows; cells hold raw casts of that address.
        fakes_.push_back(std::move(f));
        return *fakes_.back();
    }
    static ManagedGameObject* Pooled(const char* path, eng::Vector3 at = {}) {
        return PoolingManager::Create(eng::ModelCatalogue::Find(path), at);
    }

    std::vector<std::unique_ptr<FakeItem>> fakes_;
    stCellHooks saved_;
};

}  // namespace

TEST_F(Cells, ANewCellIsEmptyWithTheNextSerialAndItsClouds) {
    int32_t first = stCell::idIndex;
    auto a = std::make_shared<stCell>(0.f, 0.f, 0.f, CellType::StartTile, nullptr);
    auto b = std::make_shared<stCell>(0.f, 0.f, 39.99f, CellType::Run, a);
    EXPECT_EQ(a->id, first);
    EXPECT_EQ(b->id, first + 1);
    EXPECT_EQ(stCell::idIndex, first + 2);
    EXPECT_EQ(b->CellTheme, CellTheme::NewYork);
    EXPECT_EQ(b->ToTheme(), CellSubTheme::Default);
    EXPECT_EQ(b->DeathReason, "UnknownCause");
    EXPECT_EQ(b->Previous(), a.get());
    EXPECT_EQ(b->NeighbourN, nullptr);
    EXPECT_EQ(b->CellModel(), nullptr);

    // Static so that the hook can reach it without capturing; cleared because it would keep its
    // contents if the test ran again in the same process.
    static std::vector<int> grids;
    grids.clear();
    stCell::Hooks.SpawnCloud = [](eng::Vector3 at, eng::Quaternion, int grid) {
        grids.push_back(grid);
        return PoolingManager::Create(eng::ModelCatalogue::Find("Clouds/Cloud1"), at + eng::Vector3{0, 24, 0});
    };
    // the clouds follow the game's random stream: six draws of 0..99, a cloud for each at most 25
    const uint32_t seed = 20261226;
    // A second generator with the same seed foretells the constructor's draws. Values 0 to 25 pass
    // the test, 26 in 100, and the comparison below covers both which grid places get a cloud and
    // their order.
    eng::RandomSource replay(seed);
    std::vector<int> expect;
    for (int g = 0; g < 6; ++g)
        if (replay.Range(0, 100) <= stCell::CloudChance) expect.push_back(g);
    // Seed right before the cell is made: any draw in between would shift the stream away from the
    // replay.
    eng::Random::InitState(seed);
    stCell cloudy(0, 0, 80, CellType::Run, nullptr);
    EXPECT_EQ(grids, expect);
    EXPECT_EQ(cloudy.m_Clouds.size(), expect.size());
}

TEST_F(Cells, ReleaseGivesEverythingBackInOrder) {
    stCell cell(0, 0, 0, CellType::Run, nullptr);
    ManagedGameObject* model = Pooled("Environment/Normal/City1/City Straight");
    cell.SetCellModel(model);
    ManagedGameObject* deco = Pooled("Clouds/Cloud2");
    ManagedGameObject* cloud = Pooled("Clouds/Cloud3");
    cell.m_deco.push_back(deco);
    cell.m_Clouds.push_back(cloud);
    cell.PowerUps = {Shared<PowerUpObject>(Fake("magnet")), Shared<PowerUpObject>(Fake("letter"))};
    // The letter is second in the list, so releasing from the back handles it first. The
    // KillLetter hook is expected for this type, not for the magnet.
    Item(*cell.PowerUps[1]).type = PowerUpType::DailyTaskLetter;
    cell.m_ObstacleList = {Shared<ZKObstacle>(Fake("bench")), Shared<ZKObstacle>(Fake("tree"))};
    cell.m_CoinCircles = {Shared<CoinCircleGenerator>(Fake("ring"))};
    cell.m_Coins = {Raw<Coin>(Fake("coin1")), Raw<Coin>(Fake("coin2"))};
    // All three flags go up first, so the checks below show which of them Release lowers.
    cell.SetHasInitialized(true);
    cell.SetHasInitializedObstacles(true);
    cell.SetHasInitializedPowerups(true);

    cell.Release();
    EXPECT_EQ(g_log, (std::vector<std::string>{"letter gone", "release letter", "release magnet", "release tree",
                                               "release bench", "release ring", "recycle coin2", "recycle coin1"}))
        << "pickups, obstacles, rings, coins; each list last to first; the letter reported before it goes";
    // Giving back means switched off and kept by the pool, not destroyed, which is why these
    // pointers can still be read.
    for (ManagedGameObject* m : {model, deco, cloud}) {
        EXPECT_FALSE(m->activeInScene()) << m->name();
        EXPECT_FALSE(m->gameObject()->ActiveSelf()) << m->name();
    }
    EXPECT_TRUE(cell.PowerUps.empty() && cell.m_ObstacleList.empty() && cell.m_CoinCircles.empty() &&
                cell.m_Coins.empty() && cell.m_deco.empty() && cell.m_Clouds.empty());
    EXPECT_EQ(cell.CellModel(), nullptr);
    EXPECT_FALSE(cell.HasInitialized());
    EXPECT_FALSE(cell.HasInitializedObstacles());
    EXPECT_TRUE(cell.HasInitializedPowerups()) << "kept as it was";
    EXPECT_EQ(Pooled("Environment/Normal/City1/City Straight", {0, 0, 80}), model)
        << "the pool hands the model out again";

    g_log.clear();
    cell.Release();
    EXPECT_TRUE(g_log.empty()) << "a second release finds nothing to give back";
}

TEST_F(Cells, ACellReleasedBeforeItsModelGivesBackWhatItHas) {
    stCell::Hooks.SpawnCloud = [](eng::Vector3 at, eng::Quaternion, int) {
        return PoolingManager::Create(eng::ModelCatalogue::Find("Clouds/Cloud1"), at);
    };
    eng::Random::InitState(7);
    stCell cell(0, 0, 0, CellType::Run, nullptr);
    cell.m_ObstacleList = {Shared<ZKObstacle>(Fake("log"))};
    cell.m_Coins = {Raw<Coin>(Fake("riding coin"))};
    // Copied first, since Release empties the cell's own list.
    std::vector<ManagedGameObject*> clouds = cell.m_Clouds;
    ASSERT_FALSE(clouds.empty()) << "choose a seed that makes a cloud";
    cell.Release();
    EXPECT_EQ(g_log, (std::vector<std::string>{"release log", "recycle riding coin"}));
    for (ManagedGameObject* c : clouds) EXPECT_FALSE(c->activeInScene());
    EXPECT_FALSE(LogContains("rror"));
}

TEST_F(Cells, ACellWithoutAModelStillHasGroundToRunOn) {
    stCell cell(0, 0, 39.99f, CellType::CoinBurst, nullptr);
    // The second call must not leave another ground behind: the last ray of the test would hit it
    // after Release has given back the one in BareGround.
    cell.LayBareGround();
    cell.LayBareGround();
    ManagedGameObject* ground = cell.BareGround();
    ASSERT_NE(ground, nullptr);
    // The cell is centred on z = 39.99, so z = 55 is about 15 past its middle and still on it, at
    // the side of the track. From 0.55 up, a distance of 0.55 puts the top of the ground at height
    // 0.
    auto hit = eng::Physics::Raycast({1.5f, 0.55f, 55}, eng::Vector3::Down(), 1000, eng::LayerMask::AllExcept({13}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 0.55f, 1e-4f);
    EXPECT_EQ(cell.CellModel(), nullptr);
    cell.Release();
    EXPECT_FALSE(ground->activeInScene());
    EXPECT_FALSE(eng::Physics::Raycast({1.5f, 0.55f, 55}, eng::Vector3::Down(), 1000));
}

TEST_F(Cells, TheRainbowWallKeepsWhatIsLevelWithIt) {
    stCell cell(0, 0, 0, CellType::Run, nullptr);
    const float wall = 60;
    cell.m_ObstacleList = {Shared<ZKObstacle>(Fake("at wall", wall)), Shared<ZKObstacle>(Fake("beyond", wall + 0.01f))};
    cell.m_Coins = {Raw<Coin>(Fake("coin at wall", wall)), Raw<Coin>(Fake("coin beyond", wall + 0.01f)),
                    Raw<Coin>(Fake("coin behind", 10))};
    cell.PowerUps = {Shared<PowerUpObject>(Fake("magnet behind", 10)), Shared<PowerUpObject>(Fake("letter", 70))};
    Item(*cell.PowerUps[1]).type = PowerUpType::DailyTaskLetter;

    // The cut compares z, strictly: 60 stays and 60.01 goes. The wall's x and y differ from the
    // fakes' and play no part. Unlike Release, obstacles go first and pickups last, and coins are
    // destroyed, not recycled.
    cell.RemoveObstaclesIfPastRainbow({3, 1, wall});
    EXPECT_EQ(g_log, (std::vector<std::string>{"release beyond", "destroy coin beyond", "letter gone", "release letter"}));
    ASSERT_EQ(cell.m_ObstacleList.size(), 1u);
    EXPECT_EQ(Item(*cell.m_ObstacleList[0]).name, "at wall");
    ASSERT_EQ(cell.m_Coins.size(), 2u);
    EXPECT_EQ(Item(*cell.m_Coins[0]).name, "coin at wall");
    EXPECT_EQ(cell.PowerUps.size(), 1u);
}

TEST_F(Cells, TheCollisionQueryAsksNoObstacleUnlessThePointTouchesACollider) {
    auto a = std::make_shared<stCell>(0.f, 0.f, 0.f, CellType::Run, nullptr);
    auto b = std::make_shared<stCell>(0.f, 0.f, 39.99f, CellType::Run, a);
    FakeItem& bench = Fake("bench", 5);
    FakeItem& car = Fake("car", 45);
    car.collides = true;
    bench.collides = true;
    a->m_ObstacleList = {Shared<ZKObstacle>(Fake("pond")), Shared<ZKObstacle>(bench)};
    b->m_ObstacleList = {Shared<ZKObstacle>(car)};
    std::vector<std::shared_ptr<stCell>> cells{a, b};

    // Bench and car would both say yes, but the point touches no collider yet, so the physics test
    // ends the query before any hook runs.
    EXPECT_EQ(stCell::CheckIfCollides(cells, {0, 0.5f, 5}), nullptr);
    EXPECT_TRUE(g_log.empty()) << "nothing under the point: no obstacle is asked";

    bench.model->AddComponent<eng::BoxCollider>(eng::Vector3{}, eng::Vector3{1, 1, 1});
    // The box of size 1 around (0, 0.5, 5) contains the point. Bench is last in its list, is asked
    // first and says yes, so pond and car are not asked.
    EXPECT_EQ(stCell::CheckIfCollides(cells, {0, 0.5f, 5}), &bench.model->transform());
    EXPECT_EQ(g_log, (std::vector<std::string>{"ask bench"})) << "the first cell's obstacles, last to first";
    g_log.clear();
    bench.collides = false;
    // Bench now refuses, and the walk goes on through pond to the next cell. Car answers although
    // it stands at z = 45 with no collider: touching something opens the query, but does not
    // choose who answers.
    EXPECT_EQ(stCell::CheckIfCollides(cells, {0, 0.5f, 5}), &car.model->transform());
    EXPECT_EQ(g_log, (std::vector<std::string>{"ask bench", "ask pond", "ask car"}));
}

TEST_F(Cells, FrameStepsReachObstaclesThenRings) {
    stCell cell(0, 0, 0, CellType::Run, nullptr);
    cell.m_ObstacleList = {Shared<ZKObstacle>(Fake("o1")), Shared<ZKObstacle>(Fake("o2"))};
    cell.m_CoinCircles = {Shared<CoinCircleGenerator>(Fake("r1")), Shared<CoinCircleGenerator>(Fake("r2"))};
    std::vector<std::shared_ptr<stCell>> cells{std::shared_ptr<stCell>(&cell, [](stCell*) {})};
    cell.OnUpdate();
    stCell::PauseObstacleAudio(cells, true);
    stCell::PauseObstacleAudio(cells, false);
    stCell::StopObstacleMovement(cells);
    stCell::StopObstacleSounds(cells);
    // OnUpdate steps obstacles before rings; the pause and stop calls touch obstacles alone. Lists
    // are walked from the back throughout.
    EXPECT_EQ(g_log, (std::vector<std::string>{"update o2", "update o1", "update r2", "update r1", "pause o2",
                                               "pause o1", "resume o2", "resume o1", "stop o2", "stop o1",
                                               "quiet o2", "quiet o1"}));
}

TEST_F(Cells, LinksAheadOutliveReleaseAndLinksBehindLetGo) {
    auto a = std::make_shared<stCell>(0.f, 0.f, 0.f, CellType::StartTile, nullptr);
    auto b = std::make_shared<stCell>(0.f, 0.f, 39.99f, CellType::Run, nullptr);
    auto c = std::make_shared<stCell>(0.f, 0.f, 79.98f, CellType::AreaTransition, b);
    // NeighbourN owns the cell ahead and NeighbourS must not own the one behind; with owning links
    // both ways, a and b would keep each other alive.
    a->NeighbourN = b;
    b->NeighbourS = a;
    b->NeighbourN = c;
    c->NeighbourS = b;
    EXPECT_EQ(b->Previous(), a.get()) << "without a cell given, the cell behind becomes the previous one";
    EXPECT_EQ(a->GetNextCell(), b.get());

    // the live list drops the cells ahead; a walk from the first still reaches the last
    b->Release();
    c->Release();
    std::weak_ptr<stCell> watchB = b;
    // From here a holds b and b holds c, with no other owners. The walk below therefore works only
    // if Release left NeighbourN in place.
    b.reset();
    c.reset();
    stCell* far = a.get();
    while (far->GetNextCell()) far = far->GetNextCell();
    EXPECT_EQ(far->CellType, CellType::AreaTransition);

    // and the cells behind are not kept alive by those ahead
    auto keepB = watchB.lock();
    a.reset();
    EXPECT_EQ(keepB->Previous(), nullptr);
}
