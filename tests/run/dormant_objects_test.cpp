// The track objects a run keeps ready without using: breakable props on cell models, the
// trash-dumper truck and the cells' collision areas.
#include <cmath>
#include <set>
#include <vector>

#include "foundation/PoolingManager.h"
#include "platform/particles/particle_system.h"
#include "platform/render/line_drawing.h"
#include "platform/render/model_catalogue.h"
#include "run/CellCollisionManager.h"
#include "run/RainbowWall.h"
#include "run/ZKBreakableObject.h"
#include "run/ZKTrashDumperManager.h"
#include "run/run_fixture.h"

namespace {

using namespace runfixture;
using Dumper = ZKTrashDumperManager;

// Exercises objects that a run prepares ahead of use: breakable props come back whole with a
// pooled cell model, the truck follows its nodes, drops items and puts itself away, and collision
// areas are clamped and outlined. The truck tests share one manager, reached through a static
// instance, and steer it through TempData: the runner's current cell sets the truck off and the
// run speed sets its pace. Time passes in frames of a sixtieth of a second, so distances and waits
// are checked as frame counts.
class DormantObjects : public RunTest {
protected:
    // Dereferences whatever the instance holds, so a live manager is a precondition. A test that
    // destroys the manager must go on with the static entry points alone.
    Dumper& M() { return *Dumper::m_Instance.Get(); }
    // One frame of the game, then the truck's step as the run controller would take it.
    void Drive(int frames) {
        // Each turn pairs one frame with one truck step, so Drive(60) is a second of driving and
        // Drive(1) lets a test look between two steps.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Dumper::OnUpdate();
        }
    }
    // Measures the length of the difference, so eps bounds the whole distance and not each axis on
    // its own.
    static bool Near(eng::Vector3 a, eng::Vector3 b, float eps = 1e-4f) { return (a - b).Magnitude() < eps; }
};

// Breaks a prop, returns its cell model to the pool and takes the model out again for another
// cell. The same prop pointer is followed throughout, which shows that the prop is reset in place
// and not replaced by a new one.
TEST_F(DormantObjects, ACellModelFromThePoolGetsItsPropsBack) {
    nlohmann::ordered_json doc = {
        {"models",
         {{"Test/PropCell",
           {{"children",
             {{{"name", "Bin"}, {"position", {1, 0.5, 3}}, {"rotation", {0, 30, 0}},
               {"components", {{{"type", "ZKBreakableObject"}}}}}}}}}}}};
    ASSERT_EQ(eng::ModelCatalogue::LoadDocument(doc, "test"), 1);
    eng::TemplatePtr model = eng::ModelCatalogue::Find("Test/PropCell");

    stCell first, second;
    ManagedGameObject* m = PoolingManager::Create(model, {0, 0, 40});
    first.SetCellModel(m);
    ASSERT_EQ(first.Breakables.size(), 1u);
    ZKBreakableObject* prop = first.Breakables[0];
    // Taken before the break, so that subtracting it later leaves just the distance flown.
    const eng::Vector3 authored = prop->transform().LocalPosition();

    prop->BreakWithVelocity({0, 2, 5}, {0, 90, 0});
    EXPECT_FALSE(prop->IsActive);
    // Thirty frames are half a second: 5 units a second give about 2.5 along z, and the yaw goes
    // from 30 by 90 * 0.5 to about 75, inside the tolerance of 2 around 76.
    Frames(30);
    const eng::Vector3 flown = prop->transform().LocalPosition() - authored;
    EXPECT_GT(flown.z, 2.0f) << "flies with its velocity";
    EXPECT_LT(flown.y, 0.75f) << "and falls: without gravity it would be 1 up";
    EXPECT_NEAR(prop->transform().LocalEulerAngles().y, 76, 2) << "turning about its own axis";

    // The model has to go back before the next Create, otherwise the pool could not hand the same
    // one out and the reset would go untested.
    first.Release();
    ManagedGameObject* again = PoolingManager::Create(model, {0, 0, 80});
    ASSERT_EQ(again, m) << "the pool hands the same model out again";
    second.SetCellModel(again);
    ASSERT_EQ(second.Breakables.size(), 1u);
    EXPECT_EQ(second.Breakables[0], prop);
    EXPECT_TRUE(prop->IsActive);
    EXPECT_TRUE(Near(prop->transform().LocalPosition(), {1, 0.5f, 3}));
    EXPECT_NEAR(prop->transform().LocalEulerAngles().y, 30, 1e-3);
    // The cell model now stands at z 80 and the prop 3 ahead of it, so its world z is 83.
    EXPECT_TRUE(Near(prop->Position(), {1, 0.5f, 83}));
    // A break still in progress would carry the prop away during these frames, even though its
    // position was right just after the reset.
    Frames(5);
    EXPECT_TRUE(Near(prop->transform().LocalPosition(), {1, 0.5f, 3})) << "the reset ended the break";
}

TEST_F(DormantObjects, ClearingTheTrackWithoutATruckOnlyResetsTheManager) {
    ASSERT_NE(Dumper::m_Instance.Get(), nullptr) << "the main scene has the manager";
    // Both values differ from the reset state of node 1 and spawning allowed, so the checks below
    // can tell a reset from no change.
    M().m_CurrentNode = 5;
    M().m_CanSpawnObstacle = false;
    gm->RecreateCells();
    EXPECT_EQ(M().m_CurrentNode, 1);
    EXPECT_TRUE(M().m_CanSpawnObstacle);
    EXPECT_EQ(M().m_DumperGameObject, nullptr);

    // with no truck the step does nothing at all
    M().m_CanSpawnObstacle = false;
    Drive(3);
    EXPECT_TRUE(M().m_ObstacleObjects.empty());
    EXPECT_FALSE(M().m_CanSpawnObstacle);

    // and with no manager the entry points are no-ops
    eng::Destroy(M().gameObject());
    Frames(1);
    stCell cell;
    Dumper::CreateDumper(cell);
    Dumper::OnUpdate();
    Dumper::Release();
}

TEST_F(DormantObjects, TheCoinSprintsRebuildOfTheTrackReleasesTheTruck) {
    gm->StartNewGame();
    Frames(2);
    // The rebuild is centred on the runner, so the runner must already stand on a cell.
    ASSERT_NE(TempData::PlayerCurrentCell, nullptr);
    // This cell is a local of the test, which is why the manager must have let go of its start
    // cell once the truck is released.
    stCell cell(2, 0, 100, CellType::Run, nullptr);
    Dumper::CreateDumper(cell);
    ASSERT_NE(M().m_DumperGameObject, nullptr);
    M().m_CurrentNode = 4;
    // the end of a coin sprint rebuilds the track around the runner
    gm->DestroyAndCreate(true, true);
    EXPECT_EQ(M().m_DumperGameObject, nullptr);
    EXPECT_EQ(M().m_StartCell, nullptr);
    EXPECT_EQ(M().m_CurrentNode, 1);
}

TEST_F(DormantObjects, TheTruckWaitsForTheRunnerDrivesItsPathAndReleasesItself) {
    stCell cell(2, 0, 100, CellType::Run, nullptr);
    // With no current cell the runner cannot have reached the truck's cell, so the truck has to
    // stay on its first node.
    TempData::PlayerCurrentCell = nullptr;
    Dumper::CreateDumper(cell);
    ASSERT_NE(M().m_DumperGameObject, nullptr);
    // Kept apart from the manager, whose own pointer is null after the release; the pooled object
    // itself can still be examined.
    eng::GameObject* truck = M().m_DumperGameObject->gameObject();

    const float L = stCell::kCellLength;
    const eng::Vector3 expected[] = {{2, 0, 100},         {2, 0, 100 + L},         {2, 0, 100 + 2 * L},
                                     {2, 0, 100 + 3 * L}, {2, 0, 100 + 4 * L - 5.7128572f},
                                     {5.999f, 0, 100 + 4 * L}, {5.999f + L, 0, 100 + 4 * L}};
    ASSERT_EQ(M().PositionNodes.size(), 7u);
    // Nodes 0 to 4 run straight ahead, the last of them stopping short of the fourth cell length.
    // Node 5 lies 3.999 to the right at the full length and node 6 one cell length further right,
    // which makes the turn.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Near(M().PositionNodes[i], expected[i], 1e-3f)) << "node " << i;
    for (int i = 0; i < 5; ++i) {
        const eng::Vector3 r = M().RotationNodes[i];
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_TRUE(r.z >= -5 && r.z <= 4 && r.z == std::floor(r.z)) << "a slight whole-degree roll: " << r.z;
    }
    EXPECT_EQ(M().RotationNodes[5], (eng::Vector3{0, 60, 0}));
    EXPECT_EQ(M().RotationNodes[6], (eng::Vector3{0, 120, 0}));

    TempData::PlayerRunSpeed = 2.0f;  // 13.2 units a second along the path
    Drive(30);
    EXPECT_TRUE(Near(truck->transform().Position(), {2, 0, 100}, 1e-3f)) << "waits for the runner";
    EXPECT_TRUE(M().m_ObstacleObjects.empty());

    TempData::PlayerCurrentCell = &cell;
    // Sixty frames here and one more after the cell is cleared make 61 steps of movement: 13.2 *
    // 61 / 60 is about 13.4, so z comes to about 113.4. Had the truck stopped again when the cell
    // was cleared, m_HasHitPlayerCell could not serve as a latch.
    Drive(60);
    TempData::PlayerCurrentCell = nullptr;  // once reached, the runner may move on
    Drive(1);
    EXPECT_TRUE(M().m_HasHitPlayerCell);
    EXPECT_NEAR(truck->transform().Position().z, 100 + 13.2f * 61 / 60, 0.3f);
    EXPECT_EQ(M().m_CurrentNode, 1) << "still on the way to the first node";

    // on to the turn: the truck reaches node 5 with its rotation
    int frames = 0;
    while (M().m_CurrentNode < 6 && frames++ < 2000) Drive(1);
    // The index moves to 6 in the step that reaches node 5, so the truck must be on that node now,
    // already turned to its yaw of 60.
    EXPECT_TRUE(Near(truck->transform().Position(), expected[5], 1e-3f));
    EXPECT_NEAR(truck->transform().EulerAngles().y, 60, 1e-2);

    std::set<eng::GameObject*> items;
    // The frame counter carries on from the loop above, so 4000 limits both legs together and a
    // truck that fails to release ends in a failed check, not an endless loop.
    while (M().m_DumperGameObject && frames++ < 4000) {
        // Collected before each step because the release empties the list within a step. The set
        // keeps one entry per object although the same items are seen frame after frame.
        for (auto& item : M().m_ObstacleObjects) items.insert(item->ObstacleMesh->gameObject());
        Drive(1);
    }
    EXPECT_GT(items.size(), 20u);
    ASSERT_EQ(M().m_DumperGameObject, nullptr) << "released past the last node";
    EXPECT_FALSE(truck->ActiveSelf()) << "back in its pool";
    EXPECT_TRUE(Near(truck->transform().Position(), expected[6], 1e-3f)) << "ended on the last node";
    // These pointers outlive the manager's list because releasing an item deactivates its object
    // and leaves it in existence.
    for (eng::GameObject* item : items) EXPECT_FALSE(item->ActiveSelf());
    EXPECT_TRUE(M().m_ObstacleObjects.empty());
    EXPECT_EQ(M().m_CurrentNode, 1);
    EXPECT_TRUE(M().PositionNodes.empty());
}

TEST_F(DormantObjects, TheTruckDropsAnItemEveryQuarterSecondThatLandsWithDust) {
    stCell cell(0, 0, 0, CellType::Run, nullptr);
    Dumper::CreateDumper(cell);
    TempData::PlayerCurrentCell = &cell;
    TempData::PlayerRunSpeed = 0.3f;
    eng::ParticleSystem* dust = M().DustParticles.Get();
    ASSERT_NE(dust, nullptr) << "the scene sets the dust effect";

    // when each drop happens, in game time
    std::vector<double> drops;
    double now = 0;
    size_t seen = 0;
    // Ninety frames are 1.5 seconds. With the first drop in frame 1 and at most 16 frames between
    // drops, they fall no later than frames 1, 17, 33, 49, 65 and 81, which covers the five
    // required.
    for (int i = 0; i < 90; ++i) {
        Drive(1);
        now += 1.0 / 60.0;
        // Anything past the index seen is new in this frame. This counts correctly as long as
        // items stay in the list while the truck drives.
        for (; seen < M().m_ObstacleObjects.size(); ++seen) drops.push_back(now);
    }
    ASSERT_GE(drops.size(), 5u);
    for (size_t i = 1; i < drops.size(); ++i) {
        // A wait can end only on a frame, so the gap lies between 15 and 16 frames. The 1e-6
        // absorbs rounding in the summed times.
        EXPECT_GE(drops[i] - drops[i - 1], 0.25 - 1e-6);
        EXPECT_LE(drops[i] - drops[i - 1], 0.25 + 1.0 / 60.0 + 1e-6) << "no later than the frame after the wait";
    }

    // each item starts at the truck, rises, and comes down a little behind it
    for (auto& item : M().m_ObstacleObjects) {
        const auto& p = item->BezierControlPoints;
        EXPECT_GE(p[1].y - p[0].y, 0.2f - 1e-5f);
        EXPECT_LE(p[1].y - p[0].y, 0.8f + 1e-5f);
        // Dividing by 0.24 turns the sideways offset into -1, 0 or 1: an item lands to one side,
        // straight behind or to the other side, with nothing in between.
        const float side = (p[0].x - p[2].x) / 0.24f;
        EXPECT_NEAR(side, std::round(side), 1e-4f);
        EXPECT_LE(std::fabs(side), 1.0f + 1e-4f);
        // The truck faces along +z here, so a landing point behind it has the smaller z.
        EXPECT_GE(p[0].z - p[2].z, 0.25f - 1e-5f);
        EXPECT_LE(p[0].z - p[2].z, 1.0f + 1e-5f);
        EXPECT_GE(item->Speed, 2.0f);
        EXPECT_LE(item->Speed, 3.0f);
        eng::Vector3 scale = item->ObstacleMesh->transform()->LocalScale();
        EXPECT_FLOAT_EQ(scale.x, -scale.y) << "mirrored on x";
        EXPECT_GE(scale.y, 3.75f - 1e-4f);
        EXPECT_LE(scale.y, 7.5f + 1e-4f);
    }

    // a fresh item: the frame it passes the end of its curve, the dust bursts where it stands
    Dumper::Release();
    dust->Clear();
    Dumper::CreateDumper(cell);
    TempData::PlayerCurrentCell = &cell;
    Drive(1);
    ASSERT_EQ(M().m_ObstacleObjects.size(), 1u);
    // Refers to the item itself and not to its slot in the list, so further drops that grow the
    // list do not disturb it.
    Dumper::TrashObstacle& item = *M().m_ObstacleObjects[0];
    eng::Transform& mesh = *item.ObstacleMesh->transform();
    // Zero particles before every step and a full burst right after the loop pin the dust to the
    // very frame in which time passes 1.
    while (item.time <= 1) {
        EXPECT_EQ(dust->ParticleCount(), 0);
        Drive(1);
    }
    EXPECT_EQ(dust->ParticleCount(), Dumper::kDustPerLanding);
    EXPECT_TRUE(Near(dust->transform().Position(), mesh.Position()));
    EXPECT_LT((mesh.Position() - item.BezierControlPoints[2]).Magnitude(), 0.15f) << "landed at the curve's end";
    const eng::Vector3 landed = mesh.Position();
    Drive(20);
    // Compared exactly, without a tolerance: a landed item must not be moved at all.
    EXPECT_EQ(mesh.Position(), landed) << "and stays there";
}

TEST_F(DormantObjects, TheRainbowWallsBurstComesFromTheCatalogue) {
    RainbowWall* wall = gm->rainbowObject.Get();
    ASSERT_NE(wall, nullptr);
    eng::ParticleSystem* burst = wall->particles.Get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->gameObject()->Name(), "Particles");
    EXPECT_EQ(burst->gameObject()->GetComponents<eng::ParticleSystem>().size(), 1u) << "one effect, not an extra empty one";
    EXPECT_GT(burst->burst, 0);
    EXPECT_GT(burst->speed, 0);
}

// ------------------------------------------------------------------ collision areas

class CollisionAreas : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // ShowGizmos is static, so leaving it on would make later tests draw outlines too.
        CellCollisionManager::ShowGizmos = false;
        EngineTest::TearDown();
    }
};

TEST_F(CollisionAreas, AreasAreClampedAndOutlinedInYellowOnlyWhenAsked) {
    auto* m = eng::CreateGameObject("Cell")->AddComponent<CellCollisionManager>();
    m->transform().SetPosition({1, 0, 40});
    CellCollisionArea a;
    a.LengthStart = -0.2f;
    a.LengthEnd = 0.5f;
    a.LeanStart = -2.5f;
    a.LeanEnd = 2.0f;
    // The list holds a copy, so the checks must read the component's entry; the local a keeps its
    // original values.
    m->CollisionAreas = {a};

    Frames(1);
    EXPECT_TRUE(eng::LineDrawing::Segments().empty()) << "nothing is drawn unless asked";
    // With the outlines off, the out-of-range start stays as it was: clamping belongs to the
    // drawing step.
    EXPECT_EQ(m->CollisionAreas[0].LengthStart, -0.2f);

    CellCollisionManager::ShowGizmos = true;
    Frames(1);
    const CellCollisionArea& c = m->CollisionAreas[0];
    // Lengths below 0 rise to 0 and leans are held within 1.5 either way: -0.2 becomes 0, -2.5
    // becomes -1.5 and 2.0 becomes 1.5, while 0.5 is in range and stays.
    EXPECT_EQ(c.LengthStart, 0.0f);
    EXPECT_EQ(c.LengthEnd, 0.5f);
    EXPECT_EQ(c.LeanStart, -1.5f);
    EXPECT_EQ(c.LeanEnd, 1.5f);
    EXPECT_EQ(c.color, (eng::Color{1, 1, 0, 1}));

    // the box from (x + 1.5, y, half a cell ahead) to (x - 1.5, y + 0.6, the cell's centre)
    const auto& segs = eng::LineDrawing::Segments();
    ASSERT_EQ(segs.size(), 12u);
    // Starting from inverted extremes makes the first point replace both corners, after which lo
    // and hi close around the drawn box.
    eng::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& s : segs) {
        EXPECT_EQ(s.color, (eng::Color{1, 1, 0, 1}));
        const eng::Vector3 d = s.to - s.from;
        // Each comparison adds 0 or 1, so the sum is the number of axes an edge runs along; a
        // diagonal would give 2 or 3 and an edge of no length 0.
        int axes = (std::fabs(d.x) > 1e-5f) + (std::fabs(d.y) > 1e-5f) + (std::fabs(d.z) > 1e-5f);
        EXPECT_EQ(axes, 1) << "edges run along one axis";
        for (eng::Vector3 p : {s.from, s.to})
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    }
    EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 2.5f, 1e-4f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.6f, 1e-4f);
    // The length fractions count from the cell's own z: 0 gives 40 and 0.5 gives 40 + 19.995 =
    // 59.995.
    EXPECT_NEAR(lo.z, 40.0f, 1e-3f);
    EXPECT_NEAR(hi.z, 59.995f, 1e-3f);
}

TEST_F(CollisionAreas, RotateAroundPointTurnsAboutThePivot) {
    const eng::Quaternion quarter = eng::Quaternion::Euler(0, 90, 0);
    struct Case {
        eng::Vector3 point, pivot, expected;
    } cases[] = {
        {{2, 0, 1}, {1, 0, 1}, {1, 0, 0}},      // one to the right turns to one behind
        {{1, 5, 1}, {1, 0, 1}, {1, 5, 1}},      // on the axis: stays
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{1, 0, 4}, {1, 0, 1}, {4, 0, 1}},      // ahead turns to the right
    };
    for (const Case& c : cases) {
        // The offset from the pivot is turned and the pivot added back: {1, 0, 4} is 3 ahead of
        // {1, 0, 1}, a quarter turn makes that 3 to the right, hence {4, 0, 1}.
        const eng::Vector3 r = CellCollisionManager::RotateAroundPoint(c.point, c.pivot, quarter);
        EXPECT_NEAR((r - c.expected).Magnitude(), 0, 1e-5f) << c.point.x << "," << c.point.z;
    }
}

}  // namespace
