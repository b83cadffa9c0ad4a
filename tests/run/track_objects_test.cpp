// Obstacles, coins and the small track objects on their own.
#include "foundation/PoolingManager.h"
#include "foundation/RemoteConfiguration.h"
#include "platform/physics/box_collider.h"
#include "platform/services/remote_config.h"
#include "platform/render/mesh_renderer.h"
#include "run/CoinCurveGenerator.h"
#include "run/NoJumpZone.h"
#include "run/SmashObstacle.h"
#include "run/run_fixture.h"

namespace {

using namespace runfixture;

class TrackObjectsTest : public RunTest {
protected:
    // An obstacle of one kind on a cell of its own at the origin, the runner at z.
    std::shared_ptr<ZKObstacle> Place(ObstacleType type, const ZKObstacleDefinition& def, stCell& cell) {
        // The obstacle gets the addresses of the definition and the cell, not copies, so both must
        // outlive it. The tests keep the definition in a local declared before the obstacle.
        // Adding it to the cell's list lets cell.OnUpdate drive it as in a run.
        auto o = std::make_shared<ZKObstacle>(gm->CreateMeshForObstacleType(type), &def, &cell);
        cell.m_ObstacleList.push_back(o);
        return o;
    }
    static ZKObstacleDefinition TwoNodes(ObstacleWrapMode mode, float speed, float activation) {
        ZKObstacleDefinition d;
        d.Type = ObstacleType::HYDRANT;
        // The path is 4 units long along z, so at speed 2 an unscaled obstacle needs two seconds
        // from end to end.
        d.PositionNodes = {{0, 0, 0}, {0, 0, 4}};
        d.RotationNodes = {};
        d.NodeWrapMode = mode;
        d.MovementSpeed = speed;
        d.MovementActivationDistance = activation;
        return d;
    }
    stCell cell;
};

// Sixty frames make one second. Once at 100 gives 2 x 0.5 = 1 unit after 60 frames; 600 frames
// would give 10 but the path ends at 4. PingPong for 180 frames covers 6 units, 4 out and 2 back,
// which leaves it at z 2.
TEST_F(TrackObjectsTest, MovementByWrapMode) {
    TempData::PlayerPosition = {0, 0, 0};
    TempData::PlayerRunSpeed = 0.5f;
    struct Case {
        ObstacleWrapMode mode;
        float activation;
        int frames;
        float expectZ;
    } cases[] = {
        {ObstacleWrapMode::Once, 0, 60, 0},        // an activation distance of 0 never starts it
        {ObstacleWrapMode::Once, 100, 60, 1},      // 2 u/s x run speed 0.5 for one second
        {ObstacleWrapMode::Once, 100, 600, 4},     // stops at the last node
        {ObstacleWrapMode::PingPong, 100, 60, 2},  // 2 u/s, not scaled by the run speed
        {ObstacleWrapMode::PingPong, 100, 180, 2}, // there (2 s) and back one second
    };
    for (const Case& c : cases) {
        ZKObstacleDefinition def = TwoNodes(c.mode, 2, c.activation);
        auto o = Place(ObstacleType::HYDRANT, def, cell);
        // The frame comes first so that the update works with that frame's time step. The
        // tolerance of 0.05 leaves room for one step of 2 / 60 = 0.033.
        for (int i = 0; i < c.frames; ++i) Frames(1), o->OnUpdate();
        EXPECT_NEAR(o->ObjectMesh->transform()->Position().z, c.expectZ, 0.05f) << static_cast<int>(c.mode) << " " << c.frames;
        o->Release();
    }
}

TEST_F(TrackObjectsTest, BadWrapModeIsLoggedOnceAndStopsOnlyThatObstacle) {
    TempData::PlayerPosition = {0, 0, 0};
    TempData::PlayerRunSpeed = 0.5f;
    // The cast makes a mode that the movement code has no case for, and it reports that in the
    // log.
    ZKObstacleDefinition bad = TwoNodes(static_cast<ObstacleWrapMode>(8), 2, 100);
    ZKObstacleDefinition good = TwoNodes(ObstacleWrapMode::Once, 2, 100);
    auto b = Place(ObstacleType::HYDRANT, bad, cell);
    auto g = Place(ObstacleType::HYDRANT, good, cell);
    eng::Log::ClearRecent();
    // Both obstacles are updated through their cell, the bad one first, so a failure that broke
    // off the cell's loop would leave the good one standing.
    for (int i = 0; i < 30; ++i) Frames(1), cell.OnUpdate();
    int errors = 0;
    for (auto& l : eng::Log::Recent()) errors += l.text.rfind("Wrap mode not set correctly for obstacle (", 0) == 0;
    // Thirty updates and a single message: the report must not repeat each frame.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(b->ObjectMesh->transform()->Position().z, 0);
    // Half a second at 2 x 0.5 units a second is about 0.5, so 0.2 shows clear movement without
    // depending on the exact frame.
    EXPECT_GT(g->ObjectMesh->transform()->Position().z, 0.2f);
    b->Release();
    g->Release();
}

TEST_F(TrackObjectsTest, HiddenUntilNearThenShown) {
    ZKObstacleDefinition def = TwoNodes(ObstacleWrapMode::Once, 0, 0);
    // Both nodes are the same point, so the obstacle stays at z 250 and only the runner's distance
    // changes: 250 at first, then 190. The distance at which it appears lies between these.
    def.PositionNodes = {{0, 0, 250}, {0, 0, 250}};
    auto o = Place(ObstacleType::HYDRANT, def, cell);
    auto* r = o->ObjectMesh->gameObject()->GetComponentInChildren<eng::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    TempData::PlayerPosition = {0, 0, 0};
    o->OnUpdate();
    EXPECT_FALSE(r->Enabled());
    TempData::PlayerPosition = {0, 0, 60};
    o->OnUpdate();
    EXPECT_TRUE(r->Enabled());
    o->Release();
}

TEST_F(TrackObjectsTest, SmashedModelIsWholeAgainWhenItsPoolHandsItOut) {
    ZKObstacleDefinition def = TwoNodes(ObstacleWrapMode::Once, 0, 0);
    def.Type = ObstacleType::BARRICADE;
    auto o = Place(ObstacleType::BARRICADE, def, cell);
    Frames(1);  // the model's components bind their colliders on their first frame
    // The raw pointer is kept past the release, so that the next obstacle's model can be compared
    // with this one.
    eng::GameObject* model = o->ObjectMesh->gameObject();
    auto* smash = model->GetComponent<SmashObstacle>();
    ASSERT_NE(smash, nullptr);
    ASSERT_FALSE(smash->boxColliders.empty());
    smash->OnHit(true);
    EXPECT_FALSE(smash->boxColliders[0]->Enabled());
    // The copy has to go back before the second Place, or the pool would have to hand out a
    // different one.
    o->Release();
    auto again = Place(ObstacleType::BARRICADE, def, cell);
    // An ASSERT, because the checks below read the old smash pointer and tell nothing about the
    // new obstacle unless it is the same copy.
    ASSERT_EQ(again->ObjectMesh->gameObject(), model);  // the same pooled copy
    EXPECT_FALSE(smash->beenHit);
    EXPECT_TRUE(smash->boxColliders[0]->Enabled());
    EXPECT_NE(again->CheckIfCollides(model->transform().Position() + eng::Vector3{0, 0.35f, 0}), nullptr);
    again->Release();
}

TEST_F(TrackObjectsTest, NoJumpZonesMatchInsideTheirRadiusAndLeaveWhenDestroyed) {
    eng::GameObject* go = E().CreateGameObject("Zone");
    go->transform().SetPosition({0, 0, 10});
    go->AddComponent<NoJumpZone>();
    Frames(1);
    // The zone at z 10 has a radius of 1 and leaves out its edge: 0.999 away is inside, exactly 1
    // is not.
    EXPECT_TRUE(NoJumpZone::IsInNoJumpZone({0, 0, 10.999f}));
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 11}));
    go->SetActive(false);
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 10}));
    // Switched on again before it is destroyed, so that the empty list below is the result of the
    // destruction and not of the earlier deactivation.
    go->SetActive(true);
    eng::Destroy(go);
    Frames(1);
    EXPECT_TRUE(NoJumpZone::_JumpZones.empty());
    EXPECT_FALSE(NoJumpZone::IsInNoJumpZone({0, 0, 10}));
}

TEST_F(TrackObjectsTest, ArcCountFollowsTheRunSpeedAndSurvivesAClosedSpeedRange) {
    struct Case {
        float speed;
        int expect;
    } cases[] = {{0.3f, 6}, {0.5f, 9}, {0.7f, 12}, {0.75f, 13}};
    // The counts lie on a line from 6 at speed 0.3 to 12 at 0.7. Speed 0.5 is halfway and gives 9;
    // 0.75 gives 12.75, which rounds to 13, so the count isn't held at 12 above the top speed.
    for (const Case& c : cases) EXPECT_EQ(CoinCurveGenerator::CoinCount(6, 12, c.speed), c.expect) << c.speed;
    // Lowers the top speed to the bottom one, which leaves a range of zero width to divide by. The
    // ASSERT confirms that before the count is checked.
    eng::RemoteConfigService::SetDefaults({{"Max_Speed", "0.3"}});
    RemoteConfiguration::AssignRemoteConfigValues();
    ASSERT_EQ(RemoteConfiguration::MaxSpeed(), RemoteConfiguration::MinSpeed());
    EXPECT_EQ(CoinCurveGenerator::CoinCount(6, 12, 0.5f), 12);  // the top of the range, not a division by zero
    // These settings are shared by the whole process, so they are put back or later tests would
    // run with a top speed of 0.3.
    eng::RemoteConfigService::SetDefaults({});
    RemoteConfiguration::RestoreDefaults();
}

TEST_F(TrackObjectsTest, ArcCoinsRunBetweenTheJumpKindsOffsets) {
    TempData::PlayerRunSpeed = 0.5f;
    // Coins may already lie on the track, so the test compares the active count with this one at
    // the end rather than with zero.
    const size_t onTrack = Coins()->ActiveCount();
    CoinCurveGenerator::GenerateCurve({0, 0, 0}, 12.5f, &cell, Coins(), 6, 12, CoinJumpType::STANDARD, false, 1);
    ASSERT_EQ(cell.m_Coins.size(), 9u);
    EXPECT_NEAR(cell.m_Coins.front()->Position.z, 0, 1e-4f);
    EXPECT_NEAR(cell.m_Coins.back()->Position.z, 12.5f, 1e-4f);
    EXPECT_TRUE(cell.m_Coins.front()->FromCurve);
    cell.Release();
    // a one-coin arc sits at its start offset rather than at a position divided by zero
    CoinCurveGenerator::GenerateCurve({0, 0, 0}, 10, &cell, Coins(), 1, 1, CoinJumpType::SPRING, false, 1);
    ASSERT_EQ(cell.m_Coins.size(), 1u);
    EXPECT_TRUE(std::isfinite(cell.m_Coins[0]->Position.z));
    cell.Release();
    EXPECT_EQ(Coins()->ActiveCount(), onTrack);
}

TEST_F(TrackObjectsTest, ReturningAPooledCoinTwiceIsRefused) {
    Coin* c = Coins()->SpawnCoin({0, 0, 5});
    // Counted after the spawn, which may itself have taken a coin out of the pool. Two returns
    // must add one entry; a second entry would let the pool hand the same coin out twice.
    const size_t pooled = Coins()->InactiveCoins.size();
    Coins()->DestroyCoin(c);
    eng::Log::ClearRecent();
    Coins()->DestroyCoin(c);
    EXPECT_TRUE(LogContains("Inactive coins already has this coin!"));
    EXPECT_EQ(Coins()->InactiveCoins.size(), pooled + 1);
}

}  // namespace
